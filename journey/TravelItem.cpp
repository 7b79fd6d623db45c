/*
 * Runs the widgets that scroll towards the player's figure and act on contact. Init gives a widget
 * its record or callback, Move shifts it, and OnTriggerEnter2D calls the virtual TakeEffect, where
 * each kind adds its own result to the base's. The flag _isTri, set by the base TakeEffect, ends
 * both movement and contacts. Removal goes through DestroySelf, which plays an animation before
 * the widget is really destroyed.
 */
#include "journey/TravelItem.h"

#include "data/config/ItemRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

#include <vector>

namespace Halvek {

void BaseTravelItem::InitComponent()
{
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    _imgIcon = Engine::Bind<Engine::Image>(go, "Icon");
    _curTrans = go->Transform();
}

void BaseTravelItem::DestroySelf()
{
    // A valid destroyAni_ means the widget is already leaving, so a repeated call does not restart
    // the animation. The widget goes after 0.2 s of growing and 0.3 s of shrinking.
    if (IsDestroy() || destroyAni_.IsValid()) return;
    if (_curTrans == nullptr) {
        UIRoot::DestroySelf();
        return;
    }
    // Bound to the widget: it dies with it, and the widget goes once the shrinking is over.
    destroyAni_ = Engine::Tween::Create(_curTrans);
    destroyAni_
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{kGrowScale, kGrowScale},
            kGrowDura)
        .SetEase(Engine::Ease::Linear)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{0.f, 0.f}, kShrinkDura)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([this] { UIRoot::DestroySelf(); });
}

void BaseTravelItem::TakeEffect()
{
    _isTri = true;
}

void BaseTravelItem::Move(float dt)
{
    if (_isTri || _curTrans == nullptr) return;
    Engine::Vector2 at = _curTrans->AnchoredPosition();
    // The step scales with the frame time: at dt = 0.05 the widget moves 16 units to the left.
    at.x -= kSpeed * dt;
    _curTrans->SetAnchoredPosition(at);
}

void BaseTravelItem::OnTriggerEnter2D(const Engine::Trigger2D& other)
{
    // A widget on its way out (removed at the end of its leg) no longer reacts either.
    if (_isTri || IsShrinking() || !other.CompareTag(kPlayerTag)) return;
    Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_Pick, 1);
    // The check of _isTri above is what limits the effect to one contact; the TakeEffect methods
    // do not test it themselves.
    TakeEffect();
}

void TravelItem::Init(const Config::TravelEveData* data, std::function<void()> ac)
{
    InitComponent();
    _curTravelEveData = data;
    _finishAc = std::move(ac);
    if (data == nullptr) return;
    if (data->TravelItemType != Config::TravelItemType::Item) {
        SetIconHelp(data->CurIcon);
        return;
    }
    const Config::ItemType type = Mgr::ConfigDataMgr::Instance().GetRandTravelItemType();
    // Holds positions in ItemsData, not the entries themselves. If the types there are A, B, A and
    // A is drawn, the list is {0, 2}, and the pick of 0 or 2 is used directly as the index of the
    // record's entry.
    std::vector<int> entries;
    for (std::size_t i = 0; i < data->ItemsData.size(); ++i) {
        if (data->ItemsData[i].Type == type) entries.push_back(static_cast<int>(i));
    }
    // No entry of the drawn type: the record's effect draws any of its entries, the icon stays generic.
    if (entries.empty()) {
        _rdItemIndex = -1;
        return;
    }
    _rdItemIndex = Mgr::GameMgr::GetRandData(entries);
    const Config::ItemTypeData& entry = data->ItemsData[static_cast<std::size_t>(_rdItemIndex)];
    if (const Config::BaseItemData* item = Logic::BaseItemLogic::GetItemData(entry.Id, entry.Type)) SetIconHelp(item->Icon);
}

void TravelItem::SetIconHelp(const std::string& sp)
{
    if (sp.empty() || _imgIcon == nullptr) return;
    // The sprite may arrive after the icon is gone; the callback asks this reference again instead
    // of using the raw pointer.
    const Engine::Ref<Engine::Image> icon(_imgIcon);
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(
            _imgIcon, sp,
            [icon] {
        if (Engine::Image* shown = icon.Get()) shown->GetGameObject()->SetActive(true);
            })
        .Forget();
}

void TravelItem::TakeEffect()
{
    // Marked as triggered before the effect runs, so nothing the effect sets off can move the item
    // or trigger it by contact again.
    BaseTravelItem::TakeEffect();
    if (_curTravelEveData != nullptr) {
        const int index = _curTravelEveData->TravelItemType == Config::TravelItemType::Item ? _rdItemIndex : _rollEveIndex;
        // With a record, the finish action is handed over to it; without one, the branch below
        // calls the action directly, so whoever waits for it is still told.
        _curTravelEveData->TakeEffect(_finishAc, index);
    } else if (_finishAc) {
        _finishAc();
    }
    Logic::LogicContext::Send("MainPanelRemoveTravelItem", static_cast<BaseTravelItem*>(this));
}

void TravelItem::RollEventIndex()
{
    // Until this is called the index is 0, the first event. The stored result serves both
    // GetAimEve and TakeEffect, so the event looked up is the one that takes effect.
    if (_curTravelEveData != nullptr) _rollEveIndex = _curTravelEveData->GetRandUsefulEveIndex();
}

const Config::EventTreeData* TravelItem::GetAimEve() const
{
    if (_curTravelEveData == nullptr) return nullptr;
    const auto& events = _curTravelEveData->Events;
    // Covers a negative roll as well as a record without events, where even the initial index 0 is
    // out of range.
    if (_rollEveIndex < 0 || _rollEveIndex >= static_cast<int>(events.size())) return nullptr;
    return &events[static_cast<std::size_t>(_rollEveIndex)];
}

void TravelArea::Init(std::function<void()> ac)
{
    InitComponent();
    _finishAc = std::move(ac);
    // No sprite is loaded for the marker, so its icon is switched on here and not by a load
    // callback as in SetIconHelp.
    if (_imgIcon != nullptr) _imgIcon->GetGameObject()->SetActive(true);
}

void TravelArea::TakeEffect()
{
    BaseTravelItem::TakeEffect();
    if (_finishAc) _finishAc();
}

} // namespace Halvek
