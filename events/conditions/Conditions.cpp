/*
 * Decides whether event graph conditions hold, by comparing fields loaded from JSON with the
 * current player's state, the result held by EventMgr or a value set from outside. A condition
 * starts in CreateCondition, which turns a type name into an empty object; Read then fills its
 * fields, and later checks go through OnCheck or NormalCheck to the judging methods here. The
 * player is fetched from LogicContext anew for each check and may be null, so each method that
 * uses it decides what that means. The description methods build player-facing text from the same
 * fields, with names taken from ConfigDataMgr.
 */
#include "events/conditions/Conditions.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Format.h"
#include "events/graph/FieldReader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace EventEditor::Task::Condition {

using Halvek::Config::CompareType;
using Halvek::Logic::LogicContext;
using Halvek::Logic::PlayerLogic;
using Halvek::Mgr::ConfigDataMgr;
using Halvek::Mgr::GameMgr;

namespace {
// Turns More into MoreEqual and passes all other types through. It works on a copy, so the
// condition's own CompareType stays as loaded and GetDescription still prints it as written.
CompareType ReadMoreAsMoreEqual(CompareType type)
{
    return type == CompareType::More ? CompareType::MoreEqual : type;
}

// An unknown id and a record with an empty name both give an empty string, so a caller that must
// tell them apart has to look up the record itself.
std::string PartnerName(int id)
{
    const auto* record = ConfigDataMgr::Instance().GetPartnerDataById(id);
    return record != nullptr ? record->Name : std::string();
}
} // namespace

// --- AttrCondition ------------------------------------------------------------------------------------

bool AttrCondition::JudgePlayerAttr() const
{
    // JudgeFatigue only compares two stored numbers and never touches the player, so the null test
    // here is what makes the condition fail when no player exists.
    return LogicContext::Player() != nullptr && JudgeFatigue();
}

bool AttrCondition::JudgeFatigue() const
{
    // Uses whatever _finalValue and NeedValue hold at this moment. Both have to be set first:
    // SetFinalValue for the one, Read or SetNeedValue for the other.
    return GameMgr::JudgeValue(_finalValue, NeedValue, ReadMoreAsMoreEqual(CompareType));
}

// Replaces the NeedValue that came from the content with the player's aim value for CurAttr.
// Without a player the loaded value stays in force. Call it before judging or before
// GetConditionPara, or those work with the old number.
void AttrCondition::SetNeedValue()
{
    if (const PlayerLogic* player = LogicContext::Player()) {
        NeedValue = player->GetDiceAimValue(CurAttr);
    }
}

std::shared_ptr<Halvek::UI::InfoConditionPara> AttrCondition::GetConditionPara() const
{
    auto para = std::make_shared<Halvek::UI::InfoConditionPara>();
    // The caller gets a default object rather than null here, and HasCondition has not been set on
    // it, so that flag has to be looked at before the other fields.
    if (LogicContext::Player() == nullptr) {
        return para;
    }
    para->HasCondition = true;
    para->AttrType = CurAttr;
    // Must stay the same comparison as in JudgeFatigue, otherwise the panel data could show a
    // different outcome from the one the check returns.
    para->IsSuit = GameMgr::JudgeValue(_finalValue, NeedValue, ReadMoreAsMoreEqual(CompareType));
    para->NeedValue = NeedValue;
    para->CurValue = _finalValue;
    return para;
}

bool AttrCondition::NormalCheck()
{
    const PlayerLogic* player = LogicContext::Player();
    if (player == nullptr) {
        return false;
    }
    const int n = player->GetFinishedEveCount();
    // Progress grows with the square of the finished event count n: n = 3 gives (9 + 27) * 0.25 =
    // 9, and n = 1 gives 10 * 0.25 = 2.5. The halves are real, so the sum is kept in float;
    // integer arithmetic would turn 2.5 into 2 and shift the result at the boundary.
    const float value = static_cast<float>(n * n + 9 * n) * 0.25f;
    const int attr = player->GetAttr(CurAttr);
    // The comparison reads More as MoreEqual without changing the stored field, so the description
    // keeps the content's wording.
    return GameMgr::JudgeValue(value, static_cast<float>(attr), ReadMoreAsMoreEqual(CompareType));
}

// The number shown is CompareValue, whereas the checks of this class work with NeedValue or the
// progress value. Changing NeedValue therefore leaves this text as it was.
std::string AttrCondition::GetDescription() const
{
    return "需要" + PlayerLogic::GetAttrTypeName(CurAttr) + PlayerLogic::GetCompareTypeName(CompareType) +
        std::to_string(CompareValue);
}

void AttrCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurAttr", CurAttr);
    r.Int("CompareValue", CompareValue);
    r.Enum("CompareType", CompareType);
    // This value lasts only until SetNeedValue finds a player. _finalValue is not loaded at all
    // and starts at 0.
    r.Int("NeedValue", NeedValue);
}

// --- Possession and role ------------------------------------------------------------------------------

bool CheckPlayerPro::CheckAttr() const
{
    const PlayerLogic* player = LogicContext::Player();
    return player != nullptr && player->Id() == ProId;
}

void CheckPlayerPro::Read(Halvek::Event::FieldReader& r)
{
    r.Int("ProId", ProId);
}

bool HasAimItem::JudgeHasItem() const
{
    const PlayerLogic* player = LogicContext::Player();
    return player != nullptr && player->JudgeHasItem(AimItem.ItemId, AimItem.ItemType);
}

// Ids are looked up in a different config table for each item type, so the type picks the getter
// and the id alone would be ambiguous. A type without a case, or an id without a record, leaves
// record null and gives an empty description.
std::string HasAimItem::GetDescription() const
{
    using Halvek::Config::ItemType;
    const ConfigDataMgr& config = ConfigDataMgr::Instance();
    const Halvek::Config::BaseItemData* record = nullptr;
    switch (AimItem.ItemType) {
    case ItemType::RestDrop: record = config.GetRestDropItemById(AimItem.ItemId); break;
    case ItemType::Pray: record = config.GetPrayItemById(AimItem.ItemId); break;
    // Workshop items share the equipment table, so both types use the same lookup.
    case ItemType::Equip:
    case ItemType::Workshop: record = config.GetEquipDataById(AimItem.ItemId); break;
    case ItemType::Formula: record = config.GetFormulaItemById(AimItem.ItemId); break;
    case ItemType::Food: record = config.GetFoodDataById(AimItem.ItemId); break;
    case ItemType::MedicinalMat: record = config.GetMedicinalMatDataById(AimItem.ItemId); break;
    default: break;
    }
    return record != nullptr ? "需要法宝" + record->Name : std::string();
}

namespace {
void ReadItemPara(Halvek::Event::FieldReader& r, ItemPara& para)
{
    r.Enum("ItemType", para.ItemType);
    r.Int("ItemId", para.ItemId);
}
} // namespace

// AimItem is a nested object, so it gets its own reader whose pointer is extended by the key. If
// the key is absent or not an object, nothing is read and AimItem keeps its defaults, Equip with
// id 0.
void HasAimItem::Read(Halvek::Event::FieldReader& r)
{
    auto it = r.Object().find("AimItem");
    if (it != r.Object().end() && it->is_object()) {
        Halvek::Event::FieldReader sub(r.Json(), *it, Engine::JsonReader::Child(r.Pointer(), "AimItem"), r.Tree());
        ReadItemPara(sub, AimItem);
    }
}

bool HasAimItemGroup::JudgeHasItem() const
{
    const PlayerLogic* player = LogicContext::Player();
    if (player == nullptr) {
        // Without a player the group counts as met, unlike HasAimItem, which fails in that case.
        // An empty list is met too, because all_of is true for an empty range.
        return true;
    }
    // Each entry is tested by itself and no amounts are added up, so listing the same item twice
    // asks for nothing more than listing it once.
    return std::all_of(AimItem.begin(), AimItem.end(),
                       [player](const ItemPara& p) { return player->JudgeHasItem(p.ItemId, p.ItemType); });
}

// Appends to AimItem without clearing it, so a second Read on the same object would add the
// entries again. A missing key or a value that is not an array adds nothing.
void HasAimItemGroup::Read(Halvek::Event::FieldReader& r)
{
    auto it = r.Object().find("AimItem");
    if (it == r.Object().end() || !it->is_array()) {
        return;
    }
    const std::string base = Engine::JsonReader::Child(r.Pointer(), "AimItem");
    for (std::size_t i = 0; i < it->size(); ++i) {
        // The index becomes part of the pointer, so the third entry is read under AimItem/2.
        Halvek::Event::FieldReader sub(r.Json(), (*it)[i], Engine::JsonReader::Child(base, i), r.Tree());
        ItemPara para;
        ReadItemPara(sub, para);
        AimItem.push_back(para);
    }
}

