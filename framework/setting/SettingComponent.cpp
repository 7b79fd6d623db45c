/*
 * Sends run-time settings to the shared EngineSettings record, the running app's frame settings
 * and the engine's time scale. Awake pushes the component's fields through its own setters, so
 * start-up and later changes take the same path. Frame rate, background running, never-sleep and
 * sync count go to the field, the record, then the app; anti-aliasing and shadow quality stop at
 * the record; game speed skips the record and goes to the time scale. The preference calls are
 * separate: they forward to preferences_ and change none of those fields.
 */
#include "framework/setting/SettingComponent.h"

#include "engine/core/App.h"

namespace Corvale::Framework::Runtime {

EngineSettings& EngineSettings::Applied()
{
    static EngineSettings applied;
    return applied;
}

namespace {

// The frame loop's part of the settings goes to the running app, which the window's loop reads.
void ApplyToFrameLoop(void (*change)(Engine::FrameSettings&, const EngineSettings&))
{
    Engine::App* app = Engine::App::Current();
    // Without a running app the value stays in the record; a later setter call sends just its own
    // field.
    if (!app) return;
    Engine::FrameSettings settings = app->GetFrameSettings();
    // The callback edits one field of a fetched copy, so the app's other frame settings go back as
    // they were.
    change(settings, EngineSettings::Applied());
    app->SetFrameSettings(settings);
}

} // namespace

void SettingComponent::Awake()
{
    CorvaleFrameworkComponent::Awake();
    SetFrameRate(m_FrameRate);
    SetGameSpeed(m_GameSpeed);
    SetRunInBackground(m_RunInBackground);
    SetNeverSleep(m_NeverSleep);
    SetAntiAliasing(m_AntiAliasing);
    SetSyncCount(m_SyncCount);
    SetShadowQuality(m_ShadowQuality);
}

Engine::Task<> SettingComponent::Launcher()
{
    co_return;
}

void SettingComponent::ApplyTimeScale() const
{
    Engine::Time::SetTimeScale(m_GameSpeed);
}

void SettingComponent::SetFrameRate(int value)
{
    m_FrameRate = value;
    EngineSettings::Applied().frameRate = value;
    ApplyToFrameLoop([](Engine::FrameSettings& f, const EngineSettings& e) { f.targetFrameRate = e.frameRate; });
}

void SettingComponent::SetGameSpeed(float value)
{
    // A speed of -0.5 is stored as 0, which IsGamePaused reports as paused.
    m_GameSpeed = value < 0.f ? 0.f : value;
    ApplyTimeScale();
}

void SettingComponent::SetRunInBackground(bool value)
{
    m_RunInBackground = value;
    EngineSettings::Applied().runInBackground = value;
    ApplyToFrameLoop([](Engine::FrameSettings& f, const EngineSettings& e) { f.runInBackground = e.runInBackground; });
}

void SettingComponent::SetNeverSleep(bool value)
{
    m_NeverSleep = value;
    EngineSettings::Applied().neverSleep = value;
    ApplyToFrameLoop([](Engine::FrameSettings& f, const EngineSettings& e) { f.neverSleep = e.neverSleep; });
}

void SettingComponent::SetSyncCount(int value)
{
    m_SyncCount = value;
    EngineSettings::Applied().syncCount = value;
    ApplyToFrameLoop([](Engine::FrameSettings& f, const EngineSettings& e) { f.syncCount = e.syncCount; });
}

void SettingComponent::SetAntiAliasing(int value)
{
    m_AntiAliasing = value;
    EngineSettings::Applied().antiAliasing = value;
}

void SettingComponent::SetShadowQuality(Runtime::ShadowQuality value)
{
    m_ShadowQuality = value;
    EngineSettings::Applied().shadowQuality = value;
}

void SettingComponent::PauseGame()
{
    // A second pause must not overwrite the saved speed with 0: at speed 2 the first call saves 2
    // and the next returns here, so ResumeGame still gets 2.
    if (m_GameSpeed <= 0.f) return;
    m_GameSpeedBeforePause = m_GameSpeed;
    m_GameSpeed = 0.f;
    ApplyTimeScale();
}

void SettingComponent::ResumeGame()
{
    if (m_GameSpeed > 0.f) return;
    // SetGameSpeed(0) saves nothing, so after it this restores the speed from the last PauseGame,
    // or the field's initial value.
    SetGameSpeed(m_GameSpeedBeforePause);
}

void SettingComponent::ResetNormalGameSpeed()
{
    if (m_GameSpeed == 1.f) return;
    // Ends a pause too, and leaves the saved speed alone.
    m_GameSpeed = 1.f;
    ApplyTimeScale();
}

void SettingComponent::OnFrameRateChanged()
{
    // For a field written directly: the setter carries it on to the record and the app.
    SetFrameRate(m_FrameRate);
}

void SettingComponent::OnGameSpeedChanged()
{
    SetGameSpeed(m_GameSpeed);
}

bool SettingComponent::Save()
{
    return preferences_ ? preferences_->Save() : false;
}

bool SettingComponent::HasSetting(std::string_view settingName) const
{
    return preferences_ && preferences_->HasKey(settingName);
}

void SettingComponent::RemoveSetting(std::string_view settingName)
{
    if (preferences_) preferences_->DeleteKey(settingName);
}

void SettingComponent::RemoveAllSettings()
{
    if (preferences_) preferences_->DeleteAll();
}

bool SettingComponent::GetBool(std::string_view settingName, bool defaultValue) const
{
    // Flags share the integer store, so any non-zero integer under the key reads as true.
    return GetInt(settingName, defaultValue ? 1 : 0) != 0;
}

void SettingComponent::SetBool(std::string_view settingName, bool value)
{
    SetInt(settingName, value ? 1 : 0);
}

int SettingComponent::GetInt(std::string_view settingName, int defaultValue) const
{
    return preferences_ ? preferences_->GetInt(settingName, defaultValue) : defaultValue;
}

void SettingComponent::SetInt(std::string_view settingName, int value)
{
    if (preferences_) preferences_->SetInt(settingName, value);
}

float SettingComponent::GetFloat(std::string_view settingName, float defaultValue) const
{
    return preferences_ ? preferences_->GetFloat(settingName, defaultValue) : defaultValue;
}

void SettingComponent::SetFloat(std::string_view settingName, float value)
{
    if (preferences_) preferences_->SetFloat(settingName, value);
}

std::string SettingComponent::GetString(std::string_view settingName, std::string_view defaultValue) const
{
    return preferences_ ? preferences_->GetString(settingName, defaultValue) : std::string(defaultValue);
}

void SettingComponent::SetString(std::string_view settingName, std::string_view value)
{
    if (preferences_) preferences_->SetString(settingName, value);
}

} // namespace Corvale::Framework::Runtime
