/*
 * Runs the panels of the UI, with one shared handle per panel type that carries its load,
 * instance, form and status. A first Open or Load starts a template load, and its completion
 * builds the form and runs the callbacks queued on the handle. The open pool is ordered from
 * bottom to top and its indices become the sort orders. Closing parks a panel under the standby
 * object for a later Open, while Release destroys its instance and drops the handle. Panels
 * replaced by a TopSwitch panel are remembered, so that closing that panel brings them back. The
 * same class delivers UI messages by key and ticks the open panels.
 */
#include "framework/ui/UIComponent.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/MaskUIForm.h"
#include "framework/ui/UIConfig.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvale::Framework::Runtime::HotFix::UI {

// The handle link and FormKey are set before OnInit, so OnInit can already use them. The queued
// callbacks follow, in the order they were added.
void HandleUIForm::OnComplete(UI::UIFormBase* form, const std::any& userData)
{
    form->SetHandleUIForm(this);
    form->FormKey = TypeFullName(Type);
    form->OnInit(userData);
    // Taken out first, so a callback that adds to Complete does not disturb this loop.
    auto callbacks = std::move(Complete);
    Complete.clear();
    for (auto& callback : callbacks) {
        if (callback) callback(form);
    }
}

UIComponent::UIComponent(Runtime::UI::UIConfig* config) : m_UiConfig(config)
{
    Engine::Log::Info("Create UIConfig");
    LoadMask();
}

Runtime::UI::UIConfig* UIComponent::Config() const
{
    return m_UiConfig.Get();
}

UIComponent::~UIComponent()
{
    maskLoad_.Release();
    for (auto& handle : m_UIFormsPool) handle->AsyncOperationHandle.Release();
}

// Builds the mask panel outside Open and CreateHandle and parks it as closed. Until its load
// completes m_MaskUIFormData is null, and panels that ask for a mask open without one.
void UIComponent::LoadMask()
{
    Runtime::UI::UIConfig* config = Config();
    Engine::Assets* assets = FrameworkAssets();
    if (!config || !assets || config->MaskUiFormPrefab().empty()) return;
    const std::string address = config->MaskUiFormPrefab();
    maskLoad_ = assets->Load<Engine::UiTemplate>(address);
    maskLoad_.OnCompleted([this, address](const Engine::AssetHandle<Engine::UiTemplate>& load) {
        std::shared_ptr<const Engine::UiTemplate> tpl = load.Result();
        if (!tpl) {
            Engine::Log::Error("界面模板加载失败: " + address);
            return;
        }
        Runtime::UI::UIConfig* cfg = Config();
        Engine::GameObject* instance = tpl->Instantiate(cfg ? cfg->StandBy() : nullptr);
        instance->SetName("MaskUIForm");
        auto handle = std::make_shared<HandleUIForm>();
        handle->Type = typeid(MaskUIForm);
        handle->Address = address;
        handle->AsyncOperationHandle = load;
        handle->Instance = instance;
        auto mask = std::make_unique<MaskUIForm>();
        // The lock keeps the mask from being closed by CloseOther or by a CloseAll that respects
        // locks.
        mask->SetLock(true);
        mask->BindSceneObject(instance);
        handle->UIFormBase = std::move(mask);
        // Complete is empty here, so this only links the form to its handle and runs OnInit.
        handle->OnComplete(handle->UIFormBase.get(), {});
        handle->Status = UIFromStatus::Close;
        handle->OpenMode = OpenMode::Cover;
        m_MaskUIFormData = handle;
        m_UIFormsPool.push_back(handle);
    });
}

// Returns a shared pointer, so the caller's handle outlives its removal from the pools.
std::shared_ptr<HandleUIForm> UIComponent::Find(std::type_index type) const
{
    for (const auto& handle : m_UIFormsPool) {
        if (handle->Type == type) return handle;
    }
    return nullptr;
}

HandleUIForm* UIComponent::FindHandle(std::type_index type) const
{
    return Find(type).get();
}

