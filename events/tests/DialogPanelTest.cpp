/*
 * Plays dialogues through the dialogue panel and checks what its presenter shows: portraits,
 * typing, delays, voices and choices. Start sends a parameter object over the message bus; the
 * panel creates the actors, binds them to the graph and runs it, and the finish callback fills
 * `finished`. Time advances only by stepped frames at 60 per second, so durations are measured by
 * counting frames and compared with a small tolerance. The panel is opened anew for every test,
 * which lets a test change the presenter's settings freely.
 */
#include "events/tests/PanelFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/dialogue/DialogueTree.h"
#include "events/ui/DialogPanel.h"
#include "events/ui/DialogPara.h"
#include "events/ui/DialogueActor.h"
#include "events/ui/DialoguePresenter.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {
namespace {

using Dialogue::DialogueTree;

constexpr const char* kPresenter = "DialogPanel/DialoguePresenter";

// The dialogue panel opened the way the hub opens it, with dialogues started over the message bus.
class DialogPanelTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because opening a panel needs what it sets up. A failed
        // ASSERT here keeps the test body from running with null pointers.
        PanelFixture::SetUp();
        panel = OpenPanel<DialogPanel>();
        ASSERT_NE(panel, nullptr);
        presenter = panel->m_DialoguePresenterDialoguePresenter;
        ASSERT_NE(presenter, nullptr);
    }

    // A graph with the actors 甲 and 乙 and the given nodes and connections.
    static std::shared_ptr<DialogueTree> Graph(const std::string& nodes, const std::string& connections, const std::string& prime)
    {
        // Nodes and connections are pasted in as JSON arrays, prime as the id of the first node.
        // Parse errors fail the test, but the tree is returned all the same.
        std::vector<Engine::DataError> errors;
        auto tree = Dialogue::DialogueGraphLoader::Parse(
            R"({"guid": "dlg-test", "actorParameters": [{"name": "甲"}, {"name": "乙"}], "prime": ")" + prime +
                R"(", "nodes": )" + nodes + R"(, "connections": )" + connections + "}",
            "Dialogs/Test.json", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().ToString());
        return tree;
    }
    // One line spoken by 甲, then the finish node. The text is pasted into the JSON unescaped, so
    // it must hold no quotes or backslashes.
    static std::shared_ptr<DialogueTree> OneLine(const std::string& text)
    {
        return Graph(R"([{"id": "l", "kind": "StatementNode", "actorName": "甲", "statement": {"text": ")" + text +
                         R"("}}, {"id": "f", "kind": "FinishNode"}])",
                     R"([{"from": "l", "to": "f"}])", "l");
    }
    static std::shared_ptr<const Engine::Sprite> Sprite(const std::string& name)
    {
        return Engine::SpriteLibrary::Instance().Get(name);
    }
    void Start(std::shared_ptr<DialogueTree> tree, UI::DialogPara::ActorSprites actors = {}, bool isUnknown = false)
    {
        // Cleared first, so that a result found later belongs to this dialogue and not to the one
        // before.
        finished.reset();
        UI::DialogPara para;
        para.SetDialog(std::move(tree)).SetActorDic(std::move(actors)).SetIsUnknown(isUnknown).SetFinishAc([this](bool ok) {
            finished = ok;
        });
        UI().SendUIMessage("DialogPanelStartDialog", para);
    }
    static UI::DialogPara::ActorSprites Actors(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        UI::DialogPara::ActorSprites dic;
        for (const auto& [name, sprite] : entries) dic.Add(name, Sprite(sprite));
        return dic;
    }
    // Frames until the predicate holds, as seconds.
    float SecondsUntil(const std::function<bool()>& done, float limit = 20.f)
    {
        // The limit keeps a condition that never comes true from hanging the test: 20 s are 1200
        // frames. The predicate is asked once more after the loop, so it must not change anything.
        int frames = 0;
        while (!done() && frames < static_cast<int>(limit * 60.f)) {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
        return static_cast<float>(frames) / 60.f;
    }
    bool OptionsShown() const { return presenter->optionsGroup->GetGameObject()->ActiveSelf(); }
    Engine::Image* OptionImage(int b) const
    {
        // The index is not checked, so b has to be below the number of options on show.
        return (*presenter->cachedButtons)[static_cast<std::size_t>(b)].first->GetGameObject()->GetComponent<Engine::Image>();
    }

    // Both pointers belong to the interface. They are still used after the panel has closed, which
    // hides it without destroying it.
    DialogPanel* panel = nullptr;
    UI::DialoguePresenter* presenter = nullptr;
    // Empty while the dialogue runs; afterwards true for a regular end and false for one that was
    // cut off.
    std::optional<bool> finished;
};

