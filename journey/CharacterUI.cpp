#include "journey/CharacterUI.h"

#include "data/logic/CharacterLogic.h"

namespace Halvek {

std::string CharacterUI::SkeletonKey(const Logic::CharacterLogic&)
{
    return kFallbackSkeleton;
}

void CharacterUI::Init() { InitComponent(); }
void CharacterUI::RefreshAni(Logic::CharacterLogic* logic, std::function<void()>, bool) { curLogic = logic; }
void CharacterUI::ChangePartnerAni(const std::string&) {}
void CharacterUI::CatchAni(std::function<void()>) {}
void CharacterUI::ChangeAniSpeed(float) {}
void CharacterUI::ShowUpgradeTip() {}
void CharacterUI::DisableBtn() {}
void CharacterUI::ShowWords(const std::string&, bool) {}
void CharacterUI::ShowRandWords() {}
void CharacterUI::HideWords(float) {}
void CharacterUI::SetDialogSortOrder(int) {}
void CharacterUI::SetBodyRate(float rate) { _bodyRate = rate; }
void CharacterUI::SetExtraRate(float rate) { _extraRate = rate; }
void CharacterUI::SetWidth(float) {}
float CharacterUI::GetWidth() const { return 0.f; }
void CharacterUI::Update(float) {}
void CharacterUI::ApplyScale() {}

} // namespace Halvek
