/*
 * Plays one fixed click sound through the audio component, asking the framework for that component
 * on each call.
 */
#include "events/ui/TipFades.h"

#include "framework/audio/AudioComponent.h"
#include "framework/audio/LibSounds.h"

namespace Halvek::UI {

void PlayClickNormal()
{
    using Corvale::Framework::Runtime::AudioComponent;
    using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>()) audio->PlaySound(LibSounds::SoundClickNormal);
}

} // namespace Halvek::UI