TEST_F(DialogPanelTest, ActorsBindInDictionaryOrderAndPortraitsFollowTheirSpriteNames)
{
    // A three-entry dictionary for a two-actor dialogue: the first two entries, in order; the third is ignored.
    auto tree = OneLine("嗯");
    Start(tree, Actors({{"乙", "Character_Pilgrim"}, {"甲", "PartnerIcon_3_Fox"}, {"丙", "portrait_Abbot"}}));
    ASSERT_EQ(panel->DiaActors().size(), 2u);
    EXPECT_EQ(panel->DiaActors()[0]->name(), "乙");
    EXPECT_EQ(panel->DiaActors()[1]->name(), "甲");
    // Binding goes by position and not by name: the graph's first parameter is called 甲, yet it
    // gets the first dictionary entry, 乙.
    EXPECT_EQ(tree->actorParameters[0].actor, panel->DiaActors()[0]);
    EXPECT_EQ(tree->actorParameters[1].actor, panel->DiaActors()[1]);
    EXPECT_TRUE(panel->m_BkgImage->GetGameObject()->ActiveSelf());

    struct Case {
        const char* left;
        const char* right;
        Engine::Vector2 leftPos, rightPos;
        float leftScale, rightScale;
    };
    // The sprite's name decides height and scale: Character_ gives 980 and 1.5, PartnerIcon_3
    // gives 880 and 1.2, the other partner icons 980 and 1.5, portrait_ 900 and 1. Other names
    // fall back to 980 and 1. The side adds only the sign of x and the mirroring.
    const Case cases[] = {
        {"Character_Pilgrim", "PartnerIcon_3_Fox", {-130, 980}, {130, 880}, 1.5f, 1.2f},
        {"PartnerIcon_0_Test", "PartnerIcon_9_Test", {-130, 980}, {130, 980}, 1.5f, 1.5f},
        {"Frame_DialogSubtitle", "portrait_Abbot", {-130, 980}, {130, 900}, 1.f, 1.f},
    };
    for (const Case& c : cases) {
        // Each round starts over the dialogue of the round before, so the portraits also have to
        // lose the earlier look. The flag for the silhouettes is set in the first round alone.
        Start(OneLine("嗯"), Actors({{"甲", c.left}, {"乙", c.right}}), c.left == std::string("Character_Pilgrim"));
        ASSERT_EQ(presenter->portraits.size(), 2u) << c.left;
        Engine::RectTransform* left = presenter->portraits[0]->GetGameObject()->Transform();
        Engine::RectTransform* right = presenter->portraits[1]->GetGameObject()->Transform();
        EXPECT_EQ(left->AnchoredPosition(), c.leftPos) << c.left;
        EXPECT_EQ(right->AnchoredPosition(), c.rightPos) << c.right;
        EXPECT_EQ(left->LocalScale(), (Engine::Vector2{-c.leftScale, c.leftScale})) << "the left one is mirrored";
        EXPECT_EQ(right->LocalScale(), (Engine::Vector2{c.rightScale, c.rightScale}));
        // The silhouette case: every portrait is black.
        const bool unknown = c.left == std::string("Character_Pilgrim");
        for (const auto& image : presenter->portraits) {
            const Engine::Color colour = image->GetColor();
            // Compared as two truths, so the later rounds fail if a portrait stays black after the
            // first.
            EXPECT_EQ(colour.r == 0.f && colour.g == 0.f && colour.b == 0.f, unknown) << c.left;
        }
    }
    // "portrait_" pictures keep their native size.
    EXPECT_EQ(presenter->portraits[1]->GetGameObject()->Transform()->SizeDelta(), (Engine::Vector2{360, 480}));
}

