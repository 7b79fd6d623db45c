// The fixtures the scripted lives build on: the hub, a life to its first card, a fight, the event at
// the city gate. Each suite derives its own fixture from one of them in its own file.

#pragma once

#include "FrontDoorFixture.h"

#include "arcade/PharmacyPanel.h"
#include "challenges/AstrologyPanel.h"
#include "challenges/BottleSpacePanel.h"
#include "challenges/FightPanel.h"
#include "challenges/ReasoningPanel.h"
#include "challenges/SpellPanel.h"
#include "data/config/MetaRecords.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AdSimulator.h"
#include "events/ui/OptionInfo.h"
#include "framework/ui/TransitionPanel.h"
#include "hub/LoadingPanel.h"
#include "hub/TalentPanel.h"
#include "hub/TalentUI.h"
#include "journey/EndPartPanel.h"
#include "journey/MainPanel.h"

#include "engine/testing/ChildProcess.h"
#include "events/graph/EventTree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/wait.h>

namespace Halvek::Testing::Lives {

inline const std::string kRoot = "/UIRoot/Root/";
inline const std::string kHubStart = kRoot + "BeginSecondPage/Rim/DownPartInfo/Options/BtnTalentEntry";
inline const std::string kTalent = kRoot + "TalentPanel/";
inline const std::string kCards = kTalent + "DownPart/Scroll View/Viewport/TalentContent/";
inline const std::string kWishValue = kRoot + "MainPanel/AttributePanel/PietyInfo/Value";
inline const std::string kCardsView = kRoot + "MainPanel/InfoSView/Viewport/Content/";
inline const std::string kStoryTip = kRoot + "TipPanel/AreaTip";

class HubLife : public FrontDoor {
protected:
    // The run said nothing amiss: no warning or error but the driver's own probes and those the README
    // lists for a run without a network (the clock's closed port, the local ad weights), and, with
    // `reopened`, the journey screen asked for again as a stop or a game leaves onto it.
    void ExpectQuietLog(bool reopened = true)
    {
        for (const Engine::LogLine& line : harness->Log().Lines()) {
            if (line.level == Engine::LogLevel::Info || line.text.rfind("UI driver: ", 0) == 0) continue;
            if (line.text.rfind("network clock: no time server answered", 0) == 0) continue;
            if (line.text.rfind("服务器地址未配置，将使用本地广告配置的比例", 0) == 0) continue;
            if (reopened && line.text == "界面已经被打开") continue;
            ADD_FAILURE() << Engine::LogLevelName(line.level) << ": " << line.text;
        }
    }

