#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek::Logic {
class RouletteEquip;
}

namespace Halvek {

// One treasure card of the treasure tab (template "Roulette/SoulEquipUI"): the treasure's icon, one star
// per level and the "Equiped" mark while it is on the wheel. A treasure not owned keeps the template's grey
// look; an owned one shows the rim of its quality. A tap opens the treasure's detail.
class SoulEquipUI final : public Engine::ComponentOf<SoulEquipUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "Roulette/SoulEquipUI";
    static constexpr const char* kStarYellow = "Assets/Arts/UI/UI_reincarnationShop/fabolineWheel/icon/icon_starYellow.png";
    static constexpr const char* kStarGrey = "Assets/Arts/UI/UI_reincarnationShop/fabolineWheel/icon/icon_starGrey.png";
    static constexpr const char* kRimFormat = "Assets/Arts/UI/UI_reincarnationShop/soulCoreWheel/window/window_quality{0}.png";
    static constexpr float kFadeDura = 0.4f;

    void Init(std::shared_ptr<Logic::RouletteEquip> equip);
    void RefreshUI();
    void RefreshLv();
    void ShowOrHide(bool isShow);
    // The rim picture of an owned treasure: its record's quality clamped to 0..3.
    static std::string RimPath(int quality);
    void DestroySelf() override;

    const std::shared_ptr<Logic::RouletteEquip>& CurEquip() const { return _curEquip; }
    Engine::Button* BtnClick() const { return btnClick; }
    bool EquipedShown() const;
    // The card shows the owned look (no grey material on its rim).
    bool LooksOwned() const;
    const std::string& RimSprite() const { return rimPath_; }
    // The star pictures asked for, one per level slot.
    const std::vector<std::string>& StarSprites() const { return starPaths_; }

    std::string TypeName() const override { return "SoulEquipUI"; }

private:
    void OnClick();

    Engine::Image* _imgIcon = nullptr;
    Engine::RectTransform* _lvPart = nullptr;
    Engine::Button* btnClick = nullptr;
    std::vector<Engine::Image*> _equipLvs;
    std::shared_ptr<Logic::RouletteEquip> _curEquip;
    Engine::Image* imgRim = nullptr;
    Engine::RectTransform* txtEquiped = nullptr;
    std::string rimPath_;
    std::vector<std::string> starPaths_;
};

} // namespace Halvek
