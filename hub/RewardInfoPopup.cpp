/*
 * Shows an achievement's reward on a card and, when asked to, claims it and closes by itself.
 * OnOpen stores the parameters, fills the card and starts ShowAni, whose end leads to
 * AutoGetReward. The tweens and figure loads are bound to the opening_ object, which is replaced
 * at each valid open and each close, so that work from an earlier opening does not act on a later
 * one.
 */
#include "hub/RewardInfoPopup.h"

#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek {

namespace {

constexpr const char* kFigureAnimation = "Idle_1";

} // namespace

// Created here already, so that there is an object to bind to before the first open.
RewardInfoPopup::RewardInfoPopup() : opening_(std::make_unique<Engine::Object>()) {}

RewardInfoPopup::~RewardInfoPopup() = default;

// The popup does not own either pointer. If one is null, ShowAni skips the animation and goes
// straight to the claim.
void RewardInfoPopup::BindCard(Engine::RectTransform* rect, Engine::CanvasGroup* group)
{
    cardRect_ = rect;
    cardGroup_ = group;
}

void RewardInfoPopup::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Other open data keeps what the popup showed before.
    const auto* para = std::any_cast<UI::ShowRewardInfoPara>(&userData);
    if (para == nullptr) return;
    // Replaced before ShowAni, which binds its tweens to the new object.
    opening_ = std::make_unique<Engine::Object>();
    curPara = *para;
    Fill();
    ShowAni();
}

void RewardInfoPopup::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // Done before the base class closes the form, so the animations and loads of this opening lose
    // their object first.
    opening_ = std::make_unique<Engine::Object>();
    UIFormRoot::OnClose(userData, closeComplete);
}

void RewardInfoPopup::OnRelease()
{
    UIFormRoot::OnRelease();
    opening_.reset();
}

// Looks the achievement up by ID among the current records instead of using the object from the
// open data, so that the claim checks the present state. Returns null when there is no such
// record.
std::shared_ptr<Logic::AchieveLogic> RewardInfoPopup::RecordAchieve() const
{
    if (curPara.AchieveLogic == nullptr) return nullptr;
    const int id = curPara.AchieveLogic->ID();
    for (const auto& a : Logic::GeneralInfo::Instance().Achieves()) {
        if (a != nullptr && a->ID() == id) return a;
    }
    return nullptr;
}

const Config::AchieveItemData* RewardInfoPopup::AchieveData() const
{
    if (curPara.AchieveLogic == nullptr) return nullptr;
    return Mgr::ConfigDataMgr::Instance().GetAimAchieveItemDataById(curPara.AchieveLogic->ID());
}

// Points into the configuration data, so the caller must not delete it; null when there is no row
// or no reward.
const Config::AchieveReward* RewardInfoPopup::FirstReward() const
{
    const Config::AchieveItemData* data = AchieveData();
    return data != nullptr && !data->ActionRewards.empty() ? &data->ActionRewards.front() : nullptr;
}

void RewardInfoPopup::ShowFigure(Engine::SkeletonFigure* figure, int characterId, Engine::Component* shown)
{
    if (figure == nullptr) return;
    // The lambda captures nothing on purpose: its parameters are copied into the coroutine, while
    // captures would die with the temporary lambda at the first suspension. For character 7 it
    // loads "Player_7".
    [](Engine::SkeletonFigure* view, std::string name,
       Engine::Component* target) -> Engine::Task<> {
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // A figure that does not load leaves the view hidden.
        if (data == nullptr) co_return;
        view->SetSkeletonData(std::move(data), name);
        view->SetAnimation(0, kFigureAnimation, true);
        if (target != nullptr && target->GetGameObject() != nullptr) target->GetGameObject()->SetActive(true);
    }(figure, "Player_" + std::to_string(characterId), shown)
                                         .BindTo(Engine::Ref<Engine::Object>(opening_.get()))
                                         .Forget();
}

void RewardInfoPopup::ShowAni()
{
    if (cardRect_ == nullptr || cardGroup_ == nullptr) {
        AutoGetReward();
        return;
    }
    const Engine::Ref<Engine::Object> opening(opening_.get());
    cardGroup_->SetAlpha(0.f);
    cardRect_->SetLocalScale({kStartScale, kStartScale});
    // Ends tweens left from an earlier showing, which would otherwise write the same alpha and
    // scale as the new ones.
    Engine::Tween::Kill(cardGroup_);
    Engine::Tween::Kill(cardRect_);
    Engine::Tween::Create(cardGroup_)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kShowDura)
        .SetEase(Engine::Ease::OutCirc)
        .BindTo(opening);
    Engine::RectTransform* rect = cardRect_;
    // Only the scale tween carries the completion, so the claim is tried once per showing although
    // two tweens run.
    Engine::Tween::Create(cardRect_)
        .To([rect] { return rect->LocalScale(); }, [rect](const Engine::Vector2& s) { rect->SetLocalScale(s); },
            Engine::Vector2{1.f, 1.f}, kShowDura)
        .SetEase(Engine::Ease::OutCubic)
        .BindTo(opening)
        .OnComplete([this] { AutoGetReward(); });
}

// Claims first and animates afterwards, so closing the popup during the stay or the fade does not
// lose the reward. Without the automatic flag the popup simply stays open.
void RewardInfoPopup::AutoGetReward()
{
    if (!curPara.IsAutoGetReward) return;
    // Only a reached, unclaimed achievement is claimed: a popup shown again for one claimed meanwhile
    // must not pay its rewards twice.
    const std::shared_ptr<Logic::AchieveLogic> achieve = RecordAchieve();
    if (achieve != nullptr && achieve->HasReached() && !achieve->HasGetReward()) achieve->GetReward();
    const Engine::Ref<Engine::Object> opening(opening_.get());
    auto finish = [this] {
        // Copied before CloseSelf, so that the call afterwards does not read the popup's own
        // state.
        std::function<void()> callBack = curPara.CallBack;
        CloseSelf();
        if (callBack) callBack();
    };
    if (cardGroup_ == nullptr) {
        finish();
        return;
    }
    // The card stays for kStayDura, fades out over kHideDura, and only then closes and calls back.
    Engine::Tween::Create(cardGroup_)
        .Interval(kStayDura)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kHideDura)
        .BindTo(opening)
        .OnComplete(std::move(finish));
}

} // namespace Halvek