    // Begin page → the hub (consent given once, then kept in the preferences).
    void ToHub()
    {
        ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page to be ready"));
        if (!Toggle()->IsOn()) {
            ASSERT_TRUE(driver->Click(kToggle)) << driver->LastFailure();
        }
        ASSERT_TRUE(driver->Click(kStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilHub());
        ASSERT_TRUE(
            harness->StepUntil([this] { return Page() == nullptr && !UI().Get<TransitionPanel>(); }, 120, "the page to close"));
    }
    bool StepUntilTalentPanel()
    {
        return harness->StepUntil([this] { return UI().Get<TalentPanel>() && !UI().Get<TransitionPanel>(); }, 120,
                                  "the talent choice") &&
            (harness->StepSeconds(TalentPanel::kFadeInDura + 0.05f), true);
    }
    bool StepUntilJourney()
    {
        return harness->StepUntil([this] { return UI().Get<MainPanel>() && !UI().Get<TransitionPanel>(); }, 240, "the journey");
    }
    bool TapCard(const std::string& name)
    {
        const bool ok = driver->Click(kCards + name);
        harness->StepSeconds(TalentUI::kChooseFadeDura + 0.05f);
        return ok;
    }
    std::vector<int> CardIds()
    {
        std::vector<int> ids;
        for (const TalentUI* card : UI().Get<TalentPanel>()->TalentUIs()) ids.push_back(card->Id());
        return ids;
    }
    // The "Player" file as the game reads it at launch.
    std::shared_ptr<Logic::PlayerLogic> SavedLife()
    {
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        return reader.PlayerSave();
    }
    // Plays the story on by taps, as a player who always takes the first choice would: the area tips,
    // the cards, the first option of a choice, a fight's result, a dice check's first roll. Until `done`
    // holds.
    bool PlayOn(const std::function<bool()>& done, int seconds = 120)
    {
        for (int i = 0; i < seconds * 4; ++i) {
            if (done()) return true;
            harness->StepSeconds(0.25f);
            if (driver->CenterOf(kStoryTip)) {
                harness->StepSeconds(1.5f);
                driver->Click(kStoryTip);
                continue;
            }
            if (TapNamingOrUpgrade()) continue;
            // A fight plays by itself: its result tip is tapped once it shows. A dice check is taken as
            // it first falls.
            if (driver->CenterOf(kRoot + "FightPanel/EndTipPart")) {
                driver->Click(kRoot + "FightPanel/EndTipPart");
                continue;
            }
            if (driver->CenterOf(kRoot + "FightPanel")) continue;
            if (driver->CenterOf(kRoot + "DicePanel/Confirm")) {
                driver->Click(kRoot + "DicePanel/Confirm");
                continue;
            }
            if (driver->CenterOf(kRoot + "DicePanel")) continue;
            // A choice once taken stays on its card (shown as chosen): the card itself is tapped then.
            MainPanel* journey = UI().Get<MainPanel>();
            Engine::GameObject* option = journey != nullptr && journey->SceneObject() != nullptr
                ? journey->SceneObject()->Find("InfoSView/Viewport/Content/InfoUI/ChoosePart/Option0")
                : nullptr;
            UI::OptionInfo* offered = option != nullptr ? option->GetComponent<UI::OptionInfo>() : nullptr;
            if (offered == nullptr || !offered->CanClick() || !driver->Click(kCardsView + "InfoUI/ChoosePart/Option0"))
                driver->Click(kCardsView + "InfoUI");
        }
        return done();
    }
    // The naming takes the first stone offered, then its confirm; the level-up popup is tapped until it
    // closes. True while either is open.
    bool TapNamingOrUpgrade()
    {
        if (driver->CenterOf(kRoot + "GiveNamePanel")) {
            if (!driver->Click(kRoot + "GiveNamePanel/Bkg/InfoPart/Confirm"))
                for (const char* stone : {"FirstStone", "SecondStone", "ThirdStone"})
                    if (driver->Click(kRoot + "GiveNamePanel/Bkg/InfoPart/RollNamePart/" + stone)) break;
            return true;
        }
        if (!driver->CenterOf(kRoot + "PartnerUpgradeInfo")) return false;
        driver->Click(kRoot + "PartnerUpgradeInfo/Bkg");
        return true;
    }
    static std::vector<int> TalentIdsOf(const Logic::PlayerLogic& player)
    {
        std::vector<int> ids;
        for (const auto& t : player.talents) ids.push_back(t->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

inline const std::string kNewestCard = kRoot + "MainPanel/InfoSView/Viewport/Content/InfoUI";
inline const std::string kAreaTip = kRoot + "TipPanel/AreaTip";

class JourneyLife : public HubLife {
protected:
    MainPanel* Journey() { return UI().Get<MainPanel>(); }
    std::string Node()
    {
        const Event::EventTree* tree = Event::EventTree::currentEvent;
        return tree != nullptr && tree->currentNode != nullptr ? tree->currentNode->id : std::string();
    }
    // From the hub, a new life of role 0 with its first talents, to its first card.
    void ToFirstCard()
    {
        ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilTalentPanel());
        for (const char* card : {"Talent0", "Talent1", "Talent3"}) ASSERT_TRUE(TapCard(card)) << driver->LastFailure();
        ASSERT_TRUE(driver->Click(kTalent + "BottomPart/Start")) << driver->LastFailure();
        ASSERT_TRUE(StepUntilJourney());
        ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kAreaTip).has_value(); }, 300, "the city tip"));
        harness->StepSeconds(1.5f);
        ASSERT_TRUE(driver->Click(kAreaTip)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return !Journey()->infos.empty(); }, 300, "the first card"));
        harness->StepSeconds(1.f);
    }
};

