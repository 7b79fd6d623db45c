#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Halvek {

namespace Config {
struct RestDropItem;
} // namespace Config

namespace Logic {
class DropItemLogic;
} // namespace Logic

// An item left by the river (template "DropItem"): a tap picks it up into the bag, shows it and fades it.
class DropItemUI final : public Engine::ComponentOf<DropItemUI, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "DropItem";
    static constexpr float kFadeOut = 0.2f;

    void Init(const Config::RestDropItem& data);
    // Looks the rest-drop record up first; an unknown id gives an empty drop.
    void Init(int id);
    void InitComponent() override;
    void GetDropItem();
    void HideAni();

    const std::shared_ptr<Logic::DropItemLogic>& CurLogic() const { return curlogic; }
    std::string TypeName() const override { return "DropItemUI"; }

private:
    Engine::Button* btnSelf_ = nullptr;
    Engine::Image* imgSelf_ = nullptr;
    std::shared_ptr<Logic::DropItemLogic> curlogic;
};

} // namespace Halvek
