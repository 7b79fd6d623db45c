#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class RectTransform;
class Toggle;
} // namespace Engine

namespace Halvek {

// The begin page: finishes the start-up of the game data (configuration, saves, achievements), asks
// for consent to the privacy policy, starts the remote version check and runs the publisher login.
// The login's result code decides the way on: the hub behind a transition, a new login, a dialog whose
// only button quits, or staying on the page with a working start button.
//
// The buttons do nothing until the data is ready. Start is ignored while a login runs, so one tap
// gives one login and one hub.
class BeginPage final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kAgreedPrivicay = "AgreedPrivicay";
    static constexpr const char* kAntiAddictionLimitPass = "AntiAddictionLimitPass";
    // The key of the routine host that runs the version check.
    static constexpr const char* kLogicRoutine = "BeginPageLogic";
    static constexpr float kTransitionDura = 0.3f;
    static constexpr float kOfflineRetry = 0.1f;

    // Local settings read here.
    static constexpr const char* kPrivacyUrlSetting = "privacy.url";
    static constexpr const char* kClientIdSetting = "publisher.clientId";
    static constexpr const char* kClientTokenSetting = "publisher.clientToken";
    static constexpr const char* kStoreIdSetting = "publisher.storeId";

    static constexpr const char* kPrivacyAsk = "是否确认同意隐私政策";
    static constexpr const char* kNotVerified = "未实名认证，请认证后进行游戏";
    static constexpr const char* kNewVersion = "亲爱的取经人，全新版本已发布，请跳转应用商店完成更新。";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // True once the data is ready and the buttons work.
    bool IsReady() const { return ready_; }
    bool IsLoginRunning() const { return loginRunning_; }

private:
    Engine::Task<> InitAsync();
    void OnStartBtnClick();
    void OnPrivicayInfoBtnClick();

    void LogIn();
    void OnLoginResult(int code);
    void InitPublisherModules();
    void OpenHub();
    void SetPreference(const char* key, int value);

    // The version check, once per process.
    static Engine::Task<> BeginPageLogic();
    static void OnVersionChecked(bool needUpdate);

    Engine::Button* m_BtnStartButton = nullptr;
    Engine::Toggle* m_AgreePrivicayToggle = nullptr;
    Engine::Button* m_PrivicayInfoButton = nullptr;
    Engine::RectTransform* m_BtnInfoRect = nullptr;

    bool ready_ = false;
    bool loginRunning_ = false;
};

} // namespace Halvek
