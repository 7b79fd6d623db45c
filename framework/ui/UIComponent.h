#pragma once

#include "engine/assets/AssetHandle.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CorvaleFrameworkHotFixComponent.h"
#include "framework/core/TypeName.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/ui/UIFormBase.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Corvale::Framework::Runtime::UI {
class UIConfig;
}

namespace Corvale::Framework::Runtime::HotFix::UI {

enum class UIFromStatus : int { None = 0, Loading = 1, Open = 2, Close = 3 };
enum class OpenMode : int { Cover = 0, CloseOther = 1, TopSwitch = 2 };

// The template name of a panel class: `static constexpr const char* UIPrefabName = "..."` in the
// class names another template than the class's simple name.
template <class T>
std::string TemplateNameOf()
{
    if constexpr (requires { T::UIPrefabName; }) {
        return T::UIPrefabName;
    } else {
        return TypeSimpleName(typeid(T));
    }
}

// The manager's handle of one loaded (or loading) panel class.
struct HandleUIForm {
    UIFromStatus Status = UIFromStatus::None;
    Engine::AssetHandle<Engine::UiTemplate> AsyncOperationHandle;
    Engine::Ref<Engine::GameObject> Instance;
    std::unique_ptr<UI::UIFormBase> UIFormBase;
    UI::OpenMode OpenMode = UI::OpenMode::Cover;
    UI::OpenMode PreviousOpenMode = UI::OpenMode::Cover;
    std::any UserData;
    std::weak_ptr<HandleUIForm> SwitchHandleUIForm;
    std::vector<std::function<void(UI::UIFormBase*)>> Complete;

    std::type_index Type = typeid(void);
    std::string Address;
    std::uint64_t OpenSerial = 0;

    // Links handle and panel, sets the form key, initialises the panel, then runs and clears Complete.
    void OnComplete(UI::UIFormBase* form, const std::any& userData);
};

// The single manager of panels: opens, closes, releases, finds and loads them by class, keeps the
// open list (its order is the drawing order: index × 100), ticks the open panels once per frame, top
// first, and carries the UI message bus.
class UIComponent final : public CorvaleFrameworkHotFixComponent {
public:
    using FormFactory = std::function<std::unique_ptr<UI::UIFormBase>()>;
    using FormCallback = std::function<void(UI::UIFormBase*)>;

    explicit UIComponent(Runtime::UI::UIConfig* config);
    ~UIComponent() override;

    void Update() override;

    // --- by class
    template <class T>
    void Open(OpenMode openMode = OpenMode::Cover, const std::any& userData = {}, std::function<void(T*)> onOpen = {})
    {
        Know<T>();
        Open(typeid(T), openMode, userData, Typed<T>(std::move(onOpen)));
    }
    void Open(std::type_index type, OpenMode openMode, const std::any& userData = {}, FormCallback onOpen = {});

    template <class T>
    void Close(const std::any& userData = {}, std::function<void(T*)> onClosed = {}, bool ignoreOpenMode = false,
               bool ignoreLock = false)
    {
        Close(typeid(T), userData, Typed<T>(std::move(onClosed)), ignoreOpenMode, ignoreLock);
    }
    void Close(std::type_index type, const std::any& userData = {}, FormCallback onClosed = {}, bool ignoreOpenMode = false,
               bool ignoreLock = false);
    void Close(UI::UIFormBase* form, const std::any& userData = {}, FormCallback onClosed = {}, bool ignoreOpenMode = false,
               bool ignoreLock = false);

    template <class T>
    void Release(const std::any& userData = {})
    {
        Release(typeid(T), userData);
    }
    void Release(std::type_index type, const std::any& userData = {});
    void Release(UI::UIFormBase* form, const std::any& userData = {});

    // The open panel of exactly class T, or null.
    template <class T>
    T* Get() const
    {
        return static_cast<T*>(GetOpen(typeid(T)));
    }
    template <class T>
    bool Has() const
    {
        return GetOpen(typeid(T)) != nullptr;
    }
    template <class T>
    void Load(const std::any& userData = {}, std::function<void(T*)> onLoad = {})
    {
        Know<T>();
        Load(typeid(T), userData, Typed<T>(std::move(onLoad)));
    }
    void Load(std::type_index type, const std::any& userData, FormCallback onLoad);

    void CloseAll(bool ignoreLock = false);
    void ReleaseAll(bool ignoreLock = false);
    int GetOpeningFormCount() const { return static_cast<int>(m_UIFormsOpenPool.size()); }
    std::vector<UI::UIFormBase*> GetAll() const;
    void SetRectMargin(float top, float bottom, float left, float right);

    // --- the UI message bus
    void RegisterUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver);
    void RemoveUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver);
    void SendUIMessage(const std::string& messageKey, const std::any& userData = {});
    std::size_t ReceiverCount(const std::string& messageKey) const;

    // --- inspection
    const std::vector<std::shared_ptr<HandleUIForm>>& UIFormsPool() const { return m_UIFormsPool; }
    HandleUIForm* FindHandle(std::type_index type) const;
    HandleUIForm* MaskHandle() const { return m_MaskUIFormData.get(); }
    Runtime::UI::UIConfig* Config() const;

    // Makes a panel class known to the untyped operations.
    template <class T>
    void Know()
    {
        static_assert(std::is_base_of_v<UI::UIFormBase, T>);
        if (factories_.count(typeid(T)) == 0) {
            factories_[typeid(T)] = Factory{[] { return std::unique_ptr<UI::UIFormBase>(new T()); }, TemplateNameOf<T>()};
        }
    }

private:
    struct Factory {
        FormFactory make;
        std::string templateName;
    };
    template <class T, class F>
    static FormCallback Typed(F callback)
    {
        if (!callback) return {};
        return [callback = std::move(callback)](UI::UIFormBase* form) { callback(static_cast<T*>(form)); };
    }

    std::shared_ptr<HandleUIForm> Find(std::type_index type) const;
    UI::UIFormBase* GetOpen(std::type_index type) const;
    std::shared_ptr<HandleUIForm> CreateHandle(std::type_index type, Engine::GameObject* parent, const std::any& userData);
    void DropHandle(const std::shared_ptr<HandleUIForm>& handle);
    void AppendOpen(const std::shared_ptr<HandleUIForm>& handle, bool passive);
    void RemoveFromOpen(const std::shared_ptr<HandleUIForm>& handle, bool ignoreOpenMode);
    void Bury(std::unique_ptr<UI::UIFormBase> form);
    void LoadMask();

    std::vector<std::shared_ptr<HandleUIForm>> m_UIFormsPool;
    std::vector<std::shared_ptr<HandleUIForm>> m_UIFormsOpenPool;
    std::shared_ptr<HandleUIForm> m_MaskUIFormData;
    Engine::Ref<Runtime::UI::UIConfig> m_UiConfig;
    std::unordered_map<std::string, std::vector<std::shared_ptr<const MessageReceiver>>> m_MessageReceivers;
    std::vector<std::shared_ptr<HandleUIForm>> m_SwitchedUIForm;

    std::unordered_map<std::type_index, Factory> factories_;
    // Released panels wait here for the next tick: a panel may be released from inside its own
    // callbacks, which must still be able to return through it.
    std::vector<std::unique_ptr<UI::UIFormBase>> graveyard_;
    Engine::AssetHandle<Engine::UiTemplate> maskLoad_;
    std::uint64_t openSerial_ = 0;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
