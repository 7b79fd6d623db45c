/*
 * Drives the area scene of the journey screen through its message keys and its direct calls, and
 * checks what it shows, sends, records in the player's life and writes to disk. Test bodies first
 * call OpenArea, which sets up the life, opens the walking panel, finds the scene in it and clears
 * the message record; area and panel are null before that. PayloadChannel sits between the scene
 * and the bus, so a test reads messages back by key and type, or cuts the bus off to look at a
 * message nobody acts on. Time moves only by stepping, so each wait is matched to a building set's
 * arrival, a fade or a walk. Checks on saving first remove the player file, so that a file found
 * afterwards must be a new one.
 */
#include "JourneyFixture.h"

#include "journey/BaseBuilding.h"
#include "journey/Clock.h"
#include "journey/EveAreaPartUIGroup.h"
#include "journey/EveNpc.h"
#include "journey/JourneyParas.h"

#include "data/config/TravelRecords.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "events/graph/OccurEvePara.h"
#include "framework/ui/HotFixUtility.h"

#include <algorithm>
#include <filesystem>

namespace Halvek::Testing {

namespace {

using Config::ClockTimeType;
using Config::TerrainType;

// Records every message with its payload and passes it on to the real bus (unless told not to).
class PayloadChannel final : public Logic::UIChannel {
public:
    // The message is recorded before it is passed on, so messages that a receiver sends in answer
    // come after it in sent. With forward off it is still recorded, but no receiver runs.
    void Send(const std::string& key, std::any payload) override
    {
        sent.emplace_back(key, payload);
        if (!forward) return;
        if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage(key, payload);
    }
    // Nothing is passed on here, whatever forward says: no panel really opens, and the test plays
    // the panel's part with the recorded para. The two lists grow together, so opened[i] belongs
    // to paras[i].
    void OpenForm(const std::string& formClass, std::any para) override
    {
        opened.push_back(formClass);
        paras.push_back(std::move(para));
    }

    int Count(const std::string& key) const
    {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&key](const auto& s) { return s.first == key; }));
    }
    // Searches from the newest message back and stops at the first one with this key. The cast
    // needs the exact type: if the newest payload holds another type the result is null, even when
    // an older message under the key holds a T. The pointer leads into sent, so clearing sent ends
    // its use.
    template <class T>
    const T* Last(const std::string& key) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->first == key) return std::any_cast<T>(&it->second);
        return nullptr;
    }

    // Turned off around a call whose message should be looked at but not acted on, and turned on
    // again at once, because later steps rely on the real receivers.
    bool forward = true;
    std::vector<std::pair<std::string, std::any>> sent;
    std::vector<std::string> opened;
    std::vector<std::any> paras;
};

// Guid and Note get the same text, so a test that must tell which of the two is shown has to
// overwrite Note.
Config::EventTreeData Event(const std::string& guid)
{
    Config::EventTreeData e;
    e.Guid = guid;
    e.Note = guid;
    return e;
}

// Builds a record with exactly one event group, even when both lists are empty. A terrain with a
// group but no main event is therefore the result of passing {}, while a terrain with no group at
// all needs EventGroups cleared afterwards.
Config::TerrainData Terrain(int id, const std::string& name, TerrainType type, std::vector<std::string> mains,
                            std::vector<std::string> normals = {})
{
    Config::TerrainData t;
    t.Id = id;
    t.Name = name;
    t.TerrainType = type;
    Config::EventGroup group;
    for (const auto& guid : mains) group.MainEventGroup.push_back(Event(guid));
    for (const auto& guid : normals) group.NormalEvents.push_back(Event(guid));
    t.EventGroups.push_back(group);
    return t;
}

class EveAreaPartTest : public JourneyFixture {
protected:
    // The channel goes in after the base set-up, so it records what the test causes and not what
    // the set-up sends.
    void SetUp() override
    {
        JourneyFixture::SetUp();
        Logic::UIChannel::Install(&payloads);
    }

