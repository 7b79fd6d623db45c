// PlayerLogic: event bookkeeping, stage gains and the progress-driven rules.

#include "data/logic/PlayerLogic.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace Halvek::Logic {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Keeps the order of first insertion and leaves the list untouched on a repeat. For lists of
// shared pointers the comparison is by address, so two separate objects with equal contents both
// get in.
template <class T>
void AppendUnlessPresent(std::vector<T>& list, const T& value)
{
    if (!Contains(list, value)) {
        list.push_back(value);
    }
}

// The fight screen's names for the summary; the player's table fills in the types it leaves blank.
std::string SummaryFightAttrName(FightAttrType type)
{
    std::string name;
    switch (type) {
    case FightAttrType::Hp: name = "生命值"; break;
    case FightAttrType::HpLimit: name = "生命上限"; break;
    case FightAttrType::Atk: name = "攻击力"; break;
    case FightAttrType::AtkAimCount: name = "攻击目标数量"; break;
    case FightAttrType::AtkSpeed: name = "攻击速度"; break;
    default: break;
    }
    // An empty name means the switch has no wording of its own for this type, so the table lookup
    // answers instead.
    return name.empty() ? PlayerLogic::GetFightAttrTypeName(type) : name;
}

// The sign goes into the verb and the number is printed as a magnitude: -3 gives 失去 with 3 passed
// to FloatText. Only values above zero read as a gain.
std::string GainText(float value, const std::string& name)
{
    return FormatText("{0}{1}点{2}", {value > 0 ? "获得" : "失去", FloatText(std::fabs(value)), name});
}

} // namespace

// Drops the event progress of the continent together with the position and puts the tier back to
// Normal. SkipMainEves, OverChoice and FinishEveLvCounts are not touched here, so they carry over.
void PlayerLogic::ResetContinentInfo()
{
    _finishedEveGuid.clear();
    TraveledEvents.clear();
    OverMainEves.clear();
    OverPartnerDialog.clear();
    CurContinentId = -1;
    TerrainId = -1;
    _curEveLvType = Config::EveLvType::Normal;
}

// Clears the position alone; the progress lists and the tier survive, unlike in
// ResetContinentInfo.
void PlayerLogic::ResetAreaId()
{
    CurContinentId = -1;
    TerrainId = -1;
}

std::string PlayerLogic::GetCurTerName() const
{
    // The ids may still be -1 after a reset. A lookup that finds no terrain gives an empty name
    // instead of a null dereference.
    const auto* terrain = Mgr::ConfigDataMgr::Instance().GetTerrainDataById(CurContinentId, TerrainId);
    return terrain != nullptr ? terrain->Name : std::string();
}

std::string PlayerLogic::GetEveLvName(Config::EveLvType type)
{
    switch (type) {
    case Config::EveLvType::Middle: return "一级";
    case Config::EveLvType::Hard: return "二级";
    case Config::EveLvType::Hardest: return "三级";
    default: return "保姆";
    }
}

void PlayerLogic::AddTraveledEve(const std::string& id)
{
    AppendUnlessPresent(TraveledEvents, id);
}

void PlayerLogic::AddOverMainEve(const std::string& info)
{
    // A repeated event leaves before any counter moves, so an entry counts once for as long as it
    // stays in the list.
    if (Contains(OverMainEves, info)) {
        return;
    }
    IsMainEve = true;
    OverMainEves.push_back(info);
    // The count goes to the tier in force before this event is weighed. RefreshEveLv may raise
    // _curEveLvType, so calling it first would credit the event to the next tier.
    FinishEveLvCounts[_curEveLvType] += 1;
    RefreshEveLv();
}

// Works the tier out afresh from the finished count instead of stepping it, so it can fall as well
// as rise: 0 to 1 is Normal, 2 to 6 Middle, 7 to 11 Hard, and 12 or more Hardest.
void PlayerLogic::RefreshEveLv()
{
    const int n = GetFinishedEveCount();
    if (n <= 1) {
        _curEveLvType = Config::EveLvType::Normal;
    } else if (n <= 6) {
        _curEveLvType = Config::EveLvType::Middle;
    } else if (n <= 11) {
        _curEveLvType = Config::EveLvType::Hard;
    } else {
        _curEveLvType = Config::EveLvType::Hardest;
    }
}

void PlayerLogic::RemoveMainEve(const std::string& info)
{
    const auto it = std::find(OverMainEves.begin(), OverMainEves.end(), info);
    if (it != OverMainEves.end()) {
        OverMainEves.erase(it);
        RefreshEveLv();
    }
}

// Skipped events live in their own list, so JudgeIsOverMainEve does not report them as over.
void PlayerLogic::AddSkipEve(const std::string& info)
{
    AppendUnlessPresent(SkipMainEves, info);
}

bool PlayerLogic::JudgeIsOverMainEve(const std::string& value) const
{
    return Contains(OverMainEves, value);
}

