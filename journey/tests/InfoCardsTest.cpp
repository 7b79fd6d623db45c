/*
 * Builds small event graphs from JSON, turns their nodes into cards in the journey panel's stream,
 * and checks the cards' text, layout, taps, replay and saved check results. A test usually goes
 * from Graph to NodeOf to Card, which waits for the asynchronous creation, and then to
 * SettleCards, because a card cannot be tapped until its show animation has ended. Messages pass
 * through a recording channel that forwards them to the real bus. The click switch, the extra info
 * and the list of chosen cards are global, so the fixture resets them around the tests. Nodes are
 * passed as raw pointers, so the fixture keeps their trees alive.
 */
#include "JourneyFixture.h"

#include "journey/InfoTitleUI.h"
#include "journey/InfoUI.h"
#include "journey/JourneyParas.h"
#include "journey/TakeMisTip.h"

#include "data/config/TravelRecords.h"
#include "data/logic/EventNodeRecordPara.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "engine/assets/Assets.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/conditions/Conditions.h"
#include "events/graph/EventGraphLoader.h"
#include "events/graph/EventTree.h"
#include "events/nodes/CheckNodes.h"
#include "events/ui/OptionInfo.h"
#include "framework/core/FrameworkAssets.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace Halvek::Testing {
namespace {

// Records every message with its payload and hands it on to the real bus.
class PayloadChannel final : public Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override
    {
        // Recorded before it is forwarded, so messages that a handler sends in turn come later in
        // the list. Without a UI the message is still recorded.
        sent.emplace_back(key, payload);
        if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage(key, payload);
    }
    // Opening is only noted and not passed on, so no form appears, and its payload is dropped.
    void OpenForm(const std::string& formClass, std::any) override { opened.push_back(formClass); }
    int Count(const std::string& key) const
    {
        int n = 0;
        for (const auto& [k, p] : sent) n += k == key ? 1 : 0;
        return n;
    }
    // Searches from the back for the newest message under the key and gives null if there is none.
    // The pointer leads into the vector, so another Send or a clear may invalidate it.
    const std::any* Last(const std::string& key) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->first == key) return &it->second;
        }
        return nullptr;
    }
    std::vector<std::pair<std::string, std::any>> sent;
    std::vector<std::string> opened;
};

// A check on luck, then the node under test. Node "pre" is the check, "n" the card's node.
std::string AfterCheck(const std::string& node, bool throughAction = false)
{
    // The node text passed in must have the id "n", because the connections refer to it. The check
    // has two ways out, first towards the card and then to "other".
    std::string json = R"({"guid": "g", "prime": "pre", "nodes": [
        {"id": "pre", "kind": "ConditionNode", "condition": {"type": "AttrCondition", "CurAttr": "Luck", "CompareType": "MoreEqual"}},
        {"id": "act", "kind": "ActionNode"},)" +
        node + R"(, {"id": "other", "kind": "StatementNode"}],
        "connections": [)";
    // With throughAction the path is pre, act, n instead of pre, n, so the card has to look past
    // the action node to find the check.
    json += throughAction ? R"({"from": "pre", "to": "act"}, {"from": "act", "to": "n"})" : R"({"from": "pre", "to": "n"})";
    return json + R"(, {"from": "pre", "to": "other"}]})";
}
std::string AfterText(const std::string& node)
{
    // The node before the card is plain text, so the card has no check to show and keeps no room
    // for one.
    return R"({"guid": "g", "prime": "pre", "nodes": [{"id": "pre", "kind": "StatementNode"},)" + node +
        R"(], "connections": [{"from": "pre", "to": "n"}]})";
}

const char* kThreeChoices = R"({"id": "n", "kind": "MultipleChoiceNode", "statement": "前路三分，何去何从？",
    "availableChoices": [{"statement": "向东", "guid": "c1"}, {"statement": "向西", "guid": "c2"}, {"statement": "原地歇息", "guid": "c3"}]})";