UI::UIFormBase* UIComponent::GetOpen(std::type_index type) const
{
    for (const auto& handle : m_UIFormsOpenPool) {
        if (handle->Type == type && handle->Status == UIFromStatus::Open) return handle->UIFormBase.get();
    }
    return nullptr;
}

// The argument is a reference, so callers pass their own copy and not an element of one of these
// lists, which the erasing would change under them.
void UIComponent::DropHandle(const std::shared_ptr<HandleUIForm>& handle)
{
    std::erase(m_UIFormsPool, handle);
    std::erase(m_UIFormsOpenPool, handle);
    std::erase(m_SwitchedUIForm, handle);
}

// Starts the load and returns a handle in status Loading, or null when the type has no factory or
// there is no asset system. Callers add to Complete after this returns, so the load must complete
// later than that.
std::shared_ptr<HandleUIForm> UIComponent::CreateHandle(std::type_index type, Engine::GameObject* parent,
                                                        const std::any& userData)
{
    auto factory = factories_.find(type);
    if (factory == factories_.end()) {
        Engine::Log::Error("界面类型未知: " + TypeFullName(type));
        return nullptr;
    }
    auto handle = std::make_shared<HandleUIForm>();
    handle->Status = UIFromStatus::Loading;
    handle->Type = type;
    const std::string templateName = factory->second.templateName;
    Runtime::UI::UIConfig* config = Config();
    handle->Address =
        config ? config->TemplateAddress(templateName) : "UI/" + templateName + Runtime::UI::UIConfig::kTemplateExtension;
    Engine::Assets* assets = FrameworkAssets();
    if (!assets) {
        Engine::Log::Error("界面模板加载失败（没有资源系统）: " + handle->Address);
        return nullptr;
    }
    handle->AsyncOperationHandle = assets->Load<Engine::UiTemplate>(handle->Address);
    // Weak, so a pending load does not keep alive a handle that was dropped meanwhile.
    std::weak_ptr<HandleUIForm> weak = handle;
    Engine::Ref<Engine::GameObject> parentRef(parent);
    const std::string simpleName = TypeSimpleName(type);
    handle->AsyncOperationHandle.OnCompleted(
        [this, weak, parentRef, userData, templateName, simpleName](const Engine::AssetHandle<Engine::UiTemplate>& load) {
        std::shared_ptr<HandleUIForm> h = weak.lock();
        // Close and Release change the status of a loading handle, so a completion that still
        // arrives after them makes no panel.
        if (!h || h->Status != UIFromStatus::Loading) return;
        std::shared_ptr<const Engine::UiTemplate> tpl = load.Result();
        if (!tpl) {
            // Dropping the handle lets the next Open try again instead of waiting for ever.
            Engine::Log::Error("界面模板加载失败: " + h->Address);
            h->AsyncOperationHandle.Release();
            DropHandle(h);
            return;
        }
        Engine::GameObject* instance = tpl->Instantiate(parentRef.Get());
        // A class ShopPanel on template Shop gives the object name "ShopPanel(Shop)"; with equal
        // names the class name stands alone.
        instance->SetName(simpleName == templateName ? simpleName : simpleName + "(" + templateName + ")");
        h->Instance = instance;
        auto maker = factories_.find(h->Type);
        h->UIFormBase = maker->second.make();
        h->UIFormBase->BindSceneObject(instance);
        if (!h->UIFormBase->BindingSucceeded()) {
            Engine::Log::Error("界面模板绑定失败: " + h->Address);
            // The form is released while its scene object still exists, then buried, and only then
            // is the object destroyed. Dropping the handle lets a later Open start afresh.
            h->UIFormBase->Release();
            Bury(std::move(h->UIFormBase));
            Engine::GameObject::Destroy(instance);
            h->AsyncOperationHandle.Release();
            DropHandle(h);
            return;
        }
        // The status is still Loading during OnInit; the first queued callback sets it to Open or
        // Close.
        h->OnComplete(h->UIFormBase.get(), userData);
    });
    m_UIFormsPool.push_back(handle);
    return handle;
}

