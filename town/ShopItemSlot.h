#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class ShopItemLogic;
}

namespace Halvek {

// One goods slot of the shop and the inn (template "ShopItemSlot"): the goods' icon, their price and a
// chosen mark. A tap on unsold goods opens the shop's goods popup, whose confirm chooses the goods or
// lets them go again.
class ShopItemSlot final : public Engine::ComponentOf<ShopItemSlot, UI::UIRoot> {
public:
    static constexpr const char* kInfoShowKey = "ShopItemInfoShow";
    static constexpr const char* kAddKey = "ShopPanelAddChosenItem";
    static constexpr const char* kRemoveKey = "ShopPanelRemoveChosenItem";
    static constexpr const char* kChooseInfo = "选择";
    static constexpr const char* kUnChooseInfo = "取消选择";

    // Binds "IconBkg/Icon", "SelectTip" and "PriceInfo" and hooks the button on the slot's own object.
    void InitComponent() override;
    void Refresh(std::shared_ptr<Logic::ShopItemLogic> logic);
    // Without goods or with sold goods: no icon and the price "0"; else the icon and the shop price.
    void Refresh();
    void ChangeChosenState(bool isChosen);
    void SetIconHelp();
    int GetPrice() const;

    const std::shared_ptr<Logic::ShopItemLogic>& CurLogic() const { return curLogic_; }
    bool IsChosen() const { return _chosenState; }
    bool ShowsIcon() const;
    std::string PriceText() const;

    std::string TypeName() const override { return "ShopItemSlot"; }

private:
    void OnClick();

    Engine::Image* _imgIcon = nullptr;
    Engine::GameObject* _selectTipGo = nullptr;
    Engine::Text* _txtPrice = nullptr;
    Engine::Button* button_ = nullptr;
    std::shared_ptr<Logic::ShopItemLogic> curLogic_;
    bool _chosenState = false;
};

} // namespace Halvek