bool HasAimItemType::JudgeCondition() const
{
    const PlayerLogic* player = LogicContext::Player();
    return player != nullptr && player->JudgeHasItemType(AimItemType);
}

void HasAimItemType::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("AimItemType", AimItemType);
}

bool HasAimPartner::JudgeHasAimPartner() const
{
    const PlayerLogic* player = LogicContext::Player();
    if (player == nullptr || player->partners.empty()) {
        return false;
    }
    // Entries in partners can be null, hence the test of p before its id is read.
    return std::any_of(player->partners.begin(), player->partners.end(),
                       [this](const auto& p) { return p && p->Id() == PartnerId; });
}

std::string HasAimPartner::GetDescription() const
{
    const auto* record = ConfigDataMgr::Instance().GetPartnerDataById(PartnerId);
    return record != nullptr ? "需要徒弟" + record->Name : std::string();
}

void HasAimPartner::Read(Halvek::Event::FieldReader& r)
{
    r.Int("PartnerId", PartnerId);
}

// Works in two modes. With NeedAll it walks the player's partners and turns false at the first one
// whose id is not in PartnerId. Otherwise it counts the partners whose ids are listed and compares
// that count with NeedCount: with PartnerId {1, 2, 3}, partners 1, 3 and 7 and NeedCount 2, the
// count is 2 and the check passes.
bool HasParteners::JudgeHasAimPartner() const
{
    const PlayerLogic* player = LogicContext::Player();
    if (player == nullptr) {
        // With no player the answer depends on the mode: true for NeedAll, false for counting,
        // whatever NeedCount says.
        return NeedAll;
    }
    int count = 0;
    bool allListed = true;
    // If either list is empty the loop is skipped and the starting values decide: NeedAll is met,
    // and counting compares 0 with NeedCount.
    if (!player->partners.empty() && !PartnerId.empty()) {
        for (const auto& p : player->partners) {
            // A null partner entry is treated as id -1, so it counts as unlisted unless the
            // content lists -1.
            const int id = p ? p->Id() : -1;
            if (std::find(PartnerId.begin(), PartnerId.end(), id) != PartnerId.end()) {
                ++count;
            } else {
                allListed = false;
                // One unlisted partner settles the NeedAll mode. Counting mode has to go on, since
                // later partners may still match.
                if (NeedAll) {
                    break;
                }
            }
        }
    }
    return NeedAll ? allListed : count >= NeedCount;
}

std::string HasParteners::GetDescription() const
{
    std::string names;
    for (int id : PartnerId) {
        const std::string name = PartnerName(id);
        // Ids without a config record are left out of the text. If none has a record the whole
        // description is empty, so the prefix never stands alone.
        if (ConfigDataMgr::Instance().GetPartnerDataById(id) == nullptr) {
            continue;
        }
        names += (names.empty() ? "" : "，") + name;
    }
    return names.empty() ? std::string() : "需要徒弟" + names;
}

void HasParteners::Read(Halvek::Event::FieldReader& r)
{
    r.IntList("PartnerId", PartnerId);
    r.Bool("NeedAll", NeedAll);
    r.Int("NeedCount", NeedCount);
}

// CompareType is used exactly as loaded; the widening of More to MoreEqual applies to
// AttrCondition only. The size includes null entries in partners.
bool PartnerCount::JudgePartnerCount() const
{
    const PlayerLogic* player = LogicContext::Player();
    return player != nullptr && GameMgr::JudgeValue(static_cast<int>(player->partners.size()), NeedCount, CompareType);
}

std::string PartnerCount::GetDescription() const
{
    return Engine::Format("需要{0}个徒弟", NeedCount);
}

void PartnerCount::Read(Halvek::Event::FieldReader& r)
{
    r.Int("NeedCount", NeedCount);
    r.Enum("CompareType", CompareType);
}

bool RestReEveState::OnCheck()
{
    const PlayerLogic* player = LogicContext::Player();
    // An equality test, so State works both ways: true asks for a count of at least 1, false asks
    // for a count below 1.
    return player != nullptr && State == (player->willRebornByAdCount >= 1);
}

void RestReEveState::Read(Halvek::Event::FieldReader& r)
{
    r.Bool("State", State);
}

void DelayCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Int("Month", Month);
}

bool FightEndCondition::CheckFightEndState() const
{
    const PlayerLogic* player = LogicContext::Player();
    return player != nullptr && player->curFightEndState == CurState;
}

void FightEndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurState", CurState);
}