inline const std::string kFight = kRoot + "FightPanel/";

class FightLife : public JourneyLife {
protected:
    // The life saved inside the start of the event `guid` and continued by the next start of the app,
    // on that event's first card.
    void ResumeInside(const std::string& guid)
    {
        Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        ASSERT_NE(player, nullptr);
        player->curEventGuid = guid;
        player->curEventNodeOptions.clear();
        Mgr::ProfileMgr::Get().Save();
        Restart();
        ToHub();
        ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
        Answer(kConfirm);
        ASSERT_TRUE(StepUntilJourney());
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<LoadingPanel>() == nullptr; }, 300, "the loading cover to go"));
        ASSERT_TRUE(harness->StepUntil([this] { return !Journey()->infos.empty(); }, 600, "the event's first card"));
        harness->StepSeconds(1.f);
    }
    // Taps the card in front of the fight, lets the fight play to its result tip and taps that.
    std::string PlayFight(const std::filesystem::path& shot)
    {
        EXPECT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        EXPECT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kFight + "Rim").has_value(); }, 300, "the fight"));
        harness->StepSeconds(1.5f);
        driver->Screenshot(shot);
        EXPECT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kFight + "EndTipPart").has_value(); }, 60 * 120,
                                       "the result tip"));
        harness->StepSeconds(0.5f);
        const std::string result = driver->ReadText(kFight + "EndTipPart/EndTipRim/EndTipInfo").value_or("");
        EXPECT_TRUE(driver->Click(kFight + "EndTipPart")) << driver->LastFailure();
        harness->StepSeconds(1.f);
        return result;
    }
    static std::filesystem::path Artifact(const std::string& name) { return std::filesystem::path(::testing::TempDir()) / name; }
};

inline const std::string kStars = kRoot + "AstrologyPanel/";

// Lives against a loopback https service holding the mail `mails` (the records its mail route answers
// with), started as the game starts with local settings that name it and a certificate it trusts.
class MailServiceLife : public FightLife {
protected:
    void StartMailService(const std::string& folder, const nlohmann::json& mails)
    {
        using Route = Engine::Testing::HttpTestServer::Route;
        dir = std::make_unique<Engine::Testing::TempDir>(folder);
        ASSERT_TRUE(server.Start(dir->Path(), /*tls*/ true)) << "cannot start the loopback https server";
        host = "https://127.0.0.1:" + std::to_string(server.Port());
        server.SetRoutes({Route("GET", "/CorvaleMail/ServerData.json", 200, R"({"urls":[")" + host + R"(/s"]})"),
                          Route("POST", "/s/queryChannelDetail", 200, R"({"code":0,"channelInfo":{"channel":"test"}})"),
                          Route("POST", "/s/mails", 200, nlohmann::json{{"errorCode", 0}, {"mails", mails}}.dump())});
    }
    void TearDown() override
    {
        FightLife::TearDown();
        server.Stop();
    }
    // A launch whose local settings name the loopback service, whose certificate the game trusts.
    void StartOnline()
    {
        Relaunch({});
        nlohmann::json settings = nlohmann::json::parse(SettingsJson());
        settings["online"] = {{"host", host}};
        root = std::make_unique<GameRoot>(harness->GetApp(), harness->ContentDir(), harness->DataDir(),
                                          Engine::Settings::FromJson(settings.dump()));
        root->Http().SetCaFile(server.CaFile());
    }
    // Seconds since the epoch, for the mails' times.
    static std::int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    std::unique_ptr<Engine::Testing::TempDir> dir;
    Engine::Testing::HttpTestServer server;
    std::string host;
};

