/*
 * Checks the player's text and the mail settings, gathers the save files and hands them all to
 * Mail, then shows the outcome as a tip. The flag isSendEmail spans the time from confirm to
 * OnSendOver and blocks a second send. Both the send and the closing fade finish in callbacks that
 * may outlive the panel, so each tests a life token first.
 */
#include "services/report/ReportBugPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "framework/utility/RuntimeUtilities.h"

#include <system_error>
#include <utility>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// One copy shared by all panels. Until SetMailSettings runs it is default-constructed, with an
// empty host, so Complete() is false and the report stays off.
ReportMailSettings& MailSettings()
{
    static ReportMailSettings settings;
    return settings;
}

} // namespace

void ReportBugPanel::SetMailSettings(ReportMailSettings settings)
{
    MailSettings() = std::move(settings);
}

std::vector<std::filesystem::path> ReportBugPanel::SaveFilesToAttach()
{
    const std::filesystem::path dir = Corvale::Framework::Runtime::RuntimeUtilities::Path::GetProtectPath();
    std::vector<std::filesystem::path> files;
    // A save that is not there yet (a first life not saved) must not sink the whole report.
    for (const char* name : {"/Save/Player", "/Save/GeneralInfo", "/Save/RouletteInfo"}) {
        // Joined as strings because each name starts with a slash: with the path operator / an
        // absolute right side replaces the left on POSIX. A dir of "/data" gives
        // "/data/Save/Player" here.
        std::filesystem::path file = dir.string() + name;
        std::error_code ec;
        // With the error code, a failing lookup returns false and does not throw, so that file is
        // just left out.
        if (std::filesystem::is_regular_file(file, ec)) files.push_back(std::move(file));
    }
    return files;
}

void ReportBugPanel::InstallField()
{
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_ContentInputField = BindField<Engine::InputField>("Rim/Content/ContentInfo/ContentInputField");
    m_ReturnButton = BindField<Engine::Button>("Return");
    m_ReportBugPanelCanvasGroup = OwnCanvasGroup();
}

void ReportBugPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The listeners are added here and not in OnOpen, where each opening would add another and one
    // tap would run the handler several times.
    if (m_ConfirmButton != nullptr) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    if (m_ReturnButton != nullptr) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
}

void ReportBugPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (m_ContentInputField != nullptr) m_ContentInputField->SetText("");
    // Start from fully transparent, so that the fade-in has its whole range to cover.
    if (m_ReportBugPanelCanvasGroup != nullptr) m_ReportBugPanelCanvasGroup->SetAlpha(0.f);
    ShowFadeAni(true, m_ReportBugPanelCanvasGroup, kFadeDura);
}

void ReportBugPanel::OnConfirmClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    const std::string text = m_ContentInputField != nullptr ? m_ContentInputField->GetText() : std::string();
    // Tested before the flag, so an empty field gets its tip even while a report is on its way.
    // Only a zero-length text counts as empty; spaces pass.
    if (text.empty()) {
        ShowTip(kEmptyTip);
        return;
    }
    if (isSendEmail) return;
    const ReportMailSettings& settings = MailSettings();
    if (!settings.Complete()) {
        Engine::Log::Info(std::string("the bug report is not configured (settings ") + ReportMailSettings::kHostSetting + ", " +
                          ReportMailSettings::kUserSetting + ", " + ReportMailSettings::kPasswordSetting + " and " +
                          ReportMailSettings::kAddresseeSetting + " are needed)");
        ShowTip(kOffTip);
        return;
    }
    // Must be set before SendEmail: without a client the callback runs inside that call and
    // OnSendOver clears the flag. Set afterwards, it would stay true and block every later report
    // from this panel.
    isSendEmail = true;
    std::vector<std::filesystem::path> files = SaveFilesToAttach();
    // The report mailbox once, however many reports this run has sent.
    Mail::ClearAddAddressee();
    Mail::AddAddressee(settings.addressee);
    Mail::SetMailHost(settings.host, settings.port, settings.caFile, settings.timeout);
    Mail::SetUserName(settings.user);
    Mail::SetPassword(settings.password);
    // The lambda holds a plain pointer to the panel, so the token has to be tested before any
    // member is touched.
    Mail::SendEmail(kSubject, std::move(files), text, [life = LifeToken(), this](bool sent) {
        // A panel released while its report travelled (the end of a life) hears nothing.
        if (life.expired()) return;
        OnSendOver(sent);
    });
}

void ReportBugPanel::OnSendOver(bool sent)
{
    // Cleared before the outcome is looked at, so that a failed report can be sent again with the
    // text still in the field.
    isSendEmail = false;
    if (!sent) {
        ShowTip(kFailedTip);
        return;
    }
    // Only a report that has gone takes the description with it.
    if (m_ContentInputField != nullptr) m_ContentInputField->SetText("");
    ShowTip(kSentTip);
}

void ReportBugPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // The panel closes only when the fade has ended. Close goes by type and not by instance, hence
    // the token: a fade whose panel is gone must not ask for a close. A report already on its way
    // is not cancelled.
    ShowFadeAni(false, m_ReportBugPanelCanvasGroup, kFadeDura, [life = LifeToken()] {
        if (life.expired()) return;
        if (auto* ui = CoreHotFix::UI()) ui->Close<ReportBugPanel>();
    });
}

void ReportBugPanel::ShowTip(const std::string& text)
{
    SendUIMessage("TipPanelShowTip", text);
}

} // namespace Halvek
