#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
class CanvasGroup;
class Slider;
class Text;
} // namespace Engine

namespace Halvek {

// Which volume a slider of the settings page sets; its name is the preference key the slider writes.
enum class SoundType { Music = 0, Sound = 1 };
const char* SoundTypeName(SoundType soundType);

// The journey's settings page: a music and a sound volume slider, the build's version, and the entries
// to the cross-promotion page, the mail, the contact page and the bug report. A moved slider applies
// its volume at once and keeps it in the preferences, under its own key and under the audio service's,
// which the next start reads; each opening puts the sliders where the volumes are. The mail entry
// leads to the mail list when the online service was given a host, and only says kMailTip otherwise.
// Opening fades in; return fades out, then closes.
class SettingPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "SettingPanel";
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kMailTip = "敬请期待！";
    // The preferences the audio service takes its volumes from when the game starts.
    static constexpr const char* kAudioMusicKey = "Setting.MusicVolume";
    static constexpr const char* kAudioSoundKey = "Setting.SoundVolume";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Writes the volume under the preference named after the sound type, and under the audio service's key.
    void SetVolume(SoundType soundType, float volume);

private:
    void OnVolumeChanged(SoundType soundType, float volume);
    void OnGoodGameRecClick();
    void OnMailClick();
    void OnContanctClick();
    void OnReportClick();
    void OnReturnClick();
    void ShowSliders();

    Engine::Slider* m_SoundSliderSlider = nullptr;
    Engine::Slider* m_MusicSliderSlider = nullptr;
    Engine::Button* m_GoodGameRecButton = nullptr;
    Engine::Button* m_MailButton = nullptr;
    Engine::Button* m_ContanctButton = nullptr;
    Engine::Button* m_ReportButton = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Text* m_VersionText = nullptr;
    Engine::CanvasGroup* m_SettingPanelCanvasGroup = nullptr;
};

} // namespace Halvek
