#pragma once

#include "data/config/ConfigEnums.h"
#include "data/config/RunState.h"

#include <string>

namespace Halvek::Config {

class ConfigReader;

// Names one item record: its table by Type and its ID.
struct ItemTypeData {
    ItemType Type{};
    int Id = 0;

    void Read(ConfigReader& r);
};

// An item with a quality (begging draws).
struct ItemTypeQuaData : ItemTypeData {
    ItemQuality Quality{};

    void Read(ConfigReader& r);
};

// An amount of one item.
struct ItemNeedData {
    Config::ItemTypeData ItemTypeData;
    int Count = 1;

    // Address of the named item record's embedded picture; empty without a record.
    std::string GetIcon() const;
    void Read(ConfigReader& r);
};

struct RangeValue {
    float MinValue = 0;
    float MaxValue = 0;

    // Uniform from MinValue to MaxValue, both included (engine random).
    float RandValue() const;
    void Read(ConfigReader& r);
};

// One row of a value-by-level table.
struct LevelValue {
    int Level = 0;
    int Value = 0;

    void Read(ConfigReader& r);
};

struct AttrNeedData {
    Logic::FightAttrType AttrType{};
    int Value = 0;

    bool JudgeValue(const Logic::CharacterLogic* c) const;
    void Read(ConfigReader& r);
};

} // namespace Halvek::Config
