/*
 * Carries out the action steps of an event graph. CreateAction makes a task from its type name
 * through one static table, Read fills the task's fields, and the step's own method then changes
 * the player or the soul score, sends messages to the panels, or leaves a text in the event
 * manager's ExtraInfo. Methods that change state ask EventReplay first, because the effect of a
 * replayed step would otherwise be applied a second time.
 */
#include "events/actions/Actions.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/ui/TipParas.h"
#include "engine/core/Format.h"
#include "events/graph/EventReplay.h"
#include "events/graph/FieldReader.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace EventEditor::Task::Action {

using Halvek::Logic::LogicContext;
using Halvek::Logic::PlayerLogic;

namespace {
// The save already holds what a replayed action did.
bool Suppressed()
{
    // RevertEventOver() being false means the replay is still running.
    return !Halvek::Event::EventReplay::RevertEventOver();
}

// Null both during a replay and when there is no player, so one null test in the caller covers
// both cases.
PlayerLogic* LivePlayer()
{
    return Suppressed() ? nullptr : LogicContext::Player();
}
} // namespace

void EffectAttrAction::EffectAttr()
{
    PlayerLogic* player = LivePlayer();
    if (player == nullptr) {
        return;
    }
    // IsAdd decides how Value is used: as a change to the attribute, or as its new value. The two
    // message texts below follow the same split.
    player->SetAttr(CurAttr, Value, IsAdd);
    std::string text;
    if (IsAdd) {
        // The verb carries the sign and the number is printed without it: Value -3 reads "失去3点"
        // and the attribute's name, Value 3 reads "获得3点" and the name. Only a Value above 0 counts
        // as a gain, here and in SetIsAdd.
        text = Engine::Format("{0}{1}点{2}", Value > 0 ? "获得" : "失去", std::abs(Value), PlayerLogic::GetAttrTypeName(CurAttr));
        LogicContext::Send("TipPanelShowGetAttrTip",
                           Halvek::UI::GetAttrPara().SetInfo(text).SetAttrType(CurAttr).SetIsAdd(Value > 0));
    } else {
        text = Engine::Format("{0}变为{1}", PlayerLogic::GetAttrTypeName(CurAttr), Value);
        LogicContext::Send("TipPanelShowTip", text);
    }
    // Replaces the text an earlier step left there. The early return above leaves ExtraInfo as it
    // was when the step is replayed.
    Halvek::Mgr::EventMgr::Instance().ExtraInfo = text;
}

void EffectAttrAction::Read(FieldReader& r)
{
    // These strings are the field names asked of the reader. Renaming a member must leave its
    // string alone, or it no longer matches the graph data.
    r.Enum("CurAttr", CurAttr);
    r.Int("Value", Value);
    r.Bool("IsAdd", IsAdd);
}

void GetConsumable::PlayerGetConsumable()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->AddConsumables(CurType, Value);
    }
}

void GetConsumable::Read(FieldReader& r)
{
    r.Enum("CurType", CurType);
    r.Int("Value", Value);
}

void GetItem::PlayerGetItem()
{
    PlayerLogic* player = LivePlayer();
    if (player == nullptr) {
        return;
    }
    // The item is granted before it is looked up, because the lookup is how this step gets hold of
    // it to use it at once with the same Count. If nothing is found the use is skipped, but the
    // text from the grant is still recorded.
    const std::string text = player->GetItemByType(ItemType, Id, Count, false);
    if (auto item = player->GetPlayerItem(Id, ItemType)) {
        item->Use(Count, true);
    }
    Halvek::Mgr::EventMgr::Instance().ExtraInfo = text;
}

void GetItem::Read(FieldReader& r)
{
    r.Enum("ItemType", ItemType);
    r.Int("Id", Id);
    r.Int("Count", Count);
}