// Same text and choices as above, but the statement is an object with an icon. The layout test
// uses the pair to measure the room a picture takes.
const char* kThreeChoicesPicture = R"({"id": "n", "kind": "MultipleChoiceNode",
    "statement": {"text": "前路三分，何去何从？", "icon": "icon_Luck"},
    "availableChoices": [{"statement": "向东", "guid": "c4"}, {"statement": "向西", "guid": "c5"}, {"statement": "原地歇息", "guid": "c6"}]})";
const char* kText = R"({"id": "n", "kind": "StatementNode", "statement": "山路崎岖，*狂风*大作。"})";

class InfoCardsTest : public JourneyFixture {
protected:
    // The channel is installed before the panel opens, so messages sent during opening pass
    // through it too. The global state is cleared first, since an earlier test in the same process
    // may have left some behind.
    void SetUp() override
    {
        JourneyFixture::SetUp();
        Logic::UIChannel::Install(&bus);
        Mgr::EventMgr::Instance().ExtraInfo.clear();
        Mgr::EventMgr::Instance().SetCanClick(true);
        MainPanel::ChoosedInfoUis.clear();
        panel = OpenWalking();
        ASSERT_NE(panel, nullptr);
        panel->ChangeTravelPauseState(true);
        Widget("InfoSView")->SetActive(true);
    }
    void TearDown() override
    {
        MainPanel::ChoosedInfoUis.clear();
        Mgr::EventMgr::Instance().ExtraInfo.clear();
        // One test sets this hook with a lambda that refers to a local variable of its body. It
        // has to go before the base teardown, where a call would touch a variable that no longer
        // exists.
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = nullptr;
        JourneyFixture::TearDown();
    }

    std::shared_ptr<Event::EventTree> Graph(const std::string& json)
    {
        // Parse errors fail the test at once but the tree is still returned. It is also stored in
        // the fixture, because cards and loads in progress refer to its nodes without owning them.
        std::vector<Engine::DataError> errors;
        auto tree = Event::EventGraphLoader::Parse(json, "cards.json", errors);
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        trees.push_back(tree);
        return tree;
    }
    static Event::ETNode* NodeOf(Event::EventTree& tree, const std::string& id)
    {
        // The result belongs to the tree and is valid as long as the tree is. An unknown id fails
        // the test and gives null.
        for (const auto& node : tree.allNodes()) {
            if (node->id == id) return node.get();
        }
        ADD_FAILURE() << "no node " << id;
        return nullptr;
    }
    // Creates the card of a node and steps until it is in the stream; the newest card.
    InfoUI* Card(Event::ETNode* node, bool isPrime = false, bool canClick = true, bool isRevertEvent = false,
                 bool isRevertLast = false, MainPanel::RecordPtr record = nullptr)
    {
        // Creation is asynchronous, so the callback sets a flag that is awaited for up to 30
        // frames; after that the result is null. A new card is appended, which is why the last
        // entry is the one just made.
        bool created = false;
        panel->InstantiateInfoUI(
            node, isPrime, canClick, isRevertEvent, isRevertLast, 0, [&created] { created = true; }, std::move(record));
        if (!harness->StepUntil([&created] { return created; }, 30, "the card")) return nullptr;
        return panel->infos.back();
    }
    InfoTitleUI* Title()
    {
        bool shown = false;
        panel->InstantiateInfoTitle([&shown] { shown = true; });
        // The outcome of the wait is not checked here. If no title arrived, TitleCard gives null,
        // which callers have to test.
        harness->StepUntil([&shown] { return shown; }, 120, "the title card");
        return panel->TitleCard();
    }
    // Lets a card's show animation end.
    void SettleCards() { StepSeconds(InfoUI::kShowMove + 0.1f); }
    static float Y(Engine::Component* c) { return c->Transform()->AnchoredPosition().y; }
    static float H(Engine::Component* c) { return c->Transform()->RectSize().y; }
    // Expected card heights are built from the text's own height at a width of 700, so the checks
    // hold whatever the font measures.
    static float TextHeight(InfoUI* card) { return card->TxtInfo()->PreferredHeightForWidth(700.f); }
    const std::string& CardText(InfoUI* card) { return card->TxtInfo()->GetText(); }

