#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// One of the furnace's three places (top, left, right) on the furnace picture: the icon of the unit it
// holds, or the empty mark. A tap on a held unit hands it back to the panel; a tap on an empty place
// asks for the materials tab.
class FurnaceSlot final : public Engine::ComponentOf<FurnaceSlot, UI::UIRoot> {
public:
    static constexpr const char* kRemoveItemKey = "FurnacePanelRemoveItem";
    static constexpr const char* kChangePartKey = "FurnacePanelChangePart";

    // Binds its own image and button, "Icon" and "AddIcon", and hooks the button.
    void InitComponent() override;
    // Shows that unit's item, or the empty mark for none.
    void RefreshIcon(std::shared_ptr<Logic::BaseItemLogic> item);

    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return _curLogic; }
    bool ShowsIcon() const;

    std::string TypeName() const override { return "FurnaceSlot"; }

private:
    void OnClick();

    Engine::Image* _imgSlot = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::GameObject* _addIcon = nullptr;
    std::shared_ptr<Logic::BaseItemLogic> _curLogic;
    Engine::Button* _btnClick = nullptr;
};

} // namespace Halvek
