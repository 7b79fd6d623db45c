#pragma once

#include "framework/ui/UIGroupBase.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::TipPanelNS {

// The card of an alms item with Save and Use buttons. Nothing opens it yet and its buttons do nothing;
// it is bound so that the template keeps its shape.
class MendicityTipUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    void InstallField() override;

    Engine::Image* m_IconImage = nullptr;
    Engine::RichLabel* m_NameRichLabel = nullptr;
    Engine::RichLabel* m_DescRichLabel = nullptr;
    Engine::Button* m_SaveButton = nullptr;
    Engine::CanvasGroup* m_MendicityTipCanvasGroup = nullptr;
    Engine::Button* m_UseButton = nullptr;
};

} // namespace Halvek::TipPanelNS
