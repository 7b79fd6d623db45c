/*
 * Keeps one current bridge to the run state for the whole program and supplies the answers given
 * while none is installed. Callers fetch the bridge through Current, and the virtual call then
 * lands either in an installed subclass or in the base bodies below. Those bodies ignore their
 * arguments and return zero, false, null or empty values, so a subclass that leaves a method out
 * inherits the same neutral answer.
 */
#include "data/config/RunStateBridge.h"

namespace Halvek::Config {

namespace {
RunStateBridge neutralBridge;
// Never null: it starts at neutralBridge and Install swaps null for it, which lets Current
// dereference without a check.
RunStateBridge* currentBridge = &neutralBridge;
} // namespace

// A reference kept from before an Install still points to the earlier bridge, so fetch it again
// afterwards.
RunStateBridge& RunStateBridge::Current()
{
    return *currentBridge;
}

// Only the address is stored, so an installed bridge has to stay alive until another one, or null,
// replaces it.
void RunStateBridge::Install(RunStateBridge* bridge)
{
    currentBridge = bridge != nullptr ? bridge : &neutralBridge;
}

int RunStateBridge::GetFightAttr(const Logic::CharacterLogic&, Logic::FightAttrType) const { return 0; }
// A caller that divides by the limit has to test for zero first, as this default gives exactly
// that.
int RunStateBridge::GetFightAttrLimit(const Logic::CharacterLogic&, Logic::FightAttrType) const { return 0; }
int RunStateBridge::CurFightHp(const Logic::CharacterLogic&) const { return 0; }
int RunStateBridge::GetAttr(const Logic::CharacterLogic&, Logic::AttrType) const { return 0; }
// Changes made here are dropped, not queued, so a bridge installed later does not receive them.
void RunStateBridge::SetAttr(Logic::CharacterLogic&, Logic::AttrType, int, bool) {}
void RunStateBridge::SetFightAttr(Logic::CharacterLogic&, Logic::FightAttrType, int, bool, bool) {}
void RunStateBridge::SetExtraFightAttr(Logic::CharacterLogic&, Logic::FightAttrType, int, bool) {}
void RunStateBridge::SetSpecialEffect(Logic::CharacterLogic&, SpecialFightAttr) {}
void RunStateBridge::RemoveSpecialEffect(Logic::CharacterLogic&, SpecialFightAttr) {}
void RunStateBridge::SetGetDefValue(Logic::CharacterLogic&, float) {}
void RunStateBridge::SetActPartnerId(Logic::CharacterLogic&, int) {}
Logic::PartnerLogic* RunStateBridge::AsPartner(Logic::CharacterLogic*) const { return nullptr; }
Logic::PlayerLogic* RunStateBridge::AsPlayer(Logic::CharacterLogic*) const { return nullptr; }

int RunStateBridge::PartnerId(const Logic::PartnerLogic&) const { return 0; }
MonsterType RunStateBridge::PartnerMonsterType(const Logic::PartnerLogic&) const { return MonsterType::None; }
bool RunStateBridge::PartnerIsDead(const Logic::PartnerLogic&) const { return false; }
int RunStateBridge::TeamKill(const Logic::PartnerLogic&) const { return 0; }
int RunStateBridge::KillCount(const Logic::PartnerLogic&) const { return 0; }
float RunStateBridge::TotalDistance(const Logic::PartnerLogic&) const { return 0; }
void RunStateBridge::SetExpAttr(Logic::PartnerLogic&, ExpSkillType, float, bool) {}
Logic::CharacterLogic* RunStateBridge::LastAtkCharacter(const Logic::PartnerLogic&) const { return nullptr; }
Logic::CharacterLogic* RunStateBridge::AsCharacter(const Logic::PartnerLogic*) const { return nullptr; }

Logic::PlayerLogic* RunStateBridge::Player() const { return nullptr; }
Logic::CharacterLogic* RunStateBridge::PlayerAsCharacter() const { return nullptr; }
std::vector<Logic::PartnerLogic*> RunStateBridge::Partners() const { return {}; }
bool RunStateBridge::HasTraveledEvent(const std::string&) const { return false; }
bool RunStateBridge::HasOccuredEvent(const std::string&) const { return false; }
bool RunStateBridge::HasDefeatedEnemy(int) const { return false; }
int RunStateBridge::GetFinishedEveCount() const { return 0; }
float RunStateBridge::GetOverDistance() const { return 0; }
int RunStateBridge::TitleAddGetItemCountRate() const { return 0; }
std::pair<int, int> RunStateBridge::AttrIncByFood() const { return {0, 0}; }
void RunStateBridge::SetExtraTravelAttr(Logic::PlayerLogic&, TravelAttrType, float, bool) {}

// False comes back with effectDesc untouched, so it still holds whatever the caller put in.
bool RunStateBridge::GiveFoundItem(ItemType, int, int, std::string&) { return false; }
void RunStateBridge::UseFoundItem(ItemType, int, int) {}
std::string RunStateBridge::GetAttrTypeName(Logic::AttrType) const { return {}; }

} // namespace Halvek::Config