    // The journey screen of a life on the road in its first area, the leg paused so that nothing moves.
    EveAreaPartUIGroup* OpenArea()
    {
        // Both ids must be set before the panel opens: the value -1 stands for a life that has not
        // reached its first area, and in that state the scene starts no story and a resumed scene
        // shows a town whatever terrain it is given.
        Player().CurContinentId = 0;
        Player().TerrainId = 0;
        panel = OpenWalking();
        if (panel == nullptr) return nullptr;
        panel->ChangeTravelPauseState(true);
        Engine::GameObject* scene = Widget("EveAreaPart");
        area = scene != nullptr ? Corvale::Framework::Runtime::HotFix::Utility::GetComponent<EveAreaPartUIGroup>(scene) : nullptr;
        if (area == nullptr) return nullptr;
        // The resume path brings in the name, the buildings and the clock without recording,
        // queuing or announcing anything, so tests begin with a town in place and the life's event
        // lists as they were.
        area->OpenTerrain(RealTerrain(0));
        StepSeconds(2.5f); // the resumed scene's town has come in
        payloads.sent.clear();
        return area;
    }
    // Opens the scene on `terrain` and lets the buildings come in and the wait after them pass.
    void OpenOn(const Config::TerrainData& terrain, float seconds = 2.5f)
    {
        // The payload is a pointer to the record, not a copy. A temporary passed to OpenOn lives
        // until the whole call has returned, so it is still there during the steps below, when the
        // delayed part of the opening runs.
        area->Open(&terrain);
        StepSeconds(seconds);
    }
    std::filesystem::path PlayerSave() const { return harness->DataDir() / "Save" / Mgr::ProfileMgr::kPlayerFile; }
    // A save still on its way would land after the removal and pass for a new one.
    void RemovePlayerSave()
    {
        Mgr::ProfileMgr::Get().Flush();
        std::filesystem::remove(PlayerSave());
    }
    bool SaveWritten()
    {
        // Saves are written with a delay; the flush makes a pending one reach the disk, so a
        // missing file means that no save was asked for.
        Mgr::ProfileMgr::Get().Flush();
        return std::filesystem::exists(PlayerSave());
    }
    // The action of the last area tip, run with the bus cut off: the record it sends.
    const Config::EventTreeData* RunTipAction()
    {
        // Returns null when there was no tip, when the tip has no action, or when the newest
        // MainPanelOccurEvent carries another type, as it does when an event figure sends
        // OccurEveDataPara under the same key. With the bus cut off the panel never gets the
        // record, so the event is seen but does not start.
        const auto* tip = payloads.Last<UI::BaseTipPara>("TipPanelShowAreaTip");
        if (tip == nullptr || !tip->FinishAction) return nullptr;
        payloads.forward = false;
        tip->FinishAction();
        payloads.forward = true;
        return payloads.Last<Config::EventTreeData>("MainPanelOccurEvent");
    }
    // The id is a position in the list of continent 0, and at() throws when it is out of range.
    // The reference leads into the shared config data, so the addresses and name strings that
    // tests take from it stay usable for the whole test.
    static const Config::TerrainData& RealTerrain(int id)
    {
        return Mgr::ConfigDataMgr::Instance().GetContinentDataById(0)->TerrainDatas.at(static_cast<std::size_t>(id));
    }

    PayloadChannel payloads;
    MainPanel* panel = nullptr;
    EveAreaPartUIGroup* area = nullptr;
};

// --- keys, clock and Leave -------------------------------------------------------------------------------

TEST_F(EveAreaPartTest, TheKeysTakeTheirPayloadsAndIgnoreOthers)
{
    ASSERT_NE(OpenArea(), nullptr);
    const auto& registered = area->RegisteredUIMessageReceivers();
    for (const char* key : {"EveAreaPartRefreshEveByTime", "EveAreaPartCreateAimContinentEve", "EveAreaPartClearEveNpc",
                            "EveAreaPartSetCurTime", "EveAreaPartChangeLeaveState", "EveAreaPartSetClockState"})
        EXPECT_TRUE(registered.count(key)) << key;
    // The count closes the list: together with the loop it makes these six keys the complete set,
    // so a receiver added to the scene has to be added here too.
    EXPECT_EQ(registered.size(), 6u);

    UI().SendUIMessage("EveAreaPartSetCurTime", 12.f);
    EXPECT_FLOAT_EQ(area->GetClock()->CurTime(), 12.f);
    // std::any does not convert between number types, so 15 as an int and 15.0 as a double are
    // both refused where a float is expected. The clock must stay at 12 after each of them.
    for (const std::any& wrong : {std::any(15), std::any(15.0), std::any(std::string("15"))}) {
        UI().SendUIMessage("EveAreaPartSetCurTime", wrong);
        EXPECT_FLOAT_EQ(area->GetClock()->CurTime(), 12.f);
    }
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Warning, "EveAreaPartSetCurTime 的参数类型不对"));

    UI().SendUIMessage("EveAreaPartSetClockState", false);
    EXPECT_FALSE(area->GetClock()->CanRotate);
    UI().SendUIMessage("EveAreaPartSetClockState", true);
    EXPECT_TRUE(area->GetClock()->CanRotate);
    UI().SendUIMessage("EveAreaPartChangeLeaveState", true);
    EXPECT_TRUE(Active("EveAreaPart/Leave"));
    UI().SendUIMessage("EveAreaPartChangeLeaveState", 1);
    EXPECT_TRUE(Active("EveAreaPart/Leave"));
    UI().SendUIMessage("EveAreaPartClearEveNpc");
    UI().SendUIMessage("EveAreaPartRefreshEveByTime", ClockTimeType::Night);

    // A given area: named and announced, with nothing recorded, queued or saved.
    UI().SendUIMessage("EveAreaPartCreateAimContinentEve", std::string("0_1"));
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Warning, "EveAreaPartCreateAimContinentEve 的参数类型不对"));
    const auto occured = Player().occuredEvent;
    // Taken away just before the request, so that a file found at the end could only come from
    // opening the given area.
    RemovePlayerSave();
    UI().SendUIMessage("EveAreaPartCreateAimContinentEve", EvePara().SetContinentId(0).SetTerrainId(1));
    StepSeconds(2.5f);
    ASSERT_NE(payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), nullptr);
    EXPECT_EQ(*payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), RealTerrain(1).Name);
    EXPECT_EQ(area->CurBuildingArea()->CurType, TerrainType::Forest);
    ASSERT_NE(payloads.Last<UI::BaseTipPara>("TipPanelShowAreaTip"), nullptr);
    EXPECT_EQ(Player().occuredEvent, occured);
    EXPECT_EQ(payloads.Count("MainPanelShowAreaInfo"), 0);
    EXPECT_FALSE(SaveWritten());
}