TEST_F(DialogPanelTest, OnlyAsciiPunctuationLengthensTheTypingAndTheFinalDelayComesBeforeContinue)
{
    struct Case {
        const char* line;
        float typing;
    };
    // Both lines have six characters. At 0.05 s each they take 0.3 s; the ASCII comma and full
    // stop add 0.6 s together, while the full-width marks add nothing.
    for (const Case c : {Case{"甲乙,丙丁.", 0.9f}, Case{"甲乙，丙丁。", 0.3f}}) {
        Start(OneLine(c.line), Actors({{"甲", "Character_Pilgrim"}}));
        // Counts characters and not bytes, so a Chinese character counts as one.
        const float typing = SecondsUntil([this] { return presenter->VisibleCharacters() == 6; });
        // Every wait lasts whole frames, so a little more than the sum.
        EXPECT_GE(typing, c.typing - 0.02f) << c.line;
        // Six waits that each run up to a frame too long add at most 6/60 = 0.1 s.
        EXPECT_LE(typing, c.typing + 0.12f) << c.line;
        EXPECT_FALSE(finished.has_value());
        // Counted from the last typed character to the finish callback, so it is the final delay
        // alone.
        const float rest = SecondsUntil([this] { return finished.has_value(); });
        EXPECT_NEAR(rest, 1.2f, 0.06f) << c.line;
        EXPECT_TRUE(*finished);
        StepSeconds(0.25f);
        EXPECT_FALSE(panel->m_BkgImage->GetGameObject()->ActiveSelf()) << "the background fades out after the dialogue";
    }
}

TEST_F(DialogPanelTest, ATapDuringTypingShowsTheWholeLineAndTheFinalDelayStillFollows)
{
    Start(OneLine("一二三四五六七八九十"), Actors({{"甲", "Character_Pilgrim"}}));
    // Typing all ten characters takes 0.5 s, so after 0.1 s only the first few can be visible.
    StepSeconds(0.1f);
    ASSERT_LT(presenter->VisibleCharacters(), 4);
    ASSERT_TRUE(Tap(std::string(kPresenter) + "/Box/Rim"));
    Step(2);
    EXPECT_EQ(presenter->VisibleCharacters(), 10);
    EXPECT_EQ(presenter->actorSpeech->GetText(), "一二三四五六七八九十");
    // The count starts two frames after the tap, about 0.03 s, which the tolerance covers.
    const float rest = SecondsUntil([this] { return finished.has_value(); });
    EXPECT_NEAR(rest, 1.2f, 0.06f);
}