// What happens depends on the handle's status: no handle starts a load, a loading one queues the
// request, an open one is only told of it, and a closed one is shown again through OnReopen.
// onOpen runs before the form's own handler in each of these cases.
void UIComponent::Open(std::type_index type, OpenMode openMode, const std::any& userData, FormCallback onOpen)
{
    std::shared_ptr<HandleUIForm> handle = Find(type);
    if (!handle) {
        handle = CreateHandle(type, Config() ? Config()->Root() : nullptr, userData);
        if (!handle) return;
        handle->OpenMode = openMode;
        handle->UserData = userData;
        std::weak_ptr<HandleUIForm> weak = handle;
        handle->Complete.push_back([this, weak, onOpen, userData](UI::UIFormBase* form) {
            std::shared_ptr<HandleUIForm> h = weak.lock();
            if (!h) return;
            h->Status = UIFromStatus::Open;
            // The handle's mode is read now, not when the load began, so the last Open made during
            // loading decides it. Cover followed by CloseOther opens as CloseOther.
            AppendOpen(h, false);
            if (onOpen) onOpen(form);
            form->OnOpen(userData);
        });
        return;
    }
    switch (handle->Status) {
    case UIFromStatus::None: return;
    case UIFromStatus::Open:
        Engine::Log::Warning("界面已经被打开");
        if (onOpen) onOpen(handle->UIFormBase.get());
        if (handle->UIFormBase) handle->UIFormBase->OnOpenWhileOpen(userData);
        return;
    case UIFromStatus::Loading:
        handle->PreviousOpenMode = handle->OpenMode;
        handle->OpenMode = openMode;
        handle->UserData = userData;
        // Queues no second AppendOpen, since the Open that began the load does that. Two Opens
        // during one load give one entry in the open pool and two OnOpen calls.
        handle->Complete.push_back([onOpen, userData](UI::UIFormBase* form) {
            if (onOpen) onOpen(form);
            form->OnOpen(userData);
        });
        return;
    case UIFromStatus::Close: {
        handle->PreviousOpenMode = handle->OpenMode;
        handle->OpenMode = openMode;
        handle->UserData = userData;
        bool passive = false;
        auto switched = std::find(m_SwitchedUIForm.begin(), m_SwitchedUIForm.end(), handle);
        // The panel was replaced by a TopSwitch panel and is now asked for directly. With A
        // replaced by B and B by C, the list is [A, B]; Open of A empties it from A on, cuts C's
        // link and closes C unless it is locked. A then returns with its earlier mode, passively,
        // so that it replaces nothing itself.
        if (switched != m_SwitchedUIForm.end()) {
            m_SwitchedUIForm.erase(switched, m_SwitchedUIForm.end());
            if (!m_UIFormsOpenPool.empty()) {
                std::shared_ptr<HandleUIForm> top = m_UIFormsOpenPool.back();
                top->SwitchHandleUIForm.reset();
                Close(top->Type, {}, {}, true, false);
            }
            handle->OpenMode = handle->PreviousOpenMode;
            passive = true;
        }
        handle->Status = UIFromStatus::Open;
        AppendOpen(handle, passive);
        if (onOpen) onOpen(handle->UIFormBase.get());
        handle->UIFormBase->OnReopen(userData);
        return;
    }
    }
    throw std::out_of_range("Status");
}

