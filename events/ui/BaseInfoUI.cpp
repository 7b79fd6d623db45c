/*
 * Runs a timed text window: Show fills in the text and the finish action, then ShowAni, HideAni
 * and Finish follow one another through fade callbacks. These steps are virtual, so a derived
 * window can replace the timing and still reuse Show and the stored action.
 */
#include "events/ui/BaseInfoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

namespace Halvek::UI {

void BaseInfoUI::InitComponent()
{
    InitWithText("Info");
}

void BaseInfoUI::InitWithText(const char* infoPath)
{
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    Engine::GameObject* info = go->Find(infoPath);
    _txtInfo = info != nullptr ? info->GetComponent<Engine::TextGraphic>() : nullptr;
    if (_txtInfo == nullptr) Engine::Log::Error(TypeName() + ": missing text child " + infoPath);
    _canvasGroup = go->GetComponent<Engine::CanvasGroup>();
}

void BaseInfoUI::Show(const BaseTipPara& para)
{
    // The virtual call lets a derived class choose its own text path before the text is set.
    InitComponent();
    if (_txtInfo != nullptr) _txtInfo->SetText(para.Info);
    _finishAction = para.FinishAction;
    if (Engine::GameObject* go = GetGameObject()) go->SetActive(true);
    ShowAni();
}

void BaseInfoUI::ShowAni()
{
    FadeGroup(_canvasGroup, 1.f, kFadeTime, nullptr, [this] { HideAni(); });
}

void BaseInfoUI::HideAni()
{
    // Nobody awaits the hold, so the task is bound to the game object it will hide.
    HideAfterHold().BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

Engine::Task<> BaseInfoUI::HideAfterHold()
{
    co_await Engine::Delay(kHoldTime);
    FadeGroup(_canvasGroup, 0.f, kFadeTime, nullptr, [this] {
        // The finish action runs while the object is still active; deactivation comes after it.
        Finish();
        if (Engine::GameObject* go = GetGameObject()) go->SetActive(false);
    });
}

void BaseInfoUI::Finish()
{
    if (_finishAction) _finishAction();
}

} // namespace Halvek::UI
