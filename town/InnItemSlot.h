#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// A single item offered for its own unit price ("Icon", "PriceRim/PriceInfo", a button on its own
// object). A tap asks whether to buy it; confirmed and paid, it joins the player's items.
class InnItemSlot final : public Engine::ComponentOf<InnItemSlot> {
public:
    static constexpr const char* kBuyAsk = "是否消耗{0}金币购买{1}";

    void Init();
    void RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic);
    void ChooseItem();
    // Gives the item without payment.
    void GetItem();

    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return _curLogic; }
    std::string TypeName() const override { return "InnItemSlot"; }

private:
    void Buy();

    Engine::Image* _imgIcon = nullptr;
    Engine::Text* _priceInfo = nullptr;
    Engine::Button* _btnClick = nullptr;
    std::shared_ptr<Logic::BaseItemLogic> _curLogic;
};

} // namespace Halvek
