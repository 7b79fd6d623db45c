/*
 * Plays a click sound by id through the audio component, which is looked up again on each call.
 */
#include "events/ui/PanelFades.h"

#include "framework/audio/AudioComponent.h"

namespace Halvek::UI {

void PlayClick(int soundId)
{
    using Corvale::Framework::Runtime::AudioComponent;
    using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>()) audio->PlaySound(soundId);
}

} // namespace Halvek::UI
