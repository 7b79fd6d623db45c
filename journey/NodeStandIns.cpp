#include "journey/NodeStandIns.h"

#include "journey/JourneyParas.h"

#include "data/logic/LogicContext.h"
#include "data/ui/TipParas.h"
#include "engine/core/Log.h"

#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

constexpr const char* kContinue = "MainPanelContinueEvent";

void SendResult(int index)
{
    Logic::LogicContext::Send(kContinue, index);
}

std::function<void()> Result(int index)
{
    // Captured by value, because the callback runs after this function has returned.
    return [index] { SendResult(index); };
}

// A won-or-lost game that hands back 0 for success and 1 for failure.
OutcomePara Game(std::string title, std::string win, std::string lose)
{
    OutcomePara para;
    para.title = std::move(title);
    para.notice = "这个小游戏将在之后的版本中加入，\n请直接选择结果。";
    para.outcomes.push_back({std::move(win), Result(0)});
    para.outcomes.push_back({std::move(lose), Result(1)});
    return para;
}

} // namespace

OutcomePara NodeFormStandInPanel::Offer(NodeForm form, const std::any&)
{
    OutcomePara para;
    switch (form) {
    case NodeForm::Workshop:
        para = Game("工坊", "做成了", "没做成");
        // Replaces the general notice Game has just filled in, so it must come after that call.
        para.notice = "工坊将在之后的版本中加入，\n请直接选择结果。";
        break;
    }
    return para;
}

} // namespace Halvek
