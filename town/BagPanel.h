#pragma once

#include "challenges/FightPanel.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "town/ItemSlot.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// The bag: the items of the current life in a grid of slots inside a rim. The journey's travel panel
// and the rest stop open it over a dimmed screen (scope Default, the rim's height by the number of
// items); the fight screen opens it InBattle, a short scrolling rim docked at the bottom over the
// running fight. A tap on a slot opens the item detail. The slots live as long as the pooled panel and
// are reused by every opening; a rebuild started by an earlier opening stops when a newer one begins.
class BagPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kSlotTemplate = "BagItemSlot";
    static constexpr float kRimWidth = 1080.f;
    static constexpr float kBattleRimHeight = 500.f;
    static constexpr float kBattleRimY = 550.f;
    static constexpr float kDefaultRimY = 750.f;
    static constexpr float kBkgAlpha = 0.6f;
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kSlideDura = 0.3f;
    static constexpr float kHideX = -300.f;
    static constexpr float kHideFadeDelay = 0.1f;

    // The Default rim's height for that many items.
    static float RimHeight(int itemCount);

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    // Rebuilds the grid for the player's items: surplus slots go, missing ones are made one after
    // another, then every slot is bound to its item.
    Engine::Task<> RefreshSlot();
    // Slot i shows item i; slots past the end of the list are emptied.
    void RefreshItemSlot(const std::vector<std::shared_ptr<Logic::BaseItemLogic>>& items);
    // Sizes and places the rim for the scope.
    void ResetState();
    void ShowRimAni();
    // Slides the rim away, fades it and the background, then closes the bag.
    void HideAni();

    BagUseScope CurBagUseScope() const { return curBagUseScope; }
    const std::vector<ItemSlot*>& Slots() const { return slots; }
    // Whether the latest rebuild has bound the slots.
    bool SlotsReady() const { return slotsReady_; }

private:
    void OnReturnClick();
    void KillTweens();

    Engine::RectTransform* m_RimRect = nullptr;
    Engine::CanvasGroup* m_RimCanvasGroup = nullptr;
    Engine::RectTransform* m_SlotGroupRect = nullptr;
    Engine::ScrollRect* m_ItemSVScrollRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::RectTransform* m_TitleRect = nullptr;
    Engine::Image* m_BkgImage = nullptr;

    std::vector<ItemSlot*> slots;
    BagUseScope curBagUseScope = BagUseScope::Default;
    int serial_ = 0;
    bool slotsReady_ = false;
};

} // namespace Halvek