TEST_F(EveAreaPartTest, TheClockClampsAndTipsOnlyANewTimeOfDay)
{
    ASSERT_NE(OpenArea(), nullptr);
    Clock* clock = area->GetClock();
    ASSERT_EQ(clock->CurClockTimeType(), ClockTimeType::Morning) << "an opening sets 6 o'clock";
    struct Case {
        float aim;
        float time;
        ClockTimeType type;
        const char* tip; // null: the time of day stays, no tip
    };
    // The order of the rows matters, because a tip depends on the time of day left by the row
    // before. From Morning, 24.5 becomes 0 and tips Night; 10 tips DayTime; 16.9 is still DayTime
    // and sends nothing; -1 becomes 0 and tips Night again. A value above 24 goes to 0, while 24
    // itself stays 24.
    const Case cases[] = {
        {24.5f, 0.f, ClockTimeType::Night, "夜晚"},      {10.f, 10.f, ClockTimeType::DayTime, "白天"},
        {16.9f, 16.9f, ClockTimeType::DayTime, nullptr}, {-1.f, 0.f, ClockTimeType::Night, "夜晚"},
        {5.f, 5.f, ClockTimeType::Morning, "凌晨"},      {24.f, 24.f, ClockTimeType::Night, "夜晚"},
    };
    for (const Case& c : cases) {
        payloads.sent.clear();
        area->SetCurTime(c.aim);
        EXPECT_FLOAT_EQ(clock->CurTime(), c.time) << c.aim;
        EXPECT_EQ(clock->CurClockTimeType(), c.type) << c.aim;
        // The hand turns 15 degrees an hour, clockwise as a negative angle: 10 o'clock gives -150
        // and 24 gives -360, a full turn that is not folded back to 0.
        EXPECT_FLOAT_EQ(clock->Pointer()->LocalRotation(), c.time * -15.f) << c.aim;
        if (c.tip == nullptr) {
            EXPECT_EQ(payloads.Count("TipPanelShowTip"), 0) << c.aim;
            EXPECT_EQ(payloads.Count("EveAreaPartRefreshEveByTime"), 0) << c.aim;
            continue;
        }
        ASSERT_NE(payloads.Last<std::string>("TipPanelShowTip"), nullptr) << c.aim;
        EXPECT_EQ(*payloads.Last<std::string>("TipPanelShowTip"), c.tip);
        ASSERT_NE(payloads.Last<ClockTimeType>("EveAreaPartRefreshEveByTime"), nullptr);
        EXPECT_EQ(*payloads.Last<ClockTimeType>("EveAreaPartRefreshEveByTime"), c.type);
    }
    // The plain value keeps the hand where it is.
    clock->AssignCurTime(12.f);
    EXPECT_EQ(clock->CurClockTimeType(), ClockTimeType::DayTime);
    // The last row left the clock at 24, so the hand still stands at -360 although the time is now
    // 12, which would put it at -180. The time of day does follow the plain value.
    EXPECT_FLOAT_EQ(clock->Pointer()->LocalRotation(), 24.f * -15.f);
    // A value outside the enum gives an empty name instead of failing.
    EXPECT_EQ(Clock::GetClockTimeName(static_cast<ClockTimeType>(7)), "");
}

TEST_F(EveAreaPartTest, TheLeaveButtonStartsHiddenHidesItselfAndSendsTheJourneyOn)
{
    ASSERT_NE(OpenArea(), nullptr);
    EXPECT_FALSE(Active("EveAreaPart/Leave")) << "a tap during an event must not leave the area";
    area->ChangeLeaveState(true);
    ASSERT_TRUE(Active("EveAreaPart/Leave"));
    EXPECT_EQ(Text("MainPanel/EveAreaPart/Leave/Label"), "离开");
    ASSERT_TRUE(Tap("MainPanel/EveAreaPart/Leave"));
    Step();
    EXPECT_FALSE(Active("EveAreaPart/Leave"));
    EXPECT_EQ(payloads.Count("MainPanelContinueGo"), 1);
}

// --- opening ---------------------------------------------------------------------------------------------

