/*
 * Shows one star's name and reading text from its configuration record. The widgets are bound in
 * InstallField, the role comes with OnInit and the star id with OnOpen, so the Show methods need
 * OnOpen, or a direct write to CurId, before them.
 */
#include "challenges/AstrologyStarUI.h"

#include "challenges/AstrologyPanel.h"
#include "challenges/AstrologyRules.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

namespace Halvek {

void StarUI::InstallField()
{
    _icon = BindField<Engine::Image>("IconBkg/Mask/Icon");
    _info = BindField<Engine::Text>("Info");
    _name = BindField<Engine::Text>("NameRim/Name");
}

void StarUI::OnInit(const std::any& userData)
{
    UIGroupOf::OnInit(userData);
    // The pointer form of any_cast gives null for another type, so other user data leaves the flag
    // as it was.
    if (const bool* isMain = std::any_cast<bool>(&userData)) _isMainStar = *isMain;
}

void StarUI::OnOpen(const std::any& userData)
{
    UIGroupOf::OnOpen(userData);
    if (const int* id = std::any_cast<int>(&userData)) CurId = *id;
}

void StarUI::ShowMainStar()
{
    const Config::MainStarData* star = Mgr::ConfigDataMgr::Instance().GetMainStarById(CurId);
    // An unknown id leaves the texts already on screen.
    if (star == nullptr) return;
    if (_name != nullptr) _name->SetText(star->Name);
    if (_info != nullptr) _info->SetText(AstrologyRules::MainStarInfo(star->MainStarType));
}

void StarUI::ShowAuxStar(int distance, bool auspicious)
{
    const Config::AuxStarData* star = Mgr::ConfigDataMgr::Instance().GetAuxStarDataById(CurId);
    if (star == nullptr) return;
    if (_name != nullptr) _name->SetText(star->Name);
    if (_info != nullptr) _info->SetText(AstrologyRules::AuxStarInfo(distance, auspicious));
}

} // namespace Halvek