TEST_F(DialogPanelTest, PortraitsBySpriteAddressLoadBeforeTheDialogueAndAMissingOneLeavesNoPicture)
{
    UI::DialogPara para;
    UI::DialogPara::ActorSpriteNames first;
    first.Add("甲", "Character_Pilgrim");
    first.Add("乙", "NoSuchPortrait");
    UI::DialogPara::ActorSpriteNames second;
    second.Add("乙", "PartnerIcon_3_Fox"); // a name already there keeps its first address
    para.SetActorPath(first);
    para.SetActorPath(second);
    ASSERT_TRUE(para.IsSpritePath);
    ASSERT_EQ(para.ActorNameDic.Count(), 2u);
    // Kept in a variable to watch when the panel really starts it.
    auto tree = OneLine("嗯");
    para.SetDialog(tree).SetFinishAc([this](bool ok) { finished = ok; });
    UI().SendUIMessage("DialogPanelStartDialog", para);
    EXPECT_FALSE(tree->isRunning()) << "the dialogue waits for the portraits";
    Step(3);
    // The address that cannot be loaded does not hold the dialogue back; its actor simply has no
    // portrait.
    ASSERT_TRUE(tree->isRunning());
    ASSERT_EQ(panel->DiaActors().size(), 2u);
    ASSERT_NE(panel->DiaActors()[0]->portraitSprite(), nullptr);
    EXPECT_EQ(panel->DiaActors()[1]->portraitSprite(), nullptr);
    Engine::RectTransform* right = presenter->portraits[1]->GetGameObject()->Transform();
    // Without a sprite the placement falls back to that of an unknown name, and the right side is
    // not mirrored.
    EXPECT_EQ(right->AnchoredPosition(), (Engine::Vector2{130, 980}));
    EXPECT_EQ(right->LocalScale(), (Engine::Vector2{1, 1}));
    EXPECT_EQ(presenter->portraits[1]->GetSprite(), nullptr);
    EXPECT_EQ(presenter->portraits[1]->GetColor().a, 0.f) << "no picture, not a blank rectangle";
}

TEST_F(DialogPanelTest, ADialogueStartedOverARunningOneEndsTheFirstBeforeItsActorsGo)
{
    auto first = OneLine("一二三");
    // The first dialogue reports into a variable of its own, so the two results cannot be mixed
    // up.
    std::optional<bool> firstResult;
    UI::DialogPara running;
    running.SetDialog(first).SetActorDic(Actors({{"甲", "Character_Pilgrim"}})).SetFinishAc([&firstResult](bool ok) {
        firstResult = ok;
    });
    UI().SendUIMessage("DialogPanelStartDialog", running);
    StepSeconds(0.1f);
    UI::DialogPara para;
    UI::DialogPara::ActorSpriteNames names;
    names.Add("甲", "PartnerIcon_3_Fox");
    // Given by address, the second portrait has to load first. The first dialogue must end with
    // the message already, not when the second one begins.
    para.SetActorPath(names);
    para.SetDialog(OneLine("四五六")).SetFinishAc([this](bool ok) { finished = ok; });
    UI().SendUIMessage("DialogPanelStartDialog", para);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(firstResult, std::optional<bool>(false));
    EXPECT_EQ(first->actorParameters[0].actor, nullptr) << "the first graph forgets the actor that is destroyed";
    const float rest = SecondsUntil([this] { return finished.has_value(); });
    // Typing three characters takes about 0.15 s on top of the final delay of 1.2 s, so more than
    // 1.2 s means that the second dialogue was played in full.
    EXPECT_GT(rest, 1.2f);
    EXPECT_EQ(presenter->CurrentLine(), "四五六");
}

TEST_F(DialogPanelTest, WaitingForInputShowsTheIndicatorUntilATap)
{
    // Set before the start, so that the first line already waits for a tap.
    presenter->waitForInput = true;
    Start(OneLine("好。"), Actors({{"甲", "Character_Pilgrim"}}));
    StepSeconds(2.f); // longer than typing and the final delay together
    EXPECT_FALSE(finished.has_value());
    EXPECT_TRUE(presenter->waitInputIndicator->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Tap(std::string(kPresenter) + "/Box/Rim"));
    // The one tap both hides the indicator and lets the graph reach its finish node.
    Step(2);
    EXPECT_FALSE(presenter->waitInputIndicator->GetGameObject()->ActiveSelf());
    EXPECT_EQ(finished, std::optional<bool>(true));
}

