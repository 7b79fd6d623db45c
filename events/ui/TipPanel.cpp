/*
 * Routes tips from bus messages to widgets. Text and attribute tips are queued: the first Show
 * call starts a coroutine that takes entries out in order, clones a template for each and waits a
 * spacing, while later calls only add to the queue. Area and person tips go straight to a single
 * widget, and the sub-groups receive the form's init, update, open and release calls. The normal
 * and achievement text queues drain separately but share curShowTipInfo, curShowTipUI and
 * _cancellationToken.
 */
#include "events/ui/TipPanel.h"

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "events/ui/AreaTip.h"
#include "events/ui/GetAttrTip.h"
#include "events/ui/MendicityTipUIGroup.h"
#include "events/ui/MissionTipUIGroup.h"
#include "events/ui/NewPersonTip.h"
#include "events/ui/RefineOverTipUIGroup.h"
#include "events/ui/RewardTipUIGroup.h"
#include "events/ui/TipUI.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::UIFromStatus;

// The widget on a template child, added when the template does not carry it.
template <class T>
T* WidgetOn(Engine::GameObject* o)
{
    // A missing child gives a null widget, which the code that uses it checks for.
    if (o == nullptr) return nullptr;
    if (T* found = o->GetComponent<T>()) return found;
    return o->AddComponent<T>();
}

} // namespace

TipPanel::TipPanel() = default;

TipPanel::~TipPanel() = default;

UI::TipUI* TipPanel::CurShowTipUI() const
{
    return curShowTipUI.Get();
}

void TipPanel::InstallField()
{
    m_RewardTipUIGroup = BindSubUIGroup<TipPanelNS::RewardTipUIGroup>("RewardTip");
    m_MendicityTipUIGroup = BindSubUIGroup<TipPanelNS::MendicityTipUIGroup>("MendicityTip");
    m_MissionTipUIGroup = BindSubUIGroup<TipPanelNS::MissionTipUIGroup>("MissionTip");
    m_RefineOverTipUIGroup = BindSubUIGroup<TipPanelNS::RefineOverTipUIGroup>("RefineOverTip");
    m_TipTipUI = WidgetOn<UI::TipUI>(BindChild("Tip"));
    m_GetAttrTipGetAttrTip = WidgetOn<UI::GetAttrTip>(BindChild("GetAttrTip"));
    m_AreaTipAreaTip = WidgetOn<UI::AreaTip>(BindChild("AreaTip"));
    m_NewPersonTipNewPersonTip = WidgetOn<UI::NewPersonTip>(BindChild("NewPersonTip"));
}

// A group that was not bound is null and is skipped, here and in the three forwarding methods
// below.
void TipPanel::InitSubUIGroup(const std::any& userData)
{
    if (m_RewardTipUIGroup) m_RewardTipUIGroup->OnInit(userData);
    if (m_MendicityTipUIGroup) m_MendicityTipUIGroup->OnInit(userData);
    if (m_MissionTipUIGroup) m_MissionTipUIGroup->OnInit(userData);
    if (m_RefineOverTipUIGroup) m_RefineOverTipUIGroup->OnInit(userData);
}

void TipPanel::UpdateSubUIGroup()
{
    if (m_RewardTipUIGroup) m_RewardTipUIGroup->OnUpdate();
    if (m_MendicityTipUIGroup) m_MendicityTipUIGroup->OnUpdate();
    if (m_MissionTipUIGroup) m_MissionTipUIGroup->OnUpdate();
    if (m_RefineOverTipUIGroup) m_RefineOverTipUIGroup->OnUpdate();
}

void TipPanel::OpenSubUIGroup(const std::any& userData)
{
    if (m_RewardTipUIGroup) m_RewardTipUIGroup->OnFormOpen(userData);
    if (m_MendicityTipUIGroup) m_MendicityTipUIGroup->OnFormOpen(userData);
    if (m_MissionTipUIGroup) m_MissionTipUIGroup->OnFormOpen(userData);
    if (m_RefineOverTipUIGroup) m_RefineOverTipUIGroup->OnFormOpen(userData);
}

