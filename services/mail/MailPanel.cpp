#include "services/mail/MailPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/mail/MailItemUI.h"
#include "services/mail/MailMgr.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

void MailPanel::InstallField()
{
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_MailPanelCanvasGroup = OwnCanvasGroup();
    m_MailSViewScrollRect = BindField<Engine::ScrollRect>("Rim/MailSView");
    m_MailItemUIMailItemUI = BindField<Engine::RectTransform>("Rim/MailSView/Viewport/Content/MailItemUI");
}

void MailPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ReturnButton != nullptr) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
    // The template lies among the rows: it is never one of them.
    if (m_MailItemUIMailItemUI != nullptr) m_MailItemUIMailItemUI->GetGameObject()->SetActive(false);
}

void MailPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (m_MailPanelCanvasGroup != nullptr) m_MailPanelCanvasGroup->SetAlpha(0.f);
    ShowInfoAni(true);
    ReCreateMailItems();
}

void MailPanel::OnRelease()
{
    UIFormRoot::OnRelease();
    mailItems_.clear();
}

void MailPanel::ShowInfoAni(bool isShow)
{
    ShowFadeAni(isShow, m_MailPanelCanvasGroup, kFadeDura, [isShow] {
        if (isShow) return;
        if (auto* ui = CoreHotFix::UI()) ui->Close<MailPanel>();
    });
}

void MailPanel::ReCreateMailItems()
{
    // The rows of an earlier opening go first, or each opening would add the whole list again.
    ClearMailItems();
    Mgr::MailMgr* mgr = Mgr::MailMgr::Instance();
    if (mgr == nullptr) return;
    const std::shared_ptr<CorvaleMail::Runtime::Data::ClientMailData>& mailbox = mgr->CurClientMailData();
    for (const CorvaleMail::Runtime::Data::MailInfo& mail : mailbox->ReceivedMails) CreateSingleMailItemUI(mail);
}

void MailPanel::CreateSingleMailItemUI(const CorvaleMail::Runtime::Data::MailInfo& mailInfo)
{
    if (m_MailItemUIMailItemUI == nullptr || m_MailSViewScrollRect == nullptr || m_MailSViewScrollRect->Content() == nullptr)
        return;
    Engine::GameObject* row = Engine::GameObject::Instantiate(*m_MailItemUIMailItemUI->GetGameObject(),
                                                              m_MailSViewScrollRect->Content()->GetGameObject());
    // Named by the mail, so that each row has a path of its own.
    row->SetName("MailItemUI_" + std::to_string(mailInfo.Id));
    auto* item = GetOrAddComponect<UI::MailItemUI>(row);
    item->Init();
    item->RefreshMailInfo(mailInfo);
    SetActive(row, true);
    mailItems_.push_back(item);
}

void MailPanel::ClearMailItems()
{
    // Hidden at once: the objects themselves go at the end of the frame.
    for (UI::MailItemUI* item : mailItems_) {
        SetActive(item->GetGameObject(), false);
        item->DestroySelf();
    }
    mailItems_.clear();
}

void MailPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    ShowInfoAni(false);
}

} // namespace Halvek
