#pragma once

namespace Corvale::Framework::Runtime {

// Teaches UI templates the audio behaviours "AudioButtonClick", "AudioEventTrigger" and
// "AudioController" (fields in content/FORMAT.md, "UI templates"). Call once at start-up, before
// templates load; calling again is harmless.
void RegisterAudioTemplateComponents();

} // namespace Corvale::Framework::Runtime