TEST_F(EveAreaPartTest, OpeningTakesTheRecordByItsTypeResetsTheClockAndFadesIn)
{
    ASSERT_NE(OpenArea(), nullptr);
    const Config::ContinentData* continent = Mgr::ConfigDataMgr::Instance().GetContinentDataById(0);
    // Only terrain 2's main event has been met: the continent opens that terrain.
    Player().occuredEvent = {RealTerrain(2).EventGroups.at(0).MainEventGroup.at(0).Guid};
    Config::EventTreeData named = Event("evt-last");
    // Differs from the guid, so the check below shows that the area name comes from Note.
    named.Note = "灵山";
    struct Case {
        std::any payload;
        const char* name; // null: nothing is named
    };
    // The type held in the std::any decides how the payload is read, and constness is part of that
    // type. The address of named is a pointer to non-const, hence the cast; without it the payload
    // would have a different type from the other two record pointers' pattern. The string matches
    // no record type, so the scene opens without a name.
    const Case cases[] = {
        {continent, RealTerrain(2).Name.c_str()},
        {static_cast<const Config::EventTreeData*>(&named), "灵山"},
        {&RealTerrain(3), RealTerrain(3).Name.c_str()},
        {std::string("x"), nullptr},
    };
    for (const Case& c : cases) {
        // Moves the clock off 6 and closes the scene, which stops the clock, so that the reset to
        // 6 and the restart after the fade are real changes in every row and not left over from
        // the row before.
        area->SetCurTime(20.f);
        area->Close({});
        ASSERT_FALSE(area->GetClock()->CanRotate);
        payloads.sent.clear();
        area->Open(c.payload);
        EXPECT_FLOAT_EQ(area->GetClock()->CurTime(), 6.f);
        const auto* name = payloads.Last<std::string>("MainPanelRefreshAreaNameInfo");
        if (c.name == nullptr) {
            EXPECT_EQ(name, nullptr);
        } else {
            ASSERT_NE(name, nullptr) << c.name;
            EXPECT_EQ(*name, c.name);
        }
        StepSeconds(EveAreaPartUIGroup::kFadeDura + 0.05f);
        EXPECT_TRUE(area->GetClock()->CanRotate);
        EXPECT_FLOAT_EQ(area->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
        StepSeconds(2.5f);
    }
    // The first or last event of a life shows a town and starts nothing by itself.
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0);
}

TEST_F(EveAreaPartTest, ANewAreaIsNamedQueuedAnnouncedAndSaved)
{
    ASSERT_NE(OpenArea(), nullptr);
    // The type differs from the town on screen, so a new set must arrive before the story starts.
    // The second evt-a checks that the queue takes each guid once: three entries go in and two
    // come out.
    const Config::TerrainData terrain = Terrain(8, "流沙河", TerrainType::Village, {"evt-main"}, {"evt-a", "evt-b", "evt-a"});
    Player().AddUnlockEvent(std::string("evt-old"));
    Player().month = 3;
    RemovePlayerSave();
    // The two waits lie on either side of the 2 s limit: nothing is announced at 1.5 s, and at 1.5
    // + 0.6 = 2.1 s the announcement must have been made.
    OpenOn(terrain, 1.5f);
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0) << "a new village set waits 2 s before the story";
    StepSeconds(0.6f);

    ASSERT_NE(payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), nullptr);
    EXPECT_EQ(*payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), "流沙河");
    EXPECT_EQ(Player().occuredEvent.back(), "evt-main");
    EXPECT_EQ(Player()._unlockedEvents, (std::vector<std::string>{"evt-a", "evt-b"})) << "the queue is replaced";
    const auto* tip = payloads.Last<UI::BaseTipPara>("TipPanelShowAreaTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Info, Engine::Format("西行{0}\n行至{1}地界", Player().GetMonthInfo(), "流沙河"));
    EXPECT_EQ(payloads.Count("MainPanelShowAreaInfo"), 1);
    EXPECT_TRUE(SaveWritten());
    EXPECT_EQ(payloads.Count("MainPanelOccurEvent"), 0) << "the main event waits for the tip";
    const Config::EventTreeData* started = RunTipAction();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->Guid, "evt-main");

    // With an event running the area is recorded but neither queued nor announced.
    payloads.sent.clear();
    // A guid here marks an event as running. The new area's main event is still recorded and its
    // info shown, but evt-c does not enter the queue, which keeps the two entries of the area
    // before.
    Player().curEventGuid = "evt-running";
    OpenOn(Terrain(9, "通天河", TerrainType::Village, {"evt-main-2"}, {"evt-c"}));
    EXPECT_EQ(Player().occuredEvent.back(), "evt-main-2");
    EXPECT_EQ(Player()._unlockedEvents, (std::vector<std::string>{"evt-a", "evt-b"}));
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0);
    EXPECT_EQ(payloads.Count("MainPanelShowAreaInfo"), 1);
}

TEST_F(EveAreaPartTest, TheMainEventIndexOfTheLifeChoosesTheEntry)
{
    ASSERT_NE(OpenArea(), nullptr);
    const Config::TerrainData terrain = Terrain(8, "流沙河", TerrainType::City, {"evt-m0", "evt-m1", "evt-m2"});
    struct Case {
        int index;
        bool kept; // the index lies within the list and chooses the entry
    };
    // The list has three entries, so 0 and 2 are valid, 3 is one past the end and -1 lies below
    // it. For the last two an index is drawn anew; its value is not fixed, so the test bounds it
    // to 0..2 and then checks that the started event is the entry with that index.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{-1, false}}) {
        // A main event that has been met is not started again. Without this reset, a drawn index
        // could land on an entry met in an earlier row, and there would be no tip to run.
        Player().occuredEvent.clear();
        Player().MainEveIndex = c.index;
        payloads.sent.clear();
        OpenOn(terrain);
        const int chosen = Player().MainEveIndex;
        if (c.kept) {
            EXPECT_EQ(chosen, c.index);
        } else {
            EXPECT_GE(chosen, 0) << c.index;
            EXPECT_LT(chosen, 3) << c.index;
        }
        const Config::EventTreeData* started = RunTipAction();
        ASSERT_NE(started, nullptr) << c.index;
        EXPECT_EQ(started->Guid, "evt-m" + std::to_string(chosen)) << c.index;
    }
}