// Unlike the neighbouring Add methods this one keeps repeats: each call appends the guid and
// raises the achievement by one, even for a guid already stored.
void PlayerLogic::AddFinishedEve(const std::string& guid)
{
    _finishedEveGuid.push_back(guid);
    GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::FinishEvent_Main, 1);
}

bool PlayerLogic::JudgeEveFinished(const std::string& guid) const
{
    return Contains(_finishedEveGuid, guid);
}

std::string PlayerLogic::ShowFinishEveLvInfo() const
{
    std::string text;
    for (const auto& entry : FinishEveLvCounts) {
        std::string_view line;
        switch (entry.key) {
        case Config::EveLvType::Normal: line = "保姆难度事件：{0}个"; break;
        case Config::EveLvType::Middle: line = "一级难度事件：{0}个"; break;
        case Config::EveLvType::Hard: line = "二级难度事件：{0}个"; break;
        case Config::EveLvType::Hardest: line = "三级难度事件：{0}个"; break;
        }
        // The break goes in front of every line but the first, so the text never ends with one,
        // and an empty FinishEveLvCounts gives an empty string.
        if (!text.empty()) {
            text += "\n";
        }
        text += FormatText(line, {std::to_string(entry.value)});
    }
    return text;
}

// Replaces the whole list, while the overload for a single guid adds to it. The clear comes first,
// so guids must not refer to _unlockedEvents itself.
void PlayerLogic::AddUnlockEvent(const std::vector<std::string>& guids)
{
    _unlockedEvents.clear();
    for (const auto& guid : guids) {
        AppendUnlessPresent(_unlockedEvents, guid);
    }
}

void PlayerLogic::AddUnlockEvent(const std::string& guid)
{
    AppendUnlessPresent(_unlockedEvents, guid);
}

// Reads the oldest entry without taking it out. Only after RemoveUnlockEvent drops that guid does
// the next one come to the front.
std::string PlayerLogic::GetUnlockEvent() const
{
    return _unlockedEvents.empty() ? std::string() : _unlockedEvents.front();
}

void PlayerLogic::RemoveUnlockEvent(const std::string& guid)
{
    const auto it = std::find(_unlockedEvents.begin(), _unlockedEvents.end(), guid);
    if (it != _unlockedEvents.end()) {
        _unlockedEvents.erase(it);
    }
}

void PlayerLogic::AddChoice(const std::string& choiceGuid)
{
    AppendUnlessPresent(OverChoice, choiceGuid);
}

bool PlayerLogic::JudgeChoiceIsOver(const std::string& choiceGuid) const
{
    return Contains(OverChoice, choiceGuid);
}

bool PlayerLogic::CheckOverPartnerDialog(int id) const
{
    return Contains(OverPartnerDialog, id);
}

// Adds to the running total despite its name: after a reset, calls with 5 and then -2 leave 3.
// SetCurEveFightAttr works the same way.
void PlayerLogic::SetCurEveAttr(AttrType type, float value)
{
    _curEveAttr[type] += value;
}

void PlayerLogic::SetCurEveFightAttr(FightAttrType type, float value)
{
    _curEveFightAttr[type] += value;
}

// AddItem passes the object it was handed, not the stack it merged into, so a pickup that only
// raised a count is still named in the summary.
void PlayerLogic::SetCurEveItem(const std::shared_ptr<BaseItemLogic>& logic)
{
    AppendUnlessPresent(_curEveItem, logic);
}

void PlayerLogic::SetCurEvePartner(const std::shared_ptr<PartnerLogic>& logic)
{
    AppendUnlessPresent(_curEvePartner, logic);
}

// These four collections feed GetCurEveRewardInfo. Without a reset between events, the rewards of
// the last one would show up again in the next summary.
void PlayerLogic::ResetCurEveReward()
{
    _curEveAttr.Clear();
    _curEveFightAttr.Clear();
    _curEveItem.clear();
    _curEvePartner.clear();
}

std::string PlayerLogic::GetCurEveRewardInfo() const
{
    std::vector<std::string> pieces;
    for (const auto& entry : _curEveAttr) {
        // Fatigue is still summed in _curEveAttr; it is only kept out of the text.
        if (entry.key != AttrType::Fatigue) {
            pieces.push_back(GainText(entry.value, GetAttrTypeName(entry.key)));
        }
    }
    for (const auto& entry : _curEveFightAttr) {
        pieces.push_back(GainText(entry.value, SummaryFightAttrName(entry.key)));
    }
    // Names within a piece are joined by 、 and the pieces themselves by ，, so items A and B read
    // as one piece, 获得A、B. Item counts are not shown.
    auto joinNames = [](const auto& list) {
        std::string names;
        for (const auto& element : list) {
            names += (names.empty() ? "" : "、") + element->Name();
        }
        return names;
    };
    if (!_curEveItem.empty()) {
        pieces.push_back("获得" + joinNames(_curEveItem));
    }
    if (!_curEvePartner.empty()) {
        pieces.push_back("获得" + joinNames(_curEvePartner));
    }
    std::string text;
    for (const auto& piece : pieces) {
        text += (text.empty() ? "" : "，") + piece;
    }
    return text;
}

