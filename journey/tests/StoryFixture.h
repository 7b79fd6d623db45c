#pragma once

#include "journey/tests/JourneyFixture.h"

#include "journey/EventAssets.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"

#include "data/mgr/ResMgr.h"
#include "engine/io/JsonFile.h"
#include "events/graph/EventTree.h"
#include "events/ui/OptionInfo.h"

#include <fstream>
#include <iterator>
#include <string>

namespace Halvek::Testing {

// The journey on a small story of its own (journey/tests/data/story): one continent of two areas, a first
// event of two cards, a main event with a choice and a condition and a queued side event, a fight, the
// ending, the rest and the death libraries.
class StoryFixture : public JourneyFixture {
protected:
    static constexpr const char* kCards = "MainPanel/InfoSView/Viewport/Content/";
    static constexpr const char* kAreaTip = "TipPanel/AreaTip";

    void SetUp() override
    {
        JourneyFixture::SetUp();
        const std::filesystem::path story = std::filesystem::path(HALVEK_TEST_DATA_DIR) / "story";
        EventAssets::Instance().SetRoot(story);
        auto& res = Mgr::ResMgr::Instance();
        for (const char* name : {"ContinentConfig", "EveLvConfig"})
            res.ReplaceConfigAsset(name, Read(story / "Config" / (std::string(name) + ".json")));
        // Role 0 starts and ends its journey in the story.
        nlohmann::json temp = nlohmann::json::parse(Read(harness->ContentDir() / "Config" / "CharacterTempConfig.json"));
        for (auto& role : temp["BaseItemList"]) {
            role["EveAssets"] = nlohmann::json::array({Record("s-open", "出城")});
            role["EndEveAsset"] = Record("s-end", "");
        }
        res.ReplaceConfigAsset("CharacterTempConfig", temp.dump());
    }
    void TearDown() override
    {
        EventAssets::Instance().SetRoot({});
        // The next tests run on the default records again.
        for (const char* name : {"ContinentConfig", "EveLvConfig", "CharacterTempConfig"})
            Mgr::ResMgr::Instance().ReplaceConfigAsset(name,
                                                       Read(harness->ContentDir() / "Config" / (std::string(name) + ".json")));
        JourneyFixture::TearDown();
    }

    static std::string Read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static nlohmann::json Record(const std::string& guid, const std::string& note)
    {
        return {{"Guid", guid}, {"Asset", "Events/" + guid + ".json"}, {"Note", note}};
    }

    MainPanel* Panel() { return UI().Get<MainPanel>(); }
    // The node the running graph stands on, by its id; empty without one.
    std::string Node()
    {
        Event::EventTree* tree = Event::EventTree::currentEvent;
        return tree != nullptr && tree->currentNode != nullptr ? tree->currentNode->id : std::string();
    }
    std::size_t Cards() { return Panel() != nullptr ? Panel()->infos.size() : 0; }
    bool StepUntilCards(std::size_t n, int frames = 300)
    {
        return harness->StepUntil([this, n] { return Cards() >= n; }, frames, std::to_string(n) + " cards");
    }
    bool StepUntilNode(const std::string& id, int frames = 300)
    {
        return harness->StepUntil([this, id] { return Node() == id; }, frames, "the node " + id);
    }
    // Taps the newest card once it has come in and takes taps.
    bool TapNewestCard()
    {
        const std::string path = std::string(kCards) + "InfoUI";
        harness->StepUntil([this] { return NewestCardReady(); }, 240, "the newest card to take taps");
        return Tap(path);
    }
    bool TapOption(int index)
    {
        harness->StepUntil([this] { return NewestCardReady(true); }, 240, "the newest card's choices");
        return Tap(std::string(kCards) + "InfoUI/ChoosePart/Option" + std::to_string(index));
    }
    // The newest card is shown and has ended its entrance: tappable, or with its choices.
    bool NewestCardReady(bool choices = false)
    {
        if (Panel() == nullptr || Panel()->infos.empty() || Panel()->infos.back() == nullptr) return false;
        Engine::GameObject* card = Panel()->infos.back()->GetGameObject();
        if (card->SiblingIndex() != 0) return false;
        if (choices)
            return !Panel()->infos.back()->OptionInfos().empty() && Panel()->infos.back()->OptionInfos().back()->CanClick();
        Engine::GameObject* tip = card->Find("ClickTip");
        return tip != nullptr && tip->ActiveSelf();
    }
    // Waits for the area tip, lets it come in, then taps it away.
    bool DismissAreaTip(int frames = 300)
    {
        const std::string path = std::string("/UIRoot/Root/") + kAreaTip;
        if (!harness->StepUntil([this, path] { return driver->CenterOf(path).has_value(); }, frames, "the area tip"))
            return false;
        StepSeconds(1.5f);
        return Tap(kAreaTip);
    }
    // Answers every card of the running event (and of those queued after it) with branch 0, until none
    // runs.
    bool FinishEvents(int frames = 900)
    {
        return harness->StepUntil(
            [this] {
            if (Event::EventTree::currentEvent == nullptr) return Panel() != nullptr && Panel()->IsTravel();
            Logic::LogicContext::Send("MainPanelContinueEvent", std::any());
            return false;
            },
            frames, "the events to end");
    }
    // Walks the leg to its end.
    bool WalkLeg()
    {
        return harness->StepUntil([this] { return Panel() != nullptr && !Panel()->IsTravel(); }, 60 * 60, "the leg to end");
    }
};

} // namespace Halvek::Testing