// Puts the handle on top of the open pool and renumbers the sort orders. When passive is true the
// open mode has no effect on the other panels, which is what a returning panel needs.
void UIComponent::AppendOpen(const std::shared_ptr<HandleUIForm>& handle, bool passive)
{
    if (!passive && handle->OpenMode == OpenMode::TopSwitch && !m_UIFormsOpenPool.empty()) {
        std::shared_ptr<HandleUIForm> last = m_UIFormsOpenPool.back();
        handle->SwitchHandleUIForm = last;
        m_SwitchedUIForm.push_back(last);
        // ignoreOpenMode is true, so closing the replaced panel does not bring back the one it had
        // replaced in its turn.
        Close(last->Type, {}, {}, true, false);
    } else if (!passive && handle->OpenMode == OpenMode::CloseOther) {
        // A copy, because Close removes entries from the pool during the walk. Panels are closed
        // from the top down and locked ones stay.
        const auto open = m_UIFormsOpenPool;
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if ((*it)->UIFormBase && !(*it)->UIFormBase->Lock()) Close((*it)->Type, {}, {}, true, false);
        }
    }
    m_UIFormsOpenPool.push_back(handle);
    // Update compares this serial to leave out panels opened during the running tick.
    handle->OpenSerial = ++openSerial_;
    Runtime::UI::UIConfig* config = Config();
    if (Engine::GameObject* o = handle->Instance.Get()) {
        if (config && config->Root()) o->SetParent(config->Root());
    }
    // The single mask moves directly below the new panel. With [mask, A, B] and B just added,
    // erasing gives [A, B] and inserting before the last gives [A, mask, B], so the sort orders
    // are 0, 1 and 2.
    if (handle->UIFormBase && handle->UIFormBase->NeedMask() && m_MaskUIFormData) {
        std::erase(m_UIFormsOpenPool, m_MaskUIFormData);
        m_UIFormsOpenPool.insert(m_UIFormsOpenPool.end() - 1, m_MaskUIFormData);
        if (Engine::GameObject* mask = m_MaskUIFormData->Instance.Get()) {
            if (config && config->Root()) mask->SetParent(config->Root());
        }
        m_MaskUIFormData->UIFormBase->OnReopen({});
    }
    for (std::size_t i = 0; i < m_UIFormsOpenPool.size(); ++i) {
        if (UI::UIFormBase* form = m_UIFormsOpenPool[i]->UIFormBase.get()) form->SortOrderChange(static_cast<int>(i));
    }
}

// onClosed runs whenever the type had a handle, even if the status did not change, and gets null
// when there is no form.
void UIComponent::Close(std::type_index type, const std::any& userData, FormCallback onClosed, bool ignoreOpenMode,
                        bool ignoreLock)
{
    std::shared_ptr<HandleUIForm> handle = Find(type);
    if (!handle) return;
    switch (handle->Status) {
    case UIFromStatus::None: handle->Status = UIFromStatus::Close; break;
    case UIFromStatus::Loading:
        // Closing during the load drops the handle with its queued callbacks, so the next Open
        // begins a new load.
        handle->AsyncOperationHandle.Release();
        DropHandle(handle);
        handle->Status = UIFromStatus::Close;
        break;
    case UIFromStatus::Open:
        if (handle->UIFormBase && handle->UIFormBase->Lock() && !ignoreLock) break;
        // OnClose runs while the status is still Open, so an Open of the same panel made from
        // within it ends in OnOpenWhileOpen.
        if (handle->UIFormBase) handle->UIFormBase->OnClose(userData, {});
        // The close handler may itself have closed or released this panel.
        if (handle->Status == UIFromStatus::Open) {
            RemoveFromOpen(handle, ignoreOpenMode);
            handle->Status = UIFromStatus::Close;
            // A closed panel waits in standby; what its cards were made from need not wait with it.
            if (handle->UIFormBase) handle->UIFormBase->ReleaseTemplates();
        }
        break;
    case UIFromStatus::Close: break;
    default: throw std::out_of_range("Status");
    }
    if (onClosed) onClosed(handle->UIFormBase.get());
}

void UIComponent::Close(UI::UIFormBase* form, const std::any& userData, FormCallback onClosed, bool ignoreOpenMode,
                        bool ignoreLock)
{
    if (form && form->GetHandleUIForm())
        Close(form->GetHandleUIForm()->Type, userData, std::move(onClosed), ignoreOpenMode, ignoreLock);
}

// Moves the panel to standby and, for a TopSwitch panel, brings back the one it replaced. If A was
// replaced by B, closing B reopens A with the data of A's last Open. With ignoreOpenMode, or when
// A has been released, nothing returns.
void UIComponent::RemoveFromOpen(const std::shared_ptr<HandleUIForm>& handle, bool ignoreOpenMode)
{
    std::erase(m_UIFormsOpenPool, handle);
    Runtime::UI::UIConfig* config = Config();
    if (Engine::GameObject* o = handle->Instance.Get()) {
        if (config && config->StandBy()) o->SetParent(config->StandBy());
    }
    if (ignoreOpenMode || handle->OpenMode != OpenMode::TopSwitch) return;
    std::shared_ptr<HandleUIForm> linked = handle->SwitchHandleUIForm.lock();
    if (!linked || !linked->UIFormBase) return;
    linked->Status = UIFromStatus::Open;
    // Passive, so the returning panel's own mode does not close or replace others again.
    AppendOpen(linked, true);
    std::erase(m_SwitchedUIForm, linked);
    linked->UIFormBase->OnReopen(linked->UserData);
}

