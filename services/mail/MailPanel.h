#pragma once

#include "framework/ui/UIFormRoot.h"
#include "services/CorvaleMailBoxData.h"

#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Halvek {

namespace UI {
class MailItemUI;
}

// The mail list: every mail of the mailbox MailMgr holds, in the order received, whatever its read
// state, one row each. The rows are made anew at each opening from the row template inside the list,
// which itself stays hidden. Opening fades in; return fades out, then closes.
class MailPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "MailPanel";
    static constexpr float kFadeDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnRelease() override;

    void ShowInfoAni(bool isShow);
    void ReCreateMailItems();
    void CreateSingleMailItemUI(const CorvaleMail::Runtime::Data::MailInfo& mailInfo);

    // The rows of this opening, top to bottom.
    const std::vector<UI::MailItemUI*>& MailItems() const { return mailItems_; }

private:
    void OnReturnClick();
    void ClearMailItems();

    Engine::Button* m_ReturnButton = nullptr;
    Engine::CanvasGroup* m_MailPanelCanvasGroup = nullptr;
    Engine::ScrollRect* m_MailSViewScrollRect = nullptr;
    Engine::RectTransform* m_MailItemUIMailItemUI = nullptr;
    std::vector<UI::MailItemUI*> mailItems_;
};

} // namespace Halvek
