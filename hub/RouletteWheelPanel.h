#pragma once

#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
class Toggle;
} // namespace Engine

namespace Corvale::Framework::Runtime::UI {
class UIGroupPlaceholder;
}

namespace Halvek {

class RouletteFBWheelPanelUIGroup;
class RouletteJPWheelPanelUIGroup;

// The reincarnation wheel between lives (template "RouletteWheelPanel", opened with no payload): two tabs,
// the soul attributes ("精魄芯轮") and the treasures ("法宝莲轮"), switched by the two bottom toggles. The
// panel only switches tabs, shows the tab's title and goes back; the tabs hold the wheel record's state.
// While a tab fades in both toggles are off, so a switch cannot interrupt it. Going back fades the panel
// out and closes both tabs; the soul-attribute tab closes the panel when it has faded out itself.
class RouletteWheelPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kJPTitle = "精魄芯轮";
    static constexpr const char* kFBTitle = "法宝莲轮";
    static constexpr float kTabFadeDura = 0.3f;
    static constexpr float kHideDura = 0.2f;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnOpen(const std::any& userData) override;

    RouletteJPWheelPanelUIGroup* MRouletteJpWheelPanelUIGroup() const { return m_RouletteJPWheelPanelUIGroup; }
    RouletteFBWheelPanelUIGroup* MRouletteFbWheelPanelUIGroup() const { return m_RouletteFBWheelPanelUIGroup; }
    Engine::Toggle* MTogJpToggle() const { return m_TogJPToggle; }
    Engine::Toggle* MTogFbToggle() const { return m_TogFBToggle; }
    Engine::Button* ReturnButton() const { return m_ReturnButton; }
    std::string Title() const;
    // Both toggles take taps (no tab is fading in).
    bool TogglesEnabled() const;

    // Closes the panel; the soul-attribute tab calls it when it has faded out.
    static void ClosePanel();

private:
    void OnTogJPChanged(bool isOn);
    void OnTogFBChanged(bool isOn);
    void OnReturnClick();
    void SetTogglesEnabled(bool enabled);
    // Turns a tab on: the toggles wait for its fade, or come back at once when it is fully shown.
    void ShowTab(Engine::CanvasGroup* group, const char* title, bool openTab);
    void HideTab(Engine::CanvasGroup* group);

    RouletteJPWheelPanelUIGroup* m_RouletteJPWheelPanelUIGroup = nullptr;
    RouletteFBWheelPanelUIGroup* m_RouletteFBWheelPanelUIGroup = nullptr;
    Corvale::Framework::Runtime::UI::UIGroupPlaceholder* m_RouletteJPWheelPanelUIGroupPlaceholder = nullptr;
    Corvale::Framework::Runtime::UI::UIGroupPlaceholder* m_RouletteFBWheelPanelUIGroupPlaceholder = nullptr;
    Engine::CanvasGroup* m_RouletteJPWheelPanelCanvasGroup = nullptr;
    Engine::CanvasGroup* m_RouletteFBWheelPanelCanvasGroup = nullptr;
    Engine::Toggle* m_TogJPToggle = nullptr;
    Engine::Toggle* m_TogFBToggle = nullptr;
    Engine::RectTransform* m_UpGradeNeedCountRect = nullptr;
    Engine::RectTransform* m_TogJPRect = nullptr;
    Engine::RectTransform* m_TogFBRect = nullptr;
    Engine::Text* m_TitleInfoText = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::CanvasGroup* m_RouletteWheelPanelCanvasGroup = nullptr;
};

} // namespace Halvek
