#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
}

namespace Halvek {

// One workshop slot (template "WorkshopSlot"): the icon of the chosen unit it holds, or nothing. A tap
// asks the panel to take its unit back.
class WorkshopSlot final : public Engine::ComponentOf<WorkshopSlot, UI::UIRoot> {
public:
    static constexpr const char* kRemovePreparedItemKey = "WorkshopPanelRemovePreparedItem";

    // Binds "Icon" and its own button, and starts empty.
    void Init();
    // Shows that unit's item, or nothing.
    void RefreshInfo(std::shared_ptr<Logic::BaseItemLogic> logic);
    bool JudgeIsEmpty() const { return _curLogic == nullptr; }
    void DestroySelf();

    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return _curLogic; }
    bool ShowsIcon() const;

    std::string TypeName() const override { return "WorkshopSlot"; }

private:
    Engine::Image* _imgIcon = nullptr;
    std::shared_ptr<Logic::BaseItemLogic> _curLogic;
    Engine::Button* _btnClick = nullptr;
};

} // namespace Halvek
