#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Halvek::Logic {

class CharacterLogic;
class PartnerLogic;
class RouletteEquip;

// Argument bags the run state hands to panels. The UI's own bags take their place once the panels exist;
// the fields are those the panels read. The tip bags are the UI's own (data/ui/TipParas.h).
struct UpgradePara {
    std::shared_ptr<PartnerLogic> CurPartner;
    std::function<void()> FinishAc;
    std::string Info;
};
struct GiveNamePara {
    std::shared_ptr<PartnerLogic> CurPartner;
    std::function<void()> ExtraAction;
};
// The partner sheet's open bag: the character shown first (a partner or the pilgrim); State 1 is the
// choose mode, anything else view only.
struct PartnerInfoPara {
    CharacterLogic* CurLogic = nullptr;
    int State = 0;

    PartnerInfoPara& SetLogic(CharacterLogic* logic)
    {
        CurLogic = logic;
        return *this;
    }
    PartnerInfoPara& SetState(int state)
    {
        State = state;
        return *this;
    }
};
struct SkillInfoPara {
    int PartnerId = 0;
    std::string Info;
};
// The wheel treasure detail's open bag: one treasure, or a soul amount (SoulScoreCount above 0). In the
// message "RouletteFBWheelPanelTakeOnEquip" IsEquip says whether the treasure goes on (true) or comes off.
struct ShowSoulEquipInfoPara {
    std::shared_ptr<RouletteEquip> CurSoulEquip;
    bool IsEquip = false;
    bool HideOptions = false;
    bool IsInGuide = false;
    int SoulScoreCount = 0;

    ShowSoulEquipInfoPara& SetSoulEquipLogic(std::shared_ptr<RouletteEquip> equip)
    {
        CurSoulEquip = std::move(equip);
        return *this;
    }
    ShowSoulEquipInfoPara& SetIsEquip(bool value)
    {
        IsEquip = value;
        return *this;
    }
    ShowSoulEquipInfoPara& SetHideOptions(bool value)
    {
        HideOptions = value;
        return *this;
    }
    ShowSoulEquipInfoPara& SetIsInGuide(bool value)
    {
        IsInGuide = value;
        return *this;
    }
    ShowSoulEquipInfoPara& SetSoulScoreCount(int count)
    {
        SoulScoreCount = count;
        return *this;
    }
};

} // namespace Halvek::Logic
