#pragma once

#include "engine/core/Component.h"

namespace Engine {

// What a component tells layout groups and size fitters about the size it wants. A negative value
// means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float MinWidth() const { return -1.f; }
    virtual float MinHeight() const { return -1.f; }
    virtual float PreferredWidth() const { return -1.f; }
    virtual float PreferredHeight() const { return -1.f; }
    virtual float FlexibleWidth() const { return -1.f; }
    virtual float FlexibleHeight() const { return -1.f; }
    // Among the elements of one object the highest priority with an opinion wins.
    virtual int LayoutPriority() const { return 0; }
    // An element that asks to be left out of its parent's layout.
    virtual bool IgnoreLayout() const { return false; }
};

// Overrides the sizes the other components of its object report, or takes the object out of layout.
class LayoutElement final : public ComponentOf<LayoutElement>, public ILayoutElement {
public:
    float MinWidth() const override { return minWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredWidth() const override { return preferredWidth; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return 1; }
    bool IgnoreLayout() const override { return ignoreLayout; }

    std::string TypeName() const override { return "LayoutElement"; }

    bool ignoreLayout = false;
    float minWidth = -1.f, minHeight = -1.f;
    float preferredWidth = -1.f, preferredHeight = -1.f;
    float flexibleWidth = -1.f, flexibleHeight = -1.f;
};

} // namespace Engine