class AstrologyLife : public FightLife {
protected:
    bool Shown(const std::string& path) { return driver->CenterOf(path).has_value(); }
    bool Covered() { return UI().Get<TransitionPanel>() != nullptr; }
    // Taps option `i` of the newest card once the card has come in and takes the choice.
    void Choose(int i)
    {
        const std::string option = "InfoSView/Viewport/Content/InfoUI/ChoosePart/Option" + std::to_string(i);
        ASSERT_TRUE(harness->StepUntil(
            [this, &option] {
            Engine::GameObject* o = Journey()->SceneObject()->Find(option);
            const UI::OptionInfo* info = o != nullptr ? o->GetComponent<UI::OptionInfo>() : nullptr;
            return info != nullptr && info->CanClick() && driver->Click(kRoot + "MainPanel/" + option);
            },
            300, "option " + std::to_string(i)));
    }
    // From the first card of the event at the city gate: the polite answer, and its thanks tapped on to
    // the offers at the gate.
    void ToTheGate()
    {
        ASSERT_EQ(Node(), "start");
        ASSERT_TRUE(driver->Click(kNewestCard)) << driver->LastFailure();
        Choose(1);
        // The thanks are a card to tap; the offers follow it.
        ASSERT_TRUE(harness->StepUntil(
            [this] {
            if (Node() == "thank") driver->Click(kNewestCard);
            return Node() == "gate";
            },
            300, "the fortune-teller"));
        harness->StepSeconds(1.f);
    }
    // From the first card of the event at the city gate: the fortune-teller's offer taken, and the
    // astrology screen it opens.
    void ToTheStars()
    {
        ToTheGate();
        if (HasFatalFailure()) return;
        driver->Screenshot(Artifact("astrology-offer.png"));
        Choose(0);
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kStars + "ChoosePart/DownRim/Start") && !Covered(); }, 300,
                                       "the astrology screen"));
    }
    // Reads the stars by taps and confirms the card of the aimed fortune, or another one; back on the
    // journey, the node has gone on to `node`.
    void ReadTheStars(bool aimed, const std::string& node, const std::string& shot)
    {
        ASSERT_TRUE(driver->Click(kStars + "ChoosePart/DownRim/Start")) << driver->LastFailure();
        ASSERT_TRUE(
            harness->StepUntil([this] { return Shown(kStars + "ResultPart/ConfirmStar") && !Covered(); }, 300, "the reading"));
        EXPECT_FALSE(driver->ReadText(kStars + "ResultPart/SecondStar/Info").value_or("").empty());
        driver->Screenshot(Artifact(shot + "-reading.png"));
        ASSERT_TRUE(driver->Click(kStars + "ResultPart/ConfirmStar")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return Shown(kStars + "ChoosePart/CardArea/FstCard"); }, 60, "the cards"));
        AstrologyPanel* panel = UI().Get<AstrologyPanel>();
        ASSERT_NE(panel, nullptr);
        const char* const names[] = {"FstCard", "SecCard", "TrdCard", "fthCard"};
        int tapped = -1;
        for (int i = 0; i < 4 && tapped < 0; ++i) {
            if ((panel->Cards()[static_cast<std::size_t>(i)]->CurType() == panel->AimType()) == aimed) tapped = i;
        }
        ASSERT_GE(tapped, 0);
        ASSERT_TRUE(driver->Click(kStars + "ChoosePart/CardArea/" + names[tapped])) << driver->LastFailure();
        harness->StepSeconds(0.5f);
        driver->Screenshot(Artifact(shot + "-cards.png"));
        ASSERT_TRUE(driver->Click(kStars + "ChoosePart/DownRim/Confirm")) << driver->LastFailure();
        ASSERT_TRUE(
            harness->StepUntil([this, node] { return UI().Get<AstrologyPanel>() == nullptr && !Covered() && Node() == node; },
                               300, "the journey on " + node));
    }
    // The app starts again on the saves and the life is continued from the hub.
    void ContinueAfterRestart()
    {
        Mgr::ProfileMgr::Get().Flush();
        Restart();
        ToHub();
        ASSERT_TRUE(driver->Click(kHubStart)) << driver->LastFailure();
        ASSERT_TRUE(StepUntilDialog(BeginSecondPage::kContinueAsk));
        Answer(kConfirm);
        ASSERT_TRUE(StepUntilJourney());
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<LoadingPanel>() == nullptr; }, 300, "the loading cover to go"));
    }
};

} // namespace Halvek::Testing::Lives
