// The party row and the attribute bar of the journey screen: the player's figure and its animations,
// the four readouts, the name and the worn title.

#include "journey/MainPanel.h"

#include "journey/AttrInfo.h"
#include "journey/GroundUIGroup.h"
#include "journey/PlayerUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/StandIn.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

namespace Halvek {

namespace {

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

bool Loops(const std::string& ani)
{
    return ani == "Idle_1" || ani == "Idle_2" || ani == "Walk";
}

} // namespace

// --- party figures ---------------------------------------------------------------------------------------

void MainPanel::RefreshCharacter()
{
    // The partners' figures come with the party row of a later version; the rebuild's last steps stand.
    if (CurPlayer() == nullptr) return;
    if (!CurPlayer()->partners.empty()) Logic::StandIn::NotBuiltYet("MainPanel::RefreshCharacter");
    RefreshAttrInfo();
}

void MainPanel::ClearExtraCharacter(int) {}

Engine::Task<> MainPanel::CreateExtraCharacter(int)
{
    co_return;
}

void MainPanel::RefreshCharacterScale() {}

void MainPanel::RefreshPlayerIcon()
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr || m_HeadIconImage == nullptr) return;
    Mgr::ResMgr::Instance().SetSpriteHelp(m_HeadIconImage, "PlayerIcon_" + std::to_string(player->Id())).Forget();
}

void MainPanel::RefreshPlayerUI()
{
    if (m_PlayerPlayerUI != nullptr && m_PlayerPlayerUI->Inited) m_PlayerPlayerUI->SetIcon(-1);
}

void MainPanel::SetCharacterOrder(int order)
{
    if (m_PlayerPlayerUI != nullptr) m_PlayerPlayerUI->SetSkeletonOrder(order + 1);
}

void MainPanel::ChangePlayerAni(const std::string& ani)
{
    if (m_PlayerSkeleton != nullptr) m_PlayerSkeleton->SetAnimation(0, ani, Loops(ani));
    if (m_GroundUIGroup != nullptr) {
        if (ani == "Idle_1" || ani == "Idle_2" || ani == "Die") {
            m_GroundUIGroup->SetGroundSpeed(0.f);
        } else if (ani == "Walk") {
            m_GroundUIGroup->SetGroundSpeed(kWalkGroundSpeed);
        }
    }
    ChangePartnerAni(ani);
}

void MainPanel::ChangePartnerAni(const std::string&)
{
    // No partner figures yet (see RefreshCharacter).
}

void MainPanel::ChangeWalkAniSpeed(float rate)
{
    if (m_PlayerSkeleton != nullptr) m_PlayerSkeleton->SetTimeScale(rate);
}

void MainPanel::SetDieAni()
{
    if (m_PlayerSkeleton != nullptr) m_PlayerSkeleton->SetAnimation(0, "Die", false);
}

void MainPanel::CatchPartner(const std::vector<Logic::PartnerLogic*>&)
{
    // Only figures are caught, and no partner has one yet.
}

void MainPanel::CatchAimPartner(Logic::CharacterLogic*) {}

void MainPanel::CatchAimPartner(int) {}

void MainPanel::ShowGetPartnerEffect()
{
    SetActive(m_ConfettiBlast, true);
}

// --- attribute bar and names -------------------------------------------------------------------------------

void MainPanel::InitAttr()
{
    if (m_PietyInfoAttrInfo) m_PietyInfoAttrInfo->Init(Logic::AttrType::Wish);
    if (m_IntelligenceInfoAttrInfo) m_IntelligenceInfoAttrInfo->Init(Logic::AttrType::Luck);
    if (m_FatigueInfoAttrInfo) m_FatigueInfoAttrInfo->Init(Logic::AttrType::Fatigue);
    if (m_WillpowerInfoAttrInfo) m_WillpowerInfoAttrInfo->Init(Logic::AttrType::Willpower);
}

void MainPanel::RefreshAttrInfo()
{
    if (CurPlayer() == nullptr) return;
    for (AttrInfo* info : {m_PietyInfoAttrInfo, m_IntelligenceInfoAttrInfo, m_FatigueInfoAttrInfo, m_WillpowerInfoAttrInfo})
        if (info) info->RefreshInfo();
}

void MainPanel::RefreshNameAndTitle()
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr) return;
    const int id = player->curTitleId;
    if (id == -1) {
        SetActive(m_TitlePart, false);
    } else {
        SetActive(m_TitlePart, true);
        const Config::TitleItemData* title = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(id);
        SetText(m_PlayerTitleInfoText, title != nullptr ? title->Title : std::string());
    }
    SetText(m_NameInfoText, player->Name());
}

void MainPanel::RefreshName(Logic::CharacterLogic*)
{
    // The first partner figure showing c would play the confetti; no partner has a figure yet.
}

void MainPanel::ShowUpgradeTip(Logic::CharacterLogic*)
{
    // The level-up tip is shown on the partner's figure; no partner has a figure yet.
}

} // namespace Halvek
