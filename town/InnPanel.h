#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "town/ShopRules.h"

#include <any>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Text;
} // namespace Engine

namespace Halvek {

class ShopItemSlot;

// The inn (template "InnPanel"), opened by class with an optional close action: eight goods of tier 0
// sold only all at once for a fixed price, a night's sleep that restores the pilgrim and sets the
// journey clock to the morning, and a free refresh of the goods. The rules are ShopRules'.
class InnPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kSlotCount = 8;
    static constexpr const char* kGoodsTemplate = "ShopItemSlot";
    static constexpr const char* kSetCurTimeKey = "EveAreaPartSetCurTime";
    static constexpr const char* kSleepAsk = "是否要休息到明早六时，需要花费998金币（可以恢复体力及血量）";
    static constexpr const char* kBuyAllAsk = "是否花费{0}金币买入所有在售商品";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Empties every goods slot.
    void SetSoldState();

    bool IsSlotReady() const { return slotReady_; }
    const std::vector<ShopItemSlot*>& Slots() const { return _curSlots; }
    // The goods of the slots, in slot order (none for an empty slot).
    std::vector<ShopGoods> Stock() const;
    std::string MoneyText() const;

private:
    Engine::Task<> InitSlot();
    void RefreshItems();
    void RefreshMoney();
    void OnSleep();
    void OnBuyAll();
    void OnReturn();
    void Sleep();
    void BuyAll();

    Engine::GameObject* m_ContentRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_RefreshButton = nullptr;
    Engine::Button* m_SleepButton = nullptr;
    Engine::Button* m_BuyButton = nullptr;
    Engine::Text* m_MoneyInfoText = nullptr;
    std::vector<ShopItemSlot*> _curSlots;
    bool slotReady_ = false;
};

} // namespace Halvek