    PayloadChannel bus;
    MainPanel* panel = nullptr;
    std::vector<std::shared_ptr<Event::EventTree>> trees;
};

TEST_F(InfoCardsTest, HighlightsAndPartnerNames)
{
    auto partner = std::make_shared<Logic::PartnerLogic>();
    partner->SetId(7);
    partner->CharacterLogic::SetName("悟空");
    Player().partners.push_back(partner);
    // Slot 2 holds partner id 7, and the 2 passed to SetInfoHelp below is the slot. The name is
    // found in two steps: slot 2 gives id 7, and id 7 gives 悟空.
    Player().rdPartnerIds.Set(2, 7);
    // Stars pair up from left to right, so in "*a*b*c*" the b between two pairs stays plain. A
    // star left open, as in "a*b", is closed at the end of the text. The name is filled in only
    // when the actor flag is set, and it may stand inside a highlight.
    const std::vector<std::tuple<bool, std::string, std::string>> cases = {
        {false, "a*b*c", "a<color=#e22d2d>*b*</color>c"},
        {false, "a*b", "a<color=#e22d2d>*b*</color>"},
        {false, "*a*b*c*", "<color=#e22d2d>*a*</color>b<color=#e22d2d>*c*</color>"},
        {false, "无星之文", "无星之文"},
        {true, "{0}与{0}同行", "悟空与悟空同行"},
        {true, "*{0}*来了", "<color=#e22d2d>*悟空*</color>来了"},
        {false, "{0}不换", "{0}不换"},
    };
    for (const auto& [hasActor, info, expected] : cases) {
        EXPECT_EQ(InfoUI::SetInfoHelp(hasActor, info, 2), expected) << info;
    }
}

TEST_F(InfoCardsTest, CardRoomFollowsTheCheckThePictureAndTheChoices)
{
    struct Case {
        std::string graph;
        float textY;
        float room; // card height less the text's
        int options;
    };
    // The numbers add up: a check moves the text down by 80 (-35 to -115) and a picture by another
    // 230 (-115 to -345), and the card grows by the same amounts. Below that, three choices take
    // 350 where a plain text takes 65.
    const std::vector<Case> cases = {
        {AfterCheck(kThreeChoices), -115.f, 80.f + 350.f, 3},
        {AfterCheck(kThreeChoicesPicture), -345.f, 310.f + 350.f, 3},
        {AfterCheck(kText, true), -115.f, 80.f + 65.f, 0}, // the action node between is skipped
        {AfterText(kText), -35.f, 65.f, 0},
    };
    for (const Case& c : cases) {
        auto tree = Graph(c.graph);
        InfoUI* card = Card(NodeOf(*tree, "n"));
        ASSERT_NE(card, nullptr);
        harness->StepFrames(10);
        EXPECT_FLOAT_EQ(Y(card->TxtInfo()), c.textY) << c.graph;
        EXPECT_FLOAT_EQ(H(card), TextHeight(card) + c.room) << c.graph;
        EXPECT_EQ(card->OptionInfos().size(), static_cast<std::size_t>(c.options));
    }
    // A chosen card linked into the stream keeps the default room above and below its text.
    InfoUI* chosen = panel->infos.front();
    // This first card had a check and three choices, with its text at -115 and 430 of room.
    // Linking drops both: the text moves to -140 and the room becomes 205.
    panel->LinkChoiceUI(chosen->Node(), chosen);
    EXPECT_FLOAT_EQ(Y(chosen->TxtInfo()), -35.f - 105.f);
    EXPECT_FLOAT_EQ(H(chosen), TextHeight(chosen) + 105.f + 100.f);
}

