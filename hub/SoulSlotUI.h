#pragma once

#include "framework/ui/UIRoot.h"

#include <functional>
#include <memory>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
struct Vector2;
} // namespace Engine

namespace Halvek::Logic {
class RouletteEquip;
}

namespace Halvek {

// One soul slot of the earlier wheel panel's row (template "Roulette/SoulSlotUI"): a treasure waiting to
// be taken onto the wheel, or the soul score waiting to be collected (a treasure object with id -1). A
// tap hands it to the panel. Position p sits at (175p - 350, 100) for even p and (175p - 350, -150) for odd.
class SoulSlotUI final : public Engine::ComponentOf<SoulSlotUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "Roulette/SoulSlotUI";
    static constexpr const char* kSoulRim = "button_soul";
    static constexpr const char* kTreasureRim =
        "Assets/Arts/UI/UI_reincarnationShop/reincarnationWheel/button/button_magicWeapon.png";
    static constexpr int kSoulScoreId = -1;

    static Engine::Vector2 SlotPosition(int p);

    void Init(int pos, std::shared_ptr<Logic::RouletteEquip> equip);
    void RefreshIcon(std::shared_ptr<Logic::RouletteEquip> tmpEquip, std::function<void()> cb = {});
    // Back at its place in the row.
    void ResetPosition();
    void SetTapEnabled(bool enabled);
    void DestroySelf() override;

    int PosId() const { return posId; }
    const std::shared_ptr<Logic::RouletteEquip>& SoulEquip() const { return soulEquip; }
    Engine::CanvasGroup* Group() const { return canvasGroup; }
    bool TapEnabled() const;
    bool IconShown() const;
    std::string CountText() const;

    std::string TypeName() const override { return "SoulSlotUI"; }

private:
    void OnClick();

    Engine::Image* imgIcon = nullptr;
    Engine::Button* btnClickArea = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    Engine::Text* txtCount = nullptr;
    Engine::Image* imgRim = nullptr;
    int posId = 0;
    std::shared_ptr<Logic::RouletteEquip> soulEquip;
};

} // namespace Halvek
