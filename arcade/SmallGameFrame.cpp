/*
 * Keeps the state of one mini-game opening and offers the steps its panel runs around the game
 * itself. Reset opens a new generation and End closes it once; callbacks that outlive their game
 * compare the two through Running. The static helpers hold no state: they show the guide, fade the
 * countdown tip, send the result, open the transition and count the game.
 */
#include "arcade/SmallGameFrame.h"

#include "data/logic/LogicContext.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/GuidePara.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <utility>

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
} // namespace

bool SmallGameFrame::ReadGameType(const std::any& userData)
{
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing.
    const SmallGameType* type = std::any_cast<SmallGameType>(&userData);
    if (type == nullptr) return false;
    gameType_ = *type;
    return true;
}

bool SmallGameFrame::ReadPara(const std::any& userData, std::function<void()>& closeAction)
{
    const SmallGamePara* para = std::any_cast<SmallGamePara>(&userData);
    if (para == nullptr) return false;
    gameType_ = para->smallGameType;
    closeAction = para->CloseAction;
    return true;
}

void SmallGameFrame::Reset()
{
    over_ = false;
    suc_ = false;
    count_ = 0;
    // Callbacks holding the old number now fail Running, even though over_ is false again.
    ++generation_;
}

bool SmallGameFrame::End(bool isSuc)
{
    // Returning before suc_ is written keeps the first outcome: a loss requested after a win
    // leaves IsSuc() true.
    if (over_) return false;
    over_ = true;
    suc_ = isSuc;
    return true;
}

void SmallGameFrame::StartAfterGuide(UI::GuideType guide, std::function<void()> start)
{
    // Without a GeneralInfo the guide counts as unfinished and is shown.
    const bool finished = Logic::GeneralInfo::HasInstance() && Logic::GeneralInfo::Instance().JudgeGuideFinished(guide);
    auto* ui = CoreHotFix::UI();
    // With no UI to show the guide, the game starts at once rather than waiting for a finish that
    // cannot come.
    if (finished || ui == nullptr) {
        if (start) start();
        return;
    }
    ui->Open<GuidePanel>(OpenMode::Cover, UI::GuidePara().SetType(guide).SetFinish(std::move(start)));
}

std::function<void(std::function<void()>)> SmallGameFrame::FadeTipOut(Engine::CanvasGroup* tip, Engine::Object* lifetime)
{
    return [tip, lifetime](std::function<void()> start) {
        if (tip == nullptr) {
            // `start` is called unchecked here and after the fade, so it must not be empty.
            start();
            return;
        }
        Engine::Tween::Create(tip)
            .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kCountFade)
            .BindTo(Engine::Ref<Engine::Object>(lifetime))
            .OnComplete([tip, start = std::move(start)] {
                // The tip stays off and transparent, so the panel has to restore both before its
                // next countdown.
                tip->GetGameObject()->SetActive(false);
                start();
            });
    };
}

Engine::Task<> SmallGameFrame::Countdown(int from, std::function<void(int)> show,
                                         std::function<void(std::function<void()>)> fadeOut, std::function<void()> start)
{
    count_ = from;
    if (show) show(count_);
    // From 3 this shows 3, 2, 1 and 0 over three seconds. A `from` of 0 is shown once and goes
    // straight on to the fade.
    while (count_ > 0) {
        co_await Engine::Delay(kCountStep);
        --count_;
        if (show) show(count_);
    }
    if (fadeOut) {
        // `start` is handed over here, so fadeOut becomes responsible for calling it.
        fadeOut(std::move(start));
    } else if (start) {
        start();
    }
}

void SmallGameFrame::SendResult(bool isSuc)
{
    Logic::LogicContext::Send(kContinueKey, Result(isSuc));
}

void SmallGameFrame::LeaveThroughTransition(std::function<void()> mid, std::function<void()> end)
{
    auto* ui = CoreHotFix::UI();
    // Without a UI neither action runs, so a result sent from `end` is not sent either.
    if (ui == nullptr) return;
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc(std::move(mid)).SetEndAc(std::move(end)));
}

void SmallGameFrame::CountPlayed()
{
    // With no GeneralInfo loaded there is nothing to add the count to.
    if (!Logic::GeneralInfo::HasInstance()) return;
    Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_PlayMiniGame, 1);
}

} // namespace Halvek