TEST_F(DialogPanelTest, AVoicedLineIsShownWholeForTheClipsLengthAndATapCutsItShort)
{
    // The voice is a quarter-second clip of the default pack.
    auto voiced = [] {
        return Graph(R"([{"id": "l", "kind": "StatementNode", "actorName": "甲",
                          "statement": {"text": "一二三四五六七八九十", "audio": "Audio/Sound/ChildThink_4"}},
                         {"id": "f", "kind": "FinishNode"}])",
                     R"([{"from": "l", "to": "f"}])", "l");
    };
    Start(voiced(), Actors({{"甲", "Character_Pilgrim"}}));
    Step(2);
    EXPECT_EQ(presenter->VisibleCharacters(), 10) << "no typing while a voice speaks";
    // Two frames of the clip have passed, so a little over 0.2 s is left. The upper bound lies far
    // below 1.2 s and so rules out the final delay.
    const float whole = SecondsUntil([this] { return finished.has_value(); });
    EXPECT_GT(whole, 0.2f);
    EXPECT_LT(whole, 0.4f) << "no final delay after a voice";

    Start(voiced(), Actors({{"甲", "Character_Pilgrim"}}));
    // Three frames are 0.05 s, well inside the clip, so the voice is surely still speaking at the
    // tap.
    Step(3);
    ASSERT_TRUE(presenter->localSource()->IsPlaying());
    ASSERT_TRUE(Tap(std::string(kPresenter) + "/Box/Rim"));
    EXPECT_FALSE(presenter->localSource()->IsPlaying());
    Step(2);
    EXPECT_TRUE(finished.has_value());
}

TEST_F(DialogPanelTest, HidingTheBackgroundClosesThePanelAndItsPresenterDrawsNothingMore)
{
    auto tree = OneLine("嗯");
    Start(tree, Actors({{"甲", "Character_Pilgrim"}}));
    Step();
    // Sent while the line is still running: the panel closes, but the tree itself goes on until it
    // is stopped below.
    UI().SendUIMessage("DialogPanelHideBkg");
    Step(2);
    EXPECT_EQ(UI().Get<DialogPanel>(), nullptr);
    EXPECT_FALSE(panel->m_BkgImage->GetGameObject()->ActiveSelf());
    tree->Stop();
    auto next = OneLine("又一句");
    // Started directly and not through the panel. Its line would reach the presenter only if that
    // still listened to dialogues.
    next->StartDialogue(nullptr, {});
    Step();
    EXPECT_NE(presenter->CurrentLine(), "又一句");
}

// A choice of three options offered to 甲; each leads to a line naming it.
const char* kChoiceNodes = R"([
  {"id": "c", "kind": "MultipleChoiceNode", "actorName": "甲", "availableTime": 5,
   "availableChoices": [{"statement": "东"}, {"statement": "南"}, {"statement": "西"}]},
  {"id": "c2", "kind": "MultipleChoiceNode", "actorName": "甲", "availableTime": 10,
   "availableChoices": [{"statement": "走"}, {"statement": "留"}]},
  {"id": "l1", "kind": "StatementNode", "actorName": "甲", "statement": "向南"},
  {"id": "l2", "kind": "StatementNode", "actorName": "甲", "statement": "向西"},
  {"id": "f", "kind": "FinishNode"}])";
// The order of the connections gives the branches: option 0 of the first choice leads to the
// second choice, 1 to 向南 and 2 to 向西.
const char* kChoiceConnections = R"([{"from": "c", "to": "c2"}, {"from": "c", "to": "l1"}, {"from": "c", "to": "l2"},
  {"from": "c2", "to": "f"}, {"from": "c2", "to": "f"}])";

