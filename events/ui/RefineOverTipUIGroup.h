#pragma once

#include "events/ui/ItemTipCardUIGroup.h"

namespace Halvek::TipPanelNS {

// The card of an item just made in the workshop ("RefineOverTipShowTip" with the item): name and icon,
// faded in over 0.2 s and out after Confirm. Every card shown counts once for the refine achievement.
class RefineOverTipUIGroup final : public ItemTipCardUIGroup {
public:
    static constexpr float kFadeTime = 0.2f;

    RefineOverTipUIGroup() : ItemTipCardUIGroup(kFadeTime) {}

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    Engine::RichLabel* m_TitleRichLabel = nullptr;
    Engine::CanvasGroup* m_RefineOverTipCanvasGroup = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
};

} // namespace Halvek::TipPanelNS