bool CheckNpcAttr::CheckAttr() const
{
    const PlayerLogic* player = LogicContext::Player();
    if (player == nullptr) {
        return false;
    }
    // AimNpc is resolved against the blackboard at check time, so the NPC can differ from one
    // check to the next. An id that finds no NPC fails the condition.
    const auto npc = player->GetNpcById(AimNpc.Value(blackboard));
    return npc != nullptr && npc->CheckAttr(AimType, Value, CompareType);
}

void CheckNpcAttr::Read(Halvek::Event::FieldReader& r)
{
    r.IntParam("AimNpc", AimNpc);
    r.Enum("AimType", AimType);
    r.Enum("CompareType", CompareType);
    r.Int("Value", Value);
}

bool ApprenticeCondition::JudgeActionResult() const
{
    // Compares with the result EventMgr holds right now, so the answer is meaningful only while
    // that result belongs to the action being judged. No player is needed.
    return Halvek::Mgr::EventMgr::Instance().CurResult() == Result;
}

void ApprenticeCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("Result", Result);
}

// The end conditions share the field named state, but their JSON keys differ (AstEndType,
// CurState, CurEndState). That is why each has its own Read instead of one in the template.
void AstEndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("AstEndType", state);
}
void BottleEndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurState", state);
}
void CookEndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurEndState", state);
}
void EndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurEndState", state);
}
void SpellEndCondition::Read(Halvek::Event::FieldReader& r)
{
    r.Enum("CurEndState", state);
}

bool ReasoningCondition::JudgePerson() const
{
    const PlayerLogic* player = LogicContext::Player();
    // An empty PersonIds list matches nobody, so the condition then fails.
    return player != nullptr && std::find(PersonIds.begin(), PersonIds.end(), player->chosenReasoningPerson) != PersonIds.end();
}

void ReasoningCondition::Read(Halvek::Event::FieldReader& r)
{
    r.IntList("PersonIds", PersonIds);
}

// --- Factory ------------------------------------------------------------------------------------------

namespace {
using Maker = std::function<std::shared_ptr<ConditionTask>()>;
// Gives every kind the same signature, a function without arguments that returns a new object as a
// ConditionTask, so that different types fit in one map.
template <class T>
Maker Make()
{
    return [] { return std::make_shared<T>(); };
}
// The table is built on the first call and shared afterwards. Keys have to equal the string
// returned by the class's TypeName. A new condition class needs an entry here, otherwise
// CreateCondition returns null for its name. The std::less<> comparator lets find take a
// string_view without building a string.
const std::map<std::string, Maker, std::less<>>& Makers()
{
    static const std::map<std::string, Maker, std::less<>> makers{
        {"AttrCondition", Make<AttrCondition>()},
        {"CheckPlayerPro", Make<CheckPlayerPro>()},
        {"HasAimItem", Make<HasAimItem>()},
        {"HasAimItemGroup", Make<HasAimItemGroup>()},
        {"HasAimItemType", Make<HasAimItemType>()},
        {"HasAimPartner", Make<HasAimPartner>()},
        {"HasParteners", Make<HasParteners>()},
        {"PartnerCount", Make<PartnerCount>()},
        {"RestReEveState", Make<RestReEveState>()},
        {"DelayBaseCondition", Make<DelayBaseCondition>()},
        {"DelayCondition", Make<DelayCondition>()},
        {"FightEndCondition", Make<FightEndCondition>()},
        {"CheckNpcAttr", Make<CheckNpcAttr>()},
        {"ApprenticeCondition", Make<ApprenticeCondition>()},
        {"AstEndCondition", Make<AstEndCondition>()},
        {"BottleEndCondition", Make<BottleEndCondition>()},
        {"CookEndCondition", Make<CookEndCondition>()},
        {"EndCondition", Make<EndCondition>()},
        {"SpellEndCondition", Make<SpellEndCondition>()},
        {"ReasoningCondition", Make<ReasoningCondition>()},
    };
    return makers;
}
} // namespace

// Each call makes a fresh object with default fields; the caller still has to run Read on it.
std::shared_ptr<ConditionTask> CreateCondition(std::string_view typeName)
{
    auto it = Makers().find(typeName);
    return it == Makers().end() ? nullptr : it->second();
}

// Names come out in the map's sorted order, not in the order of the table above.
std::vector<std::string> ConditionTypeNames()
{
    std::vector<std::string> names;
    for (const auto& [n, m] : Makers()) {
        names.push_back(n);
    }
    return names;
}

} // namespace EventEditor::Task::Condition
