/*
 * Runs a question dialog from request to answer. Show hands a ConfirmPara to the form manager,
 * OnOpen fills the labels and stores the callbacks, and a click handler runs its action and starts
 * the closing animation. When that animation completes, CloseHelp closes the form and opens the
 * next waiting question. Three flags hold this together: hasQuestion_ sends a second opening to
 * the queue, isShowing keeps animations from overlapping, and closingByAnswer_ tells OnClose
 * whether the queue survives.
 */
#include "events/ui/ConfirmPanel.h"

#include "events/ui/PanelFades.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
} // namespace

void ConfirmPanel::Show(UI::ConfirmPara para)
{
    using Corvale::Framework::Runtime::HotFix::CoreHotFix;
    if (auto* ui = CoreHotFix::UI()) {
        ui->Open<ConfirmPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, para);
    } else {
        Engine::Log::Error("界面管理器尚未启动，无法打开ConfirmPanel");
    }
}

void ConfirmPanel::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("Rim/Options/Confirm");
    m_DescRichLabel = BindField<Engine::RichLabel>("Rim/Desc");
    m_CancelButton = BindField<Engine::Button>("Rim/Options/Cancel");
    m_RimCanvasGroup = BindField<Engine::CanvasGroup>("Rim");
    m_RimRectTransform = BindField<Engine::RectTransform>("Rim");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_CancelInfoRichLabel = BindField<Engine::RichLabel>("Rim/Options/Cancel/CancelInfo");
    m_ConfirmInfoRichLabel = BindField<Engine::RichLabel>("Rim/Options/Confirm/ConfirmInfo");
}

// InstallField has to run first: a button that is still null here gets no listener and no error.
void ConfirmPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ConfirmButton) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    if (m_CancelButton) m_CancelButton->OnClick().AddListener([this] { OnCancelClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void ConfirmPanel::OnOpen(const std::any& userData)
{
    // The pointer form of any_cast gives null for any other payload. The panel then still animates
    // in, but keeps its previous texts and callbacks.
    const auto* para = std::any_cast<UI::ConfirmPara>(&userData);
    // Two asks before the template had arrived both open the dialog; the second one waits its turn.
    if (para && hasQuestion_) {
        queued_.push_back(*para);
        return;
    }
    // A canvas of its own (the tutorial's highlight) would keep the button drawn above everything.
    if (m_ConfirmButton && m_ConfirmButton->GetGameObject()) {
        if (auto* canvas = m_ConfirmButton->GetGameObject()->GetComponent<Engine::Canvas>()) Engine::GameObject::Destroy(canvas);
    }
    UIFormRoot::OnOpen(userData);
    // ShowAni returns at once while this is set, so each opening resets it before asking for the
    // animation.
    isShowing = false;
    if (para) {
        hasQuestion_ = true;
        confirmAc = para->ConfirmAc;
        cancelAc = para->CancelAc;
        returnAc = para->ReturnAc;
        onOpenAc = para->OnOpenAc;
        for (Engine::Button* button : {m_ConfirmButton, m_CancelButton, m_BkgButton}) {
            if (button) button->SetEnabled(true);
        }
        if (m_DescRichLabel) m_DescRichLabel->SetText(para->Desc);
        if (m_CancelInfoRichLabel) m_CancelInfoRichLabel->SetText(para->CancelBtnInfo);
        if (m_ConfirmInfoRichLabel) m_ConfirmInfoRichLabel->SetText(para->ConfirmBtnInfo);
        // Only Cancel is hidden for a single-confirm question; the background still takes taps and
        // closes the dialog.
        SetActive(m_CancelButton, !para->IsSingleConfirm);
    }
    ShowAni(true);
}

void ConfirmPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    confirmAc = nullptr;
    cancelAc = nullptr;
    // Without this reset, OnOpen would put the question that CloseHelp opens next back into the
    // queue instead of showing it.
    hasQuestion_ = false;
    if (!closingByAnswer_) queued_.clear();
}

void ConfirmPanel::OnOpenWhileOpen(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::ConfirmPara>(&userData)) queued_.push_back(*para);
}

void ConfirmPanel::OnConfirmClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    RunOnce(confirmAc);
    ShowAni(false);
}

void ConfirmPanel::OnCancelClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    RunOnce(cancelAc);
    ShowAni(false);
}

void ConfirmPanel::OnBkgClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // Unlike the other two handlers, the animation is started before the action runs.
    ShowAni(false);
    RunOnce(returnAc);
}

void ConfirmPanel::ShowAni(bool isShow)
{
    // An answer may have released every panel, this one included.
    if (isShowing || IsReleased() || !m_RimCanvasGroup || !m_RimRectTransform) return;
    isShowing = true;
    Engine::Ref<Engine::Object> life(Lifetime());
    const float scale = isShow ? 1.f : kClosedScale;
    // No start value is set: the frame moves from its present scale, which is 0.7 after a finished
    // closing, to 1.
    Engine::Tween::Create(m_RimRectTransform)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{scale, scale}, kAniDura)
        .SetEase(isShow ? Engine::Ease::OutBack : Engine::Ease::Linear)
        .BindTo(life);
    // Both tweens last kAniDura, so one completion, on the alpha tween, stands for the pair. It
    // uses this, hence the binding to the panel's lifetime.
    Engine::Tween::Create(m_RimCanvasGroup)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, isShow ? 1.f : 0.f, kAniDura)
        .BindTo(life)
        .OnComplete([this, isShow] {
            isShowing = false;
            if (isShow) {
                if (onOpenAc) {
                    // Runs a copy, because the action may ask a new question and so replace
                    // onOpenAc while it is still executing.
                    std::function<void()> ac = onOpenAc;
                    ac();
                }
            } else {
                CloseHelp();
            }
        });
}

void ConfirmPanel::CloseHelp()
{
    auto* ui = CoreHotFix::UI();
    if (!ui) return;
    // Raised only around Close, so that OnClose keeps the waiting questions this once.
    closingByAnswer_ = true;
    ui->Close<ConfirmPanel>();
    closingByAnswer_ = false;
    if (IsReleased() || queued_.empty()) return;
    // Taken off the queue before Open, so the same question cannot be found there again when this
    // one closes.
    UI::ConfirmPara next = std::move(queued_.front());
    queued_.pop_front();
    ui->Open<ConfirmPanel>(OpenMode::Cover, next);
}

} // namespace Halvek