void UIComponent::Release(std::type_index type, const std::any&)
{
    std::shared_ptr<HandleUIForm> handle = Find(type);
    if (!handle) return;
    switch (handle->Status) {
    case UIFromStatus::Open:
    case UIFromStatus::Close:
        if (handle->UIFormBase) {
            // The form lets go of what it holds before its scene object is destroyed below.
            handle->UIFormBase->Release();
            handle->UIFormBase->OnDispose();
        }
        std::erase(m_UIFormsOpenPool, handle);
        if (Engine::GameObject* o = handle->Instance.Get()) Engine::GameObject::Destroy(o);
        handle->Instance.Reset();
        handle->AsyncOperationHandle.Release();
        // The form's own code may be what called Release, so it is not deleted here but kept until
        // the next Update.
        Bury(std::move(handle->UIFormBase));
        break;
    case UIFromStatus::Loading: handle->AsyncOperationHandle.Release(); break;
    case UIFromStatus::None: break;
    default: throw std::out_of_range("Status");
    }
    // Marks the handle as gone for code that still holds it, such as the check in Close after
    // OnClose.
    handle->Status = UIFromStatus::None;
    std::erase(m_UIFormsPool, handle);
    if (handle == m_MaskUIFormData) m_MaskUIFormData.reset();
}

void UIComponent::Release(UI::UIFormBase* form, const std::any& userData)
{
    if (form && form->GetHandleUIForm()) Release(form->GetHandleUIForm()->Type, userData);
}

void UIComponent::Bury(std::unique_ptr<UI::UIFormBase> form)
{
    if (form) graveyard_.push_back(std::move(form));
}

// Prepares a panel in standby without showing it; a later Open finds it in status Close. If the
// form already exists onLoad runs at once, and during a load it is queued.
void UIComponent::Load(std::type_index type, const std::any& userData, FormCallback onLoad)
{
    std::shared_ptr<HandleUIForm> handle = Find(type);
    if (handle) {
        if (handle->Status == UIFromStatus::Loading) {
            if (onLoad) handle->Complete.push_back(onLoad);
        } else if (handle->Status == UIFromStatus::Open || handle->Status == UIFromStatus::Close) {
            if (onLoad) onLoad(handle->UIFormBase.get());
        }
        return;
    }
    handle = CreateHandle(type, Config() ? Config()->StandBy() : nullptr, userData);
    if (!handle) return;
    std::weak_ptr<HandleUIForm> weak = handle;
    handle->Complete.push_back([weak, onLoad](UI::UIFormBase* form) {
        if (auto h = weak.lock()) h->Status = UIFromStatus::Close;
        if (onLoad) onLoad(form);
    });
}

void UIComponent::CloseAll(bool ignoreLock)
{
    // A copy, since closing a loading panel takes its handle out of the pool. The lock is tested
    // here, so Close is told to ignore it, and ignoring the open mode keeps replaced panels from
    // returning during the sweep.
    const auto pool = m_UIFormsPool;
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        const auto& handle = *it;
        if (!handle->UIFormBase || !handle->UIFormBase->Lock() || ignoreLock) {
            Close(handle->Type, {}, {}, true, true);
            handle->SwitchHandleUIForm.reset();
        }
    }
}

void UIComponent::ReleaseAll(bool ignoreLock)
{
    const auto pool = m_UIFormsPool;
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        const auto& handle = *it;
        // The mask stays, because it is loaded only once, by the constructor, and later panels
        // still need it.
        if (handle == m_MaskUIFormData) continue;
        if (!handle->UIFormBase || !handle->UIFormBase->Lock() || ignoreLock) {
            Release(handle->Type);
            std::erase(m_SwitchedUIForm, handle);
        }
    }
}

