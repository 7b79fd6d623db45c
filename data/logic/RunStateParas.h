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
// The wheel treasure detail's open bag: a soul amount (SoulScoreCount above 0) or one treasure.
struct ShowSoulEquipInfoPara {
    int SoulScoreCount = 0;
    std::shared_ptr<RouletteEquip> SoulEquip;

    ShowSoulEquipInfoPara& SetSoulScoreCount(int count)
    {
        SoulScoreCount = count;
        return *this;
    }
    ShowSoulEquipInfoPara& SetSoulEquipLogic(std::shared_ptr<RouletteEquip> equip)
    {
        SoulEquip = std::move(equip);
        return *this;
    }
};

} // namespace Halvek::Logic