TEST_F(InfoCardsTest, TheStreamStacksTitleAndCardsAndNeverShrinks)
{
    auto tree = Graph(AfterText(kText));
    InfoTitleUI* title = Title();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->TxtTitle()->GetText(), "西行" + Player().GetMonthInfo());
    InfoUI* first = Card(NodeOf(*tree, "n"));
    InfoUI* second = Card(NodeOf(*tree, "pre"));
    ASSERT_NE(second, nullptr);
    SettleCards();
    // Round heights are forced on after the show animations, so that the positions below can be
    // worked out by hand.
    title->Transform()->SetSizeWithCurrentAnchors(1, 200.f);
    first->Transform()->SetSizeWithCurrentAnchors(1, 300.f);
    second->Transform()->SetSizeWithCurrentAnchors(1, 400.f);
    Engine::RectTransform* content = panel->CardContent();

    panel->RefreshInfoContent(0.f, false);
    // The stack starts 600 below the top of the content, and each item begins where the one before
    // ends: -600 - 200 = -800 for the first card, -800 - 300 = -1100 for the second.
    EXPECT_FLOAT_EQ(Y(title), -600.f);
    EXPECT_FLOAT_EQ(Y(first), -800.f);
    EXPECT_FLOAT_EQ(Y(second), -1100.f);
    // 600 above, 200 + 300 + 400 of items and 500 below make 2000. It is a lower bound because the
    // content may already have been taller.
    EXPECT_GE(content->RectSize().y, 2000.f);
    const float height = content->RectSize().y;

    // Fewer cards: the content keeps its height.
    panel->infos.pop_back();
    // The card is taken out of the list first, as the list holds plain pointers and the refresh
    // below walks the stream. The remaining items need just 1600, yet the height must stay.
    second->DestroySelf();
    panel->RefreshInfoContent(0.f, false);
    EXPECT_FLOAT_EQ(content->RectSize().y, height);

    // Growing with the animation takes its time and ends at the full height.
    panel->RefreshInfoContent(1000.f, true);
    Step(2);
    const float grown = 600.f + 200.f + 300.f + 1000.f + 500.f;
    EXPECT_GT(content->RectSize().y, height);
    EXPECT_LT(content->RectSize().y, grown);
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(content->RectSize().y, grown);
}

TEST_F(InfoCardsTest, TheFirstCardOfAMainEventNamesTheTerrain)
{
    const Config::ContinentData* continent = Mgr::ConfigDataMgr::Instance().GetContinentDataById(0);
    ASSERT_TRUE(continent != nullptr && !continent->TerrainDatas.empty());
    const Config::TerrainData& terrain = continent->TerrainDatas.front();
    // The terrain's name is looked up from the player's state, so continent, terrain and the main
    // event flag have to be set before the card is made.
    Player().CurContinentId = 0;
    Player().TerrainId = terrain.Id;
    Player().IsMainEve = true;
    auto text = Graph(AfterText(kText));
    auto cook = Graph(AfterText(R"({"id": "n", "kind": "CookMulNode", "statement": "锅中热汤翻滚"})"));

    InfoUI* prime = Card(NodeOf(*text, "n"), true);
    ASSERT_NE(prime, nullptr);
    // The opening words are put in front of the node's own text, whose highlight is still applied.
    EXPECT_EQ(CardText(prime), "行至" + terrain.Name + "，山路崎岖，<color=#e22d2d>*狂风*</color>大作。");
    // Only the first card of the stream is the prime one.
    InfoUI* later = Card(NodeOf(*text, "n"), true);
    EXPECT_EQ(CardText(later).rfind("行至", 0), std::string::npos);

    // An empty stream makes the next card the first again. Without this, the missing opening words
    // on the cooking card would prove nothing about its kind.
    panel->CLearInfos();
    InfoUI* pot = Card(NodeOf(*cook, "n"), true);
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(CardText(pot), "锅中热汤翻滚");
    EXPECT_TRUE(pot->IsBtnUnable());
}

