/*
 * Carries one tip line from its text to its removal. Init fills in the text and calls ShowAni,
 * whose move tween starts HoldThenHide when it completes; that waits, fades the line out and ends
 * in Finish. With 0.2 s in, 2 s held and 0.2 s out, a line lasts about 2.4 s. FadeImmidiate can
 * cut this short, which is why the hold checks isDestroy after its wait.
 */
#include "events/ui/TipUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek::UI {

namespace {

// Moves one coordinate of the anchored position over `duration`, linearly; relative moves add `to`.
Engine::Tween MoveAxis(Engine::RectTransform* rect, bool yAxis, float to, float duration, bool relative)
{
    Engine::Tween tween = Engine::Tween::Create(rect);
    tween.To([rect, yAxis] { return yAxis ? rect->AnchoredPosition().y : rect->AnchoredPosition().x; },
             [rect, yAxis](const float& v) {
        // Reads the whole position afresh at each step, so a change made to the other coordinate
        // in the meantime is kept.
        Engine::Vector2 p = rect->AnchoredPosition();
        (yAxis ? p.y : p.x) = v;
        rect->SetAnchoredPosition(p);
    },
             to, duration);
    if (relative) tween.AsRelative();
    return tween;
}

} // namespace

void TipUI::InitComponent()
{
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    Engine::GameObject* info = go != nullptr ? go->Find("Info") : nullptr;
    _txtInfo = info != nullptr ? info->GetComponent<Engine::TextGraphic>() : nullptr;
    if (_txtInfo == nullptr) Engine::Log::Error("TipUI: missing text child Info");
    _curTrans = Transform();
}

void TipUI::DestroySelf()
{
    // The move tween works through a raw pointer to this rect, so it has to stop before the object
    // goes.
    if (_curTrans != nullptr) Engine::Tween::Kill(_curTrans);
    UIRoot::DestroySelf();
}

void TipUI::Init(const BaseTipPara& para)
{
    InitComponent();
    if (_txtInfo != nullptr) _txtInfo->SetText(para.Info);
    if (_curTrans != nullptr) {
        const float h = _txtInfo != nullptr ? _txtInfo->PreferredHeightForWidth(kTextWidth) : 0.f;
        Engine::Vector2 size = _curTrans->SizeDelta();
        // A text 60 high gives 158 and is raised to 198; one 120 high gives 218.
        size.y = std::max(h + kTextPadding, kMinHeight);
        _curTrans->SetSizeDelta(size);
        Engine::Vector2 pos = _curTrans->AnchoredPosition();
        // The offset is added to wherever the line already stands; an achievement tip ignores the
        // result and starts at kArchiveStart.
        pos.y += para.OffsetY;
        _curTrans->SetAnchoredPosition(para.IsArchiveTip ? kArchiveStart : pos);
    }
    _finishAc = para.FinishAction;
    ShowAni(para.IsArchiveTip);
}

void TipUI::Init(const std::string& info, bool isArchiveTip)
{
    InitComponent();
    if (_txtInfo != nullptr) _txtInfo->SetText(info);
    ShowAni(isArchiveTip);
}

void TipUI::ShowAni(bool isArchiveTip)
{
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr || _curTrans == nullptr) return;
    go->SetActive(true);
    FadeGroup(go->GetComponent<Engine::CanvasGroup>(), 1.f, kMoveTime);
    Engine::Tween move = isArchiveTip ? MoveAxis(_curTrans, false, kArchiveShownX, kMoveTime, false)
                                      : MoveAxis(_curTrans, true, kRise, kMoveTime, true);
    move.OnComplete(
        [this, isArchiveTip] { HoldThenHide(isArchiveTip).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget(); });
}

Engine::Task<> TipUI::HoldThenHide(bool isArchiveTip)
{
    co_await Engine::Delay(kHoldTime);
    if (isDestroy) co_return;
    Engine::GameObject* go = GetGameObject();
    auto* group = go != nullptr ? go->GetComponent<Engine::CanvasGroup>() : nullptr;
    // With no group there is no fade whose end could call Finish, so it is called directly.
    if (group == nullptr) {
        Finish();
        co_return;
    }
    FadeGroup(group, 0.f, kMoveTime, nullptr, [this] { Finish(); });
    if (isArchiveTip) MoveAxis(_curTrans, false, kArchiveGoneX, kMoveTime, false);
}

void TipUI::Finish()
{
    if (_finishAc) {
        // Emptied before the call, so an action that leads back into Finish cannot run twice. It
        // runs ahead of DestroySelf, while the line still exists.
        std::function<void()> action = std::move(_finishAc);
        _finishAc = nullptr;
        action();
    }
    DestroySelf();
}

// Removes the line at once without passing through Finish, so the finish action does not run.
void TipUI::FadeImmidiate()
{
    if (isDestroy) return;
    if (_curTrans != nullptr) Engine::Tween::Kill(_curTrans);
    if (Engine::GameObject* go = GetGameObject()) {
        if (auto* group = go->GetComponent<Engine::CanvasGroup>()) {
            Engine::Tween::Kill(group);
            group->SetAlpha(0.f);
        }
    }
    DestroySelf();
}

} // namespace Halvek::UI
