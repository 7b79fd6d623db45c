/*
 * Decides whether an event tree's conditions hold, asking each condition through a virtual
 * CheckResult, and defines how these records are read.
 */
#include "data/config/EventTreeData.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Config {

bool EvePreCondition::CheckResult() const
{
    // The plain base condition sets no requirement and passes.
    return true;
}

bool PartnerCondition::CheckResult() const
{
    if (Logic::LogicContext::Player() == nullptr) {
        return false;
    }
    const auto partners = Logic::LogicContext::Party();
    switch (PartnerConType) {
    case PartnerConType::Count: return Mgr::GameMgr::JudgeValue(static_cast<int>(partners.size()), NeedCount, CompareType);
    case PartnerConType::AimGroup:
        // Order and extra partners don't matter, and an empty NeedPartners passes.
        return std::all_of(NeedPartners.begin(), NeedPartners.end(), [&](int id) {
            return std::any_of(partners.begin(), partners.end(),
                               [&](const Logic::PartnerLogic* p) { return p != nullptr && p->Id() == id; });
        });
    }
    // Reached only by a PartnerConType without a case, which counts as not met.
    return false;
}

bool EventTreeData::JudgeConditions() const
{
    for (const auto& condition : Conditions) {
        // Null entries are skipped, since a JSON null in the list loads as an empty pointer; with
        // no conditions the result is true.
        if (condition && !condition->CheckResult()) {
            return false;
        }
    }
    return true;
}

// Field lists.

HALVEK_RECORD_FIELDS(EvePreCondition)
HALVEK_DERIVED_RECORD_FIELDS(PartnerCondition, EvePreCondition, PartnerConType, NeedCount, CompareType, NeedPartners)
HALVEK_RECORD_FIELDS(BaseEveTreeData, Guid, Asset, Note)
HALVEK_DERIVED_RECORD_FIELDS(EventTreeData, BaseEveTreeData, ClockTimeTypes, NeedUnlock, Conditions)

} // namespace Halvek::Config
