#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Halvek::Logic {

class PartnerLogic;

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
struct SkillInfoPara {
    int PartnerId = 0;
    std::string Info;
};

} // namespace Halvek::Logic
