/*
 * Registers the audio behaviours with the UI template system, so that templates can set their
 * values and have them written back. Plain values and enums are described field by field. The clip
 * is an object behind a shared pointer, so ReadClip and WriteClip translate it by hand under the
 * extra key "clip".
 */
#include "framework/audio/AudioTemplates.h"

#include "framework/audio/AudioButtonClick.h"
#include "framework/audio/AudioController.h"
#include "framework/audio/AudioEventTrigger.h"
#include "framework/localization/ComponentCodec.h"

namespace Corvale::Framework::Runtime {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// "clip": {"id": 13, "address": "Audio/Sound/SoundClickNormal"}, the clip object a behaviour plays.
void ReadClip(const json& j, std::shared_ptr<AudioClipObject>& clip, Engine::TemplateContext& context)
{
    // A template without the key leaves the component's clip as it was and reports nothing.
    auto it = j.find("clip");
    if (it == j.end()) return;
    // Inside an object a missing id becomes 0 and a missing address becomes empty text, and both
    // pass the check below. Anything but an object, such as "clip": 13, yields two nulls and is
    // reported; so is a fractional id like 1.5.
    const json id = it->is_object() ? it->value("id", json(0)) : json();
    const json address = it->is_object() ? it->value("address", json("")) : json();
    if (!id.is_number_integer() || !address.is_string()) {
        context.Error("clip", "must be {\"id\": whole number, \"address\": text}");
        return;
    }
    // Each component gets a clip object of its own, even for the same address. Code that compares
    // clip objects by pointer, such as AudioLibrary::CalcAudioIds, will therefore not match it to
    // the library's entry.
    clip = std::make_shared<AudioClipObject>();
    clip->m_Id = id.get<int>();
    clip->m_ReferenceAudioClip = address.get<std::string>();
}

void WriteClip(const std::shared_ptr<AudioClipObject>& clip, ordered_json& j)
{
    // A null clip writes no key, which ReadClip in turn takes as nothing to set.
    if (clip) j["clip"] = {{"id", clip->m_Id}, {"address", clip->m_ReferenceAudioClip}};
}

} // namespace

void RegisterAudioTemplateComponents()
{
    // The clip is the one value this behaviour takes from a template, so its field list stays
    // empty.
    RegisterComponentWithExtras<AudioButtonClick>(
        "AudioButtonClick", {"clip"}, [](auto&) {},
        [](AudioButtonClick& c, const json& j, Engine::TemplateContext& context) { ReadClip(j, c.m_AudioClipObject, context); },
        [](const AudioButtonClick& c, ordered_json& j) { WriteClip(c.m_AudioClipObject, j); });

    RegisterComponentWithExtras<AudioEventTrigger>(
        "AudioEventTrigger", {"clip"},
        [](auto& f) {
        f.Enum("groupType", &AudioEventTrigger::m_AudioGroupType,
               {{"Sound", AudioGroupType::Sound}, {"Music", AudioGroupType::Music}});
        using E = EventTriggerType;
        // Templates store these strings, not the enum's numbers. Enumerators may be reordered
        // freely, but changing a string breaks the templates that use it, and a new event kind
        // needs its own entry here.
        f.Enum("eventType", &AudioEventTrigger::m_EventTriggerType,
               {{"PointerEnter", E::PointerEnter},
                {"PointerExit", E::PointerExit},
                {"PointerDown", E::PointerDown},
                {"PointerUp", E::PointerUp},
                {"PointerClick", E::PointerClick},
                {"Drag", E::Drag},
                {"Drop", E::Drop},
                {"Scroll", E::Scroll},
                {"UpdateSelected", E::UpdateSelected},
                {"Select", E::Select},
                {"Deselect", E::Deselect},
                {"Move", E::Move},
                {"InitializePotentialDrag", E::InitializePotentialDrag},
                {"BeginDrag", E::BeginDrag},
                {"EndDrag", E::EndDrag},
                {"Submit", E::Submit},
                {"Cancel", E::Cancel}});
        },
        [](AudioEventTrigger& c, const json& j, Engine::TemplateContext& context) { ReadClip(j, c.m_AudioClipObject, context); },
        [](const AudioEventTrigger& c, ordered_json& j) { WriteClip(c.m_AudioClipObject, j); });

    // There is no clip to translate, so plain registration is enough. CurIndex and isChanging are
    // left out: they are running state that Init resets.
    Engine::UiTemplate::RegisterComponent<Halvek::Audio::AudioController>("AudioController", [](auto& f) {
        f.Field("audios", &Halvek::Audio::AudioController::audios);
        f.Field("duration", &Halvek::Audio::AudioController::duration);
        f.Field("interval", &Halvek::Audio::AudioController::interval);
    });
}

} // namespace Corvale::Framework::Runtime
