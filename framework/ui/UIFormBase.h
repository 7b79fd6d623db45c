#pragma once

#include "engine/ui/Canvas.h"
#include "framework/ui/UIBase.h"

#include <functional>
#include <memory>
#include <string>

namespace Corvale::Framework::Runtime::HotFix::UI {

struct HandleUIForm;

// Base of the panels: a whole screen or popup, one instance per class, that the UI form manager
// loads, opens, closes and releases by class.
class UIFormBase : public UIBase {
public:
    Engine::Canvas* Canvas() const { return m_Canvas.Get(); }
    HandleUIForm* GetHandleUIForm() const { return m_HandleUIForm; }
    void SetHandleUIForm(HandleUIForm* handle) { m_HandleUIForm = handle; }
    bool NeedMask() const { return m_NeedMask; }
    void SetNeedMask(bool value) { m_NeedMask = value; }
    bool Lock() const { return m_Lock; }
    void SetLock(bool value) { m_Lock = value; }

    // The full name of the panel's class, set when the panel is loaded.
    std::string FormKey;

    void OnInit(const std::any& userData) override;
    void OnUpdate() override;

    virtual void Dispose();
    virtual void OnOpen(const std::any& userData);
    virtual void OnReopen(const std::any& userData);
    virtual void Refresh(const std::any&) {}
    virtual void SetActive(bool active);
    virtual void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {});
    virtual void OnSortOrderChanged(int) {}
    virtual void OnDispose() {}
    // An Open of this panel while it is already open: the manager has warned and calls nothing else;
    // a panel that must not lose such a request keeps it here.
    virtual void OnOpenWhileOpen(const std::any&) {}

    // Canvas order = order × 100, also handed to OnSortOrderChanged.
    void SortOrderChange(int order);

private:
    Engine::Ref<Engine::Canvas> m_Canvas;
    HandleUIForm* m_HandleUIForm = nullptr;
    bool m_NeedMask = false;
    bool m_Lock = false;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