TEST_F(EveAreaPartTest, TheSameTerrainTypeKeepsTheSetAndGoesOnAtOnce)
{
    ASSERT_NE(OpenArea(), nullptr);
    BaseBuilding* town = area->CurBuildingArea();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(town->CurType, TerrainType::City);
    const Config::TerrainData city = Terrain(8, "鹰城", TerrainType::City, {"evt-town"});
    area->Open(&city);
    // The same pointer, not just the same type: the set on screen is reused, so no arrival has to
    // be waited for and the tip is there without a single step.
    EXPECT_EQ(area->CurBuildingArea(), town);
    EXPECT_NE(payloads.Last<UI::BaseTipPara>("TipPanelShowAreaTip"), nullptr) << "no 1.2 s wait for a set already shown";

    payloads.sent.clear();
    const Config::TerrainData forest = Terrain(9, "黑松林", TerrainType::Forest, {"evt-forest"});
    area->Open(&forest);
    StepSeconds(1.5f);
    BaseBuilding* woods = area->CurBuildingArea();
    ASSERT_NE(woods, nullptr);
    EXPECT_NE(woods, town);
    EXPECT_EQ(woods->CurType, TerrainType::Forest);
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0) << "a new set comes in first";
    StepSeconds(1.f);
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 1);
}

TEST_F(EveAreaPartTest, EachSetBindsItsBuildingsAndReplaysItsEntrance)
{
    ASSERT_NE(OpenArea(), nullptr);
    struct Case {
        TerrainType type;
        std::size_t buildings;
        const char* clip;
        float wait;
    };
    // Each row must ask for another type than the one on screen, since a matching set would be
    // kept. The scene starts on a City, then goes to Village, Forest and back to City, so every
    // request replaces the set. Keep this in mind when adding or reordering rows.
    const Case cases[] = {
        {TerrainType::Village, 6, "ShowVillage", VillageBuilding::kArriveWait},
        {TerrainType::Forest, 8, "RestartForest", ForestBuilding::kArriveWait},
        {TerrainType::City, 7, "Restart", CityBuilding::kArriveWait},
    };
    for (const Case& c : cases) {
        bool done = false;
        Engine::BindFailureCapture failures;
        // A Ref turns null once its object is destroyed, where a plain pointer would be left
        // dangling; this is how the removal of the old set is checked further down.
        const Engine::Ref<BaseBuilding> before(area->CurBuildingArea());
        area->CreateBuilding({1, 2}, c.type, [&done] { done = true; });
        EXPECT_EQ(area->CurBuildingArea(), nullptr) << "the set of another type goes at once";
        // The set is loaded over some frames, so the scene has none for a while. The arrival wait
        // is measured from the moment it appears.
        ASSERT_TRUE(harness->StepUntil([this] { return area->CurBuildingArea() != nullptr; }, 30, "the set"));
        EXPECT_EQ(before.Get(), nullptr);
        BaseBuilding* set = area->CurBuildingArea();
        EXPECT_EQ(set->CurType, c.type);
        EXPECT_EQ(set->Buildings().size(), c.buildings) << set->TemplateName();
        EXPECT_TRUE(failures.Failures().empty()) << set->TemplateName();
        ASSERT_NE(set->SetAnimator(), nullptr);
        EXPECT_EQ(set->SetAnimator()->CurrentState(), c.clip);
        EXPECT_FLOAT_EQ(set->ArriveWait(), c.wait);
        // Brackets the wait: 0.1 s before its end the callback must not have run, and 0.1 s after
        // it must have. This also ties done to kArriveWait and not to the moment of loading.
        StepSeconds(c.wait - 0.1f);
        EXPECT_FALSE(done) << set->TemplateName();
        StepSeconds(0.2f);
        EXPECT_TRUE(done) << set->TemplateName();
        EXPECT_TRUE(set->SetAnimator()->IsFinished());
        EXPECT_FLOAT_EQ(set->Transform()->AnchoredPosition().x, 0.f) << "the buildings stand in place";
        area->RestartBuildingAni();
        EXPECT_FALSE(set->SetAnimator()->IsFinished());
        EXPECT_LT(set->SetAnimator()->StateTime(), 0.05f);
        // The restart rewinds the clip at once, but the clip moves the set only when a frame is
        // stepped, so the position can be checked only after this step.
        Step();
        EXPECT_GT(set->Transform()->AnchoredPosition().x, 500.f) << "they come in from the right again";
    }
}

