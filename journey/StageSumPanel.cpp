/*
 * Shows the summary after an area's event and, on confirm, clears the gain record and closes the
 * form. Opening refreshes the contents and fades the form in, and the distance is written when
 * that fade completes. Partner cards are created asynchronously while the fade runs, so
 * refreshSerial_ decides which refresh may still add cards. hiding_ lets one closing fade run per
 * opening.
 */
#include "journey/StageSumPanel.h"

#include "framework/ui/TemplateInstance.h"
#include "journey/InfoUI.h"

#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;

void WriteText(Engine::TextGraphic* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}

// A null root, a missing child and a child without the component all end the same way: one log
// entry and a null result, which the callers have to test.
template <class T>
T* ChildComponent(Engine::GameObject* root, const char* path)
{
    Engine::GameObject* child = root != nullptr ? root->Find(path) : nullptr;
    T* found = child != nullptr ? child->GetComponent<T>() : nullptr;
    if (found == nullptr) Engine::Log::Error(std::string("PartnerSum: missing child ") + path);
    return found;
}
} // namespace

// --- PartnerSum ------------------------------------------------------------------------------------------

void PartnerSum::Init()
{
    Engine::GameObject* go = GetGameObject();
    _txtName = ChildComponent<Engine::TextGraphic>(go, "Name");
    _imgIcon = ChildComponent<Engine::Image>(go, "Icon");
    _imgProcess = ChildComponent<Engine::Image>(go, "ProRim/Process");
    _txtInfo = ChildComponent<Engine::TextGraphic>(go, "Info");
}

void PartnerSum::RefreshInfo(const std::shared_ptr<Logic::PartnerLogic>& p)
{
    // A null partner is stored too, but the card goes on showing its earlier contents.
    _curLogic = p;
    if (!p) return;
    if (_txtName != nullptr) _txtName->SetText(p->Name());
    if (_imgIcon != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, p->GetIconAddress()).Forget();
    ShowProcessAni(*p);
}

float PartnerSum::ProcessStart(const Logic::PartnerLogic& p)
{
    // After a level-up the old favour belongs to the previous level, so the bar starts empty: from
    // 80 to 15 with a new level it runs 0 to 0.15. Without one, from 30 to 45 it runs 0.3 to 0.45.
    if (p.FavorLv > p.PreFavorLv) return 0.f;
    return std::clamp(static_cast<float>(p.PreFavor) / kFullBarFavor, 0.f, 1.f);
}

float PartnerSum::ProcessEnd(const Logic::PartnerLogic& p)
{
    return std::clamp(static_cast<float>(p.Favorability()) / kFullBarFavor, 0.f, 1.f);
}

void PartnerSum::ShowProcessAni(const Logic::PartnerLogic& p)
{
    if (_imgProcess == nullptr) return;
    // Cards are reused, so a run left from the previous refresh must stop before it can write over
    // the new fill.
    processTween_.Kill();
    const float start = ProcessStart(p);
    _imgProcess->SetFillAmount(start);
    processTween_ = Engine::Tween::Create(_imgProcess);
    processTween_.FromTo(&Engine::Image::SetFillAmount, start, ProcessEnd(p), kProcessDura);
}

void PartnerSum::DestroySelf()
{
    if (destroyed_) return;
    destroyed_ = true;
    processTween_.Kill();
    if (Engine::GameObject* go = GetGameObject()) {
        // Hidden first, so the card is out of view whenever the destruction takes effect.
        go->SetActive(false);
        Engine::GameObject::Destroy(go);
    }
}

// --- StageSumPanel ---------------------------------------------------------------------------------------

void StageSumPanel::InstallField()
{
    m_ProcessSlider = BindField<Engine::Slider>("Rim/Process");
    m_CanvasGroup = OwnCanvasGroup();
    m_ConfirmButton = BindField<Engine::Button>("Rim/Confirm");
    m_TitleInfoText = BindField<Engine::TextGraphic>("TitleIcon/TitleInfo");
    m_RewardTipText = BindField<Engine::TextGraphic>("Rim/RewardTip");
    m_PartnerArea = BindChild("Rim/PartnerArea");
    m_DistanceInfoText = BindField<Engine::TextGraphic>("Rim/DistanceBkg/DistanceInfo");
}

void StageSumPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Added here and not in OnOpen, where each reopening would add one more listener and a single
    // tap would confirm several times.
    if (m_ConfirmButton) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
}

void StageSumPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The pointer form of any_cast gives null instead of throwing when the form is opened with
    // other data or none. The close action is then set to an empty one, so that an action from an
    // earlier opening does not stay behind.
    const auto* ac = std::any_cast<std::function<void()>>(&userData);
    SetCloseAction(ac != nullptr ? *ac : std::function<void()>());
    // The form is reused, and a flag left from the last closing would make HideAni ignore the next
    // confirm.
    hiding_ = false;
    ShowAni();
}

void StageSumPanel::ShowAni()
{
    // Comes before the canvas group test, so the contents are filled in even when there is nothing
    // to fade.
    RefreshInfo();
    if (!m_CanvasGroup) return;
    fadeTween_.Kill();
    m_CanvasGroup->SetAlpha(0.f);
    fadeTween_ = UI::FadeGroup(m_CanvasGroup, 1.f, kFadeDura, Lifetime(), [this] {
        // The player is looked up again here because the fade takes time and an earlier pointer
        // might no longer hold.
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        if (player != nullptr) WriteText(m_DistanceInfoText, Engine::Format(kDistanceFormat, player->distance));
    });
}

void StageSumPanel::RefreshInfo()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    WriteText(m_RewardTipText, player != nullptr ? player->GetCurEveRewardInfo() : std::string());
    RefreshPartnerInfo().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> StageSumPanel::RefreshPartnerInfo()
{
    // A newer refresh takes over from an older one still placing cards.
    const int serial = ++refreshSerial_;
    refreshing_ = true;
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // A copy, because the loop waits on templates: a change to the player's list meanwhile cannot
    // upset the indices, and the shared pointers keep the partners alive.
    const std::vector<std::shared_ptr<Logic::PartnerLogic>> partners =
        player != nullptr ? player->partners : std::vector<std::shared_ptr<Logic::PartnerLogic>>{};
    ClearExtraSums(static_cast<int>(partners.size()));
    for (std::size_t i = 0; i < partners.size(); ++i) {
        // With three cards and five partners, the first three are refilled in place and two are
        // created. With two partners, the third card has already been removed above.
        if (i < _curPartnerSums.size()) {
            if (PartnerSum* card = _curPartnerSums[i].Get()) card->RefreshInfo(partners[i]);
            continue;
        }
        Engine::GameObject* go = (co_await InstantiateTemplate(PartnerSum::kTemplate, m_PartnerArea)).Get();
        // The wait may have let a newer refresh start or the form be destroyed. The new instance
        // is in no list yet, so it has to be destroyed here. refreshing_ is left alone, as it now
        // belongs to the newer refresh.
        if (serial != refreshSerial_ || IsDestroyed()) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go == nullptr) continue;
        PartnerSum* card = go->GetComponent<PartnerSum>();
        if (card == nullptr) card = go->AddComponent<PartnerSum>();
        // Init binds the fields that RefreshInfo writes, so it has to come first.
        card->Init();
        card->RefreshInfo(partners[i]);
        _curPartnerSums.emplace_back(card);
    }
    refreshing_ = false;
}

void StageSumPanel::ClearExtraSums(int needCount)
{
    // A negative count cast straight to size_t would become huge and no card would be removed.
    const std::size_t keep = static_cast<std::size_t>(std::max(needCount, 0));
    while (_curPartnerSums.size() > keep) {
        // The reference may be empty if the card is already gone; then just the entry is dropped.
        // Removing from the back keeps the remaining cards at their positions.
        if (PartnerSum* card = _curPartnerSums.back().Get()) card->DestroySelf();
        _curPartnerSums.pop_back();
    }
}

void StageSumPanel::OnConfirmClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Cleared on confirm and not when the fade ends, so the record is already empty when the form
    // closes.
    if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) player->ResetCurEveReward();
    HideAni();
}

void StageSumPanel::HideAni()
{
    if (hiding_) return;
    hiding_ = true;
    // A quick confirm can come during the fade-in; both fades would otherwise write the same
    // alpha.
    fadeTween_.Kill();
    fadeTween_ = UI::FadeGroup(m_CanvasGroup, 0.f, kFadeDura, Lifetime(), [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<StageSumPanel>();
    });
    // With no canvas group there is no fade to wait for, so the form closes at once.
    if (!m_CanvasGroup) {
        if (auto* ui = CoreHotFix::UI()) ui->Close<StageSumPanel>();
    }
}

void StageSumPanel::ProcessAni()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (!m_ProcessSlider || player == nullptr) return;
    // The distance counts down to the goal, so the slider shows the part already covered: 27000
    // left of 108000 gives 0.75.
    Engine::Tween::Create(m_ProcessSlider)
        .To(&Engine::Slider::Value, &Engine::Slider::SetValue, 1.f - static_cast<float>(player->distance) / kTotalDistance,
            kProcessDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
}

} // namespace Halvek
