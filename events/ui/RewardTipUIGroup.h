#pragma once

#include "events/ui/ItemTipCardUIGroup.h"

namespace Halvek::TipPanelNS {

// The card of an item just received ("RewardTipShow" with the item): icon, name and description, faded
// in over 0.3 s and out again after Confirm. A new item while the card is up replaces its contents.
class RewardTipUIGroup final : public ItemTipCardUIGroup {
public:
    static constexpr float kFadeTime = 0.3f;

    RewardTipUIGroup() : ItemTipCardUIGroup(kFadeTime) {}

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void Open(const std::any& userData) override;

    Engine::RichLabel* m_DescRichLabel = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::CanvasGroup* m_RewardTipCanvasGroup = nullptr;
};

} // namespace Halvek::TipPanelNS