void GetPartner::PlayerGetPartner()
{
    // During a replay the naming's continue is itself a recorded step and comes back from the log.
    if (Suppressed()) {
        return;
    }
    PlayerLogic* player = LogicContext::Player();
    // Looked up before anything is created, so an unknown PartnerId ends in the branch below
    // together with a missing player and a partner who has already joined. The null test on player
    // has to stay ahead of the call made through it.
    const auto* record = Halvek::Mgr::ConfigDataMgr::Instance().GetPartnerDataById(PartnerId);
    if (player == nullptr || player->JudgeHasAimPartner(PartnerId) || record == nullptr) {
        // No one joins, so no naming form will continue the event: continue it here.
        LogicContext::Send("MainPanelContinueEvent");
        return;
    }
    auto partner = std::make_shared<Halvek::Logic::PartnerLogic>();
    partner->Init(*record, true);
    // AddPartner receives the continue message as a callback instead of it being sent here, so the
    // event waits for the naming. This path and the branch above must each lead to that message,
    // as the task reports that it continues itself.
    player->AddPartner(
        partner, [] { LogicContext::Send("MainPanelContinueEvent"); }, true);
}

void GetPartner::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
}

void GetSoul::AddSoul()
{
    // The score is kept in RouletteInfo and not on the player, so this tests for a replay directly
    // and does not need a player to exist.
    if (!Suppressed()) {
        Halvek::Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(Value));
    }
}

void GetSoul::Read(FieldReader& r)
{
    r.Int("Value", Value);
}

void LosePartnerAction::Lose()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->RemovePartner(PartnerId);
    }
}

void LosePartnerAction::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
}

void LoseRandPartner::Lose()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->RemovePartnerByCount(Count);
    }
}

void LoseRandPartner::Read(FieldReader& r)
{
    r.Int("Count", Count);
}

void CatchPartner::Caught()
{
    if (PlayerLogic* player = LivePlayer()) {
        // Shares its call with RescuePartner::Rescue; the flag tells the two apart, false for
        // capture and true for rescue.
        player->CatchPartner(Count, false);
    }
}

void CatchPartner::Read(FieldReader& r)
{
    r.Int("Count", Count);
}

void RescuePartner::Rescue()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->CatchPartner(Count, true);
    }
}

void RescuePartner::Read(FieldReader& r)
{
    r.Int("Count", Count);
}

void RescueAimPartner::Rescue()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->RescuePartnerById(PartnerId);
    }
}

void RescueAimPartner::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
}

void CatchAimPartner::Catch()
{
    if (PlayerLogic* player = LivePlayer()) {
        player->CatchParterById(PartnerId);
        // Sent after the capture, so a panel that reacts to it finds the player's state already
        // changed.
        LogicContext::Send("MainPanelCatchAimPartner", PartnerId);
    }
}

void CatchAimPartner::Read(FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
}

void PlayerStateAction::ChangeState()
{
    // Does not use LivePlayer, which gives null during a replay and would also stop the screen
    // messages. The replay test is kept in `live` and guards only the changes to the player.
    PlayerLogic* player = LogicContext::Player();
    if (player == nullptr) {
        return;
    }
    const bool live = !Suppressed();
    switch (AimState) {
    case PlayerState::Dead:
        if (live) {
            player->TriggerDead();
        }
        LogicContext::Send("MainPanelSetDieAni");
        break;
    case PlayerState::Abandon:
        if (live) {
            player->isTriAbandon = true;
        }
        LogicContext::Send("MainPanelSetRestartButtonState", true);
        break;
    case PlayerState::End:
        if (live) {
            player->_isLastEvent = true;
        }
        // The same message as for Abandon; the two states differ only in the flag set on the
        // player.
        LogicContext::Send("MainPanelSetRestartButtonState", true);
        break;
    }
}

void PlayerStateAction::Read(FieldReader& r)
{
    r.Enum("AimState", AimState);
}

void SetNpcAttr::SetAttr()
{
    PlayerLogic* player = LivePlayer();
    if (player == nullptr) {
        return;
    }
    // Resolved against the blackboard when the step runs, so the id can depend on what the graph
    // has stored by then.
    const int id = NpcId.Value(blackboard);
    // An NPC the player already has is updated and the method ends. Otherwise one is added under
    // the parameter's variable name and the resolved id, and SetAttr gets false as its last
    // argument instead of true.
    if (auto npc = player->GetNpcById(id)) {
        npc->SetAttr(AttrType, Value, true);
        return;
    }
    auto npc = player->AddNpc(NpcId.varName, id);
    if (npc) {
        npc->SetAttr(AttrType, Value, false);
    }
}

