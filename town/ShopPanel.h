#pragma once

#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIGroupOf.h"
#include "town/ShopRules.h"

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

namespace UI {
class HideSelf;
}

class ItemSlot;
class ShopItemSlot;
class ShopPanel;

enum class ShopPartType { Buy = 0, Sell = 1 };

// The shop's goods popup (child "ShopItemInfo"): the goods' name, description and effect, and a confirm
// button that chooses them or lets them go. A press outside it hides it.
class ShopItemInfoUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupOf<ShopPanel> {
public:
    static constexpr const char* kShowKey = "ShopItemInfoShow";
    static constexpr float kAniDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    bool IsShown() const;
    const std::shared_ptr<Logic::ShopItemLogic>& CurItem() const { return _curItem; }

private:
    void OnShowMsg(const std::any& payload);
    void FillTexts();
    void Hide();

    Engine::Image* m_IconImage = nullptr;
    Engine::Text* m_NameText = nullptr;
    Engine::Text* m_DescText = nullptr;
    Engine::Text* m_EffectText = nullptr;
    Engine::CanvasGroup* m_ShopItemInfoCanvasGroup = nullptr;
    UI::HideSelf* m_ShopItemInfoHideSelf = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Text* m_ConfirmInfoText = nullptr;
    std::shared_ptr<Logic::ShopItemLogic> _curItem;
    std::function<void()> _confirmAc;
    Engine::Tween _showAniTween;
};

// The shop (template "ShopPanel"), opened by class with an optional close action: a Buy part with eight
// goods drawn afresh at each opening and on Refresh, and a Sell part with the first eight entries of
// the bag. The shopkeeper's bubble names the total of the choice; Confirm makes the deal. The rules are
// ShopRules'; the panel shows them.
class ShopPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kSlotCount = 8;
    static constexpr const char* kGoodsTemplate = "ShopItemSlot";
    static constexpr const char* kBagTemplate = "ItemSlot";
    static constexpr const char* kSelectSprite = "btn_shopSel";
    static constexpr const char* kUnSelectSprite = "btn_shopUnSel";
    static constexpr const char* kAddChosenKey = "ShopPanelAddChosenItem";
    static constexpr const char* kRemoveChosenKey = "ShopPanelRemoveChosenItem";
    static constexpr const char* kBuyIdle = "客官看看有没有想要的宝贝";
    static constexpr const char* kBuyTotal = "只需要购买这些商品吗，一共{0}金币";
    static constexpr const char* kSellIdle = "客官看看有没有想卖的东西";
    static constexpr const char* kSellTotal = "确认要卖出这些商品吗，一共{0}金币";
    static constexpr const char* kThanks = "谢谢惠顾";
    static constexpr float kBubbleDura = 0.15f;
    static constexpr float kBubbleHold = 1.5f;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowItemInfo(const std::any& para);

    // All sixteen slots are made (they arrive one after another after the first opening).
    bool IsSlotReady() const { return slotReady_; }
    ShopPartType CurPartType() const { return _curPartType; }
    const std::vector<ShopGoods>& ShopItems() const { return _shopItems; }
    const std::vector<ShopGoods>& ChosenShopItems() const { return _chosenShopItems; }
    const std::vector<BagEntry>& ChosenItems() const { return _chosenItems; }
    const std::vector<ShopItemSlot*>& GoodsSlots() const { return _shopItemSlots; }
    const std::vector<ItemSlot*>& BagSlots() const { return _playerSlots; }
    ShopItemInfoUIGroup* InfoGroup() const { return m_ShopItemInfoUIGroup; }
    std::string BubbleText() const;
    // The total of the current choice, as the bubble names it.
    int ChosenTotal() const;

private:
    void OnAddChosenMsg(const std::any& payload);
    void OnRemoveChosenMsg(const std::any& payload);

    Engine::Task<> InitSlot();
    void RefreshShopItem();
    void ShowStock();
    void ChangePart(ShopPartType type);
    void RefreshBagSlots();
    void ResetChosenMarks();
    void RefreshBubble();
    void ShowBubble(const std::string& text, bool hold, std::function<void()> endAc = {});
    void RefreshMoney();
    void Deal();

    ShopItemInfoUIGroup* m_ShopItemInfoUIGroup = nullptr;
    Engine::Button* m_BuyPartButton = nullptr;
    Engine::Image* m_BuyPartImage = nullptr;
    Engine::Button* m_SellPartButton = nullptr;
    Engine::Image* m_SellPartImage = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_RefreshButton = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::RectTransform* m_BuyViewRect = nullptr;
    Engine::RectTransform* m_SellViewRect = nullptr;
    Engine::GameObject* m_BuyContent = nullptr;
    Engine::GameObject* m_SellContent = nullptr;
    Engine::RectTransform* m_BubbleRect = nullptr;
    Engine::Text* m_BubbleInfoText = nullptr;
    Engine::Text* m_MoneyInfoText = nullptr;

    std::vector<ShopGoods> _shopItems;
    std::vector<ShopGoods> _chosenShopItems;
    std::vector<BagEntry> _chosenItems;
    std::vector<ShopItemSlot*> _shopItemSlots;
    std::vector<ItemSlot*> _playerSlots;
    ShopPartType _curPartType = ShopPartType::Buy;
    Engine::Tween _bubbleTween;
    bool slotReady_ = false;
};

} // namespace Halvek
