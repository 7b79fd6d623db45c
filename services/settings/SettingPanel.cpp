/*
 * Wires the settings page's controls to volume storage, live audio and the opening of other pages.
 * InstallField fills the control pointers that OnInit attaches listeners to, so it has to run
 * first; OnOpen then brings the sliders in line with the audio service at each showing. A slider
 * move goes through OnVolumeChanged, which stores the value before applying it. The entry buttons
 * reach the UI service only at the tap and do nothing beyond the click sound when there is none.
 */
#include "services/settings/SettingPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/AudioComponent.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CoreMain.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"
#include "services/mail/MailPanel.h"
#include "services/recommend/GoodGameRec.h"
#include "services/report/ReportBugPanel.h"
#include "services/settings/ContanctUSPanel.h"
#include "services/settings/SettingServices.h"

namespace Halvek {

using Corvale::Framework::Runtime::CoreMain;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// The result is used as a preference key, so changing either string would orphan volumes already
// stored under it. Every value other than Music yields "Sound".
const char* SoundTypeName(SoundType soundType)
{
    return soundType == SoundType::Music ? "Music" : "Sound";
}

// The slider and button pointers may be null afterwards: OnInit and ShowSliders test them, so a
// missing control loses its own function and leaves the rest working.
void SettingPanel::InstallField()
{
    m_SoundSliderSlider = BindField<Engine::Slider>("Rim/SoundTitle/SoundSliderPart/SoundSlider");
    m_MusicSliderSlider = BindField<Engine::Slider>("Rim/SoundTitle/MusicSliderPart/MusicSlider");
    m_GoodGameRecButton = BindField<Engine::Button>("Rim/ServiceTitle/Content/GoodGameRec");
    m_MailButton = BindField<Engine::Button>("Rim/ServiceTitle/Content/Mail");
    m_ContanctButton = BindField<Engine::Button>("Rim/ServiceTitle/Content/Contanct");
    m_ReportButton = BindField<Engine::Button>("Rim/ServiceTitle/Content/Report");
    m_ReturnButton = BindField<Engine::Button>("Rim/Return");
    m_VersionText = BindField<Engine::Text>("Rim/Version");
    m_SettingPanelCanvasGroup = OwnCanvasGroup();
}

void SettingPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    for (auto [slider, soundType] :
         {std::pair{m_MusicSliderSlider, SoundType::Music}, std::pair{m_SoundSliderSlider, SoundType::Sound}}) {
        // A missing slider is skipped on its own; the other one is still wired.
        if (slider == nullptr) continue;
        // Whatever the template attached goes: a slider sets its own volume and nothing else.
        slider->OnValueChanged().RemoveAllListeners();
        const SoundType type = soundType; // clang 14 cannot capture a structured binding
        slider->OnValueChanged().AddListener([this, type](float v) { OnVolumeChanged(type, v); });
    }
    if (m_GoodGameRecButton != nullptr) m_GoodGameRecButton->OnClick().AddListener([this] { OnGoodGameRecClick(); });
    if (m_MailButton != nullptr) m_MailButton->OnClick().AddListener([this] { OnMailClick(); });
    if (m_ContanctButton != nullptr) m_ContanctButton->OnClick().AddListener([this] { OnContanctClick(); });
    if (m_ReportButton != nullptr) m_ReportButton->OnClick().AddListener([this] { OnReportClick(); });
    if (m_ReturnButton != nullptr) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
    SetText(m_VersionText, CorvaleBuild::Runtime::BuildConfiguration::Instance().VersionCode());
}

void SettingPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    ShowSliders();
    if (m_SettingPanelCanvasGroup != nullptr) m_SettingPanelCanvasGroup->SetAlpha(0.f);
    ShowFadeAni(true, m_SettingPanelCanvasGroup, kFadeDura);
}

// Stores only and does not touch what is playing. For Music at 0.4 it writes 0.4 under both
// "Music" and "Setting.MusicVolume"; the two must stay equal. Without a setting service nothing is
// written.
void SettingPanel::SetVolume(SoundType soundType, float volume)
{
    auto* setting = CoreMain::Setting;
    if (setting == nullptr) return;
    setting->SetFloat(SoundTypeName(soundType), volume);
    setting->SetFloat(soundType == SoundType::Music ? kAudioMusicKey : kAudioSoundKey, volume);
}

void SettingPanel::OnVolumeChanged(SoundType soundType, float volume)
{
    SetVolume(soundType, volume);
    // Looked up after the store, so a volume is still kept when there is no audio service to apply
    // it to.
    auto* audio = CoreMain::Audio;
    if (audio == nullptr) return;
    if (soundType == SoundType::Sound) audio->SetSoundVolume(volume);
    else audio->SetMusicVolume(volume);
}

void SettingPanel::ShowSliders()
{
    // The volumes as set, before mutes and the master volume: what a slider writes is what it shows.
    auto* audio = CoreMain::Audio;
    if (audio == nullptr) return;
    // Set without notifying, since a notification would run OnVolumeChanged and write the
    // preferences merely because the page was opened.
    if (m_MusicSliderSlider != nullptr) m_MusicSliderSlider->SetValueWithoutNotify(audio->m_MusicVolume);
    if (m_SoundSliderSlider != nullptr) m_SoundSliderSlider->SetValueWithoutNotify(audio->m_SoundVolume);
}

void SettingPanel::OnGoodGameRecClick()
{
    UI::PlayClick();
    if (auto* ui = CoreHotFix::UI()) ui->Open<GoodGameRec>(OpenMode::Cover, {});
}

void SettingPanel::OnMailClick()
{
    UI::PlayClick();
    // Read at each tap, not remembered from OnInit.
    if (SettingServices::Held().onlineConfigured) {
        if (auto* ui = CoreHotFix::UI()) ui->Open<MailPanel>(OpenMode::Cover, {});
        // Leaves even when no UI service was found, so the tip is never sent while the online
        // service is configured.
        return;
    }
    if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage("TipPanelShowTip", std::string(kMailTip));
}

void SettingPanel::OnContanctClick()
{
    UI::PlayClick();
    if (auto* ui = CoreHotFix::UI()) ui->Open<ContanctUSPanel>(OpenMode::Cover, {});
}

void SettingPanel::OnReportClick()
{
    UI::PlayClick();
    if (auto* ui = CoreHotFix::UI()) ui->Open<ReportBugPanel>(OpenMode::Cover, {});
}

void SettingPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // The close sits in the fade's callback, because closing directly would cut the fade short.
    // The callback captures nothing and names the page by type, so it does not depend on this
    // object.
    ShowFadeAni(false, m_SettingPanelCanvasGroup, kFadeDura, [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<SettingPanel>();
    });
}

} // namespace Halvek
