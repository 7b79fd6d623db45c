#include "challenges/FightRules.h"

// Placeholder bodies until the rules land.

namespace Halvek::Fight {

HitCharacter::HitCharacter(FightField& field, Logic::CharacterLogic* character, bool partner)
    : curCharacter(character), isPartner(partner), field_(field)
{
}
HitCharacter::~HitCharacter() { *alive_ = false; }
void HitCharacter::InitSpecialEffect(Logic::CharacterLogic*) {}
void HitCharacter::InitBar() {}
void HitCharacter::SetPrePos() { prePos = pos; }
std::optional<AtkPara> HitCharacter::RefreshSpeedBar(float, bool) { return std::nullopt; }
void HitCharacter::ResetSpeedBar() {}
void HitCharacter::SetAddForceState(bool, bool) {}
void HitCharacter::SetVelocity() {}
void HitCharacter::AtkNextEnemy() {}
std::vector<int> HitCharacter::GetEnemiesIndex() const { return {}; }
void HitCharacter::AtkAni(HitCharacter*) {}
void HitCharacter::MoveBack() {}
void HitCharacter::AtkEvent(const std::string&) {}
void HitCharacter::Hurt(int, HitCharacter*) {}
void HitCharacter::ChangeFightState(FightState) {}
void HitCharacter::DeadCheck() {}
void HitCharacter::ResetAtkIndex() {}
void HitCharacter::ResetFirstAtkIndex() {}
void HitCharacter::ResetAtkRound() {}
bool HitCharacter::IsAlive() const { return curCharacter != nullptr && !curCharacter->IsDead(); }
void HitCharacter::HurtAni(HitCharacter*, bool) {}
void HitCharacter::HurtAni(HitCharacter*, float, bool) {}
void HitCharacter::RefreshCurHpInfo() {}
void HitCharacter::RefreshHpInfo(int, int) {}
void HitCharacter::ShowSkillInfo(const std::string&) {}
void HitCharacter::RecoverSkeleton() {}
std::function<void()> HitCharacter::Guard(std::function<void()> fn) { return fn; }
bool HitCharacter::IsAim(const HitCharacter*) const { return false; }

FightField::FightField(FightPresenter& presenter) : presenter_(presenter) {}
FightField::~FightField() = default;
FightField* FightField::Current() { return nullptr; }
void FightField::Open(FightPara para) { para_ = std::move(para); open_ = true; }
void FightField::Update(float) {}
void FightField::Close() { open_ = false; }
void FightField::TriggerAtk(AtkPara) {}
void FightField::StartHit() {}
void FightField::RoundOver() {}
void FightField::CheckFightIsOver() {}
void FightField::FightOver(FightEndState) {}
void FightField::ResetSpeedFill() {}
void FightField::ResetSpeedBar() {}
void FightField::ChangePauseState(bool, bool) {}
bool FightField::JudgeCharacterAlive(bool) const { return false; }
void FightField::ResetAtkIndex(bool) {}
void FightField::RecoverBaseSkeleton(Logic::CharacterLogic*) {}
void FightField::ShowSkillInfo(const Logic::SkillInfoPara&) {}
void FightField::PartnerSkillTakeEffect(const std::any&) {}
void FightField::PartnerSkillTakeEffect() {}
void FightField::PartnerSkillTakeEffect(Logic::CharacterLogic*) {}
void FightField::PartnerSkillTakeEffect(const Logic::LimitConPara&) {}
void FightField::RefreshCharacterHpInfo(Logic::CharacterLogic*) {}
void FightField::HurtAni(const HurtPara&) {}
void FightField::RefreshCharacter(std::vector<Logic::CharacterLogic*>, std::vector<Logic::CharacterLogic*>) {}
void FightField::RefreshCharacterHelp(bool, std::vector<Logic::CharacterLogic*>, std::function<void()>) {}
void FightField::RefreshCharacterPos(bool) {}
void FightField::RefreshCharacterScale() {}
void FightField::AppearCharacter(bool, std::function<void()>) {}
void FightField::ResetAimHitCharacter(bool) {}
void FightField::AutoChangePlayerPart(std::function<void(bool)>) {}
void FightField::ClearHitCharacter(bool, bool) {}
std::optional<Engine::Vector2> FightField::PositionFor(int, int, bool) { return std::nullopt; }
float FightField::BodyScale(float bodyRate) { return bodyRate; }
void FightField::TakeEffectByType(Config::BabelEffectType, int, float) {}
void FightField::PauseRandCountEnemyAction(int, float) {}
void FightField::SetCurChoosePartnerFightAttr(Logic::FightAttrType, float) {}
int FightField::GetEnemyCount() const { return 1; }
std::vector<Logic::CharacterLogic*> FightField::GetAimEmemies(Logic::CharacterLogic*) const { return {}; }
std::shared_ptr<Logic::CharacterLogic> FightField::CreateShadow(int) { return nullptr; }
std::shared_ptr<Logic::CharacterLogic> FightField::CreateClone() { return nullptr; }
std::map<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>>& FightField::BabelItemEffects()
{
    static std::map<Config::BabelEffectType, std::shared_ptr<Logic::BabelEffectLogic>> effects;
    return effects;
}
void FightField::AddAllWaveEnemies() {}
void FightField::RandPartnerAddFAttrs() {}
void FightField::WinRewards() {}
void FightField::EndCheck(bool) {}
std::function<void()> FightField::Guard(std::function<void()> fn) { return fn; }

} // namespace Halvek::Fight