TEST_F(EveAreaPartTest, ATownsStopsOpenTheirPanelsByNameWhenTappedAndItsSceneryStaysInert)
{
    ASSERT_NE(OpenArea(), nullptr);
    BaseBuilding* town = area->CurBuildingArea();
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(town->CurType, TerrainType::City);
    // During the entrance the buildings are still coming in from the right, so a tap aimed at one
    // needs the clip to have finished.
    StepSeconds(CityBuilding::kArriveWait + 1.f); // the entrance has brought the buildings in
    struct Case {
        const char* path;
        const char* form;
    };
    // An empty form name marks scenery. For those rows the result of the click is not asserted,
    // because all that matters is that no form opens.
    const Case cases[] = {
        {"Inn", "InnPanel"},
        {"Shop", "ShopPanel"},
        {"FolkHouse", "FolkHousePanel"},
        {"PickUpMat", "DealPanel"},
        {"BabelTree", "BabelTreePanel"},
        {"Fight", ""},
        {"Theater", ""},
    };
    for (const Case& c : cases) {
        const auto& buildings = town->Buildings();
        const auto it = std::find_if(buildings.begin(), buildings.end(),
                                     [&c](EveBuilding* b) { return b->GetGameObject()->Name() == c.path; });
        ASSERT_NE(it, buildings.end()) << c.path;
        EXPECT_EQ((*it)->StopForm(), c.form) << c.path;
        payloads.opened.clear();
        const bool tapped = driver->Click((*it)->GetGameObject()->Path());
        if (*c.form != '\0') {
            ASSERT_TRUE(tapped) << c.path << ": " << driver->LastFailure();
            EXPECT_EQ(payloads.opened, std::vector<std::string>{c.form}) << c.path;
        } else {
            EXPECT_TRUE(payloads.opened.empty()) << c.path;
        }
    }
}

TEST_F(EveAreaPartTest, AStopEnteredFromTheRoadHoldsTheLegUntilItClosesAndTheLifeIsWrittenThen)
{
    ASSERT_NE(OpenArea(), nullptr);
    BaseBuilding* town = area->CurBuildingArea();
    ASSERT_NE(town, nullptr);
    StepSeconds(CityBuilding::kArriveWait + 1.f);
    struct Case {
        const char* path;
        bool walking;     // the leg runs when the building is tapped
        bool closeAction; // the stop is handed an action for its closing
    };
    const Case cases[] = {
        {"Shop", true, true},      {"Inn", true, true},        {"FolkHouse", true, true},
        {"BabelTree", true, true}, {"PickUpMat", true, false}, // the trade stop runs no close action: the leg goes on behind it
        {"Shop", false, true},                                 // a leg held for something else is neither held again nor let go
    };
    for (const Case& c : cases) {
        // The argument is the pause, so a walking row passes false. Travelling and being paused
        // are separate states: IsTravel stays true for a held leg, which is why it is asserted for
        // both kinds of row.
        panel->ChangeTravelPauseState(!c.walking);
        ASSERT_TRUE(panel->IsTravel());
        payloads.opened.clear();
        payloads.paras.clear();
        const std::string path = town->GetGameObject()->Path() + "/" + c.path;
        ASSERT_TRUE(driver->Click(path)) << c.path << ": " << driver->LastFailure();
        ASSERT_EQ(payloads.paras.size(), 1u) << c.path;
        // The cast gives null when the para is not exactly a std::function<void()>, which is how a
        // stop without a close action shows itself.
        const auto* closed = std::any_cast<std::function<void()>>(&payloads.paras.front());
        ASSERT_EQ(closed != nullptr, c.closeAction) << c.path;
        // The stop holds the leg only if it was running and there is an action to let it go again.
        // Walking into the shop gives true and the leg pauses; the trade stop gives false and the
        // leg runs on; the shop on a paused leg gives false too, yet the leg stays paused for its
        // earlier reason.
        const bool held = c.walking && c.closeAction;
        EXPECT_EQ(panel->IsPauseTravel(), held || !c.walking) << c.path;
        int distance = Player().distance;
        StepSeconds(0.5f);
        EXPECT_EQ(Player().distance == distance, held || !c.walking) << c.path << ": the pilgrim walks on only when not held";
        if (closed == nullptr) continue;
        // Removed after the tap and before the action, so the file found next was written by the
        // closing and not by the entering.
        RemovePlayerSave();
        (*closed)();
        EXPECT_TRUE(SaveWritten()) << c.path << ": what the stop changed is on the disk once it has closed";
        EXPECT_EQ(panel->IsPauseTravel(), !c.walking) << c.path;
        distance = Player().distance;
        StepSeconds(0.5f);
        // Distance counts down the road still ahead, so walking on makes it smaller. In the row
        // that began paused it must stay equal, because closing the stop may not release a pause
        // it did not make.
        EXPECT_EQ(Player().distance < distance, c.walking) << c.path << ": the walk goes on once the stop has closed";
    }
}

TEST_F(EveAreaPartTest, ANewerRequestWhileASetIsOnItsWayLeavesOnlyTheNewerSet)
{
    ASSERT_NE(OpenArea(), nullptr);
    bool first = false;
    bool second = false;
    // Neither type matches the town, so both requests have to load, and no frame is stepped
    // between them: the second comes in while the first is still under way.
    area->CreateBuilding({}, TerrainType::Village, [&first] { first = true; });
    area->CreateBuilding({}, TerrainType::Forest, [&second] { second = true; });
    StepSeconds(ForestBuilding::kArriveWait + 0.2f);
    ASSERT_NE(area->CurBuildingArea(), nullptr);
    EXPECT_EQ(area->CurBuildingArea()->CurType, TerrainType::Forest);
    // Counts the objects under the area, not just the current set, so a Village that arrives late
    // and stays beside the Forest is caught.
    EXPECT_EQ(Widget("EveAreaPart/BuildingArea")->ChildCount(), 1u);
    EXPECT_FALSE(first) << "the older area's story never starts";
    EXPECT_TRUE(second);
}

