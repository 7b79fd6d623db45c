#pragma once

#include "framework/ui/UIGroupBase.h"

namespace Corvale::Framework::Runtime::HotFix::UI {

// A sub-panel that belongs to panels of class Panel: the binding that ties it to its panel
// (UIBase::BindSubUIGroup) also keeps the panel, typed, in `m_Parent`, so no sub-panel binds its
// parent by hand. A parent of another class leaves `m_Parent` null.
template <class Panel>
class UIGroupOf : public UIGroupBase {
public:
    void BindParent(UIBase* parent) override
    {
        UIGroupBase::BindParent(parent);
        m_Parent = dynamic_cast<Panel*>(parent);
    }

protected:
    Panel* m_Parent = nullptr;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
