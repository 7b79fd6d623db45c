/*
 * Lists a partner's extra skills in a popup and swaps the picked one for another, either at once
 * or after a rewarded ad. Opening the popup starts one asynchronous creation per skill, and each
 * finished option joins the shared list. A tapped option sends itself as a message, and the popup
 * moves the highlight to it. Confirming copies the partner and skill out of the popup, starts the
 * re-forge and closes. The opening number serial_ ties late creations to the opening that asked
 * for them, so it must change whenever the list is dropped.
 */
#include "journey/PartnerInfoSkills.h"

#include "journey/PartnerInfo.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIFormRoot.h"
#include "services/ADMgr.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// Compares pointers, not contents: a different SkillLogic object with the same name does not count
// as held.
bool Holds(const Logic::PartnerLogic& partner, const std::shared_ptr<Logic::SkillLogic>& skill)
{
    return std::find(partner._extraSkills.begin(), partner._extraSkills.end(), skill) != partner._extraSkills.end();
}

} // namespace

// --- an option ----------------------------------------------------------------------------------------

void SkillOption::InitComponent()
{
    // Init calls this on every use, so the guard keeps a second click listener from being added.
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* root = GetGameObject();
    _txtInfo = Engine::Bind<Engine::Text>(root, "Info");
    _btnClick = root->GetComponent<Engine::Button>();
    _icon = root->GetComponent<Engine::Image>();
    if (_btnClick) _btnClick->OnClick().AddListener([this] { ChooseSkill(); });
}

void SkillOption::Init(std::shared_ptr<Logic::SkillLogic> skill)
{
    // The fields must be bound before RefreshInfo, which skips a text it does not have.
    InitComponent();
    curSkill_ = std::move(skill);
    RefreshInfo();
}

void SkillOption::RefreshInfo()
{
    // Without a skill the text is emptied, so no earlier name stays on the option.
    if (_txtInfo) _txtInfo->SetText(curSkill_ != nullptr ? curSkill_->Name : std::string());
}

void SkillOption::ChooseSkill()
{
    // The option does not highlight itself; the popup does that, because it must also clear the
    // previous choice. The payload has to be exactly a SkillOption*, since the receiver's any_cast
    // accepts no other pointer type, not even a base class.
    Logic::LogicContext::Send(RefreshSkillUIGroup::kChooseSkillKey, this);
}

void SkillOption::RefreshState(bool chosen)
{
    chosen_ = chosen;
    if (_icon) Mgr::ResMgr::Instance().SetSpriteHelp(_icon, chosen ? kChosenSprite : kUnChosenSprite).Forget();
}

// --- the popup ----------------------------------------------------------------------------------------

void RefreshSkillUIGroup::InstallField()
{
    m_SkillSViewScrollRect = BindField<Engine::ScrollRect>("Rim/SkillSView");
    m_SkillSViewRect = BindField<Engine::RectTransform>("Rim/SkillSView");
    m_RimRect = BindField<Engine::RectTransform>("Rim");
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_TipRect = BindField<Engine::RectTransform>("Rim/Confirm/Tip");
    m_BkgButton = BindField<Engine::Button>("Bkg");
}

void RefreshSkillUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    // Listeners are added here and not in OnOpen, which runs for each opening and would stack
    // them.
    if (m_ConfirmButton) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { ShowFrame(false); });
    RegisterUIMessageReceiver(kChooseSkillKey, &RefreshSkillUIGroup::OnChooseSkill);
}

void RefreshSkillUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    // The payload must hold a shared_ptr<PartnerLogic> exactly. Any other type, or a null pointer
    // inside it, closes the popup before its state is touched.
    const auto* partner = std::any_cast<std::shared_ptr<Logic::PartnerLogic>>(&userData);
    if (partner == nullptr || *partner == nullptr) {
        Close({});
        return;
    }
    // Starts from nothing, so that ShowFrame(true) has a scale to grow from.
    if (m_RimRect) m_RimRect->SetLocalScale(Engine::Vector2::Zero());
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (m_TipRect) m_TipRect->GetGameObject()->SetActive(player != nullptr && player->CanFreeRefreshSkill);
    curPartner_ = *partner;
    curChosenSkill_ = nullptr;
    _canClick = true;
    const int n = static_cast<int>((*partner)->_extraSkills.size());
    if (n > 0) {
        // The whole batch shares one number. If this opening gets 1 and the popup closes, serial_
        // becomes 2, and an option still loading with 1 is discarded on arrival.
        const int serial = ++serial_;
        for (const auto& skill : (*partner)->_extraSkills)
            CreateOption(skill, serial).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
        // Sizes come from the skill count and need not wait for the options: three skills give a
        // list height of 100 * 3 + 20 = 320 and a frame height of 100 * 3 + 380 = 680.
        if (m_SkillSViewRect) m_SkillSViewRect->SetSizeDelta({kOptionWidth, ListHeight(n)});
        if (m_RimRect) m_RimRect->SetSizeDelta({kFrameWidth, FrameHeight(n)});
    }
    ShowFrame(true);
}

void RefreshSkillUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
    // Makes creations still in flight stale; otherwise they would add options to a list that has
    // already been emptied.
    ++serial_;
    for (auto it = options_.rbegin(); it != options_.rend(); ++it) (*it)->DestroySelf();
    options_.clear();
    // This raw pointer refers to one of the options just destroyed, so it must not outlive the
    // list.
    curChosenSkill_ = nullptr;
}

// The skill is taken by value because the coroutine resumes after the caller's loop has moved on;
// a reference parameter could dangle by then.
Engine::Task<> RefreshSkillUIGroup::CreateOption(std::shared_ptr<Logic::SkillLogic> skill, int serial)
{
    Engine::GameObject* parent = nullptr;
    if (m_SkillSViewScrollRect != nullptr && m_SkillSViewScrollRect->Content() != nullptr)
        parent = m_SkillSViewScrollRect->Content()->GetGameObject();
    Engine::GameObject* go = (co_await InstantiateTemplate(kOptionTemplate, parent)).Get();
    if (go == nullptr) co_return;
    // An option that arrives after the popup closed (or opened again) belongs to no list.
    if (serial != serial_) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    // The number is the order of arrival, which can differ from the skill order when loads finish
    // out of turn.
    go->SetName("SkillOption" + std::to_string(options_.size()));
    auto* option = Varnholt::UIFormRoot::GetOrAddComponect<SkillOption>(go);
    option->Init(std::move(skill));
    option->RefreshState(false);
    options_.push_back(option);
}

void RefreshSkillUIGroup::OnChooseSkill(const std::any& payload)
{
    SkillOption* const* option = std::any_cast<SkillOption*>(&payload);
    if (option == nullptr || *option == nullptr) return;
    // Accepts only options of the current list, comparing the pointer without following it, so a
    // message from another option changes nothing.
    if (std::find(options_.begin(), options_.end(), *option) == options_.end()) return;
    // The old choice is cleared before the new one is set. When the same option is tapped twice,
    // this order leaves it chosen.
    if (curChosenSkill_ != nullptr) curChosenSkill_->RefreshState(false);
    curChosenSkill_ = *option;
    curChosenSkill_->RefreshState(true);
}

// Grows or shrinks the frame. Hiding blocks the confirm button at once and closes the popup only
// when the shrink completes; with no frame to animate, it closes directly.
void RefreshSkillUIGroup::ShowFrame(bool show)
{
    if (!show) _canClick = false;
    if (m_RimRect == nullptr) {
        if (!show) Close({});
        return;
    }
    // A tween still running would fight the new one over the same scale, for example when the
    // background is tapped while the frame is growing.
    Engine::Tween::Kill(m_RimRect);
    Engine::Tween tween = Engine::Tween::Create(m_RimRect);
    tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale,
             show ? Engine::Vector2::One() : Engine::Vector2::Zero(), kAniDura);
    tween.BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    if (!show) tween.OnComplete([this] { Close({}); });
}

// Static, so an ad callback can run it without the popup. Success is judged by looking for the old
// skill again after ChangeSkill: if it is still in the list, nothing was drawn and the result is
// false.
bool RefreshSkillUIGroup::Reforge(const std::weak_ptr<Logic::PartnerLogic>& partner,
                                  const std::shared_ptr<Logic::SkillLogic>& skill)
{
    // The lock keeps the partner alive through the change and both searches.
    const std::shared_ptr<Logic::PartnerLogic> held = partner.lock();
    if (held == nullptr || skill == nullptr || !Holds(*held, skill)) return false;
    held->ChangeSkill(skill);
    const bool changed = !Holds(*held, skill);
    // Sent even when the skill stayed; only the early return above skips it.
    Logic::LogicContext::Send(PartnerInfo::kRefreshSkillInfoKey);
    return changed;
}

void RefreshSkillUIGroup::OnConfirmClick()
{
    if (!_canClick || curPartner_.expired()) return;
    if (curChosenSkill_ == nullptr || curChosenSkill_->CurSkill() == nullptr) {
        Logic::LogicContext::ShowTip(kChooseFirstTip);
        return;
    }
    // Blocks a second confirm, which could spend the free re-forge or request an ad twice.
    _canClick = false;
    // Taken now: the popup's fields belong to whoever it is opened for next, which may happen before
    // the ad answers.
    const std::weak_ptr<Logic::PartnerLogic> partner = curPartner_;
    const std::shared_ptr<Logic::SkillLogic> skill = curChosenSkill_->CurSkill();
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (Mgr::ADMgr::FreeAdApplies() || (player != nullptr && player->CanFreeRefreshSkill)) {
        // The free re-forge is spent only when a skill really changed.
        if (Reforge(partner, skill) && player != nullptr) player->CanFreeRefreshSkill = false;
    } else {
        // The callback captures no popup pointer, as the popup closes below without waiting for
        // the ad. The weak partner may expire meanwhile, and Reforge then returns false.
        Mgr::ADMgr::WatchRewardedAd({Logic::AdType::RefreshSkill}, [partner, skill] { Reforge(partner, skill); });
    }
    Close({});
}

} // namespace Halvek
