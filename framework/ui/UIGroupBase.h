#pragma once

#include "engine/core/Subscription.h"
#include "framework/ui/UIBase.h"

#include <functional>

namespace Corvale::Framework::Runtime::HotFix::UI {

// Base of the sub-panels: a part of a panel bound to a child of the panel's template. The panel
// creates, initialises, ticks and releases its sub-panels; only the panel's own code shows and hides
// them through Open and Close.
class UIGroupBase : public UIBase {
public:
    ~UIGroupBase() override;

    void BindSceneObject(Engine::GameObject* sceneObject) override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;

    virtual void OnFormOpen(const std::any&) {}
    virtual void Open(const std::any& userData);
    virtual void Close(const std::any& userData, const std::function<void()>& closeComplete = {});
    virtual void OnOpen(const std::any&) {}
    virtual void OnClose(const std::any&) {}

    // Ticks this sub-panel from the frame event until its scene object is destroyed (sub-panels made
    // at run time by Utility::AddHotFixComponent).
    void RegisterUpdateEvent();

    // The owning element, recorded in Utility's bind relationships. UIGroupOf keeps it typed too.
    UIBase* Parent() const { return parent_; }
    virtual void BindParent(UIBase* parent);

private:
    UIBase* parent_ = nullptr;
    Engine::Subscription updateSubscription_;
    int destroyedListener_ = 0;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