TEST_F(DialogPanelTest, ATimedChoiceFadesOutAndThenTakesTheLastOption)
{
    Start(Graph(kChoiceNodes, kChoiceConnections, "c"), Actors({{"甲", "Character_Pilgrim"}}));
    Step();
    ASSERT_TRUE(OptionsShown());
    ASSERT_EQ(presenter->cachedButtons->size(), 3u);
    // Three options give 130 * 3 + 20 = 410, and the frame around them 390 + 428 = 818.
    EXPECT_EQ(presenter->optionsGroup->RectSize().y, 130.f * 3 + 20.f);
    EXPECT_EQ(presenter->Rim->SizeDelta(), (Engine::Vector2{851.f, 130.f * 3 + 428.f}));
    StepSeconds(2.5f);
    // The options fade evenly over the 5 s allowed, so halfway their alpha is 0.5.
    EXPECT_NEAR(OptionImage(2)->GetColor().a, 0.5f, 0.03f);
    // 2.5 + 2.6 = 5.1 s, just past the limit. Option 2 is then taken without a tap, which leads to
    // 向西.
    StepSeconds(2.6f);
    EXPECT_FALSE(OptionsShown());
    EXPECT_EQ(presenter->CurrentLine(), "向西");
}

TEST_F(DialogPanelTest, AChoiceTappedDuringTheCountdownLeavesTheNextChoiceOpaque)
{
    Start(Graph(kChoiceNodes, kChoiceConnections, "c"), Actors({{"甲", "Character_Pilgrim"}}));
    StepSeconds(2.5f);
    // Makes sure the fading is well under way, or the check for full opacity after the tap would
    // prove nothing.
    ASSERT_LT(OptionImage(0)->GetColor().a, 0.6f);
    ASSERT_TRUE(Tap(std::string(kPresenter) + "/Box/Rim/Options/Option0"));
    ASSERT_TRUE(OptionsShown()) << "the second choice is up";
    ASSERT_EQ(presenter->cachedButtons->size(), 2u);
    // Button 0 now belongs to the second choice. The old fade must neither carry over to it nor
    // keep running.
    EXPECT_NEAR(OptionImage(0)->GetColor().a, 1.f, 0.01f);
    StepSeconds(3.f);
    // Past the first countdown's end: only the second choice's own countdown (10 s) runs.
    ASSERT_TRUE(OptionsShown());
    // 3 of 10 seconds have passed, so alpha is 1 - 0.3 = 0.7. The first choice's fade would have
    // reached zero by now, at 5.5 s.
    EXPECT_NEAR(OptionImage(0)->GetColor().a, 0.7f, 0.02f);
}

TEST_F(DialogPanelTest, LooksOfALineAndOfAChoice)
{
    if (!HasFont()) GTEST_SKIP() << "no font";
    auto tree = Dialogue::DialogueGraphLoader::LoadAddress("Dialogs/MountainPath.json");
    ASSERT_NE(tree, nullptr);
    Start(tree, Actors({{"行者", "Character_Pilgrim"}, {"狐童", "PartnerIcon_3_Fox"}}));
    // Ten characters and two ASCII marks take 0.5 + 0.6 = 1.1 s to type. At 1.3 s the line is
    // complete and the final delay still holds it on screen.
    StepSeconds(1.3f);
    ASSERT_EQ(presenter->CurrentLine(), "山路难行,且歇一歇.");
    // The speaker's side: the left portrait alone, the name plate on the left, the pointer turned to it.
    EXPECT_TRUE(presenter->portraits[0]->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(presenter->portraits[1]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(presenter->NameBg->AnchoredPosition().x, -255.f);
    EXPECT_EQ(presenter->RimSymbol->LocalScale().x, -1.f);
    ExpectMatchesReference("DialogPanelLine");
    // The duration is not needed; the helper itself fails the test if the options never appear.
    SecondsUntil([this] { return OptionsShown(); });
    Step(2);
    EXPECT_TRUE(presenter->portraits[1]->GetGameObject()->ActiveSelf());
    // The other actor is asked now, so the name plate moves to the mirrored place: 255 instead of
    // -255.
    EXPECT_EQ(presenter->NameBg->AnchoredPosition().x, 255.f);
    EXPECT_EQ(presenter->RimSymbol->AnchoredPosition(), (Engine::Vector2{-130.f, 980.f}));
    ExpectMatchesReference("DialogPanelChoice");
}

} // namespace
} // namespace Halvek::Testing
