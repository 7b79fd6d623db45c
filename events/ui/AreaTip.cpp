/*
 * Drives the banner through show, wait for a tap, and hide. The base's Show calls InitComponent
 * and then ShowAni; ShowOver marks the banner as tappable, HideAni accepts one tap, and Finish
 * runs the stored action and switches the object off. Those two end points are reached by
 * animation events when the state's clip exists, otherwise by the completion of a plain fade.
 */
#include "events/ui/AreaTip.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"
#include "framework/core/FrameworkAssets.h"

#include <filesystem>

namespace Halvek::UI {

namespace {

std::filesystem::path ContentDir()
{
    if (Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets()) return assets->ContentDir();
    return Engine::SpriteLibrary::Instance().ContentRoot();
}

} // namespace

void AreaTip::InitComponent()
{
    // Show calls this on every display, so the set-up below has to stay behind the guard.
    if (_isInited) return;
    InitWithText("InfoBkg/Info");
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    _tipAnimator = go->GetComponent<Engine::Animator>();
    if (_tipAnimator == nullptr) _tipAnimator = go->AddComponent<Engine::Animator>();
    // A controller already present on the animator is kept; the default one is loaded only when
    // there is none.
    if (_tipAnimator->Controller() == nullptr) _tipAnimator->LoadController(ContentDir() / kController);
    _tipAnimator->SetEventHandler("ShowOver", [this](const Engine::AnimationEvent&) { ShowOver(); });
    _tipAnimator->SetEventHandler("Finish", [this](const Engine::AnimationEvent&) { Finish(); });
    _btnHide = go->GetComponent<Engine::Button>();
    // An index below 0 means no listener has been added yet, which keeps a tap from being wired
    // twice.
    if (_btnHide != nullptr && clickListener_ < 0) clickListener_ = _btnHide->OnClick().AddListener([this] { HideAni(); });
    _isShow = false;
}

void AreaTip::ShowAni()
{
    if (_tipAnimator != nullptr && _tipAnimator->Controller() != nullptr) _tipAnimator->Play(kShowState);
    Fade(kShowState, 1.f);
}

void AreaTip::ShowOver()
{
    _isShow = true;
}

void AreaTip::HideAni()
{
    // Taps during the show or the hide are ignored. The flag drops before the animation starts, so
    // a second tap cannot restart the hide.
    if (!_isShow) return;
    _isShow = false;
    if (_tipAnimator != nullptr && _tipAnimator->Controller() != nullptr) _tipAnimator->Play(kHideState);
    Fade(kHideState, 0.f);
}

void AreaTip::Finish()
{
    BaseInfoUI::Finish();
    if (Engine::GameObject* go = GetGameObject()) go->SetActive(false);
}

void AreaTip::Fade(const char* state, float to)
{
    // Each lookup passes null on, so a missing animator, controller, state or clip all end in the
    // timed fade below.
    const Engine::AnimationSet* set = _tipAnimator != nullptr ? _tipAnimator->Controller() : nullptr;
    const Engine::AnimatorState* found = set != nullptr ? set->FindState(state) : nullptr;
    const Engine::AnimationClip* clip = found != nullptr ? set->FindClip(found->clip) : nullptr;
    if (clip != nullptr) {
        // No completion callback here: the clip's own events report the end, and a callback as
        // well would run Finish twice.
        FadeGroup(_canvasGroup, to, clip->length);
        return;
    }
    // Without its animation the banner would never report itself shown or hidden, and the area's story
    // would never start: the fade stands in for the clip's events.
    FadeGroup(_canvasGroup, to, kFadeTime, nullptr, [this, to] {
        if (to > 0.f) ShowOver();
        else Finish();
    });
}

} // namespace Halvek::UI
