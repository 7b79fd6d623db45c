#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/io/Preferences.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/utility/RuntimeUtilities.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvale::Framework::Runtime {

enum class ShadowQuality { Disable, HardOnly, All };

// What the settings service last applied to the platform. The frame rate, the sync count, running in
// the background and never-sleep also go to the running app's frame settings, which the window's frame
// loop follows (frame cap, vsync, pausing while unfocused or minimised, the screensaver). Anti-aliasing
// and shadows are only recorded.
struct EngineSettings {
    int frameRate = 30;
    bool runInBackground = true;
    bool neverSleep = true;
    int syncCount = 0;
    int antiAliasing = 4;
    ShadowQuality shadowQuality = ShadowQuality::All;

    static EngineSettings& Applied();
};

// The settings service: applies the engine's run-time settings when its object is created, pauses and
// resumes game time, and wraps the preference store in typed getters and setters. The store writes
// itself to disk (atomically) on every change, so consent, the minor's flag and the language survive a
// kill; Save() is kept for callers that want to force it.
class SettingComponent final : public Engine::ComponentOf<SettingComponent, CorvaleFrameworkComponent> {
public:
    SettingComponent() = default;

    // The preference store it wraps; without one, reads give their defaults and writes are dropped.
    void Init(Engine::Preferences* preferences) { preferences_ = preferences; }
    Engine::Preferences* Preferences() const { return preferences_; }
    Engine::Task<> Launcher() override;

    // --- set on the scene object before it wakes
    float m_GameSpeedBeforePause = 1.f;
    int m_FrameRate = 30;
    float m_GameSpeed = 1.f;
    bool m_RunInBackground = true;
    bool m_NeverSleep = true;
    int m_SyncCount = 0;
    int m_AntiAliasing = 4;
    Runtime::ShadowQuality m_ShadowQuality = Runtime::ShadowQuality::All;

    int FrameRate() const { return m_FrameRate; }
    void SetFrameRate(int value);
    float GameSpeed() const { return m_GameSpeed; }
    // Negative speeds become 0.
    void SetGameSpeed(float value);
    bool RunInBackground() const { return m_RunInBackground; }
    void SetRunInBackground(bool value);
    bool NeverSleep() const { return m_NeverSleep; }
    void SetNeverSleep(bool value);
    int SyncCount() const { return m_SyncCount; }
    void SetSyncCount(int value);
    int AntiAliasing() const { return m_AntiAliasing; }
    void SetAntiAliasing(int value);
    Runtime::ShadowQuality ShadowQuality() const { return m_ShadowQuality; }
    void SetShadowQuality(Runtime::ShadowQuality value);

    bool IsGamePaused() const { return m_GameSpeed <= 0.f; }
    bool IsNormalGameSpeed() const { return m_GameSpeed == 1.f; }
    void PauseGame();
    void ResumeGame();
    void ResetNormalGameSpeed();
    void OnFrameRateChanged();
    void OnGameSpeedChanged();

    // --- preference store
    bool Save();
    bool HasSetting(std::string_view settingName) const;
    void RemoveSetting(std::string_view settingName);
    void RemoveAllSettings();
    bool GetBool(std::string_view settingName, bool defaultValue = false) const;
    void SetBool(std::string_view settingName, bool value);
    int GetInt(std::string_view settingName, int defaultValue = 0) const;
    void SetInt(std::string_view settingName, int value);
    float GetFloat(std::string_view settingName, float defaultValue = 0.f) const;
    void SetFloat(std::string_view settingName, float value);
    std::string GetString(std::string_view settingName, std::string_view defaultValue = "") const;
    void SetString(std::string_view settingName, std::string_view value);

    // A new object read from the stored JSON text; nullopt (logged) when the text does not read as a T,
    // and nullopt when the key is missing.
    template <class T>
    std::optional<T> GetObject(std::string_view settingName) const
    {
        if (!HasSetting(settingName)) return std::nullopt;
        return RuntimeUtilities::Json::ToObject<T>(GetString(settingName));
    }
    // The default when the key is missing (without reading any JSON) or its text is bad.
    template <class T>
    T GetObject(std::string_view settingName, T defaultObj) const
    {
        if (!HasSetting(settingName)) return defaultObj;
        std::optional<T> read = GetObject<T>(settingName);
        return read ? std::move(*read) : std::move(defaultObj);
    }
    template <class T>
    void SetObject(std::string_view settingName, const T& obj)
    {
        SetString(settingName, RuntimeUtilities::Json::ToJson(obj));
    }

    std::string TypeName() const override { return "SettingComponent"; }

protected:
    void Awake() override;

private:
    void ApplyTimeScale() const;

    Engine::Preferences* preferences_ = nullptr;
};

} // namespace Corvale::Framework::Runtime
