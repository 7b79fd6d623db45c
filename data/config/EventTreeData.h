#pragma once

#include "data/config/ConfigEnums.h"
#include "data/config/ConfigReader.h"

#include <memory>
#include <string>
#include <vector>

namespace Halvek::Config {

// Pre-condition of a difficulty-pool entry or an event record; lists of it are polymorphic.
struct EvePreCondition {
    virtual ~EvePreCondition() = default;
    virtual bool CheckResult() const;
    virtual void Read(ConfigReader& r);
};

struct PartnerCondition : EvePreCondition {
    Config::PartnerConType PartnerConType{};
    int NeedCount = 0;
    Config::CompareType CompareType{};
    std::vector<int> NeedPartners;

    bool CheckResult() const override;
    void Read(ConfigReader& r) override;
};

template <>
struct PolyFamily<EvePreCondition> {
    static constexpr bool known = true;
    static constexpr std::string_view baseName = "EvePreCondition";
    static std::shared_ptr<EvePreCondition> Create(std::string_view typeName);
};

// A record naming one event graph: its guid (the key of the player's event lists) and asset address.
struct BaseEveTreeData {
    std::string Guid;
    std::string Asset;
    std::string Note;

    void Read(ConfigReader& r);
};

struct EventTreeData : BaseEveTreeData {
    std::vector<ClockTimeType> ClockTimeTypes;
    bool NeedUnlock = false;
    std::vector<std::shared_ptr<EvePreCondition>> Conditions;

    // Every condition holds, in order, stopping at the first that fails.
    bool JudgeConditions() const;
    void Read(ConfigReader& r);
};

} // namespace Halvek::Config
