#pragma once

#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Halvek {

// A treasure's icon on the in-run character sheet (child "Icon", a button on the widget itself). A tap
// shows the treasure of the wheel record with that id in the detail, view only.
class BaseSoulEquipUI final : public Engine::ComponentOf<BaseSoulEquipUI, UI::UIRoot> {
public:
    // Binds the icon and the widget's button once.
    void InitComponent() override;
    // Shows the icon of the treasure record id2; the tap opens that treasure.
    void Init(int id2);

    int Id() const { return id_; }
    std::string TypeName() const override { return "BaseSoulEquipUI"; }

private:
    void OnClick();

    Engine::Image* imgIcon = nullptr;
    Engine::Button* btnClick = nullptr;
    int id_ = -1;
};

} // namespace Halvek
