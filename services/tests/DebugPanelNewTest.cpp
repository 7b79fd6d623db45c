// The developer panel on its real template, headless: the mini-games and challenges it starts and ends,
// its menus mapping their positions to record ids, the actions on the meta state, and the key that
// opens it only in a developer build.

#include "events/tests/PanelFixture.h"

#include "arcade/SmallGameType.h"
#include "challenges/FightPara.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/TransitionPanel.h"
#include "journey/JourneyParas.h"
#include "services/DebugOperationWindow.h"
#include "services/DebugPanelNew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Halvek;

namespace {

const std::string kContent = std::string("DebugPanelNew/") + DebugPanelNew::kContent;

// Messages go on to the real bus and are recorded; the panels asked for by name are recorded with their
// bags, and none opens.
class FormChannel final : public Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override
    {
        sent.emplace_back(key, payload);
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage(key, payload);
    }
    void OpenForm(const std::string& formClass, std::any para) override { opened.emplace_back(formClass, std::move(para)); }
    void CloseForm(const std::string& formClass) override { closed.push_back(formClass); }

    const std::any* OpenedWith(const std::string& form) const
    {
        for (const auto& [name, para] : opened)
            if (name == form) return &para;
        return nullptr;
    }
    bool Closed(const std::string& form) const { return std::find(closed.begin(), closed.end(), form) != closed.end(); }
    const std::any* SentWith(const std::string& key) const
    {
        for (const auto& [name, payload] : sent)
            if (name == key) return &payload;
        return nullptr;
    }
    void Clear()
    {
        sent.clear();
        opened.clear();
        closed.clear();
    }

    std::vector<std::pair<std::string, std::any>> sent;
    std::vector<std::pair<std::string, std::any>> opened;
    std::vector<std::string> closed;
};

class DebugPanelNewTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        Mgr::ResMgr::Instance().LoadConfigNow(harness->ContentDir());
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(std::make_shared<Logic::PlayerLogic>());
        Logic::UIChannel::Install(&channel);
    }
    void TearDown() override
    {
        PanelFixture::TearDown();
        Logic::UIChannel::Install(nullptr);
        Mgr::ConfigDataMgr::SetInstance(nullptr);
        Mgr::ProfileMgr::Get().playerSave = nullptr;
        Mgr::GameMgr::Instance().SetPlayer(nullptr);
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
    }

    DebugPanelNew* Open() { return OpenPanel<DebugPanelNew>(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Steps until a transition the tap opened has come and gone.
    void StepPastTransition()
    {
        Step(2);
        ASSERT_TRUE(harness->StepUntil([this] { return !Covered(); }, 180, "the transition to end"));
    }
    bool DebugInfoShown()
    {
        Engine::GameObject* info = UI().Get<DebugPanelNew>()->SceneObject()->Find("DebugInfo");
        return info != nullptr && info->ActiveSelf();
    }
    Engine::Dropdown* Menu(const std::string& path)
    {
        Engine::GameObject* menu = UI().Get<DebugPanelNew>()->SceneObject()->Find(DebugPanelNew::kContent + path);
        return menu != nullptr ? menu->GetComponent<Engine::Dropdown>() : nullptr;
    }
    Logic::PlayerLogic& Player() { return *Mgr::GameMgr::Instance().Player(); }
    // A tap on an action's button, the list scrolled first so that the button is in view.
    bool TapAction(const std::string& button)
    {
        Engine::GameObject* root = UI().Get<DebugPanelNew>()->SceneObject();
        // The row of the list the button lies in.
        Engine::GameObject* target = root->Find(DebugPanelNew::kContent + button.substr(0, button.find('/')));
        auto* scroll = root->Find("DebugInfo")->GetComponent<Engine::ScrollRect>();
        if (target == nullptr || scroll == nullptr) return false;
        const float range = scroll->Content()->RectSize().y - root->Find("DebugInfo/Viewport")->Transform()->RectSize().y;
        const float top = -target->Transform()->anchoredPosition.y;
        scroll->SetVerticalNormalizedPosition(range > 0.f ? 1.f - std::clamp(top - 100.f, 0.f, range) / range : 1.f);
        Step();
        return Tap(kContent + button);
    }

    FormChannel channel;
};

struct GameCase {
    const char* button;
    const char* form;
    std::optional<SmallGameType> type; // the open data, when the game takes one
    bool closesJourney;
    bool foldsPanel; // the actions are hidden so that the game can be played
};

// Every mini-game and challenge the panel starts, by a tap on its button: the form, its open data, whether
// the journey screen gives way to it and whether the panel folds its actions away.
TEST_F(DebugPanelNewTest, EachStartButtonOpensItsGameWithItsOpenData)
{
    Engine::Build::ScopedDeveloper developer(true);
    const GameCase cases[] = {
        {"StartCatapult", "CatapultPanel", SmallGameType::EveGame, true, true},
        {"StartHitDragon", "HitDragonPanel", SmallGameType::BuildingGame, false, false},
        {"Pharmacy", "PharmacyPanel", std::nullopt, false, false},
        {"StartFootlog", "FootlogPanel", std::nullopt, false, true},
        {"PlankGame", "PlankPanel", std::nullopt, false, true},
        {"StartBottle", "BottleSpacePanel", std::nullopt, true, true},
        {"StageSum", "StageSumPanel", std::nullopt, false, false},
        {"OldTravel", "TravelPanel", std::nullopt, true, true},
    };
    ASSERT_NE(Open(), nullptr);
    for (const GameCase& c : cases) {
        SCOPED_TRACE(c.button);
        channel.Clear();
        ASSERT_TRUE(TapAction(c.button)) << driver->LastFailure();
        StepPastTransition();
        const std::any* para = channel.OpenedWith(c.form);
        ASSERT_NE(para, nullptr) << c.form << " was not opened";
        if (c.type) {
            const auto* type = std::any_cast<SmallGameType>(para);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(*type, *c.type);
        } else {
            EXPECT_FALSE(para->has_value());
        }
        EXPECT_EQ(channel.Closed("MainPanel"), c.closesJourney);
        EXPECT_EQ(DebugInfoShown(), !c.foldsPanel);
        // The "Debug" button brings the actions back.
        if (!DebugInfoShown()) {
            ASSERT_TRUE(Tap("DebugPanelNew/Debug"));
        }
        Step();
        ASSERT_TRUE(DebugInfoShown());
    }
}

TEST_F(DebugPanelNewTest, TheEndButtonsEndTheirGames)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kContent + "OverCatapult"));
    const std::any* over = channel.SentWith("CatapultPanelCatapultOver");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(std::any_cast<bool>(*over), false);

    ASSERT_TRUE(Tap(kContent + "OverFootlog"));
    EXPECT_TRUE(channel.Closed("FootlogPanel"));
    ASSERT_TRUE(Tap(kContent + "CloseEscape"));
    EXPECT_TRUE(channel.Closed("EscapePanel"));

    // The jar's end brings the journey back and continues its event on branch 1 once the cover is gone.
    channel.Clear();
    ASSERT_TRUE(Tap(kContent + "OverBottle"));
    Step(2);
    ASSERT_TRUE(harness->StepUntil([this] { return channel.Closed("BottleSpacePanel"); }, 120, "the cover"));
    EXPECT_NE(channel.OpenedWith("MainPanel"), nullptr);
    EXPECT_EQ(channel.SentWith("MainPanelContinueEvent"), nullptr) << "not before the cover has gone";
    StepPastTransition();
    const std::any* branch = channel.SentWith("MainPanelContinueEvent");
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(std::any_cast<int>(*branch), 1);
}

TEST_F(DebugPanelNewTest, TheOperationWindowJumpsFromTheJourneyIntoTheInterrogation)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(TapAction(std::string("DebugOperation/") + Debugger::DebugOperationWindow::kButtonPath)) << driver->LastFailure();
    StepPastTransition();
    const std::any* para = channel.OpenedWith("ReasoningPanel");
    ASSERT_NE(para, nullptr);
    EXPECT_FALSE(para->has_value());
    EXPECT_TRUE(channel.Closed("MainPanel"));
}

