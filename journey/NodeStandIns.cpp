#include "journey/NodeStandIns.h"

#include "journey/JourneyParas.h"

#include "data/logic/LogicContext.h"
#include "data/mgr/EventMgr.h"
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
    return [index] { SendResult(index); };
}

std::function<void()> ApprenticeResult(Mgr::ActionResult result)
{
    return [result] {
        Mgr::EventMgr::Instance().SetCurResult(result);
        Logic::LogicContext::Send(kContinue, std::any());
    };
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

constexpr const char* kPotEscape = "锅中脱逃";

// The step of the pot escape that `payload` opens: the choice (the pot-escape node's action), the story
// text the journey sends, a step already made up, or else the pot itself.
OutcomePara PotEscape(const std::any& payload)
{
    if (const auto* given = std::any_cast<OutcomePara>(&payload)) return *given;
    OutcomePara para;
    para.title = kPotEscape;
    if (const auto* action = std::any_cast<std::function<void()>>(&payload); action != nullptr && *action) {
        para.notice = "锅中脱逃将在之后的版本中加入，\n请直接选择。";
        for (int choice : {0, 1}) {
            // The graph first moves past the pot-escape node, then the choice reaches the node after it.
            para.outcomes.push_back({choice == 0 ? "逃跑" : "求救", [action = *action, choice] {
                                         action();
                                         Logic::LogicContext::Send(kContinue,
                                                                   ContinueEvePara{}.SetIndex(choice).SetClickState(false));
                                     }});
        }
        return para;
    }
    if (const auto* tip = std::any_cast<UI::BaseTipPara>(&payload)) {
        para.notice = tip->Info;
        para.outcomes.push_back({"继续", tip->FinishAction});
        return para;
    }
    para.notice = "锅中的小游戏将在之后的版本中加入，\n请直接选择结果。";
    para.outcomes.push_back({"爬出了锅", Result(0)});
    para.outcomes.push_back({"被煮熟了", Result(1)});
    return para;
}

} // namespace

void EscapeStandInPanel::OnInit(const std::any& userData)
{
    NodeStandIn::OnInit(userData);
    RegisterUIMessageReceiver("EscapePanelShowEscapeInfo",
                              MessageReceiver::Of(
                                  this, "ShowEscapeInfo",
                                  [this](const std::any& p) {
        if (std::any_cast<UI::BaseTipPara>(&p) == nullptr) {
            Engine::Log::Error("EscapePanelShowEscapeInfo: the payload is not a tip");
            return;
        }
        Present(PotEscape(p));
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver(
        "EscapePanelDropPlayerToPotAni",
        MessageReceiver::Of(
            this, "DropPlayerToPotAni", [this](const std::any&) { Present(PotEscape(std::any())); }, LifeToken()));
}

void EscapeStandInPanel::Present(OutcomePara para)
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    if (ui == nullptr) return;
    if (ui->Get<EscapeStandInPanel>() == this) {
        Show(std::move(para));
        return;
    }
    ui->Open<EscapeStandInPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, std::move(para));
}

OutcomePara NodeFormStandInPanel::Offer(NodeForm form, const std::any& payload)
{
    OutcomePara para;
    switch (form) {
    case NodeForm::Escape: return PotEscape(payload);
    case NodeForm::StoneFall: return Game("落石", "安然躲过", "被石头砸中");
    case NodeForm::Apprentice:
        para.title = "收徒";
        para.notice = "收徒的考验将在之后的版本中加入，\n请直接选择结果。";
        para.outcomes.push_back({"考验通过", ApprenticeResult(Mgr::ActionResult::Success)});
        para.outcomes.push_back({"考验未过", ApprenticeResult(Mgr::ActionResult::Failed)});
        break;
    case NodeForm::Footlog: return Game("独木桥", "走过了桥", "掉下了桥");
    case NodeForm::HitDragon: return Game("打龙", "打中了", "没打中");
    case NodeForm::Workshop:
        para = Game("工坊", "做成了", "没做成");
        para.notice = "工坊将在之后的版本中加入，\n请直接选择结果。";
        break;
    }
    return para;
}

} // namespace Halvek