void TipPanel::DisposeSubUIGroup()
{
    if (m_RewardTipUIGroup) m_RewardTipUIGroup->Release();
    if (m_MendicityTipUIGroup) m_MendicityTipUIGroup->Release();
    if (m_MissionTipUIGroup) m_MissionTipUIGroup->Release();
    if (m_RefineOverTipUIGroup) m_RefineOverTipUIGroup->Release();
}

void TipPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("TipPanelShowTip", &TipPanel::OnShowTip);
    RegisterUIMessageReceiver("TipPanelShowAchieveTip", &TipPanel::OnShowAchieveTip);
    RegisterUIMessageReceiver("TipPanelShowGetAttrTip", &TipPanel::OnShowGetAttrTip);
    InitAreaTip();
    InitPersonTip();
    // Other panels empty the normal queue when they open, while this panel is open.
    TipQueueClear() = [this, life = LifeToken()] {
        // The hook is reachable from outside the panel, so it tests the life token before touching
        // a member.
        if (life.expired()) return;
        const auto* handle = GetHandleUIForm();
        // Achievement tips stay queued. A normal drain under way finds its queue empty after the
        // current wait and ends by itself.
        if (handle != nullptr && handle->Status == UIFromStatus::Open) _infos.clear();
    };
}

void TipPanel::OnRelease()
{
    // The hook captures this panel, so it is taken away on release.
    TipQueueClear() = nullptr;
}

void TipPanel::InitAreaTip()
{
    if (m_AreaTipAreaTip != nullptr) m_AreaTipAreaTip->InitComponent();
    RegisterUIMessageReceiver("TipPanelShowAreaTip", &TipPanel::OnShowAreaTip);
}

void TipPanel::InitPersonTip()
{
    if (m_NewPersonTipNewPersonTip != nullptr) m_NewPersonTipNewPersonTip->InitComponent();
    RegisterUIMessageReceiver("TipPanelShowPersonTip", &TipPanel::OnShowPersonTip);
}

// --- bus handlers

void TipPanel::OnShowTip(const std::any& userData)
{
    // any_cast matches the stored type exactly: text sent as a const char* fits neither branch and
    // shows nothing.
    if (const auto* info = std::any_cast<std::string>(&userData)) ShowTip(*info);
    else if (const auto* para = std::any_cast<UI::BaseTipPara>(&userData)) ShowTip(*para);
}

void TipPanel::OnShowAchieveTip(const std::any& userData)
{
    if (const auto* info = std::any_cast<std::string>(&userData)) ShowTip(UI::BaseTipPara().SetInfo(*info).SetIsArchiveTip(true));
}

void TipPanel::OnShowGetAttrTip(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::GetAttrPara>(&userData)) ShowGetAttrTip(*para);
}

void TipPanel::OnShowAreaTip(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::BaseTipPara>(&userData)) ShowAreaTip(*para);
}

void TipPanel::OnShowPersonTip(const std::any& userData)
{
    if (const auto* para = std::any_cast<UI::PersonTipPara>(&userData)) ShowPersonTip(*para);
}

// --- showing

void TipPanel::ShowTip(const std::string& info)
{
    ShowTip(UI::BaseTipPara().SetInfo(info));
}

