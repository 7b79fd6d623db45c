/*
 * Tests a single option row on hand-made objects: the text it shows, what a tap does and how it
 * looks once chosen. Each test gives the row a choice through Init and then chooses it by button,
 * by a direct call or as a replay would. What was chosen is kept on the player, so it also decides
 * how a row looks when it is set up later.
 */
#include "EventTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/conditions/Conditions.h"
#include "events/ui/OptionInfo.h"

namespace Halvek::Testing {
namespace {

class OptionInfoTest : public EventTest {
protected:
    OptionInfoTest()
    {
        root = Engine::GameObject::Create("OptionInfo");
        root->AddComponent<Engine::Image>();
        root->AddComponent<Engine::Button>();
        Engine::GameObject* info = Engine::GameObject::Create("Info", root);
        text = info->AddComponent<Engine::Text>();
        Engine::GameObject::Create("ChosenIcon", info);
        Engine::GameObject::Create("TipIcon", info)->AddComponent<Engine::Image>();
        // Added last, so that the image, button, text and icons it works with already exist.
        option = root->AddComponent<UI::OptionInfo>();
    }
    ~OptionInfoTest() override { Engine::GameObject::DestroyImmediate(root); }

    Engine::GameObject* root = nullptr;
    Engine::TextGraphic* text = nullptr;
    UI::OptionInfo* option = nullptr;
};

TEST_F(OptionInfoTest, AnAttributeChoiceShowsItsCheckAndTappingTwiceRunsTheActionOnce)
{
    Event::MultipleChoiceNode::Choice choice(Event::Statement("硬闯"));
    auto attr = std::make_shared<EventEditor::Task::Condition::AttrCondition>();
    attr->CurAttr = Logic::AttrType::Luck;
    attr->CompareType = Config::CompareType::MoreEqual;
    attr->CompareValue = 5;
    choice.condition = attr;
    int runs = 0;
    option->Init(&choice, [&] { ++runs; });
    EXPECT_EQ(text->GetText(), "硬闯(" + attr->GetDescription() + ")");
    root->GetComponent<Engine::Button>()->OnClick().Invoke();
    // The button has already chosen the row, so this second call must not run the action again.
    option->Chosen(false);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(root->Find("Info/ChosenIcon")->ActiveSelf());
    EXPECT_TRUE(player->JudgeChoiceIsOver(choice.Guid()));
    EXPECT_EQ(root->GetComponent<Engine::Image>()->SpriteName(), "button_selectedOption");
}

TEST_F(OptionInfoTest, ATakenChoiceIsGreyAndAReplayMarksADisabledOption)
{
    Event::MultipleChoiceNode::Choice choice(Event::Statement("离开"));
    // Marked as taken before Init, which is what makes the row come up grey. The choice has no
    // condition, so its text has no check in brackets behind it.
    player->AddChoice(choice.Guid());
    int runs = 0;
    option->Init(&choice, [&] { ++runs; });
    EXPECT_EQ(text->GetText(), "离开");
    EXPECT_FLOAT_EQ(text->GetColor().r, 0.75f);
    option->DisableOption();
    // Passing true marks the row as a replay does: the icon appears even on a disabled option, and
    // the action does not run.
    option->Chosen(true);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(root->Find("Info/ChosenIcon")->ActiveSelf());
}

} // namespace
} // namespace Halvek::Testing
