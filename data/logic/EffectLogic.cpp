/*
 * Carries out one effect record against the current player by switching on its effect type.
 * Changes to attributes go through the setters of the player and partners, so their clamping and
 * death checks apply, while several talent effects write straight into the player's fields for
 * later use. Some types need a derived record class and do nothing when the cast fails. The rate
 * scales only those amounts that are multiplied by it below, and types without a case are ignored.
 */
#include "data/logic/EffectLogic.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"

#include <cmath>
#include <memory>

namespace Halvek::Logic {

namespace {

void FightChange(CharacterLogic& c, const Config::EffectData& data, int rate)
{
    // The rate also scales absolute writes: Value 5 at rate 3 with IsAdd false sets the attribute
    // to 15.
    c.SetFightAttr(data.FightAttrType, data.Value * rate, data.IsAdd, data.UsedInFight);
}

// The pointer is borrowed from the player's list and is good only while something still owns that
// partner; null means no partner has the id.
PartnerLogic* FirstWithId(PlayerLogic& player, int id)
{
    for (const auto& p : player.partners) {
        if (p->Id() == id) {
            return p.get();
        }
    }
    return nullptr;
}

} // namespace

void EffectLogic::TakeEffectByData(const Config::EffectData& data, int rate, PartnerLogic* tmpAimPartner)
{
    using Config::EffectType;
    auto* player = LogicContext::Player();
    if (player == nullptr) {
        return;
    }
    // Records aimed at the enemy are skipped only by the cases that test this flag; the others run
    // whatever InfEnemy says.
    const bool affects = !data.InfEnemy;
    switch (data.EffectType) {
    case EffectType::Attribute:
        if (affects) {
            player->SetAttr(data.AttrType, data.Value * rate, data.IsAdd);
        }
        break;
    case EffectType::GetPartner:
        for (int id : data.PartnerIds) {
            // Ids without a record are passed over, and the rate is not used: each id found adds
            // one newly built partner.
            if (const auto* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id)) {
                auto partner = std::make_shared<PartnerLogic>();
                partner->Init(*record, true);
                player->AddPartner(partner, nullptr, false);
            }
        }
        break;
    case EffectType::BeCaught:
        if (const auto* caught = dynamic_cast<const Config::CaughtEffectData*>(&data)) {
            player->CatchPartner(caught->CaughtCount, caught->IsRescued);
            if (caught->IsPlayerCaught) {
                player->SetIsCaught(!caught->IsRescued);
            }
        }
        break;
    case EffectType::Emotion:
        // The list must hold someone before the pick, because the picked partner is used without
        // another test.
        if (const auto* emotion = dynamic_cast<const Config::EmotionEffectData*>(&data);
            emotion != nullptr && !player->partners.empty()) {
            // The emotion change is always added; the record's IsAddEmo is not consulted.
            const auto partner = Mgr::GameMgr::GetRandData(player->partners);
            partner->SetEmotionValue(emotion->EmotionType, emotion->EmoValue * rate, true);
        }
        break;
    case EffectType::RemovePartner:
        if (const auto* remove = dynamic_cast<const Config::RePartnerEffectData*>(&data)) {
            // The leavers are gathered first so that RemovePartner can change the player's list
            // without breaking the loop that reads it. The shared pointers keep each one alive
            // until the removals are done.
            std::vector<std::shared_ptr<PartnerLogic>> leaving;
            for (const auto& p : player->partners) {
                if (p->JudgeHasEmotion(remove->EmotionType)) {
                    leaving.push_back(p);
                }
            }
            for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
                player->RemovePartner(it->get(), false);
            }
        }
        break;
    // An absolute write of zero, not a subtraction, so the current HP does not matter;
    // CharacterLogic's setter answers it with Dead.
    case EffectType::PlayerDie: player->SetFightAttr(FightAttrType::Hp, 0, false, false); break;
    case EffectType::FightAttribute:
        if (affects) {
            FightChange(*player, data, rate);
        }
        break;
    case EffectType::FirstPartnerFightAttr:
        if (affects && !player->partners.empty()) {
            FightChange(*player->partners.front(), data, rate);
        }
        break;
    case EffectType::AllPartnerFightAttr:
        if (affects && !player->partners.empty()) {
            if (tmpAimPartner != nullptr) {
                FightChange(*tmpAimPartner, data, rate);
            } else {
                // Works on a copy of the list, which keeps each partner alive and the loop valid
                // even if a change alters the party.
                const auto party = player->partners;
                for (const auto& p : party) {
                    FightChange(*p, data, rate);
                }
            }
        }
        break;
    case EffectType::GetPartnerGameBaseCountChange: player->beginLeafCount = data.Value; break;
    case EffectType::AimPartnerFightAttr:
        if (affects && !player->partners.empty()) {
            for (int id : data.PartnerIds) {
                if (auto* p = FirstWithId(*player, id)) {
                    FightChange(*p, data, rate);
                }
            }
        }
        break;
    case EffectType::AddPartnerExpIncSpeed:
        // A partner passed in takes precedence over the record's ids and is served even when the
        // player has no partners, unlike the fight attribute case above.
        if (tmpAimPartner != nullptr) {
            tmpAimPartner->SetAddExpRate(0.3f);
        } else if (!player->partners.empty()) {
            for (int id : data.PartnerIds) {
                if (auto* p = FirstWithId(*player, id)) {
                    p->SetAddExpRate(0.3f);
                }
            }
        }
        break;
    case EffectType::SetAverageAttr:
        if (!data.AverageAttrTypes.empty()) {
            int sum = 0;
            for (auto t : data.AverageAttrTypes) {
                sum += player->GetAttr(t);
            }
            // The sum is complete before the first write, so all listed attributes get the same
            // value. The division is done in float because whole-number division would lose the
            // fraction before rounding up: 3, 4 and 4 give 3.67, stored as 4.
            const float average = static_cast<float>(sum) / static_cast<float>(data.AverageAttrTypes.size());
            const int avg = static_cast<int>(std::ceil(average));
            for (auto t : data.AverageAttrTypes) {
                player->SetAttr(t, avg, false);
            }
        }
        break;
    case EffectType::AddTravelSpeedPerMonth:
        if (affects) {
            player->addTravelSpeedPerMonth += data.Value;
        }
        break;
    case EffectType::InfluenceDice: player->influenceDiceValue += data.Value; break;
    case EffectType::GetAttrAfterBattleWin: player->talentBattleReward[data.Value_Z] += data.Value; break;
    // Replaces the earlier pair, while the neighbouring talent effects add to what is already
    // there.
    case EffectType::DiceOutMoreThan: player->diceOutMoreThanPara = {data.Value, data.ValueY}; break;
    case EffectType::DiceWinRateAdd: player->talentExtraWinRate += data.Value; break;
    case EffectType::GetFAttrAfterBattleWin: player->TalentBattleRewardFA()[data.Value_ZF] += data.ValueY; break;
    default: break;
    }
}

} // namespace Halvek::Logic
