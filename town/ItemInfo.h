#pragma once

#include "engine/core/Object.h"
#include "framework/ui/UIFormRoot.h"
#include "town/ItemSlot.h"

#include <any>
#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::UI {
class HideSelf;
}

namespace Halvek {

// The item detail popup over the bag: the chosen slot's item with its name, description, icon and the
// effect line of a wish-power item, and a use button. A tap outside hides it, except a tap on another
// item slot, which shows that slot's item instead. Using an item closes the popup and the bag, so the
// next opening of the bag rebuilds its grid.
class ItemInfo final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kRefreshKey = "ItemInfoRefreshInfo";
    static constexpr const char* kNoEffect = "无";
    static constexpr const char* kBabelRefusedTip = "使用失败！每次行动仅能使用一次愿力道具！";
    static constexpr const char* kSlotNamePart = "ItemSlot";
    static constexpr int kSortingOrder = 14000;
    static constexpr float kShowScaleDura = 0.2f;
    static constexpr float kFadeDura = 0.1f;
    static constexpr float kHiddenScale = 0.6f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnSortOrderChanged(int sortOrder) override;

    void ShowItemInfo(ItemSlot* slot);
    // Moves the chosen mark to the slot and shows its item.
    void RefreshInfo(ItemSlot* slot);
    // Fades and shrinks the popup, then unmarks the slot and closes.
    void HideItemInfo();

    ItemSlot* CurChosenSlot() const { return curChosenSlot.Get(); }
    // The texts shown.
    std::string NameInfo() const;
    std::string EffectInfo() const;

private:
    void OnRefreshInfo(const std::any& payload);
    void OnHideSelfClick();
    void OnUseClick();
    void KillTweens();

    UI::HideSelf* m_ItemInfoHideSelf = nullptr;
    Engine::RectTransform* m_ItemInfoRect = nullptr;
    Engine::CanvasGroup* m_ItemInfoCanvasGroup = nullptr;
    Engine::Button* m_UseButton = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::Text* m_DescText = nullptr;
    Engine::Image* m_AimItemImage = nullptr;
    Engine::Text* m_EffectInfoText = nullptr;
    // A slot of a grid that may rebuild meanwhile: the handle reads null once the slot is gone.
    Engine::Ref<ItemSlot> curChosenSlot;
};

} // namespace Halvek
