#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ui/InstanceHandle.h"
#include "framework/ui/MessageReceiver.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace Corvale::Framework::Runtime::HotFix::UI {

// Base of every UI element with code behind it (panels, sub-panels): a plain object bound to one
// scene object of a UI template. The virtual operations are listed in the order the framework calls
// them over an element's life; Release takes everything the element holds with it.
class UIBase {
public:
    UIBase();
    virtual ~UIBase();
    UIBase(const UIBase&) = delete;
    UIBase& operator=(const UIBase&) = delete;

    Engine::GameObject* SceneObject() const { return m_SceneObject.Get(); }
    Engine::RectTransform* Transform() const;

    // --- the life of an element
    virtual void BindSceneObject(Engine::GameObject* sceneObject);
    virtual void InstallField() {}
    virtual void InitSubUIGroup(const std::any& userData);
    virtual void UpdateSubUIGroup() {}
    virtual void OpenSubUIGroup(const std::any& userData);
    // The receiver record is made once, with the element, so a second call cannot lose it.
    virtual void OnInit(const std::any& userData);
    virtual void OnUpdate() {}
    virtual void DisposeSubUIGroup() {}
    virtual void OnRelease() {}

    // --- what the element holds
    void AddDependency(InstanceHandle handle);
    void AddDependency(std::shared_ptr<IDisposable> disposable);
    void ReleaseAllHandle();
    // The templates of what is made inside the element, one hold per address: while it is held, a
    // later instance of the same template is served from the asset system's cache instead of being
    // read and parsed again. Release and ReleaseTemplates let them go.
    void HoldTemplate(const std::string& address, const Engine::AssetHandle<Engine::UiTemplate>& load);
    bool HoldsTemplate(const std::string& address) const { return m_Templates.count(address) != 0; }
    void ReleaseTemplates() { m_Templates.clear(); }

    // --- the element's side of the message bus
    void RegisterUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver);
    template <class C>
    void RegisterUIMessageReceiver(const std::string& messageKey, void (C::*method)(const std::any&))
    {
        RegisterUIMessageReceiver(messageKey, MessageReceiver::Of(static_cast<C*>(this), method, LifeToken()));
    }
    void RemoveUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver);
    template <class C>
    void RemoveUIMessageReceiver(const std::string& messageKey, void (C::*method)(const std::any&))
    {
        RemoveUIMessageReceiver(messageKey, MessageReceiver::Of(static_cast<C*>(this), method));
    }
    void SendUIMessage(const std::string& messageKey, const std::any& userData = {});
    void RemoveAllUIMessageReceiver();
    const std::map<std::string, std::vector<MessageReceiver>>& RegisteredUIMessageReceivers() const
    {
        return m_RegisteredUIMessageReceivers;
    }

    // Releases the element: sub-panels, bound children, receivers, handles, disposables, OnRelease.
    // A second call does nothing.
    void Release();
    bool IsReleased() const { return released_; }

    // Expires when the element is released or destroyed: receivers, delays and tweens tied to it die
    // with it and never run afterwards.
    std::weak_ptr<const void> LifeToken() const { return life_; }
    // An engine object that lives exactly as long as the element is not released, for binding tasks
    // (`task.BindTo(Lifetime())`) and tweens (`tween.BindTo(Lifetime())`).
    Engine::Object* Lifetime() const { return lifetime_.get(); }

    // False once a child path of InstallField was missing: the element must not be used.
    bool BindingSucceeded() const { return bindingOk_; }

protected:
    // Binding by child path in InstallField. A missing child or component is logged with its path and
    // marks the binding failed.
    Engine::GameObject* BindChild(std::string_view path);
    template <class T>
    T* BindField(std::string_view path)
    {
        Engine::GameObject* root = SceneObject();
        T* found = Engine::Bind<T>(root, path);
        if (!found) bindingOk_ = false;
        return found;
    }
    // The canvas group on the element's own object, added when the template has none (the fades of
    // panels and sub-panels run on it); null before the element is bound.
    Engine::CanvasGroup* OwnCanvasGroup();
    // A sub-panel on the child at `path`, created, bound and tied to this element; owned by it.
    template <class T>
    T* BindSubUIGroup(std::string_view path);
    void MarkBindingFailed() { bindingOk_ = false; }

private:
    friend class UIGroupBase;

    Engine::Ref<Engine::GameObject> m_SceneObject;
    std::vector<InstanceHandle> m_Handles;
    std::map<std::string, Engine::AssetHandle<Engine::UiTemplate>> m_Templates;
    std::vector<std::shared_ptr<IDisposable>> m_Disposables;
    std::map<std::string, std::vector<MessageReceiver>> m_RegisteredUIMessageReceivers;
    std::vector<std::unique_ptr<UIBase>> ownedChildren_;
    std::shared_ptr<int> life_;
    std::unique_ptr<Engine::Object> lifetime_;
    bool released_ = false;
    bool bindingOk_ = true;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI

#include "framework/ui/UIGroupBase.h"

template <class T>
T* Corvale::Framework::Runtime::HotFix::UI::UIBase::BindSubUIGroup(std::string_view path)
{
    Engine::GameObject* child = BindChild(path);
    if (!child) return nullptr;
    auto owned = std::make_unique<T>();
    T* group = owned.get();
    ownedChildren_.push_back(std::move(owned));
    group->BindSceneObject(child);
    if (!group->BindingSucceeded()) bindingOk_ = false;
    group->BindParent(this);
    return group;
}
