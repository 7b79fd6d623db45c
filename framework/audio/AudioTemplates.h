#pragma once

namespace Corvale::Framework::Runtime {

// Teaches UI templates the audio behaviours. Call once at start-up, before templates load; calling again
// is harmless. Fields:
//   "AudioButtonClick" (beside a "Button"): clip, {"id": 13, "address": "Audio/Sound/SoundClickNormal"}.
//   "AudioEventTrigger": clip as above, groupType ("Sound" or "Music"), eventType (an EventTriggerType
//     name, "PointerClick" when absent).
//   "AudioController": audios (list of strings), duration (seconds), interval.
void RegisterAudioTemplateComponents();

} // namespace Corvale::Framework::Runtime
