/*
 * Gives the shared small records their behaviour: an item's icon is looked up in ConfigDataMgr, a
 * range draws from the game's random engine, and an attribute need is judged against a live
 * character.
 */
#include "data/config/CommonRecords.h"

#include "data/config/ConfigReader.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"

namespace Halvek::Config {

std::string ItemNeedData::GetIcon() const
{
    const auto* record = Mgr::ConfigDataMgr::Instance().GetBaseItemData(ItemTypeData.Type, ItemTypeData.Id);
    return record != nullptr ? record->Icon : std::string();
}

float RangeValue::RandValue() const
{
    return Mgr::GameRandom::Engine().Range(MinValue, MaxValue);
}

bool AttrNeedData::JudgeValue(const Logic::CharacterLogic* c) const
{
    // The null test comes first, so a missing character fails the need; an attribute equal to
    // Value passes.
    return c != nullptr && c->GetFightAttr(AttrType) >= Value;
}

// Field lists.

HALVEK_RECORD_FIELDS(ItemTypeData, Type, Id)
HALVEK_DERIVED_RECORD_FIELDS(ItemTypeQuaData, ItemTypeData, Quality)
HALVEK_RECORD_FIELDS(ItemNeedData, ItemTypeData, Count)
HALVEK_RECORD_FIELDS(RangeValue, MinValue, MaxValue)
HALVEK_RECORD_FIELDS(LevelValue, Level, Value)
HALVEK_RECORD_FIELDS(AttrNeedData, AttrType, Value)

} // namespace Halvek::Config
