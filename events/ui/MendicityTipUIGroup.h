#pragma once

#include "events/ui/ItemTipCardUIGroup.h"

namespace Halvek::TipPanelNS {

// The card of an alms item with Save and Use buttons. Nothing opens it yet and its buttons do nothing;
// it is bound so that the template keeps its shape.
class MendicityTipUIGroup final : public ItemTipCardUIGroup {
public:
    void InstallField() override;

    Engine::RichLabel* m_DescRichLabel = nullptr;
    Engine::Button* m_SaveButton = nullptr;
    Engine::CanvasGroup* m_MendicityTipCanvasGroup = nullptr;
    Engine::Button* m_UseButton = nullptr;
};

} // namespace Halvek::TipPanelNS