// Before the random shift, Fatigue starts at 90 and falls by 5 per finished event until it rests
// at 15, from event 15 on. Wish stays at 10 with no roll, and the other types climb from 40 by 4
// per event, so 5 events give 60.
int PlayerLogic::GetDiceAimValue(AttrType type) const
{
    const int n = GetFinishedEveCount();
    auto& random = Mgr::GameRandom::Engine();
    int target = 10;
    if (type == AttrType::Fatigue) {
        target = std::clamp(std::max(90 - 5 * n, 15) + random.Range(-2, 2), 1, 100);
    } else if (type != AttrType::Wish) {
        target = std::clamp(4 * n + 40 + random.Range(-3, 3), 1, 100);
    }
    // The influence comes from the context's player, not from this object, and counts as 0 when
    // there is none. It is added after the clamp, so the result can leave the range 1 to 100.
    const auto* current = LogicContext::Player();
    return target + (current != nullptr ? current->influenceDiceValue : 0);
}

int PlayerLogic::GetEnemyCount() const
{
    const float n = static_cast<float>(GetFinishedEveCount());
    const float d = static_cast<float>(static_cast<int>(_curEveLvType));
    // Each quotient is rounded down on its own before the sum: 5 events give 2 (5 / 2.1 is about
    // 2.38), and a tier value of 3 would add 2 (3 / 1.4 is about 2.14). The result is never below
    // 1.
    const int count = static_cast<int>(std::floor(n / 2.1f)) + static_cast<int>(std::floor(d / 1.4f));
    return std::max(count, 1);
}

// The limit grows with finished events: 1 up to two events, 2 for three to five, 3 for six to
// eight, then 4.
int PlayerLogic::GetPartnerLimit() const
{
    const int n = GetFinishedEveCount();
    if (n < 3) {
        return 1;
    }
    if (n <= 5) {
        return 2;
    }
    if (n <= 8) {
        return 3;
    }
    return 4;
}

// The treasure bonus is an integer added to a chance between 0 and 1, as the game does.
bool PlayerLogic::JudgeTriggerPartnerEve() const
{
    const int limit = GetPartnerLimit();
    if (!partners.empty()) {
        int size = static_cast<int>(partners.size());
        // Partner 70 takes no place while the party is smaller than 4. With a limit of 2, a party
        // of two that includes 70 counts as one and may still trigger the event; a party of four
        // counts in full and is stopped.
        if (JudgeHasAimPartner(70) && size < 4) {
            --size;
        }
        if (size >= limit) {
            return false;
        }
    }
    // With PartnerEveRate at 0 or more, a bonus of 1 already lets every roll pass.
    return Mgr::GameRandom::Engine().Range(0.0f, 1.0f) <= PartnerEveRate + static_cast<float>(r_PartnerEveRate);
}

void PlayerLogic::SetRdPartners(const std::vector<BlackboardVariable>& blackboard)
{
    ResetRdPartners();
    const int k = static_cast<int>(blackboard.size());
    if (k == 0) {
        return;
    }
    // The number of all blackboard variables is an upper bound, since only those named with 徒弟 use
    // up a drawn partner.
    const auto drawn = Mgr::GameMgr::GetRandDatasList(k, partners, false);
    std::size_t next = 0;
    for (const auto& variable : blackboard) {
        // With fewer partners than variables, the rest get no entry, and GetRdPartnerName returns
        // an empty name for them.
        if (next >= drawn.size()) {
            break;
        }
        if (variable.name.find("徒弟") == std::string::npos || !variable.intValue ||
            rdPartnerIds.ContainsKey(*variable.intValue)) {
            continue;
        }
        rdPartnerIds.Set(*variable.intValue, drawn[next++]->Id());
    }
}

// Only the id is stored and the name is read from the party now, so a renamed partner shows the
// new name and one who has left gives an empty string.
std::string PlayerLogic::GetRdPartnerName(int value) const
{
    const int* id = rdPartnerIds.Find(value);
    if (id == nullptr) {
        return {};
    }
    for (const auto& p : partners) {
        if (p->Id() == *id) {
            return p->Name();
        }
    }
    return {};
}

// The returned pointer shares the object held in npcs, so changes made through it reach the list.
std::shared_ptr<NpcLogic> PlayerLogic::AddNpc(const std::string& paraName, int paraValue)
{
    auto npc = std::make_shared<NpcLogic>();
    npc->Init(paraName, paraValue);
    npcs.push_back(npc);
    return npc;
}

void PlayerLogic::RemoveNpc(int id)
{
    const auto it = std::find_if(npcs.begin(), npcs.end(), [&](const auto& n) { return n->Id() == id; });
    if (it != npcs.end()) {
        npcs.erase(it);
    }
}

std::shared_ptr<NpcLogic> PlayerLogic::GetNpcById(int id) const
{
    const auto it = std::find_if(npcs.begin(), npcs.end(), [&](const auto& n) { return n->Id() == id; });
    return it != npcs.end() ? *it : nullptr;
}

} // namespace Halvek::Logic
