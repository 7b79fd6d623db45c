#pragma once

#include "data/ui/ConfirmPara.h"
#include "framework/ui/UIFormRoot.h"

#include <deque>
#include <functional>

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class RichLabel;
} // namespace Engine

namespace Halvek {

// The game's one question dialog: a framed question, Confirm, an optional Cancel and a tappable dark
// background, each running the asker's action. While the frame animates in or out (0.15 s) taps still
// run their actions but cannot close the dialog. A question asked while another is showing waits and
// is shown, in the order asked, once the current one has closed.
class ConfirmPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kAniDura = 0.15f;
    static constexpr float kClosedScale = 0.7f;

    // Asks the question through the form manager (mode Cover); logged when no form manager runs.
    static void Show(UI::ConfirmPara para);

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnOpenWhileOpen(const std::any& userData) override;

    Engine::Button* ConfirmButton() const { return m_ConfirmButton; }
    void SetConfirmButton(Engine::Button* button) { m_ConfirmButton = button; }
    Engine::Button* CancelButton() const { return m_CancelButton; }
    void SetCancelButton(Engine::Button* button) { m_CancelButton = button; }
    Engine::Button* MaskButton() const { return m_BkgButton; }
    void SetMaskButton(Engine::Button* button) { m_BkgButton = button; }

    bool IsShowing() const { return isShowing; }
    std::size_t QueuedCount() const { return queued_.size(); }

private:
    void OnConfirmClick();
    void OnCancelClick();
    void OnBkgClick();
    void ShowAni(bool isShow);
    void CloseHelp();

    Engine::Button* m_ConfirmButton = nullptr;
    Engine::RichLabel* m_DescRichLabel = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::CanvasGroup* m_RimCanvasGroup = nullptr;
    Engine::RectTransform* m_RimRectTransform = nullptr;
    Engine::Button* m_BkgButton = nullptr;
    Engine::RichLabel* m_CancelInfoRichLabel = nullptr;
    Engine::RichLabel* m_ConfirmInfoRichLabel = nullptr;
    std::function<void()> confirmAc;
    std::function<void()> cancelAc;
    std::function<void()> returnAc;
    std::function<void()> onOpenAc;
    bool isShowing = false;

    // Set from an opening with a question until the dialog closes: a second opening in that time (two
    // asks before the template has arrived) is queued as well.
    bool hasQuestion_ = false;
    // Set while the dialog closes itself after an answer; any other close drops the waiting questions.
    bool closingByAnswer_ = false;
    std::deque<UI::ConfirmPara> queued_;
};

} // namespace Halvek
