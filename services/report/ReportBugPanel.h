#pragma once

#include "framework/ui/UIFormRoot.h"
#include "services/report/Mail.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class InputField;
} // namespace Engine

namespace Halvek {

// The bug report: the player describes a problem and it is mailed to the report mailbox with the
// three save files, so that it can be reproduced. One report at a time: the send button does nothing
// while one is on its way, whatever its outcome it frees the button again, and the description stays in
// the field until a report has gone. Without a complete mail setting the report is off and says so.
class ReportBugPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "ReportBugPanel";
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kSubject = "Halvek存档";
    static constexpr const char* kEmptyTip = "请输入问题描述";
    static constexpr const char* kSentTip = "反馈完成";
    static constexpr const char* kFailedTip = "反馈发送失败，请检查网络后重试";
    static constexpr const char* kOffTip = "反馈功能未开放：尚未设置反馈邮箱";

    // The mail settings every report uses; the composition root installs them from the local settings.
    static void SetMailSettings(ReportMailSettings settings);
    // The save files a report carries, in order: those of the three saves that exist now.
    static std::vector<std::filesystem::path> SaveFilesToAttach();

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    bool IsSendEmail() const { return isSendEmail; }

private:
    void OnConfirmClick();
    void OnReturnClick();
    void OnSendOver(bool sent);
    void ShowTip(const std::string& text);

    Engine::Button* m_ConfirmButton = nullptr;
    Engine::InputField* m_ContentInputField = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::CanvasGroup* m_ReportBugPanelCanvasGroup = nullptr;
    bool isSendEmail = false;
};

} // namespace Halvek