void TipPanel::ShowTip(const UI::BaseTipPara& para)
{
    const bool isArchiveTip = para.IsArchiveTip;
    std::deque<UI::BaseTipPara>& queue = isArchiveTip ? achieveInfos : _infos;
    bool& draining = isArchiveTip ? _isShowAchieveAni : _isShowAni;
    // If A was taken out last and B is still queued, another A is dropped, but another B is queued
    // a second time.
    if (draining) {
        // Only the tip taken out last counts as a duplicate, whichever queue it came from.
        if (para.Info != curShowTipInfo.Info) queue.push_back(para);
        return;
    }
    queue.push_back(para);
    // Set before the coroutine starts, so a tip arriving from then on joins the queue instead of
    // starting a second drain of it.
    draining = true;
    // Starting either text queue replaces the shared token. A wait under way keeps the one it
    // captured, and the next wait of either queue takes the new one.
    _cancellationToken = std::make_shared<bool>(false);
    DrainTips(isArchiveTip).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> TipPanel::DrainTips(bool isArchiveTip)
{
    std::deque<UI::BaseTipPara>& queue = isArchiveTip ? achieveInfos : _infos;
    while (!queue.empty()) {
        // Copied before the pop destroys the front entry. The copy also stays as the text that new
        // tips are compared with.
        curShowTipInfo = queue.front();
        queue.pop_front();
        UI::TipUI* line = CloneTemplate(m_TipTipUI);
        curShowTipUI = line;
        // A failed clone shows nothing, yet its spacing is still waited.
        if (line != nullptr) line->Init(curShowTipInfo);
        // A named awaiter: g++ 12 destroys a co_await operand's temporaries twice.
        auto spacing =
            Engine::WaitUntil(CancellableWait(_isShowAchieveAni ? kAchieveTipSpacing : kTipSpacing, _cancellationToken));
        // The queue is tested again only after the wait, so the flag stays set for one spacing
        // after the last tip. The spacing follows _isShowAchieveAni, so normal tips also take the
        // achievement spacing while that queue is draining.
        co_await spacing;
    }
    (isArchiveTip ? _isShowAchieveAni : _isShowAni) = false;
}

void TipPanel::ShowGetAttrTip(const UI::GetAttrPara& para)
{
    // Attribute tips are queued without a duplicate check, so equal ones each get their own clone.
    _getAttrParas.push_back(para);
    if (_isShowGetAttrTip) return;
    _isShowGetAttrTip = true;
    _cancelGetAttrTip = std::make_shared<bool>(false);
    DrainGetAttrTips().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> TipPanel::DrainGetAttrTips()
{
    while (!_getAttrParas.empty()) {
        UI::GetAttrPara para = std::move(_getAttrParas.front());
        _getAttrParas.pop_front();
        if (UI::GetAttrTip* tip = CloneTemplate(m_GetAttrTipGetAttrTip)) tip->InitAttTip(para);
        auto spacing = Engine::WaitUntil(CancellableWait(kAttrTipSpacing, _cancelGetAttrTip));
        co_await spacing;
    }
    _isShowGetAttrTip = false;
}

void TipPanel::ShowAreaTip(const UI::BaseTipPara& para)
{
    if (m_AreaTipAreaTip != nullptr) m_AreaTipAreaTip->Show(para);
}

void TipPanel::ShowPersonTip(const UI::PersonTipPara& para)
{
    if (m_NewPersonTipNewPersonTip != nullptr) m_NewPersonTipNewPersonTip->Show(para);
}

std::function<bool()> TipPanel::CancellableWait(float seconds, const CancellationSource& source)
{
    Engine::App* app = Engine::App::Current();
    // Without an app there is no clock to wait on, so the condition holds at once.
    if (app == nullptr) return [] { return true; };
    Engine::Scheduler* scheduler = &app->GetScheduler();
    // The engine's Delay on the same clock, with its tolerance, so both take the same frames.
    constexpr double kTolerance = 1e-5;
    const double due = scheduler->Now() + seconds;
    // With Now() at 10 and a wait of 0.5, due is 10.5, and a frame at 10.499995 already passes
    // thanks to the tolerance. The token is captured by value, which keeps its flag alive as long
    // as the wait.
    return [due, source, scheduler] { return (source && *source) || scheduler->Now() + kTolerance >= due; };
}

template <class T>
T* TipPanel::CloneTemplate(T* original)
{
    Engine::GameObject* parent = SceneObject();
    // A missing template or parent gives null, and the drains then show nothing for that entry.
    if (original == nullptr || original->GetGameObject() == nullptr || parent == nullptr) return nullptr;
    Engine::GameObject* clone = Engine::GameObject::Instantiate(*original->GetGameObject(), parent);
    return clone != nullptr ? clone->GetComponent<T>() : nullptr;
}

} // namespace Halvek
