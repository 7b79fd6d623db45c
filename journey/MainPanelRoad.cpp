// The road of the journey screen: the road items that come towards the pilgrim during a leg, and the
// area marker that ends it.

#include "journey/MainPanel.h"

#include "framework/ui/TemplateInstance.h"
#include "journey/InfoUI.h"
#include "journey/TravelItem.h"

#include "data/config/EventTreeData.h"
#include "data/config/TravelRecords.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

namespace {

// Looked up by TravelItemPos below the scene object, so it must follow the object names in the
// scene. If nothing is found there, the position falls back to kRoadPlayerX.
constexpr const char* kPlayerFigurePath = "Ground/PartnerMask/PartnerPart/Player";

} // namespace

// Npc items are left out of the draw. A draw that yields nothing comes back as null and is dealt
// with in CreateTravelItem.
void MainPanel::CreateRandTravelItem(std::function<void()> finishAc)
{
    const std::vector<Config::TravelItemType> ignore = {Config::TravelItemType::Npc};
    const Config::TravelEveData* data = Mgr::ConfigDataMgr::Instance().GetRandTravelEveData(&ignore, nullptr);
    CreateTravelItem(data, std::move(finishAc), kTravelItemOffset);
}

void MainPanel::CreateTravelItem(const Config::TravelEveData* data, std::function<void()> ac)
{
    CreateTravelItem(data, std::move(ac), kTravelItemOffset);
}

void MainPanel::CreateTravelItem(const Config::TravelEveData* data, std::function<void()> ac, float offset)
{
    // Without a record no widget is made, and ac is dropped without being called.
    if (data == nullptr) {
        Engine::Log::Error("未抽取到旅途物品");
        return;
    }
    // The leg number is copied now, before the loading starts, so the widget stays tied to the leg
    // that asked for it.
    CreateTravelItemCor(data, std::move(ac), offset, legSerial_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void MainPanel::CreateTravelArea(float offset, std::function<void()> finishAc)
{
    // A leg whose length is unknown (or already walked) gets its marker at the pilgrim, never behind.
    CreateTravelAreaCor(std::max(0.f, offset), std::move(finishAc), legSerial_)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .Forget();
}

// Shared loader of road items and area markers. Null covers both a failed load and a leg that
// ended meanwhile, so the callers need a single test after the wait.
Engine::Task<Engine::GameObject*> MainPanel::InstantiateRoadWidget(const char* address, int leg)
{
    Engine::GameObject* part = m_TravelItemPart != nullptr ? m_TravelItemPart->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(address, part)).Get();
    if (go == nullptr) co_return nullptr;
    if (leg != legSerial_) {
        // Asked for by a leg that is over: it would act on the next one.
        Engine::GameObject::Destroy(go);
        co_return nullptr;
    }
    co_return go;
}

// The raw data pointer is kept across the loading, so the record has to outlive the wait.
Engine::Task<> MainPanel::CreateTravelItemCor(const Config::TravelEveData* data, std::function<void()> ac, float offset, int leg)
{
    Engine::GameObject* go = co_await InstantiateRoadWidget(TravelItem::kTemplate, leg);
    if (go == nullptr) co_return;
    auto* item = GetOrAddComponect<TravelItem>(go);
    item->SetLeg(leg);
    item->Init(data, std::move(ac));
    go->Transform()->SetAnchoredPosition(TravelItemPos(offset));
    // From here on RefreshTravelItemPos moves the item and ClearTravelItem removes it.
    _travelItems.push_back(item);
    if (data->TravelItemType != Config::TravelItemType::Branch) co_return;
    // A branch item settles its event when it is placed, not when the pilgrim reaches it, and the
    // player records that event as travelled at the same moment.
    item->RollEventIndex();
    if (const Config::EventTreeData* eve = item->GetAimEve()) {
        if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) player->AddTraveledEve(eve->Guid);
    }
}

Engine::Task<> MainPanel::CreateTravelAreaCor(float offset, std::function<void()> ac, int leg)
{
    Engine::GameObject* go = co_await InstantiateRoadWidget(TravelArea::kTemplate, leg);
    if (go == nullptr) co_return;
    auto* area = GetOrAddComponect<TravelArea>(go);
    area->SetLeg(leg);
    area->Init(std::move(ac));
    go->Transform()->SetAnchoredPosition(TravelItemPos(offset));
    // The marker shares the list with the items, so it moves and is cleared along with them.
    _travelItems.push_back(area);
}

void MainPanel::RefreshTravelItemPos(float dt)
{
    // A move never changes the list; an index keeps it safe all the same.
    for (std::size_t i = 0; i < _travelItems.size(); ++i) _travelItems[i]->Move(dt);
}

void MainPanel::ClearTravelItem()
{
    // Runs from the back, so an erase does not shift the entries still to be visited. The second
    // bounds test covers a removal that takes further items out of the list. Raising the serial
    // afterwards makes pending loads stale: one asked for in leg 7 finds 8 and is destroyed.
    for (std::size_t i = _travelItems.size(); i-- > 0;) {
        if (i < _travelItems.size()) RemoveTravelItem(_travelItems[i]);
    }
    // The widgets still loading belong to the leg that is over.
    ++legSerial_;
}

void MainPanel::RemoveTravelItem(BaseTravelItem* item)
{
    // The pointer is only compared until it is found in the list, so removing an item twice does
    // nothing the second time. It leaves the list before DestroySelf runs.
    auto it = std::find(_travelItems.begin(), _travelItems.end(), item);
    if (it == _travelItems.end()) return;
    _travelItems.erase(it);
    item->DestroySelf();
}

Engine::Vector2 MainPanel::TravelItemPos(float offset) const
{
    float x = kRoadPlayerX;
    float s = 1.f;
    if (m_PartnerPart != nullptr) {
        s = m_PartnerPart->LocalScale().x;
        if (Engine::GameObject* figure = SceneObject() != nullptr ? SceneObject()->Find(kPlayerFigurePath) : nullptr)
            x = figure->Transform()->AnchoredPosition().x;
    }
    // Only the pilgrim's shift from kRoadPlayerX is scaled, not the offset: 40 to the right at a
    // scale of 0.5 adds 20. At kRoadPlayerX itself, or with no figure found, x is offset -
    // kRoadShift whatever the scale.
    return {(x - kRoadPlayerX) * s - kRoadShift + offset, kRoadY};
}

void MainPanel::PlaceRoadItem()
{
    CreateRandTravelItem();
}

void MainPanel::PlaceAreaMarker(float offset, std::function<void()> reached)
{
    // A weak token lets the callback notice that the screen is gone without keeping it alive;
    // reached is then not called. There is no test for an empty function, so callers must pass a
    // real one.
    std::weak_ptr<const void> life = LifeToken();
    CreateTravelArea(offset, [life, reached = std::move(reached)] {
        if (!life.expired()) reached();
    });
}

void MainPanel::MoveRoad(float dt)
{
    RefreshTravelItemPos(dt);
}

void MainPanel::ClearRoad()
{
    ClearTravelItem();
}

} // namespace Halvek
