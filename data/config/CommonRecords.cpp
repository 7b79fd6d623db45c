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
    return c != nullptr && c->GetFightAttr(AttrType) >= Value;
}

// Field lists.

void ItemTypeData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Type, Id);
}

void ItemTypeQuaData::Read(ConfigReader& r)
{
    ItemTypeData::Read(r);
    HALVEK_FIELDS(r, Quality);
}

void ItemNeedData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, ItemTypeData, Count);
}

void RangeValue::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, MinValue, MaxValue);
}

void LevelValue::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, Level, Value);
}

void AttrNeedData::Read(ConfigReader& r)
{
    HALVEK_FIELDS(r, AttrType, Value);
}

} // namespace Halvek::Config
