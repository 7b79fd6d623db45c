#pragma once

#include "framework/ui/UIFormRoot.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace Halvek {

// How to reach the makers: the contact line of the template and, on it, a copy button whose
// CopyToClipBoard widget copies the players' group number. Opening fades in; return fades out, then
// closes. The panel never writes the contact line.
class ContanctUSPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "ContanctUSPanel";
    static constexpr float kFadeDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

private:
    void OnReturnClick();

    Engine::Button* m_ReturnButton = nullptr;
    Engine::Text* m_QQInfoText = nullptr;
    Engine::Button* m_CopyToClipBoardButton = nullptr;
    Engine::CanvasGroup* m_ContanctUSPanelCanvasGroup = nullptr;
};

} // namespace Halvek
