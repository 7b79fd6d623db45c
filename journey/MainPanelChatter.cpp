// Partner chatter on the road: now and then, while the leg runs, the partners hold a short conversation
// from the partner dialogue records, and the leg waits for it.

#include "journey/MainPanel.h"

#include "journey/CharacterUI.h"

#include "data/config/TravelRecords.h"
#include "data/logic/StandIn.h"
#include "data/mgr/RandomSource.h"

namespace Halvek {

void MainPanel::ShowRandPartnerDialog()
{
    Logic::StandIn::NotBuiltYet("MainPanel::ShowRandPartnerDialog");
    // No chatter can start yet: the next try comes as after a chatter that could not start.
    _rdTalkingInterval = Mgr::GameRandom::Engine().Range(8.f, 12.f);
}

UI::DialogPara::ActorSpriteNames MainPanel::GetDialogPartner(const Config::PartnerDialogData&, int) const
{
    return {};
}

void MainPanel::ShowTravelWords() {}

bool MainPanel::JudgeSomeoneTalking() const
{
    if (_isTalking) return true;
    for (const CharacterUI* c : Characters)
        if (c != nullptr && c->IsShowWords()) return true;
    return false;
}

void MainPanel::ShowFirstPartnerWord()
{
    Logic::StandIn::NotBuiltYet("MainPanel::ShowFirstPartnerWord");
}

} // namespace Halvek
