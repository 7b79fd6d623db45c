// Mini-game and challenge configuration of the configuration access.
#include "data/mgr/ConfigDataMgr.h"

#include "data/mgr/GameMgr.h"

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

// Answers the mini-games' questions from their configuration assets, mostly by random draws
// through GameMgr. Addresses turns a record list into pointers, so a draw returns records inside
// the asset and not copies; the list must therefore be passed by reference and outlive the result.
// RandLine does the same job for text, where having no line is an answer of its own. Each method
// fetches its asset anew and falls back to a neutral value when it is missing.
template <class T>
std::vector<const T*> Addresses(const std::vector<T>& list)
{
    std::vector<const T*> result;
    result.reserve(list.size());
    for (const auto& item : list) {
        result.push_back(&item);
    }
    return result;
}

// Content loads an absent list as an empty one, so "missing" and "empty" are one case here: no line.
std::optional<std::string> RandLine(const std::vector<std::string>& lines)
{
    if (lines.empty()) {
        return std::nullopt;
    }
    return GameMgr::GetRandData(lines);
}

} // namespace

// The final false asks for a draw without repeats, so one challenge does not get the same spell
// record twice.
std::vector<const SpellData*> ConfigDataMgr::GetSpellDataByCount(int count) const
{
    const auto* config = GetSpellConfig();
    return config != nullptr ? GameMgr::GetRandDatasList(count, Addresses(config->BaseItemList), false)
                             : std::vector<const SpellData*>{};
}

float ConfigDataMgr::GetSpellChangeSpeed() const
{
    const auto* config = GetSpellConfig();
    // A missing asset still yields a speed of 20, not zero.
    return config != nullptr ? config->ChangeSpeed : 20.0f;
}

const AstEveData* ConfigDataMgr::GetRandAstEveData() const
{
    const auto* config = GetAstrologyConfig();
    // Emptiness is not checked here; the null promised for an empty list has to come from
    // GetRandData.
    return config != nullptr ? GameMgr::GetRandData(Addresses(config->BaseItemList)) : nullptr;
}

const MainStarData* ConfigDataMgr::GetMainStarByType(MainStarType type) const
{
    const auto* config = GetAstrologyConfig();
    if (config == nullptr) {
        return nullptr;
    }
    // Several stars may share a type, so all matches are gathered and one is drawn, unlike the
    // lookups by id, which stop at the first match.
    std::vector<const MainStarData*> candidates;
    for (const auto& star : config->MainStarDatas) {
        if (star.MainStarType == type) {
            candidates.push_back(&star);
        }
    }
    return GameMgr::GetRandData(candidates);
}

std::vector<const AuxStarData*> ConfigDataMgr::GetRandAuxStars(int count) const
{
    const auto* config = GetAstrologyConfig();
    // Here the flag is true: the same star may come up more than once in one draw.
    return config != nullptr ? GameMgr::GetRandDatasList(count, Addresses(config->AuxStarDatas), true)
                             : std::vector<const AuxStarData*>{};
}

AuxStarType ConfigDataMgr::GetAuxStarType(AuxStarType left, AuxStarType right) const
{
    const auto* config = GetAstrologyConfig();
    const auto r = static_cast<std::size_t>(right);
    const auto l = static_cast<std::size_t>(left);
    // The row bound must be tested before the row is touched, and each row's own length is
    // checked, so rows may differ in length. A negative value turns into a huge index in the cast
    // and ends up as Normal too.
    if (config == nullptr || r >= config->LabledMatrix.size() || l >= config->LabledMatrix[r].size()) {
        return AuxStarType::Normal;
    }
    // The right star picks the row and the left one the column: left 2 with right 1 reads row 1,
    // column 2. Swapping them changes the answer unless the table is symmetric.
    return config->LabledMatrix[r][l];
}

std::optional<std::string> ConfigDataMgr::GetRandBottleAtkInfo() const
{
    const auto* config = GetBottleInfoConfig();
    return config != nullptr ? RandLine(config->BottleAtkInfo) : std::nullopt;
}

std::optional<std::string> ConfigDataMgr::GetBottleStageInfo(int stage) const
{
    const auto* config = GetBottleInfoConfig();
    if (config == nullptr) {
        return std::nullopt;
    }
    // Stages count from 0, so stage 0 reads the first list and stage 3 the fourth; the tips below
    // use the same numbering.
    switch (stage) {
    case 0: return RandLine(config->FirstStageInfo);
    case 1: return RandLine(config->SecondStageInfo);
    case 2: return RandLine(config->ThirdStageInfo);
    case 3: return RandLine(config->FourthStageInfo);
    default: return std::nullopt;
    }
}

std::optional<std::string> ConfigDataMgr::GetBottleTip(int stage) const
{
    const auto* config = GetBottleInfoConfig();
    if (config == nullptr) {
        return std::nullopt;
    }
    switch (stage) {
    case 0: return RandLine(config->FirstStageTip);
    case 1: return RandLine(config->SecondStageTip);
    case 2: return RandLine(config->ThirdStageTip);
    case 3: return RandLine(config->FourthStageTip);
    default: return std::nullopt;
    }
}

// Unlike the single-line getters, a missing asset gives an empty list here, so callers need no
// optional; lines are copied out and drawn without repeats.
std::vector<std::string> ConfigDataMgr::GetPlayerAtkInfo(int count) const
{
    const auto* config = GetBottleInfoConfig();
    return config != nullptr ? GameMgr::GetRandDatasList(count, config->PlayerAtkInfo, false) : std::vector<std::string>{};
}

std::vector<std::string> ConfigDataMgr::GetUnusefulInfo(int count) const
{
    const auto* config = GetBottleInfoConfig();
    return config != nullptr ? GameMgr::GetRandDatasList(count, config->UnusefulInfo, false) : std::vector<std::string>{};
}

std::vector<const ReasoningNpcData*> ConfigDataMgr::GetReasoningNpcData(int count) const
{
    const auto* config = GetReasoningNpcConfig();
    return config != nullptr ? GameMgr::GetRandDatasList(count, Addresses(config->BaseItemList), false)
                             : std::vector<const ReasoningNpcData*>{};
}

std::string ConfigDataMgr::GetRandUnUsefulWord() const
{
    const auto* config = GetReasoningNpcConfig();
    // The empty list has to be caught here because the drawn pointer is dereferenced at once
    // below; a null from the draw would crash.
    if (config == nullptr || config->UnUsefulWords.empty()) {
        return {};
    }
    return GameMgr::GetRandData(Addresses(config->UnUsefulWords))->Words;
}

const HitDraItemData* ConfigDataMgr::GetRandHitDraItemData() const
{
    const auto* config = GetHitDragonConfig();
    return config != nullptr ? GameMgr::GetRandData(Addresses(config->BaseItemList)) : nullptr;
}

} // namespace Halvek::Mgr