// A configuration whose ids are not the menus' positions: each menu's choice reaches the record it shows.
// The test fight's enemy records 5 and 41 are missing and are left out of their waves.
TEST_F(DebugPanelNewTest, MenuPositionsReachTheRecordsTheyShowAndMissingRecordsAreLeftOut)
{
    Mgr::ResMgr records;
    ASSERT_TRUE(records.IndexConfigAsset("PartnerConfig", R"({"BaseItemList": [
        {"Id": 9, "Name": "悟能"}, {"Id": 3, "Name": "悟净"}]})"));
    ASSERT_TRUE(records.IndexConfigAsset("TalentConfig", R"({"BaseItemList": [
        {"Id": 12, "Name": "善缘", "EffectDes": "缘+3", "ItemQuality": "White"},
        {"Id": 4, "Name": "托钵", "EffectDes": "缘+8", "ItemQuality": "Blue"}]})"));
    ASSERT_TRUE(records.IndexConfigAsset("ContinentConfig", R"({"BaseItemList": [
        {"Id": 7, "Name": "东土", "TerrainDatas": [{"Id": 30, "Name": "城"}]},
        {"Id": 2, "Name": "西域", "TerrainDatas": [{"Id": 40, "Name": "林"}, {"Id": 41, "Name": "山"}]}]})"));
    records.LoadConfigNow(harness->ContentDir()); // the rest of the default pack
    Mgr::ConfigDataMgr config(records);
    Mgr::ConfigDataMgr::SetInstance(&config);

    DebugPanelNew* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ChooseIds(), (std::vector<int>{9, 3}));
    EXPECT_EQ(panel->TalentIds(), (std::vector<int>{12, 4}));
    EXPECT_EQ(panel->ContinentIds(), (std::vector<int>{7, 2}));
    EXPECT_EQ(panel->TerrainIds(), (std::vector<int>{30}));

    // The second partner, twice: one "悟净" joins.
    Menu("GetPartner/ChoosePartner")->SetValue(1);
    ASSERT_TRUE(panel->Press("GetPartner"));
    ASSERT_TRUE(panel->Press("GetPartner"));
    ASSERT_EQ(Player().partners.size(), 1u);
    EXPECT_EQ(Player().partners[0]->Id(), 3);

    Menu("GetTalent/TalentMenu")->SetValue(1);
    ASSERT_TRUE(panel->Press("GetTalent"));
    ASSERT_EQ(Player().talents.size(), 1u);
    EXPECT_EQ(Player().talents[0]->id, 4);

    // The second continent refills the terrain menu by its own id; the event asked for is (2, 41).
    Menu("TriEve/ChooseCon")->SetValue(1);
    EXPECT_EQ(panel->TerrainIds(), (std::vector<int>{40, 41}));
    Menu("TriEve/ChooseTer")->SetValue(1);
    ASSERT_TRUE(panel->Press("TriEve"));
    const std::any* area = channel.SentWith("MainPanelTriggerEveByTerId");
    ASSERT_NE(area, nullptr);
    const auto& para = std::any_cast<const EvePara&>(*area);
    EXPECT_EQ(para.ContinentId, 2);
    EXPECT_EQ(para.TerrainId, 41);

    ASSERT_TRUE(panel->Press("StartFight"));
    const std::any* fight = channel.OpenedWith("FightPanel");
    ASSERT_NE(fight, nullptr);
    const auto& waves = std::any_cast<const FightPara&>(*fight);
    auto ids = [](const std::optional<FightPara::Wave>& wave) {
        std::vector<int> out;
        if (wave)
            for (const auto& c : *wave) out.push_back(c->Id());
        return out;
    };
    EXPECT_EQ(ids(waves.RightCharacters()), std::vector<int>{});
    EXPECT_EQ(ids(waves.SecondEnemies), std::vector<int>{9});
    EXPECT_EQ(ids(waves.ThirdEnemies), std::vector<int>{9});
}

TEST_F(DebugPanelNewTest, AnItemTypeWithoutAnItemListGrantsNothing)
{
    DebugPanelNew* panel = Open();
    ASSERT_NE(panel, nullptr);
    const auto& types = panel->ItemTypes();
    const auto listed = [&](Config::ItemType type) {
        return static_cast<int>(std::find(types.begin(), types.end(), type) - types.begin());
    };
    Menu("GetItem/ChooseItemType")->SetValue(listed(Config::ItemType::Sutra));
    EXPECT_TRUE(panel->ItemIds().empty());
    ASSERT_TRUE(panel->Press("GetItem"));
    EXPECT_TRUE(Player().items.empty());

    Menu("GetItem/ChooseItemType")->SetValue(listed(Config::ItemType::Food));
    ASSERT_FALSE(panel->ItemIds().empty());
    EXPECT_EQ(panel->ItemIds().front(), Mgr::ConfigDataMgr::Instance().GetFoodConfig()->BaseItemList.front().ID);
}

