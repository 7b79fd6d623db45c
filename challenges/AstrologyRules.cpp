/*
 * Turns star ids and fortune kinds into distances, texts, card looks and a dealt hand of four. The
 * functions keep no state of their own; only dealing draws on GameRandom. The same aim value runs
 * through dealing and judging: DealCards puts it in the hand and Result compares the chosen
 * fortune with it. The distances and flags of a StarReading fit the parameters of AuxStarInfo.
 */
#include "challenges/AstrologyRules.h"

#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Format.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Halvek::AstrologyRules {

namespace {

constexpr const char* kAuspicious = "距离主星{0}丈，是为祥瑞";
constexpr const char* kOminous = "距离主星{0}丈，是为不详";
constexpr const char* kGoverns = "主管{0}";

} // namespace

std::optional<FortuneLook> LookOf(AuxStarType type)
{
    // LittleGood differs from MiddleGood, and Bad from Normal, in the name alone.
    switch (type) {
    case AuxStarType::VeryGood: return FortuneLook{"大吉", "#e04429", true, 0};
    case AuxStarType::MiddleGood: return FortuneLook{"中吉", "#d8715f", true, 1};
    case AuxStarType::LittleGood: return FortuneLook{"末吉", "#d8715f", true, 1};
    case AuxStarType::Normal: return FortuneLook{"平", "#65acab", false, 2};
    case AuxStarType::Bad: return FortuneLook{"凶", "#65acab", false, 2};
    case AuxStarType::VeryBad: return FortuneLook{"大凶", "#3c8392", false, 3};
    }
    return std::nullopt;
}

const char* MainStarTypeName(MainStarType type)
{
    switch (type) {
    case MainStarType::Treasure: return "财富";
    case MainStarType::Reputation: return "名声";
    case MainStarType::Strength: return "力量";
    }
    return "杂事";
}

StarReading Read(int mainId, int leftId, int rightId)
{
    StarReading reading;
    reading.leftDistance = std::abs(mainId - leftId);
    reading.rightDistance = std::abs(mainId - rightId);
    // The strict comparison gives a tie to the right star. Main 5, left 3, right 8 gives distances
    // 2 and 3, so the left one is auspicious.
    reading.leftAuspicious = reading.leftDistance < reading.rightDistance;
    return reading;
}

std::string AuxStarInfo(int distance, bool auspicious)
{
    return Engine::Format(auspicious ? kAuspicious : kOminous, distance);
}

std::string MainStarInfo(MainStarType type)
{
    return Engine::Format(kGoverns, MainStarTypeName(type));
}

std::array<AuxStarType, kCardCount> DealCards(AuxStarType aim)
{
    std::vector<AuxStarType> others = Mgr::GameMgr::GetFullEnum<AuxStarType>();
    // The aim leaves the pool before the draw, so it cannot turn up a second time among the other
    // cards.
    others.erase(std::remove(others.begin(), others.end(), aim), others.end());
    std::vector<AuxStarType> cards = Mgr::GameMgr::GetRandDatasList(kCardCount - 1, others, false);
    const int at = Mgr::GameRandom::Engine().Range(0, kCardCount);
    // Three cards offer four gaps, 0 to 3: at 1, the cards A, B, C become A, aim, B, C.
    cards.insert(cards.begin() + std::clamp(at, 0, static_cast<int>(cards.size())), aim);
    std::array<AuxStarType, kCardCount> dealt{};
    // Filling with the aim first leaves no slot unset should the draw yield fewer cards than
    // asked.
    std::fill(dealt.begin(), dealt.end(), aim);
    std::copy_n(cards.begin(), std::min<std::size_t>(cards.size(), dealt.size()), dealt.begin());
    return dealt;
}

int Result(AuxStarType chosen, AuxStarType aim)
{
    return chosen == aim ? 0 : 1;
}

} // namespace Halvek::AstrologyRules