void SetNpcAttr::Read(FieldReader& r)
{
    r.IntParam("NpcId", NpcId);
    r.Enum("AttrType", AttrType);
    r.Int("Value", Value);
}

void UnlockEvent::Unlock()
{
    PlayerLogic* player = LivePlayer();
    // An empty CurEventTree means there is no graph to unlock.
    if (player == nullptr || CurEventTree.empty()) {
        return;
    }
    player->AddUnlockEvent(CurEventTree);
}

void UnlockEvent::Read(FieldReader& r)
{
    r.String("CurEventTree", CurEventTree);
}

void GoToBuilding::Read(FieldReader& r)
{
    r.Enum("EveBuildingType", EveBuildingType);
}

void StartMission::Read(FieldReader& r)
{
    r.Enum("MissionType", MissionType);
    r.Int("MissionId", MissionId);
}

void CallGodAction::Read(FieldReader& r)
{
    r.Int("GodId", GodId);
}

void ProcessAction::Read(FieldReader& r)
{
    r.Enum("CurType", CurType);
}

namespace {
using Maker = std::function<std::shared_ptr<EventActionTask>()>;
template <class T>
Maker Make()
{
    // Every call makes a new task, so two steps of the same kind never share their fields.
    return [] { return std::make_shared<T>(); };
}
// Built on the first call and kept from then on. Each key equals the TypeName() of its class, and
// a new action needs an entry here or CreateAction gives null for it. The std::less<> comparator
// lets find take a string_view without building a std::string.
const std::map<std::string, Maker, std::less<>>& Makers()
{
    static const std::map<std::string, Maker, std::less<>> makers{
        {"EffectAttrAction", Make<EffectAttrAction>()},
        {"GetConsumable", Make<GetConsumable>()},
        {"GetItem", Make<GetItem>()},
        {"GetPartner", Make<GetPartner>()},
        {"GetSoul", Make<GetSoul>()},
        {"LosePartnerAction", Make<LosePartnerAction>()},
        {"LoseRandPartner", Make<LoseRandPartner>()},
        {"CatchPartner", Make<CatchPartner>()},
        {"RescuePartner", Make<RescuePartner>()},
        {"RescueAimPartner", Make<RescueAimPartner>()},
        {"CatchAimPartner", Make<CatchAimPartner>()},
        {"PlayerStateAction", Make<PlayerStateAction>()},
        {"SetNpcAttr", Make<SetNpcAttr>()},
        {"UnlockEvent", Make<UnlockEvent>()},
        {"ChangeCookState", Make<EventEditor::Action::ChangeCookState>()},
        {"GoToBuilding", Make<GoToBuilding>()},
        {"StartMission", Make<StartMission>()},
        {"CallGodAction", Make<CallGodAction>()},
        {"ProcessAction", Make<ProcessAction>()},
    };
    return makers;
}
} // namespace

std::shared_ptr<EventActionTask> CreateAction(std::string_view typeName)
{
    auto it = Makers().find(typeName);
    return it == Makers().end() ? nullptr : it->second();
}

// The names come out in the map's sorted order, not in the order the table is written:
// CallGodAction is first.
std::vector<std::string> ActionTypeNames()
{
    std::vector<std::string> names;
    for (const auto& [n, m] : Makers()) {
        names.push_back(n);
    }
    return names;
}

} // namespace EventEditor::Task::Action

namespace EventEditor::Action {

// Asks EventReplay itself because Suppressed() belongs to the other namespace's unnamed part and
// is not visible here.
void ChangeCookState::ChangeCookStateAni()
{
    // Panels of recorded steps stay closed during a replay.
    if (!Halvek::Event::EventReplay::RevertEventOver()) {
        return;
    }
    switch (AniState) {
    case PotAniState::ToPot:
        Halvek::Logic::UIChannel::Current().OpenForm("EscapePanel", {});
        // Sent after OpenForm because the message is meant for the panel which that call opens.
        Halvek::Logic::LogicContext::Send("EscapePanelDropPlayerToPotAni");
        break;
    case PotAniState::Escape: Halvek::Logic::UIChannel::Current().CloseForm("EscapePanel"); break;
    }
}

void ChangeCookState::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("AniState", AniState);
}

} // namespace EventEditor::Action