TEST_F(DebugPanelNewTest, FreeAdsFlipAndTheTextShowsTheStateAfterThePress)
{
    ASSERT_NE(Open(), nullptr);
    const std::string info = "/UIRoot/Root/" + kContent + "FreeAD/FreeAdInfo";
    const std::string before = driver->ReadText(info).value_or("");
    ASSERT_TRUE(TapAction("FreeAD"));
    EXPECT_TRUE(Logic::GeneralInfo::Instance().HasFreeAd);
    EXPECT_EQ(driver->ReadText(info), DebugPanelNew::kFreeAdOn);
    ASSERT_TRUE(TapAction("FreeAD"));
    EXPECT_FALSE(Logic::GeneralInfo::Instance().HasFreeAd);
    EXPECT_EQ(driver->ReadText(info), DebugPanelNew::kFreeAdOff);
    EXPECT_NE(before, DebugPanelNew::kFreeAdOff) << "the template's own wording until the first press";
}

TEST_F(DebugPanelNewTest, UnlockingTreasuresAddsOneMissingTreasureAPress)
{
    DebugPanelNew* panel = Open();
    ASSERT_NE(panel, nullptr);
    const auto& records = Mgr::ConfigDataMgr::Instance().GetRouletteConfig()->BaseItemList;
    auto& owned = Logic::RouletteInfo::Instance().EquipList();
    ASSERT_GE(records.size(), 2u);
    ASSERT_TRUE(panel->Press("UnlockAllEquip"));
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0]->Id(), records[0].ID);
    ASSERT_TRUE(panel->Press("UnlockAllEquip"));
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[1]->Id(), records[1].ID);
    for (std::size_t i = 2; i < records.size(); ++i) ASSERT_TRUE(panel->Press("UnlockAllEquip"));
    ASSERT_EQ(owned.size(), records.size());
    ASSERT_TRUE(panel->Press("UnlockAllEquip"));
    EXPECT_EQ(owned.size(), records.size()) << "nothing left to add";
}

// F12 opens the panel in a developer build, and shows or hides its actions once it is open; a player's
// build does nothing on it.
TEST_F(DebugPanelNewTest, TheKeyOpensThePanelInADeveloperBuildOnly)
{
    // The screens ask once a frame; here the test asks in the frame of the key.
    auto pressInThisFrame = [this] {
        ui->Events().KeyDown(Engine::KeyCode::F12);
        ui->Events().Process();
        DebugPanelNew::DeveloperKey();
        ui->Events().KeyUp(Engine::KeyCode::F12);
        Step();
    };
    {
        Engine::Build::ScopedDeveloper player(false);
        pressInThisFrame();
        EXPECT_EQ(channel.OpenedWith("DebugPanelNew"), nullptr);
    }
    Engine::Build::ScopedDeveloper developer(true);
    pressInThisFrame();
    EXPECT_NE(channel.OpenedWith("DebugPanelNew"), nullptr);

    // Once open, the key folds its actions away and brings them back.
    channel.Clear();
    ASSERT_NE(Open(), nullptr);
    pressInThisFrame();
    EXPECT_FALSE(DebugInfoShown());
    pressInThisFrame();
    EXPECT_TRUE(DebugInfoShown());
    EXPECT_EQ(channel.OpenedWith("DebugPanelNew"), nullptr);
}

// Deleting the life's save keeps the meta state and starts again at the begin page, every panel released
// (the developer panel too, which is built anew at its next opening).
TEST_F(DebugPanelNewTest, DeletingTheSaveKeepsTheMetaStateAndReleasesEveryPanel)
{
    Logic::GeneralInfo::Instance().totalFinishGameCount = 3;
    Logic::RouletteInfo::Instance().SetSoulScore(70.f);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(TapAction("DeleteCurSave")) << driver->LastFailure();
    Step(2);
    EXPECT_NE(channel.OpenedWith("BeginPage"), nullptr);
    EXPECT_EQ(UI().FindHandle(typeid(DebugPanelNew)), nullptr);
    EXPECT_EQ(Logic::GeneralInfo::Instance().totalFinishGameCount, 3);
    EXPECT_FLOAT_EQ(Logic::RouletteInfo::Instance().SoulScore(), 70.f);
}

// The panel as a developer first sees it: the mini-games at the top, the menus filled from the pack.
TEST_F(DebugPanelNewTest, ThePanelAsItOpens)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    ASSERT_NE(Open(), nullptr);
    Step(2);
    ExpectMatchesReference("DebugPanelNew");
}

} // namespace
