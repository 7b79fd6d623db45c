/*
 * Runs a form with two tabs whose toggle events fade one canvas group in and switch the other off.
 * Fields are bound first, listeners are attached in OnInit, and OnOpen then selects the soul tab,
 * relying on those listeners to show it. Form lifecycle calls are passed on to both tab groups by
 * hand. A tab's alpha doubles as state: exactly 1 means fully shown, so hiding has to reset it.
 */
#include "hub/RouletteWheelPanel.h"

#include "hub/RouletteFBWheelPanelUIGroup.h"
#include "hub/RouletteJPWheelPanelUIGroup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPlaceholder.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::UI::UIGroupPlaceholder;

} // namespace

void RouletteWheelPanel::InstallField()
{
    // Each tab's object is looked up three times under one name, for its group, its placeholder
    // and its canvas group. Renaming it in the template means changing all three strings.
    m_RouletteJPWheelPanelUIGroup = BindSubUIGroup<RouletteJPWheelPanelUIGroup>("RouletteJPWheelPanel");
    m_RouletteFBWheelPanelUIGroup = BindSubUIGroup<RouletteFBWheelPanelUIGroup>("RouletteFBWheelPanel");
    m_RouletteJPWheelPanelUIGroupPlaceholder = BindField<UIGroupPlaceholder>("RouletteJPWheelPanel");
    m_RouletteFBWheelPanelUIGroupPlaceholder = BindField<UIGroupPlaceholder>("RouletteFBWheelPanel");
    m_RouletteJPWheelPanelCanvasGroup = BindField<Engine::CanvasGroup>("RouletteJPWheelPanel");
    m_RouletteFBWheelPanelCanvasGroup = BindField<Engine::CanvasGroup>("RouletteFBWheelPanel");
    m_TogJPToggle = BindField<Engine::Toggle>("BottomPart/TogJP");
    m_TogFBToggle = BindField<Engine::Toggle>("BottomPart/TogFB");
    m_UpGradeNeedCountRect = BindField<Engine::RectTransform>("RouletteJPWheelPanel/UpGradeTip/UpGradeNeedCount");
    m_TogJPRect = BindField<Engine::RectTransform>("BottomPart/TogJP");
    m_TogFBRect = BindField<Engine::RectTransform>("BottomPart/TogFB");
    m_TitleInfoText = BindField<Engine::Text>("TitleBkg/Tilte/TitleInfo");
    m_ReturnButton = BindField<Engine::Button>("TitleBkg/Return");
    m_RouletteWheelPanelCanvasGroup = OwnCanvasGroup();
}

void RouletteWheelPanel::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
    if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->OnInit(userData);
    if (m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->OnInit(userData);
}

void RouletteWheelPanel::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
    if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->OnUpdate();
    if (m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->OnUpdate();
}

void RouletteWheelPanel::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
    // OnFormOpen reaches both tabs whenever the form opens, whichever is visible. Open is a
    // separate call, made for the soul tab in OnOpen and for the treasure tab in ShowTab.
    if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->OnFormOpen(userData);
    if (m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->OnFormOpen(userData);
}

void RouletteWheelPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // The listeners capture this and are added without removing earlier ones, so this must run
    // once per panel; a second pass would handle each change twice.
    if (m_TogJPToggle) m_TogJPToggle->OnValueChanged().AddListener([this](bool isOn) { OnTogJPChanged(isOn); });
    if (m_TogFBToggle) m_TogFBToggle->OnValueChanged().AddListener([this](bool isOn) { OnTogFBChanged(isOn); });
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
}

void RouletteWheelPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->Release();
    if (m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->Release();
}

void RouletteWheelPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // OnReturnClick leaves the form's own group faded to 0, so without this a reused panel would
    // open invisible.
    if (m_RouletteWheelPanelCanvasGroup) m_RouletteWheelPanelCanvasGroup->SetAlpha(1.f);
    // Through the toggle group: the treasure toggle goes off when it was the one on.
    if (m_TogJPToggle) m_TogJPToggle->SetIsOn(true);
    // The soul tab is opened here because its toggle handler passes openTab as false. Going soul,
    // treasure, soul, treasure opens the soul tab once, while the treasure tab is opened again on
    // its return, since hiding put its alpha at 0.
    if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->Open({});
}

