#pragma once

#include "data/logic/LogicEnums.h"
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

// One readout of the journey screen's attribute bar: the attribute's icon, name and value, and a warning
// marker when the pilgrim is tired.
class AttrInfo final : public Engine::ComponentOf<AttrInfo> {
public:
    static constexpr int kTiredBelow = 16;

    void Init(Logic::AttrType type);
    // Loads "icon_" + the attribute's name; a failed load keeps the icon.
    void SetIcon();
    void RefreshInfo();
    bool JudgeNeedTip() const;

    Logic::AttrType CurType() const { return _curType; }
    std::string TypeName() const override { return "AttrInfo"; }

private:
    Logic::AttrType _curType = Logic::AttrType::None;
    Engine::Text* _txtName = nullptr;
    Engine::Text* _txtValue = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::GameObject* _tipGo = nullptr;
};

} // namespace Halvek
