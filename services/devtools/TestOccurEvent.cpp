/*
 * Works in one of two modes fixed by Init: a drop-down of event notes, or a single preset graph
 * sent out as a message. In the first, Init fills Notes from the database and copies them into the
 * drop-down, and a tap maps the chosen text back to a position in Notes.
 */
#include "services/devtools/TestOccurEvent.h"

#include "data/logic/LogicContext.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "events/graph/OccurEvePara.h"

#include <algorithm>

namespace Halvek::UI {

void TestOccurEvent::Init(bool isNor)
{
    isNormal = isNor;
    if (auto* button = GetGameObject() != nullptr ? GetGameObject()->GetComponent<Engine::Button>() : nullptr)
        button->OnClick().AddListener([this] { OnClick(); });
    // The preset mode needs only the tap listener, so the database and the drop-down are left
    // untouched.
    if (!isNormal) return;
    CollectNotes();
    if (Engine::Dropdown* dropdown = AimEve.Get()) {
        dropdown->ClearOptions();
        dropdown->AddOptions(Notes);
        dropdown->RefreshShownValue();
    }
}

void TestOccurEvent::CollectNotes()
{
    if (CurEventDataBase == nullptr) return;
    for (const auto& [key, library] : CurEventDataBase->Values) {
        for (const Config::EventTreeData& data : library.EventAssets) {
            // Notes and _eventTrees grow together and must stay the same length. Skipping empty
            // and repeated notes keeps each text unique, so the search in OccurEvent can match one
            // position only.
            if (data.Note.empty() || std::find(Notes.begin(), Notes.end(), data.Note) != Notes.end()) continue;
            Notes.push_back(data.Note);
            _eventTrees.push_back(data.Asset);
        }
    }
}

void TestOccurEvent::OnClick()
{
    if (!Engine::Build::IsDeveloper()) return;
    if (isNormal) {
        const Engine::Dropdown* dropdown = AimEve.Get();
        if (dropdown == nullptr) return;
        const int chosen = dropdown->Value();
        if (chosen >= 0 && chosen < static_cast<int>(dropdown->options.size()))
            OccurEvent(dropdown->options[static_cast<std::size_t>(chosen)].text);
        return;
    }
    if (CurEventTree != nullptr) Logic::LogicContext::Send("MainPanelOccurEvent", OccurEvePara().SetEventTree(CurEventTree));
}

int TestOccurEvent::OccurEvent(const std::string& note) const
{
    if (CurEventDataBase == nullptr) return -1;
    const auto it = std::find(Notes.begin(), Notes.end(), note);
    return it != Notes.end() ? static_cast<int>(it - Notes.begin()) : -1;
}

} // namespace Halvek::UI