// --- the journey does not stall --------------------------------------------------------------------------

TEST_F(EveAreaPartTest, AnAreaWithoutAMainEventToStartLetsTheJourneyGoOn)
{
    ASSERT_NE(OpenArea(), nullptr);
    const Config::TerrainData noGroups = [] {
        Config::TerrainData t = Terrain(5, "荒原", TerrainType::City, {});
        t.EventGroups.clear();
        return t;
    }();
    const Config::TerrainData noMain = Terrain(6, "空村", TerrainType::City, {});
    const Config::TerrainData met = Terrain(7, "旧地", TerrainType::City, {"evt-met"});
    struct Case {
        const Config::TerrainData* terrain;
        const char* log; // the line logged
        Engine::LogLevel level;
    };
    // Three different ways to have nothing to start: the main event is already in the life's list,
    // there is no group, or the group has an empty main list. The last is logged as an error and
    // names the terrain by id and name, 6_空村. All are cities like the town on screen, so no new
    // set has to arrive.
    const Case cases[] = {
        {&met, "已经发生过", Engine::LogLevel::Warning},
        {&noGroups, "没有事件组", Engine::LogLevel::Warning},
        {&noMain, "6_空村未配置主线事件", Engine::LogLevel::Error},
    };
    for (const Case& c : cases) {
        Player().occuredEvent = {"evt-met"};
        // This flag and the pause below are set against the expected result, so the checks prove
        // that the scene itself cleared the flag and started the leg.
        Player().IsMainEve = true;
        panel->ChangeTravelPauseState(true);
        payloads.sent.clear();
        OpenOn(*c.terrain);
        EXPECT_TRUE(harness->Log().Contains(c.level, c.log)) << c.log;
        EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0) << c.log;
        EXPECT_FALSE(panel->IsPauseTravel()) << c.log << ": the next leg starts";
        EXPECT_FALSE(Player().IsMainEve) << c.log << ": the main event's cost is taken";
    }

    // Before the first area of a life the scene stays silent and waits for the first event.
    Player().CurContinentId = -1;
    Player().TerrainId = -1;
    // With the list empty, the main event of met counts as new again, so the silence that follows
    // comes from the -1 ids and not from the event having been met.
    Player().occuredEvent.clear();
    panel->ChangeTravelPauseState(true);
    payloads.sent.clear();
    RemovePlayerSave();
    OpenOn(met);
    EXPECT_TRUE(panel->IsPauseTravel());
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0);
    EXPECT_FALSE(SaveWritten());
}

TEST_F(EveAreaPartTest, TheResumeRebuildsOnlyTheNameTheBuildingsAndTheClock)
{
    ASSERT_NE(OpenArea(), nullptr);
    const Config::TerrainData forest = Terrain(9, "黑松林", TerrainType::Forest, {"evt-forest"}, {"evt-side"});
    // The clock, the queue entry, the copied list and the index are set up before the resume so
    // that each can be told apart afterwards: the clock must go back to 6, while evt-old, the met
    // events and the index must come through unchanged.
    area->SetCurTime(20.f);
    Player().AddUnlockEvent(std::string("evt-old"));
    const auto occured = Player().occuredEvent;
    const int index = Player().MainEveIndex;
    RemovePlayerSave();
    payloads.sent.clear();
    area->OpenTerrain(forest);
    StepSeconds(2.5f);
    ASSERT_NE(payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), nullptr);
    EXPECT_EQ(*payloads.Last<std::string>("MainPanelRefreshAreaNameInfo"), "黑松林");
    ASSERT_NE(area->CurBuildingArea(), nullptr);
    EXPECT_EQ(area->CurBuildingArea()->CurType, TerrainType::Forest);
    EXPECT_FLOAT_EQ(area->GetClock()->CurTime(), 6.f);
    EXPECT_FLOAT_EQ(area->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    EXPECT_EQ(payloads.Count("TipPanelShowAreaTip"), 0);
    EXPECT_EQ(payloads.Count("MainPanelShowAreaInfo"), 0);
    EXPECT_EQ(Player().occuredEvent, occured);
    EXPECT_EQ(Player()._unlockedEvents, (std::vector<std::string>{"evt-old"}));
    EXPECT_EQ(Player().MainEveIndex, index);
    EXPECT_FALSE(SaveWritten());

    // Before the first area of a life the resumed scene is a town.
    Player().TerrainId = -1;
    area->OpenTerrain(forest);
    StepSeconds(2.5f);
    EXPECT_EQ(area->CurBuildingArea()->CurType, TerrainType::City);
}

// --- the event figures -----------------------------------------------------------------------------------

