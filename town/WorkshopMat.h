#pragma once

#include "data/config/ConfigEnums.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class TextGraphic;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// One material entry of the workshop (template "WorkshopMat"): an item of the player's with its icon and
// the units of it still free. A tap asks the panel to choose one unit.
class WorkshopMat final : public Engine::ComponentOf<WorkshopMat, UI::UIRoot> {
public:
    static constexpr const char* kAddPreparedItemKey = "WorkshopPanelAddPreparedItem";

    // Binds "Icon", "Info" and the button on its root.
    void InitComponent() override;
    void RefreshItem(std::shared_ptr<Logic::BaseItemLogic> logic);
    // The icon of the item's record and the free units of the player's item of that id and type.
    void RefreshInfo();
    void DestroySelf();

    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return _curLogic; }
    // The name of the entry bound to that item.
    static std::string EntryName(Config::ItemType type, int id);
    // The number shown.
    std::string InfoText() const;

    std::string TypeName() const override { return "WorkshopMat"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::TextGraphic* _txtInfo = nullptr;
    int _id = 0;
    Config::ItemType _curType{};
    int _count = 0;
    std::shared_ptr<Logic::BaseItemLogic> _curLogic;
};

} // namespace Halvek
