#include "journey/tests/JourneyFixture.h"

#include "journey/JourneyParas.h"
#include "journey/NodeStandIns.h"

#include "data/ui/TipParas.h"
#include "framework/ui/MessageReceiver.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

constexpr const char* kPot = "/UIRoot/Root/EscapeStandInPanel(OutcomeStandInPanel)/Rim/";

// The stand-ins of the forms event nodes open, with what they send the journey screen recorded.
class NodeStandInsTest : public JourneyFixture {
protected:
    struct Continue {
        bool boxedInt = false;
        int index = -1;
        bool canClick = true;
    };

    void SetUp() override
    {
        JourneyFixture::SetUp();
        UI().RegisterUIMessageReceiver("MainPanelContinueEvent", MessageReceiver::Of(this, "record", [this](const std::any& p) {
                                           Continue c;
                                           if (const auto* i = std::any_cast<int>(&p)) {
                                               c.boxedInt = true;
                                               c.index = *i;
                                           } else if (const auto* para = std::any_cast<ContinueEvePara>(&p)) {
                                               c.index = para->Index;
                                               c.canClick = para->CanClick;
                                           }
                                           continues.push_back(c);
                                       }));
    }

    bool PotShown() { return driver->CenterOf(std::string(kPot) + "Options/Option0").has_value(); }
    std::string Option(int i)
    {
        return driver->ReadText(std::string(kPot) + "Options/Option" + std::to_string(i) + "/Text").value_or("");
    }
    std::string Notice() { return driver->ReadText(std::string(kPot) + "Notice").value_or(""); }
    // Taps an outcome and lets the panel go.
    bool Choose(int i)
    {
        if (!Tap(std::string("EscapeStandInPanel(OutcomeStandInPanel)/Rim/Options/Option") + std::to_string(i))) return false;
        Step(2);
        return true;
    }

    std::vector<Continue> continues;
};

} // namespace

TEST_F(NodeStandInsTest, ThePotEscapeStandInTakesTheChoiceTheStoryTextAndThePotsEndEachToTheNodeThatWaitsForIt)
{
    // Opened by the pot-escape node: flight or a call for help. The node's action moves the graph past it
    // before the choice goes out, unclickable as the real form sends it.
    std::vector<std::string> order;
    ASSERT_NE(OpenPanel<EscapeStandInPanel>(std::function<void()>([&] {
                  order.push_back("past the node");
                  EXPECT_TRUE(continues.empty());
              })),
              nullptr);
    EXPECT_EQ(Option(0), "逃跑");
    EXPECT_EQ(Option(1), "求救");
    ASSERT_TRUE(Choose(1));
    EXPECT_EQ(order, std::vector<std::string>{"past the node"});
    ASSERT_EQ(continues.size(), 1u);
    EXPECT_FALSE(continues[0].boxedInt);
    EXPECT_EQ(continues[0].index, 1);
    EXPECT_FALSE(continues[0].canClick);
    EXPECT_FALSE(PotShown());

    // The story text after the choice, sent while the panel is closed: it comes back with it.
    int finished = 0;
    UI::BaseTipPara tip;
    tip.Info = "小妖们七手八脚把你抬向大锅";
    tip.FinishAction = [&] { ++finished; };
    Logic::LogicContext::Send("EscapePanelShowEscapeInfo", tip);
    ASSERT_TRUE(harness->StepUntil([this] { return PotShown(); }, 60, "the story text"));
    EXPECT_EQ(Notice().rfind(tip.Info, 0), 0u) << Notice();
    EXPECT_EQ(Option(0), "继续");
    ASSERT_TRUE(Choose(0));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(continues.size(), 1u);

    // The cooking action opens it without a bag and drops the pilgrim into the pot: the pot's two ends,
    // sent as the end state.
    ASSERT_NE(OpenPanel<EscapeStandInPanel>(), nullptr);
    Logic::LogicContext::Send("EscapePanelDropPlayerToPotAni");
    Step(2);
    EXPECT_EQ(Option(0), "爬出了锅");
    EXPECT_EQ(Option(1), "被煮熟了");
    ASSERT_TRUE(Choose(1));
    ASSERT_EQ(continues.size(), 2u);
    EXPECT_TRUE(continues[1].boxedInt);
    EXPECT_EQ(continues[1].index, 1);

    // Told to drop the pilgrim while it shows the choice's text, the open panel turns to the pot.
    Logic::LogicContext::Send("EscapePanelShowEscapeInfo", tip);
    ASSERT_TRUE(harness->StepUntil([this] { return PotShown(); }, 60, "the story text again"));
    Logic::LogicContext::Send("EscapePanelDropPlayerToPotAni");
    Step(2);
    EXPECT_EQ(Option(0), "爬出了锅");
    ASSERT_TRUE(Choose(0));
    ASSERT_EQ(continues.size(), 3u);
    EXPECT_TRUE(continues[2].boxedInt);
    EXPECT_EQ(continues[2].index, 0);
    EXPECT_EQ(finished, 1);
}

} // namespace Halvek::Testing
