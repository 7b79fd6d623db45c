#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class RouletteEquip;
} // namespace Logic

// The currencies a reward slot can show.
enum class ConsumablesType { Money = 0, WishPower = 1, Soul = 2 };

// One reward of a finished life in the summary's list (template "RewardSlot"): a currency with its
// amount, or a wheel treasure. A tap opens the treasure detail on what it shows.
class RewardSlot final : public Engine::ComponentOf<RewardSlot, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "RewardSlot";
    static constexpr const char* kSoulIcon = "button_soul";
    static constexpr const char* kMoneyIcon = "icon_Money";

    // Binds "Icon", "Count" and the slot's own button.
    void InitComponent() override;
    // Shows a wheel treasure by its record's icon; the count is left as it is.
    void RefreshInfo(std::shared_ptr<Logic::RouletteEquip> treasure);
    // Shows a currency and its amount.
    void RefreshInfo(ConsumablesType type, int count);

    ConsumablesType CurType() const { return _curConsumablesType; }
    int Count() const { return _count; }
    bool ShowsCurrency() const { return showsCurrency_; }
    const std::shared_ptr<Logic::RouletteEquip>& CurLogic() const { return _curLogic; }
    std::string TypeName() const override { return "RewardSlot"; }

private:
    void OnClick();

    Engine::Image* _imgIcon = nullptr;
    Engine::Text* _txtCount = nullptr;
    Engine::Button* btnClick = nullptr;
    std::shared_ptr<Logic::RouletteEquip> _curLogic;
    ConsumablesType _curConsumablesType = ConsumablesType::Money;
    int _count = 0;
    bool showsCurrency_ = false;
};

} // namespace Halvek
