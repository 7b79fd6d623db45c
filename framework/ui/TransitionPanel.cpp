#include "framework/ui/TransitionPanel.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {
// A linear alpha fade of one graphic, dying with the panel (no completion then).
Engine::Tween Fade(Engine::Graphic* graphic, float to, float duration, Engine::Object* lifetime)
{
    Engine::Tween tween = Engine::Tween::Create(graphic);
    tween.To([graphic] { return graphic->GetColor().a; }, [graphic](const float& a) { graphic->SetAlpha(a); }, to, duration);
    if (lifetime) tween.BindTo(Engine::Ref<Engine::Object>(lifetime));
    return tween;
}
} // namespace

void TransitionPanel::InstallField()
{
    m_BkgImage = BindField<Engine::Image>("Bkg");
    m_InfoRichLabel = BindField<Engine::RichLabel>("Bkg/Info");
}

void TransitionPanel::OnOpen(const std::any& userData)
{
    // Requests made while the template loads all arrive here once it has loaded, one after the other:
    // the first covers the screen, the rest wait their turn as if asked for while it ran.
    if (covering_) {
        OnOpenWhileOpen(userData);
        return;
    }
    covering_ = true;
    UIFormRoot::OnOpen(userData);
    waitDura = 0.f;
    if (const auto* para = std::any_cast<UI::TransPara>(&userData)) {
        waitDura = para->Duration;
        midAc = para->MidAc;
        endAc = para->EndAc;
        if (m_InfoRichLabel) m_InfoRichLabel->SetText(para->Info);
    }
    Show();
}

void TransitionPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    covering_ = false;
    std::function<void()> end = std::move(endAc);
    endAc = nullptr;
    midAc = nullptr;
    if (end) end();
}

void TransitionPanel::OnOpenWhileOpen(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::TransPara>(&userData)) queued_.push_back(*para);
}

void TransitionPanel::Show()
{
    if (!m_BkgImage || !m_InfoRichLabel) return;
    Fade(m_InfoRichLabel, 1.f, kFadeIn, Lifetime());
    Fade(m_BkgImage, 1.f, kFadeIn, Lifetime()).OnComplete([this] {
        CoveredHelp().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    });
}

Engine::Task<> TransitionPanel::CoveredHelp()
{
    if (waitDura > 0.f) co_await Engine::Delay(waitDura);
    if (midAc) {
        std::function<void()> mid = midAc;
        mid();
    }
    // The middle action may have released every panel, this one included: then nothing of it runs on.
    if (IsReleased()) co_return;
    FadeOutHelp();
}

void TransitionPanel::FadeOutHelp()
{
    Fade(m_InfoRichLabel, 0.f, kFadeOut, Lifetime());
    Fade(m_BkgImage, 0.f, kFadeOut, Lifetime()).OnComplete([this] { CloseHelp(); });
}

void TransitionPanel::CloseHelp()
{
    auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI();
    if (!ui) return;
    ui->Close<TransitionPanel>();
    if (IsReleased() || queued_.empty()) return;
    UI::TransPara next = std::move(queued_.front());
    queued_.pop_front();
    ui->Open<TransitionPanel>(Corvale::Framework::Runtime::HotFix::UI::OpenMode::Cover, next);
}

} // namespace Halvek