std::string RouletteWheelPanel::Title() const
{
    return m_TitleInfoText ? m_TitleInfoText->GetText() : std::string();
}

bool RouletteWheelPanel::TogglesEnabled() const
{
    // A toggle that was not bound counts as disabled, so the result is false unless both exist and
    // are interactable.
    return m_TogJPToggle && m_TogFBToggle && m_TogJPToggle->Interactable() && m_TogFBToggle->Interactable();
}

void RouletteWheelPanel::ClosePanel()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<RouletteWheelPanel>();
}

void RouletteWheelPanel::SetTogglesEnabled(bool enabled)
{
    if (m_TogJPToggle) m_TogJPToggle->SetInteractable(enabled);
    if (m_TogFBToggle) m_TogFBToggle->SetInteractable(enabled);
}

void RouletteWheelPanel::ShowTab(Engine::CanvasGroup* group, const char* title, bool openTab)
{
    SetTogglesEnabled(false);
    // The comparison is exact: a tab at 0.95, still fading, does not count as shown and takes the
    // fade branch. A null group also goes there, so its title and toggles are still handled.
    if (group && group->Alpha() == 1.f) {
        SetTogglesEnabled(true);
    } else {
        // The treasure tab is opened before its object is activated and faded in.
        if (openTab && m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->Open({});
        if (group) SetActive(group->GetGameObject(), true);
        if (group) {
            // The toggles come back in the completion callback, not after this call, because the
            // fade is still running for 0.3 seconds when FadeGroup has been called.
            UI::FadeGroup(group, 1.f, kTabFadeDura, Lifetime(), [this] { SetTogglesEnabled(true); });
        } else {
            // With no group there is no fade to call back, so both toggles would stay off without
            // this.
            SetTogglesEnabled(true);
        }
    }
    // The title changes at once in both branches, without waiting for the fade.
    SetText(m_TitleInfoText, title);
}

void RouletteWheelPanel::HideTab(Engine::CanvasGroup* group)
{
    if (!group) return;
    // A fade-in still running (the soul tab's own opening fade) would bring the hidden tab back to alpha 1
    // while it stays inactive, and turning it on again would then only take it for shown.
    Engine::Tween::Kill(group);
    group->SetAlpha(0.f);
    SetActive(group->GetGameObject(), false);
}

void RouletteWheelPanel::OnTogJPChanged(bool isOn)
{
    // A switch raises an off event for one toggle and an on event for the other. Each handler
    // touches only its own tab's group, and HideTab leaves title and toggles alone, so the order
    // of the two events does not matter.
    if (isOn) ShowTab(m_RouletteJPWheelPanelCanvasGroup, kJPTitle, false);
    else HideTab(m_RouletteJPWheelPanelCanvasGroup);
}

void RouletteWheelPanel::OnTogFBChanged(bool isOn)
{
    if (isOn) ShowTab(m_RouletteFBWheelPanelCanvasGroup, kFBTitle, true);
    else HideTab(m_RouletteFBWheelPanelCanvasGroup);
}

void RouletteWheelPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // This fades the whole form, not the visible tab, and the tabs are closed only from the
    // callback, so their content stays in place while the form disappears.
    UI::FadeGroup(m_RouletteWheelPanelCanvasGroup, 0.f, kHideDura, Lifetime(), [this] {
        // The soul-attribute tab closes the panel once it has faded out.
        if (m_RouletteJPWheelPanelUIGroup) m_RouletteJPWheelPanelUIGroup->Close({});
        // Both tabs are closed, whichever one was showing.
        if (m_RouletteFBWheelPanelUIGroup) m_RouletteFBWheelPanelUIGroup->Close({});
    });
}

} // namespace Halvek
