/*
 * Runs one event figure from its entrance to its removal. Init stores the record and loads a
 * skeleton, after which ShowAni walks the figure in; without a record it goes straight to that
 * walk. OccurEvent hands the record to the main panel with a finish callback that ends in HideAni,
 * and CheckClockTime reaches HideAni too when the time of day no longer fits. HideAni and
 * DestroySelf raise a shared cancel flag, which a skeleton load still under way checks before
 * touching the figure.
 */
#include "journey/EveNpc.h"

#include "data/logic/LogicContext.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/FigureClips.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "events/graph/OccurEvePara.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek {

namespace {
constexpr Engine::Color kMainBubble{1.f, 0.46f, 0.87f, 1.f};
}

void EveNpc::BindChildren()
{
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* self = GetGameObject();
    _rect = Transform();
    _button = self->GetComponent<Engine::Button>();
    _canvasGroup = self->GetComponent<Engine::CanvasGroup>();
    if (_canvasGroup == nullptr) _canvasGroup = self->AddComponent<Engine::CanvasGroup>();
    _bubble = Engine::BindObject(self, "Bubble");
    _bubbleImage = _bubble != nullptr ? _bubble->GetComponent<Engine::Image>() : nullptr;
    if (Engine::GameObject* icon = Engine::BindObject(self, "Icon")) {
        _skeletonAni = icon->GetComponent<Engine::SkeletonFigure>();
        if (_skeletonAni == nullptr) _skeletonAni = icon->AddComponent<Engine::SkeletonFigure>();
    }
    if (_button != nullptr) _button->OnClick().AddListener([] {});
}

void EveNpc::Init(const Config::EventTreeData* data, bool isMain)
{
    BindChildren();
    // With no record `_asset` stays empty, so OccurEvent does nothing, JudgeSameEve answers false
    // and CheckClockTime never sends the figure off.
    if (data == nullptr) {
        ShowAni();
        return;
    }
    _asset = *data;
    _isMainEve = isMain;
    _appearClockTime = data->ClockTimeTypes;
    if (_bubbleImage != nullptr) _bubbleImage->SetColor(isMain ? kMainBubble : Engine::Color::White());
    _isToLeft = isMain;
    const std::string name = "Npc_" + std::to_string(Mgr::GameRandom::Engine().Range(0, 2));
    std::weak_ptr<bool> cancel = _cancel;
    // The lambda captures nothing and takes all it needs as parameters: those are copied into the
    // coroutine, while captures would die with the temporary lambda at the first wait.
    [](EveNpc* self, std::string skeleton,
       std::weak_ptr<bool> cancelled) -> Engine::Task<> {
        std::shared_ptr<const Engine::AnimationSet> set = co_await Mgr::ResMgr::Instance().GetAnimator(skeleton);
        auto flag = cancelled.lock();
        // An expired flag counts as cancelled: HideAni replaces the flag after raising it, so the
        // old one may already be gone. Without this check a late load would walk a leaving figure
        // back in.
        if (!flag || *flag) co_return;
        // When no set arrives the skeleton is left as it was, and the figure still walks in.
        if (set != nullptr && self->_skeletonAni != nullptr) self->_skeletonAni->SetSkeletonData(std::move(set), skeleton);
        self->ShowAni();
    }(this, name, cancel)
                                             .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                                             .Forget();
}

void EveNpc::PlayLoop(const char* animation)
{
    if (_skeletonAni != nullptr) _skeletonAni->SetAnimation(0, animation, true);
}

void EveNpc::ShowAni()
{
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(1.f);
    PlayLoop(UI::FigureClip::kWalk);
    if (_rect == nullptr) return;
    // Only x changes: a main figure stops at 300, another at -300, both at their present height.
    const float x = _isMainEve ? kWalkInX : -kWalkInX;
    const Engine::Vector2 aim{x, _rect->AnchoredPosition().y};
    Engine::Tween::Create(_rect)
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, aim, kWalkInDura)
        .SetEase(Engine::Ease::Linear)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([this] { PlayLoop(UI::FigureClip::kIdle); });
}

void EveNpc::OccurEvent()
{
    if (!_asset) return;
    const bool isMain = _isMainEve;
    // The figure may be destroyed before its event ends, so the callback holds a Ref and its own
    // copy of `isMain`; the Leave button and the summary then still follow for a main event.
    Engine::Ref<EveNpc> self(this);
    UI::OccurEveDataPara para;
    para.SetData(*_asset).SetFinish([self, isMain] {
        if (isMain) Logic::LogicContext::Send("EveAreaPartChangeLeaveState", true);
        if (EveNpc* npc = self.Get()) npc->HideAni();
        if (isMain) Logic::UIChannel::Current().OpenForm("StageSumPanel", {});
    });
    Logic::LogicContext::Send("MainPanelOccurEvent", para);
}

void EveNpc::HideAni()
{
    if (_isOver) return;
    *_cancel = true;
    _cancel = std::make_shared<bool>(false);
    if (_button != nullptr) _button->SetInteractable(false);
    if (_bubble != nullptr) _bubble->SetActive(false);
    _isOver = true;
    if (_rect == nullptr) {
        DestroySelf();
        return;
    }
    // The walk-in may still be running; left alive it would pull the position against the walk-off
    // and switch to idle on completing.
    Engine::Tween::Kill(_rect);
    // The sign of the x scale mirrors the figure to match its direction: a main one gets -0.7 and
    // heads for x = -900, another 0.7 and 900.
    _rect->SetLocalScale({_isToLeft ? -kScale : kScale, kScale});
    PlayLoop(UI::FigureClip::kWalk);
    const Engine::Vector2 aim{_isToLeft ? -kWalkOffX : kWalkOffX, 0.f};
    Engine::Tween::Create(_rect)
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, aim, kWalkOffDura)
        .SetEase(Engine::Ease::Linear)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([this] {
            PlayLoop(UI::FigureClip::kIdle);
            _isToLeft = _rect->AnchoredPosition().x < 0.f;
            // The base version is called directly, as the figure's own DestroySelf would add a
            // fade after the walk.
            UIRoot::DestroySelf();
        });
}

void EveNpc::DestroySelf()
{
    if (isDestroy) return;
    if (_button != nullptr) _button->SetInteractable(false);
    *_cancel = true;
    if (_canvasGroup == nullptr) {
        UIRoot::DestroySelf();
        return;
    }
    UI::FadeGroup(_canvasGroup, 0.f, kFadeDura, GetGameObject(), [this] { UIRoot::DestroySelf(); });
}

bool EveNpc::JudgeSameEve(const std::string& guid) const
{
    return _asset && _asset->Guid == guid;
}

bool EveNpc::CheckClockTime(Config::ClockTimeType type)
{
    // No times means the figure may stay at any time of day.
    if (_appearClockTime.empty()) return false;
    if (std::find(_appearClockTime.begin(), _appearClockTime.end(), type) != _appearClockTime.end()) return false;
    HideAni();
    return true;
}

} // namespace Halvek
