/*
 * Shows queued notices one at a time. AddInfo puts a notice at the back of the queue, ShowAni
 * takes the front one and slides it in, HideAni fades it after a pause, and the end of the fade
 * calls ResetPara and then ShowAni again while notices remain. The flag _isShow, set from the
 * start of the slide until ResetPara, keeps a second notice from cutting in.
 */
#include "journey/TakeMisTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void TakeMisTip::InitComponent()
{
    if (IsInited()) return;
    if (Engine::GameObject* go = GetGameObject()) {
        auto text = [go](const char* path) -> Engine::TextGraphic* {
            Engine::GameObject* o = go->Find(path);
            Engine::TextGraphic* t = o != nullptr ? o->GetComponent<Engine::TextGraphic>() : nullptr;
            if (t == nullptr) Engine::Log::Error(std::string("TakeMisTip: missing text child ") + path);
            return t;
        };
        _txtTitle = text("TitleRim/Title");
        _txtDesc = text("Desc");
        _trans = Transform();
        _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
        // HideAni does nothing without a group, so one is added when the object has none;
        // otherwise a notice would never fade.
        if (_canvasGroup == nullptr) _canvasGroup = go->AddComponent<Engine::CanvasGroup>();
    }
    UIRoot::InitComponent();
}

void TakeMisTip::RefreshInfo(const TakeMisPara& para)
{
    if (_txtTitle != nullptr) _txtTitle->SetText(para.Title);
    if (_txtDesc != nullptr) _txtDesc->SetText(para.Desc);
}

void TakeMisTip::AddInfo(TakeMisPara para, bool show)
{
    _infoPara.push_back(std::move(para));
    if (show) ShowAni();
}

void TakeMisTip::ShowAni()
{
    // A notice on screen keeps its full time; the waiting ones follow it when it has faded.
    if (_infoPara.empty() || _isShow) return;
    TakeMisPara para = std::move(_infoPara.front());
    _infoPara.pop_front();
    RefreshInfo(para);
    _isShow = true;
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(1.f);
    _showTween.Kill();
    if (_trans == nullptr) return;
    const Engine::Vector2 from = _trans->AnchoredPosition();
    _showTween = Engine::Tween::Create(_trans);
    _showTween
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, Engine::Vector2{0.f, from.y},
            kSlideTime)
        .OnComplete([this] {
            _showTween = {};
            HideAni(kShowTime);
        });
}

void TakeMisTip::HideAni(float delay)
{
    _hideTween.Kill();
    if (_canvasGroup == nullptr) return;
    _hideTween = UI::FadeGroup(_canvasGroup, 0.f, kFadeTime, nullptr, [this] {
        // The finished handle is emptied before ResetPara calls Kill on it. ResetPara has to come
        // before ShowAni, which returns while _isShow is true.
        _hideTween = {};
        ResetPara();
        if (!_infoPara.empty()) ShowAni();
    });
    _hideTween.SetDelay(delay);
}

// Killing both tweens also breaks the chain to the next notice: waiting ones stay queued until
// ShowAni is called again.
void TakeMisTip::ResetPara()
{
    _showTween.Kill();
    _hideTween.Kill();
    if (_trans != nullptr) _trans->SetAnchoredPosition({kHiddenX, 0.f});
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.f);
    _isShow = false;
}

void TakeMisTip::DestroySelf()
{
    // Both completion callbacks use this, so neither tween may outlive the widget.
    _showTween.Kill();
    _hideTween.Kill();
    UIRoot::DestroySelf();
}

} // namespace Halvek