// Ordered from bottom to top, with the mask included while it is in the open pool. The pointers
// stay owned by the handles.
std::vector<UI::UIFormBase*> UIComponent::GetAll() const
{
    std::vector<UI::UIFormBase*> all;
    for (const auto& handle : m_UIFormsOpenPool) all.push_back(handle->UIFormBase.get());
    return all;
}

// Turns four margins into a size delta and a position that allows for the pivot. Top 30, bottom
// 40, left 10 and right 20 give offsets (10, 40) and (-20, -30), so the size is (-30, -70); with a
// pivot of 0.5 the position is (-5, 5).
void UIComponent::SetRectMargin(float top, float bottom, float left, float right)
{
    Runtime::UI::UIConfig* config = Config();
    if (!config) return;
    for (Engine::GameObject* o : {config->Root(), config->StandBy()}) {
        if (!o) continue;
        Engine::RectTransform* rt = o->Transform();
        const Engine::Vector2 offsetMin{left, bottom};
        const Engine::Vector2 offsetMax{-right, -top};
        const Engine::Vector2 size{offsetMax.x - offsetMin.x, offsetMax.y - offsetMin.y};
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({offsetMin.x + size.x * rt->Pivot().x, offsetMin.y + size.y * rt->Pivot().y});
    }
}

void UIComponent::Update()
{
    // Destroys the forms buried since the last tick, before this tick calls into a panel.
    graveyard_.clear();
    // A panel opened by another's OnUpdate gets a higher serial and waits for the next tick: with
    // 7 here, it gets 8 and is passed over.
    const std::uint64_t tickStart = openSerial_;
    for (int i = static_cast<int>(m_UIFormsOpenPool.size()) - 1; i >= 0; --i) {
        // OnUpdate may close several panels at once. If five were open and the top one leaves only
        // two, the next index 3 is brought down to 1.
        if (i >= static_cast<int>(m_UIFormsOpenPool.size())) i = static_cast<int>(m_UIFormsOpenPool.size()) - 1;
        if (i < 0) break;
        // This copy keeps the handle alive if OnUpdate releases the panel.
        std::shared_ptr<HandleUIForm> handle = m_UIFormsOpenPool[static_cast<std::size_t>(i)];
        if (handle->OpenSerial > tickStart || !handle->UIFormBase) continue;
        handle->UIFormBase->OnUpdate();
    }
}

void UIComponent::RegisterUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver)
{
    m_MessageReceivers[messageKey].push_back(std::make_shared<const MessageReceiver>(messageReceiver));
}

// Searches from the end, so of equal receivers the one registered last goes first, and one call
// removes one entry.
void UIComponent::RemoveUIMessageReceiver(const std::string& messageKey, const MessageReceiver& messageReceiver)
{
    auto it = m_MessageReceivers.find(messageKey);
    if (it == m_MessageReceivers.end()) return;
    auto& list = it->second;
    for (auto r = list.rbegin(); r != list.rend(); ++r) {
        if (**r == messageReceiver) {
            // The base of a reverse iterator points one past its element, so stepping on first
            // gives the forward iterator to the match itself.
            list.erase(std::next(r).base());
            return;
        }
    }
}

void UIComponent::SendUIMessage(const std::string& messageKey, const std::any& userData)
{
    auto it = m_MessageReceivers.find(messageKey);
    if (it == m_MessageReceivers.end() || it->second.empty()) return;
    // The list as it stands now: receivers added or removed by this delivery count from the next one.
    const auto snapshot = it->second;
    for (const auto& receiver : snapshot) {
        // Asked right before each call, so a receiver whose element was released earlier in this
        // delivery is passed over.
        if (receiver->Alive()) (*receiver)(userData);
    }
}

// Counts registrations, including those of receivers that are no longer alive but have not been
// removed.
std::size_t UIComponent::ReceiverCount(const std::string& messageKey) const
{
    auto it = m_MessageReceivers.find(messageKey);
    return it == m_MessageReceivers.end() ? 0 : it->second.size();
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