TEST_F(InfoCardsTest, ExtraInfoIsAppendedInRedBoldAndEmptied)
{
    auto tree = Graph(AfterText(kText));
    // The extra info is used once: the next card appends it in full-width brackets and empties it,
    // so the card after that shows the plain text.
    Mgr::EventMgr::Instance().ExtraInfo = "体力-5";
    InfoUI* card = Card(NodeOf(*tree, "n"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(CardText(card), "山路崎岖，<color=#e22d2d>*狂风*</color>大作。<b><color=#CA0002>（体力-5）</color></b>");
    EXPECT_TRUE(Mgr::EventMgr::Instance().ExtraInfo.empty());
    InfoUI* next = Card(NodeOf(*tree, "n"));
    EXPECT_EQ(CardText(next), "山路崎岖，<color=#e22d2d>*狂风*</color>大作。");
}

TEST_F(InfoCardsTest, AReplayedChoiceCardIsUnclickableAndChosenOnce)
{
    auto tree = Graph(AfterText(kThreeChoices));
    // The card is asked for as clickable, but the replay flag wins and it cannot be tapped.
    InfoUI* replayed = Card(NodeOf(*tree, "n"), false, true, true, false);
    ASSERT_NE(replayed, nullptr);
    SettleCards();
    ASSERT_EQ(replayed->OptionInfos().size(), 3u);
    EXPECT_FALSE(replayed->Clickable());
    EXPECT_EQ(std::count(MainPanel::ChoosedInfoUis.begin(), MainPanel::ChoosedInfoUis.end(), replayed), 1);

    // A live choice card: its options send their position once and then all go dead.
    InfoUI* live = Card(NodeOf(*tree, "n"));
    SettleCards();
    ASSERT_EQ(live->OptionInfos().size(), 3u);
    // Still the replayed card alone: a live choice card does not enter the list when it is
    // created.
    EXPECT_EQ(MainPanel::ChoosedInfoUis.size(), 1u);
    std::vector<int> taps;
    live->SetContinue([&taps](int index) { taps.push_back(index); });
    // Choosing the third option reports its position, 2, through the continue callback. The other
    // options go dead with it, so a choice cannot be made twice.
    live->OptionInfos()[2]->Chosen(false);
    EXPECT_EQ(taps, std::vector<int>{2});
    for (UI::OptionInfo* option : live->OptionInfos()) EXPECT_FALSE(option->CanClick());

    // A card that goes leaves the replay's list.
    replayed->DestroySelf();
    Step(2);
    EXPECT_TRUE(MainPanel::ChoosedInfoUis.empty());
}

TEST_F(InfoCardsTest, AChosenSideCardJoinsTheStreamAndTheOthersGo)
{
    auto tree = Graph(AfterText(kThreeChoices));
    Event::ETNode* choice = NodeOf(*tree, "n");
    for (bool fightNext : {false, true}) {
        InfoUI* chosen = Card(NodeOf(*tree, "pre"));
        InfoUI* other = Card(NodeOf(*tree, "pre"));
        ASSERT_NE(other, nullptr);
        SettleCards();
        // The cards are made in the normal way and then moved by hand from the stream to the
        // side-by-side list, which is the state ChooseInfo starts from.
        panel->infos.clear();
        panel->mulInfos = {chosen, other};
        auto fight = Graph(R"({"guid": "f", "prime": "n", "nodes": [{"id": "n", "kind": "FightNode"}]})");
        // The two rounds differ in the tree's current node alone, and it decides the fate of the
        // chosen card: before a choice it joins the stream, before a fight it goes as well.
        tree->currentNode = fightNext ? NodeOf(*fight, "n") : choice;
        Event::EventTree::currentEvent = tree.get();
        const float before = panel->CardContent()->RectSize().y;
        // These references give null once the object is destroyed, so they can be asked after the
        // cards are gone, when the plain card pointers can no longer be used.
        const Engine::Ref<Engine::GameObject> otherLife(other->GetGameObject());
        const Engine::Ref<Engine::GameObject> chosenLife(chosen->GetGameObject());
        panel->ChooseInfo(chosen);
        // The current event is a static plain pointer, so it is cleared as soon as the call that
        // needs it is done.
        Event::EventTree::currentEvent = nullptr;
        EXPECT_TRUE(panel->mulInfos.empty());
        StepSeconds(InfoUI::kRemoveTime + 0.1f);
        EXPECT_EQ(otherLife.Get(), nullptr);
        EXPECT_EQ(chosenLife.Get() == nullptr, fightNext);
        if (!fightNext) {
            ASSERT_EQ(panel->infos, std::vector<InfoUI*>{chosen});
            // The chosen card takes over the text of the current node; the "pre" node it was made
            // from has no statement of its own.
            EXPECT_EQ(CardText(chosen), "前路三分，何去何从？");
            EXPECT_FLOAT_EQ(H(chosen), TextHeight(chosen) + 105.f + 100.f);
            // The room of the choices to come is kept below the stream.
            EXPECT_GE(panel->CardContent()->RectSize().y, std::max(before, 600.f + H(chosen) + 300.f + 500.f));
        }
        panel->CLearInfos();
    }
}

TEST_F(InfoCardsTest, ACardOrTitleThatFailsOrIsOvertakenLeavesNothing)
{
    auto tree = Graph(AfterText(kText));
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    ASSERT_NE(assets, nullptr);
    int runs = 0;
    auto count = [&runs] { ++runs; };

    // A card or a title whose template does not load: no card, no callback, taps stay as they were.
    assets->SetTestMode(InfoUI::kTemplate, Engine::AssetTestMode::Fail);
    assets->SetTestMode(InfoTitleUI::kTemplate, Engine::AssetTestMode::Fail);
    // Clicks are switched off beforehand so that a failed card which wrongly switched them on
    // again would be noticed.
    Mgr::EventMgr::Instance().SetCanClick(false);
    panel->InstantiateInfoUI(NodeOf(*tree, "n"), false, true, false, false, 0, count, nullptr);
    panel->InstantiateInfoTitle(count);
    StepSeconds(2.f);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(panel->infos.empty());
    EXPECT_EQ(panel->TitleCard(), nullptr);
    EXPECT_FALSE(Mgr::EventMgr::Instance().CanClick());
    // The assets are shared by the whole panel, so the forced failures must end before the second
    // half loads the same templates.
    assets->ClearTestModes();

    // A title asked for again before the first arrived, and a card still loading when the cards are
    // cleared: only the later title shows and runs its action; the cleared card never joins.
    panel->InstantiateInfoTitle([&runs] { runs += 10; });
    panel->InstantiateInfoTitle(count);
    StepSeconds(2.f);
    EXPECT_EQ(runs, 1);
    ASSERT_NE(panel->TitleCard(), nullptr);
    EXPECT_EQ(panel->CardContent()->GetGameObject()->GetComponentsInChildren<InfoTitleUI>().size(), 1u);
    panel->InstantiateInfoUI(NodeOf(*tree, "n"), false, true, false, false, 0, count, nullptr);
    // The load is still under way at this point. Clearing has to cancel it as well as remove the
    // cards already there.
    panel->CLearInfos();
    StepSeconds(1.f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(panel->infos.empty());
    // The list alone would not reveal a card that was created late but not added, so the objects
    // under the content are searched too.
    EXPECT_TRUE(panel->CardContent()->GetGameObject()->GetComponentsInChildren<InfoUI>().empty());
}

TEST_F(InfoCardsTest, ATapContinuesRestartsOrIsIgnored)
{
    auto tree = Graph(AfterText(kText));
    enum class Life { Living, Dead, Off };
    // A tap with a living player continues with index 0 and makes the card dead. With a dead
    // player it marks the death event and asks for the restart button instead. With clicks off it
    // does nothing, and in the last two cases the card stays clickable.
    for (Life life : {Life::Living, Life::Dead, Life::Off}) {
        InfoUI* card = Card(NodeOf(*tree, "n"));
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(card->Clickable()); // not before its show animation ends
        SettleCards();
        EXPECT_TRUE(card->Clickable());
        // The log is emptied so that a restart message from an earlier round cannot be taken for
        // one from this tap.
        bus.sent.clear();
        Player().isTriDeadEvent = false;
        if (life == Life::Dead) Player()._isDead = true;
        Mgr::EventMgr::Instance().SetCanClick(life != Life::Off);
        std::vector<int> taps;
        card->SetContinue([&taps](int index) { taps.push_back(index); });
        card->OnTap();
        // Reset right after the tap, because the next round's card is made for a living player.
        Player()._isDead = false;

        EXPECT_EQ(taps, life == Life::Living ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(card->Clickable(), life != Life::Living);
        EXPECT_EQ(Player().isTriDeadEvent, life == Life::Dead);
        const std::any* restart = bus.Last("MainPanelSetRestartButtonState");
        EXPECT_EQ(restart != nullptr, life == Life::Dead);
        if (restart != nullptr) {
            EXPECT_TRUE(std::any_cast<bool>(*restart));
        }
        Mgr::EventMgr::Instance().SetCanClick(true);
    }
}

TEST_F(InfoCardsTest, TaskNoticesShowOneAfterAnotherEachInFull)
{
    TakeMisTip* tip = panel->TaskNotice();
    ASSERT_NE(tip, nullptr);
    // Adding merely queues the notices. Nothing appears until ShowTakeMisTip is called, and from
    // then on they follow one another without further calls.
    for (const char* title : {"甲", "乙", "丙"}) panel->AddTakeMisTip(TakeMisPara().SetTitle(title).SetDesc("任务"));
    EXPECT_FALSE(tip->IsShow());
    panel->ShowTakeMisTip();
    panel->ShowTakeMisTip(); // a second call while one is shown changes nothing

    // Frames in which each notice is fully shown in place, and the order they came in.
    std::vector<std::string> order;
    std::map<std::string, int> fullFrames;
    // Three full runs of slide, show and fade, turned into frames, with 30 frames to spare for the
    // changeovers.
    const int frames =
        static_cast<int>(3 * (TakeMisTip::kSlideTime + TakeMisTip::kShowTime + TakeMisTip::kFadeTime) / kFrame) + 30;
    for (int i = 0; i < frames; ++i) {
        Step();
        if (!tip->IsShow()) continue;
        const std::string title = tip->TxtTitle()->GetText();
        // A title is noted when it differs from the last one, so a notice that came back later
        // would appear twice and break the expected order.
        if (order.empty() || order.back() != title) order.push_back(title);
        // Exact values are compared on purpose: frames in which the notice is still sliding or
        // fading do not count as fully shown.
        if (tip->Group()->Alpha() == 1.f && tip->Transform()->AnchoredPosition().x == 0.f) ++fullFrames[title];
    }
    EXPECT_EQ(order, (std::vector<std::string>{"甲", "乙", "丙"}));
    for (const char* title : {"甲", "乙", "丙"}) {
        EXPECT_NEAR(fullFrames[title], TakeMisTip::kShowTime / kFrame, 3) << title;
    }
    EXPECT_FALSE(tip->IsShow());
    EXPECT_EQ(tip->Group()->Alpha(), 0.f);
    EXPECT_EQ(tip->Transform()->AnchoredPosition().x, TakeMisTip::kHiddenX);
}

TEST_F(InfoCardsTest, TheCheckStampFollowsTheShowAnimationAndIsSaved)
{
    auto tree = Graph(AfterCheck(kText));
    auto* check = dynamic_cast<Event::ConditionNode*>(NodeOf(*tree, "pre"));
    auto attr = std::dynamic_pointer_cast<EventEditor::Task::Condition::AttrCondition>(check->_condition);
    ASSERT_NE(attr, nullptr);
    // The value 9 against a need of 6 meets the MoreEqual condition, which gives a passed stamp
    // reading "9/6".
    attr->SetFinalValue(9);
    attr->NeedValue = 6;
    // The stamp is stored in the last entry of this list, so an entry has to exist before the card
    // shows it.
    Player().curEventNodeOptions.push_back(std::make_shared<Event::EventNodeRecordPara>());
    int saves = 0;
    // The hook is asked during a save, so counting its calls counts the saves. False is the answer
    // for a player who is not being created.
    Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [&saves] {
        ++saves;
        return false;
    };

    InfoUI* card = Card(NodeOf(*tree, "n"));
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->ConditionGo()->ActiveSelf());
    // Nothing is recorded while the card is still appearing. The record is written together with
    // the stamp, after the animation.
    EXPECT_FALSE(Player().curEventNodeOptions.back()->InfoConditionPareRecord);
    SettleCards();
    Step(4); // the sprites arrive
    EXPECT_TRUE(card->ConditionGo()->ActiveSelf());
    EXPECT_TRUE(card->FinishStateGo()->ActiveSelf());
    EXPECT_EQ(card->ConditionGo()->Find("ConditionInfo")->GetComponent<Engine::TextGraphic>()->GetText(), "9/6");
    const auto& record = Player().curEventNodeOptions.back()->InfoConditionPareRecord;
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->HasCondition && record->IsSuit);
    EXPECT_EQ(record->AttrType, Logic::AttrType::Luck);
    EXPECT_EQ(saves, 1);

    // Replayed, the saved display shows at once, whatever the condition holds now.
    auto saved = std::make_shared<Event::EventNodeRecordPara>();
    // The saved values are made to differ from the live condition: Wish with a need of 8 and a
    // value of 3, not passed. Showing 3 and 8 therefore proves that the record was used and not
    // the 9 and 6.
    saved->InfoConditionPareRecord =
        std::make_shared<UI::InfoConditionPara>(UI::InfoConditionPara{true, Logic::AttrType::Wish, 8, 3, false});
    InfoUI* replayed = Card(NodeOf(*tree, "n"), false, true, true, true, saved);
    // Four frames are enough for the sprites. The show animation is not waited for, because a
    // replayed stamp appears at once.
    Step(4);
    EXPECT_TRUE(replayed->ConditionGo()->ActiveSelf());
    EXPECT_EQ(replayed->ConditionGo()->Find("FailValue")->GetComponent<Engine::TextGraphic>()->GetText(), "3");
    EXPECT_EQ(replayed->ConditionGo()->Find("FailNeed")->GetComponent<Engine::TextGraphic>()->GetText(), "8");
    EXPECT_FALSE(replayed->ConditionGo()->Find("ConditionInfo")->ActiveSelf());
    // Showing a saved stamp does not save it again.
    EXPECT_EQ(saves, 1);
}

TEST_F(InfoCardsTest, ACardStackOnTheScreen)
{
    auto text = Graph(AfterCheck(R"({"id": "n", "kind": "StatementNode",
        "statement": "山道上遇一老丈，言前方*黑风岭*有妖怪出没，劝你绕行。"})"));
    auto choice = Graph(AfterText(R"({"id": "n", "kind": "MultipleChoiceNode", "statement": "是否听从老丈之言？",
        "availableChoices": [{"statement": "绕道而行", "guid": "c7"}, {"statement": "径直上山", "guid": "c8"}]})"));
    auto* check = dynamic_cast<Event::ConditionNode*>(NodeOf(*text, "pre"));
    auto attr = std::dynamic_pointer_cast<EventEditor::Task::Condition::AttrCondition>(check->_condition);
    attr->SetFinalValue(12);
    attr->NeedValue = 10;
    // The passed check (12 against 10) needs a record to be stored in, as in the stamp test.
    Player().curEventNodeOptions.push_back(std::make_shared<Event::EventNodeRecordPara>());

    ASSERT_NE(Title(), nullptr);
    ASSERT_NE(Card(NodeOf(*text, "n")), nullptr);
    ASSERT_NE(Card(NodeOf(*choice, "n")), nullptr);
    StepSeconds(1.f);
    // Scrolled so that the stack begins at the top of the view (the content hangs from the view's
    // bottom edge).
    Engine::RectTransform* content = panel->CardContent();
    const float view = content->ParentRect().height;
    // This puts the top of the content 570 above the top of the view. The stack starts 600 below
    // the content's top, so the title begins 30 inside the view.
    content->SetAnchoredPosition({0.f, view + 570.f - content->SizeDelta().y});
    Step(2);
    // The picture is compared only where a font is available. Without one, the test still checks
    // that the title and both cards are created.
    if (HasFont()) ExpectMatchesReference("CardStack");
}

} // namespace
} // namespace Halvek::Testing