TEST_F(EveAreaPartTest, EventFiguresWalkInStandByTheirTimesOfDayAndWalkOff)
{
    ASSERT_NE(OpenArea(), nullptr);
    // Builds a figure by hand and enters it in the scene's own list, which the time-of-day check
    // and the clearing work on. Init gets the address of the record, so the record is taken by
    // reference and must outlive the figure; a by-value parameter would be gone when the lambda
    // returns. The returned Ref turns null when the figure is destroyed.
    auto makeFigure = [this](const Config::EventTreeData& record, bool isMain) {
        Engine::GameObject* o = Engine::GameObject::Create("Npc", area->EveNpcArea());
        Engine::GameObject::Create("Bubble", o)->AddComponent<Engine::Image>();
        Engine::GameObject::Create("Icon", o);
        auto* npc = o->AddComponent<EveNpc>();
        npc->Init(&record, isMain);
        area->EveNpcs().emplace_back(npc);
        return Engine::Ref<EveNpc>(npc);
    };
    Config::EventTreeData morning = Event("evt-morning");
    // A record with a list of times stands only at those times. The other record leaves the list
    // empty, which means it fits every time of day.
    morning.ClockTimeTypes = {ClockTimeType::Morning};
    const Config::EventTreeData always = Event("evt-always");
    const Engine::Ref<EveNpc> main = makeFigure(morning, true);
    const Engine::Ref<EveNpc> normal = makeFigure(always, false);
    StepSeconds(EveNpc::kWalkInDura + 0.2f);
    EXPECT_FLOAT_EQ(main->Transform()->AnchoredPosition().x, EveNpc::kWalkInX);
    EXPECT_FLOAT_EQ(normal->Transform()->AnchoredPosition().x, -EveNpc::kWalkInX);
    EXPECT_EQ(main->GetGameObject()->Find("Bubble")->GetComponent<Engine::Image>()->GetColor(),
              (Engine::Color{1.f, 0.46f, 0.87f, 1.f}));
    EXPECT_EQ(normal->GetGameObject()->Find("Bubble")->GetComponent<Engine::Image>()->GetColor(), Engine::Color::White());
    EXPECT_TRUE(area->JudgeEveNpcExist("evt-always"));
    EXPECT_FALSE(area->JudgeEveNpcExist("evt-other"));
    // The main figure stands at kWalkInX and the normal one at the mirrored place, so they are 2 *
    // kWalkInX apart. The answer is true when the distance asked for is larger than that gap and
    // false when it is smaller.
    EXPECT_TRUE(area->JudgeNpcPos(main.Get(), 2 * EveNpc::kWalkInX + 1.f));
    EXPECT_FALSE(area->JudgeNpcPos(main.Get(), 2 * EveNpc::kWalkInX - 1.f));

    // A main figure's event, once over, shows Leave again and opens the stage summary.
    payloads.forward = false;
    main->OccurEvent();
    payloads.forward = true;
    const auto* para = payloads.Last<UI::OccurEveDataPara>("MainPanelOccurEvent");
    ASSERT_NE(para, nullptr);
    EXPECT_EQ(para->Data.Guid, "evt-morning");
    ASSERT_TRUE(para->FinishAc);

    // Night: the morning figure walks off; the figure without times stays.
    area->CheckEveClockTime(ClockTimeType::Night);
    // A figure sent off leaves the list and counts as over at once, but its object lives on until
    // the walk-off has ended, which is why the Refs are checked for null only after that wait.
    ASSERT_EQ(area->EveNpcs().size(), 1u);
    EXPECT_TRUE(main->IsOver());
    EXPECT_FALSE(normal->IsOver());
    // Run when the main figure has already been sent off by nightfall: the end of its event must
    // still bring back Leave and open the summary, so the action may not depend on the figure
    // being in the list.
    para->FinishAc();
    EXPECT_TRUE(Active("EveAreaPart/Leave"));
    EXPECT_EQ(payloads.opened.back(), "StageSumPanel");
    area->ClearEveNpc();
    EXPECT_TRUE(area->EveNpcs().empty());
    EXPECT_TRUE(normal->IsOver());
    StepSeconds(EveNpc::kWalkOffDura + 0.2f);
    EXPECT_EQ(main.Get(), nullptr);
    EXPECT_EQ(normal.Get(), nullptr);

    struct Case {
        const Config::EventTreeData* data;
        ClockTimeType type;
        bool may;
    };
    // Covers a missing record, which never fits, an empty list of times, which always fits, and a
    // list with Morning alone, which fits Morning and refuses DayTime.
    for (const Case& c : {Case{nullptr, ClockTimeType::Morning, false}, Case{&always, ClockTimeType::Night, true},
                          Case{&morning, ClockTimeType::Morning, true}, Case{&morning, ClockTimeType::DayTime, false}})
        EXPECT_EQ(EveAreaPartUIGroup::JudgeClockHelp(c.data, c.type), c.may);
}

// --- the picture -----------------------------------------------------------------------------------------

TEST_F(EveAreaPartTest, TheTownStandsOnTheHorizonWithItsClock)
{
    // Text is part of the picture, so without a font the comparison would fail for a reason that
    // has nothing to do with the scene.
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    ASSERT_NE(OpenArea(), nullptr);
    Player().occuredEvent.clear();
    // An empty list and a valid index fix which main event is chosen, so nothing is drawn at
    // random and the picture is the same on every run.
    Player().MainEveIndex = 0;
    OpenOn(RealTerrain(0), 2.f);
    StepSeconds(1.f); // the area tip has come in
    ExpectMatchesReference("AreaScene");
}

} // namespace

} // namespace Halvek::Testing
