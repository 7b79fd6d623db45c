#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIGroupBase.h"
#include "framework/ui/UIRoot.h"
#include "town/BabelShelf.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

class BabelTreePanel;

// One good on the babel shop's shelf (template "BabelItem"): its price and icon; a tap asks the panel
// for the purchase popup with the good and the purchase itself.
class BabelItem final : public Engine::ComponentOf<BabelItem, UI::UIRoot> {
public:
    void InitComponent() override;
    void RefreshInfo(std::shared_ptr<Logic::BabelItemLogic> logic);
    // Buys the good when the wish power covers its price, and takes it off the shelf.
    void Purchase();

    const std::shared_ptr<Logic::BabelItemLogic>& CurLogic() const { return _curLogic; }
    std::string PriceText() const;
    std::string TypeName() const override { return "BabelItem"; }

    // Set by the panel: the rules the purchase goes through.
    BabelShelf* shelf = nullptr;

private:
    void OnButton();

    Engine::Text* _txtPrice = nullptr;
    Engine::Image* _imgIcon = nullptr;
    std::shared_ptr<Logic::BabelItemLogic> _curLogic;
};

// The payload of "BabelTreePanelShowConfirmPart": the good and what Confirm does.
struct ConfirmBabelPara {
    std::shared_ptr<Logic::BabelItemLogic> ItemLogic;
    std::function<void()> ConfirmAc;

    ConfirmBabelPara& SetItem(std::shared_ptr<Logic::BabelItemLogic> item)
    {
        ItemLogic = std::move(item);
        return *this;
    }
    ConfirmBabelPara& SetConfirmAction(std::function<void()> ac)
    {
        ConfirmAc = std::move(ac);
        return *this;
    }
};

// The purchase popup of the babel shop ("ConfirmPart"): the good's name, description, cost and icon;
// Confirm runs the purchase, Cancel only hides.
class ConfirmPartUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    static constexpr const char* kCostText = "祈愿需要{0}愿力，当前拥有{1}愿力，是否开始祈愿";
    static constexpr float kAniDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData) override;
    void ShowAni();
    void Hide();

    bool HasConfirmAction() const { return static_cast<bool>(confirmAc); }
    bool IsShown() const;

    BabelTreePanel* m_Parent = nullptr;

private:
    Engine::Text* m_ItemNameText = nullptr;
    Engine::Text* m_ItemDescText = nullptr;
    Engine::Text* m_CostDescText = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::CanvasGroup* m_ConfirmPartCanvasGroup = nullptr;
    std::function<void()> confirmAc;
};

// The babel shop (template "BabelTreePanel"), a town stop: the pilgrim prays for tower items with
// wish power. The shelf holds six Help and six Props goods, one kind shown at a time; a bought good
// joins the player's tower items and leaves the shelf; the shelf is redrawn for 10 wish power. The
// shelf is drawn once per panel and survives closing and reopening.
class BabelTreePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kItemTemplate = "BabelItem";
    static constexpr const char* kSelectSprite = "btn_selected";
    static constexpr const char* kUnSelectSprite = "btn_notSelected";
    static constexpr const char* kShowConfirmPartKey = "BabelTreePanelShowConfirmPart";
    static constexpr const char* kRefreshWishPowerInfoKey = "BabelTreePanelRefreshWishPowerInfo";
    static constexpr const char* kRemoveItemKey = "BabelTreePanelRemoveItem";
    static constexpr const char* kRefreshPlayerUIKey = "MainPanelRefreshPlayerUI";
    static constexpr float kAniDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowConfirmPart(const ConfirmBabelPara& para);

    const BabelShelf& Shelf() const { return shelf; }
    const std::vector<BabelItem*>& Items(Config::BabelItemType type) const
    {
        return type == Config::BabelItemType::Help ? _helpPabelItems : _propsPabelItems;
    }
    Config::BabelItemType CurType() const { return _curBabelItemType; }
    // Every good of the last draw has its widget.
    bool IsShelfReady() const { return pendingItems_ == 0; }
    bool IsAnimating() const { return animating_; }
    bool ShelfShown() const;
    std::string PowerText() const;
    ConfirmPartUIGroup* ConfirmPart() const { return m_ConfirmPartUIGroup; }

private:
    void OnShowConfirmPartMsg(const std::any& payload);
    void OnRefreshWishPowerInfoMsg(const std::any& payload);
    void OnRemoveItemMsg(const std::any& payload);

    void OnRefresh();
    void OnContact();
    void OnCloseShop();
    void OnReturn();

    void DrawShelf();
    Engine::Task<> MakeItems(std::vector<BabelShelf::Good> goods, Config::BabelItemType type, int generation);
    void ClearShelf();
    void ShowType(Config::BabelItemType type);
    void RefreshWishPowerInfo();

    ConfirmPartUIGroup* m_ConfirmPartUIGroup = nullptr;
    Engine::Button* m_BtnContactButton = nullptr;
    Engine::CanvasGroup* m_ShopRimCanvasGroup = nullptr;
    Engine::Button* m_HelpButton = nullptr;
    Engine::Image* m_HelpImage = nullptr;
    Engine::Button* m_PrayButton = nullptr;
    Engine::Image* m_PrayImage = nullptr;
    Engine::Button* m_RefreshButton = nullptr;
    Engine::Text* m_PowerInfoText = nullptr;
    Engine::GameObject* m_ItemContent = nullptr;
    Engine::Button* m_CloseShopButton = nullptr;
    Engine::Button* m_ReturnButton = nullptr;

    BabelShelf shelf;
    std::vector<BabelItem*> _helpPabelItems;
    std::vector<BabelItem*> _propsPabelItems;
    Config::BabelItemType _curBabelItemType = Config::BabelItemType::Help;
    int pendingItems_ = 0;
    // A redraw while the last draw's widgets are still arriving: the late ones are dropped.
    int generation_ = 0;
    bool animating_ = false;
};

} // namespace Halvek
