// Event, area and travel selection of the configuration access.
#include "data/mgr/ConfigDataMgr.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/TalentLogic.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

bool Contains(const std::vector<EveTag>& tags, EveTag tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The separator keeps different areas from sharing a key: continent 1 with terrain 23 gives
// "1_23", continent 12 with terrain 3 gives "12_3".
std::string AreaKey(const EveLvData& data)
{
    return std::to_string(data.ContinentId) + "_" + std::to_string(data.TerId);
}

// Without a player no area counts as finished, so none is filtered out on this ground.
bool AreaFinished(const Logic::PlayerLogic* player, const EveLvData& data)
{
    return player != nullptr && player->JudgeIsOverMainEve(AreaKey(data));
}

// The terrain of continent 0 where the special partner of a talent's target is recruited.
int TalentRouteTerrain(int partnerId)
{
    switch (partnerId) {
    case 5: return 3;
    case 9: return 1;
    case 13: return 5;
    default: return 0;
    }
}

bool PlayerHasPartner(const Logic::PlayerLogic& player, int id)
{
    return std::any_of(player.partners.begin(), player.partners.end(),
                       [id](const auto& p) { return p != nullptr && p->Id() == id; });
}

} // namespace

// Maps the level to one of three event lists, with Normal and Middle sharing the first. The tag
// filters are passed on unchanged, and a value outside the cases gives null.
const EveLvData* ConfigDataMgr::GetRandEveLvData(EveLvType type, const std::vector<EveTag>* tags,
                                                 const std::vector<EveTag>* ignore) const
{
    const auto* config = GetEveLvConfig();
    if (config == nullptr) {
        return nullptr;
    }
    switch (type) {
    case EveLvType::Normal:
    case EveLvType::Middle: return GetRandEveLvDataHelp(config->FirstLvEvents, tags, ignore);
    case EveLvType::Hard: return GetRandEveLvDataHelp(config->SecondLvEvents, tags, ignore);
    case EveLvType::Hardest: return GetRandEveLvDataHelp(config->ThirdLvEvents, tags, ignore);
    }
    return nullptr;
}

// Finished areas remain eligible here, unlike in GetRandEveLvData, and tags play no part. An event
// needs its condition met and its terrain data present. Types other than Hard and Hardest read the
// first list.
const EveLvData* ConfigDataMgr::GetRandEveLvDataAnyReached(EveLvType type) const
{
    const auto* config = GetEveLvConfig();
    if (config == nullptr) {
        return nullptr;
    }
    const std::vector<EveLvData>& datas = type == EveLvType::Hard ? config->SecondLvEvents
        : type == EveLvType::Hardest                              ? config->ThirdLvEvents
                                                                  : config->FirstLvEvents;
    std::vector<const EveLvData*> candidates;
    for (const auto& data : datas) {
        if (data.CheckCondition() && data.GetTerrainData() != nullptr) {
            candidates.push_back(&data);
        }
    }
    return GameMgr::GetRandData(candidates);
}

// Gathers the open events that fit the tags and draws among them, unless Partner is a wanted tag.
// In that case the choice is steered, first by the player's talents, then by a percentage roll
// over terrain bands, and last by a draw from a reduced list. A stage that finds an area returns
// at once, so their order is their priority.
const EveLvData* ConfigDataMgr::GetRandEveLvDataHelp(const std::vector<EveLvData>& datas, const std::vector<EveTag>* tags,
                                                     const std::vector<EveTag>* ignore) const
{
    auto* player = Logic::LogicContext::Player();
    std::vector<const EveLvData*> candidates;
    for (const auto& data : datas) {
        if (!data.CheckCondition() || AreaFinished(player, data)) {
            continue;
        }
        // One tag shared with ignore drops an event, whereas tags must be carried in full. An
        // event tagged Partner and EasyDie meets tags {Partner} but is dropped if ignore holds
        // EasyDie. An empty tags list demands nothing.
        if (ignore != nullptr &&
            std::any_of(data.Tags.begin(), data.Tags.end(), [ignore](EveTag t) { return Contains(*ignore, t); })) {
            continue;
        }
        if (tags != nullptr && !std::all_of(tags->begin(), tags->end(), [&data](EveTag t) { return Contains(data.Tags, t); })) {
            continue;
        }
        candidates.push_back(&data);
    }
    // If the tags leave nothing, the search is repeated without them. The ignore list falls away
    // as well, so events it had removed can return here; the condition and the finished check
    // still apply, and the list may stay empty.
    if (candidates.empty()) {
        for (const auto& data : datas) {
            if (data.CheckCondition() && !AreaFinished(player, data)) {
                candidates.push_back(&data);
            }
        }
    }
    // The steering below works on the same candidates. After the fallback above they need not
    // carry the Partner tag.
    if (tags == nullptr || !Contains(*tags, EveTag::Partner)) {
        return GameMgr::GetRandData(candidates);
    }

    const int n = static_cast<int>(candidates.size());
    const float a = static_cast<float>(GameRandom::Engine().Range(0, 100));
    float r1 = 0, r5 = 0, r9 = 0, r13 = 0;
    if (player != nullptr) {
        r1 = static_cast<float>(player->GetAimPartnerEveRateByPartnerId(1));
        r5 = static_cast<float>(player->GetAimPartnerEveRateByPartnerId(5));
        r9 = static_cast<float>(player->GetAimPartnerEveRateByPartnerId(9));
        r13 = static_cast<float>(player->GetAimPartnerEveRateByPartnerId(13));

        // Talents override the roll: the first partner named by an AimPartnerFightAttr effect whom
        // the player lacks, and whose area is among the candidates, settles the result. Partners
        // already held are skipped, so an effect whose partners are all present no longer steers
        // anything.
        for (const auto& talent : player->talents) {
            const auto* data = talent != nullptr ? GetTalentById(talent->id) : nullptr;
            if (data == nullptr) {
                continue;
            }
            for (const auto& effect : data->EffectData) {
                if (effect == nullptr || effect->EffectType != EffectType::AimPartnerFightAttr) {
                    continue;
                }
                for (const int id : effect->PartnerIds) {
                    if (PlayerHasPartner(*player, id)) {
                        continue;
                    }
                    if (const auto* area = GetEveDataHelp(candidates, 0, TalentRouteTerrain(id))) {
                        return area;
                    }
                }
            }
        }
    }

    // The guard prevents a division by zero. With four candidates and all rates 0, g is 25 and the
    // thresholds are 25, 50, 75 and 100, so a roll of 40 lands in the second band. With ten
    // candidates they end at 40, and a roll of 70 hits no band and goes on to the final draw. A
    // rate widens the band where it first appears and shifts the later ones up.
    if (n > 0) {
        const float g = (1.0f / static_cast<float>(n)) * 100.0f;
        struct Band {
            float to;
            int terrain;
        };
        const Band bands[] = {{g + r1, 0}, {2 * g + r1 + r5, 1}, {3 * g + r1 + r5 + r9, 3}, {4 * g + r1 + r5 + r9 + r13, 5}};
        float from = 0;
        for (const auto& band : bands) {
            // The lower edge belongs to the band and the upper edge does not, so a roll equal to a
            // threshold counts for the next band. If the band's terrain has no candidate, the
            // bands are given up without trying a neighbour.
            if (a >= from && a < band.to) {
                if (const auto* area = GetEveDataHelp(candidates, 0, band.terrain)) {
                    return area;
                }
                break;
            }
            from = band.to;
        }
    }

    std::vector<const EveLvData*> rest;
    for (const auto* data : candidates) {
        const bool partnerArea = data->ContinentId == 0 && (data->TerId == 0 || data->TerId == 3 || data->TerId == 5);
        if (!partnerArea) {
            rest.push_back(data);
        }
    }
    return GameMgr::GetRandData(rest);
}

// Returns the first match in list order. When several candidates share an area, the earliest one
// is taken without any draw.
const EveLvData* ConfigDataMgr::GetEveDataHelp(const std::vector<const EveLvData*>& datas, int contientId, int terId)
{
    for (const auto* data : datas) {
        if (data->ContinentId == contientId && data->TerId == terId) {
            return data;
        }
    }
    return nullptr;
}

const ContinentData* ConfigDataMgr::GetRandContinentData() const
{
    const auto* config = GetContinentConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return &config->BaseItemList[static_cast<std::size_t>(
        GameRandom::Shared().Range(0, static_cast<int>(config->BaseItemList.size())))];
}

bool ConfigDataMgr::JudgeGroupHasEve(const EventGroup& group, const std::string& guid)
{
    const auto has = [&guid](const std::vector<EventTreeData>& list) {
        return std::any_of(list.begin(), list.end(), [&guid](const EventTreeData& e) { return e.Guid == guid; });
    };
    return has(group.MainEventGroup) || has(group.NormalEvents);
}

const DailyEveData* ConfigDataMgr::GetRandDailyEveData() const
{
    const auto* config = GetDailyEveConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return &config->BaseItemList[static_cast<std::size_t>(
        GameRandom::Shared().Range(0, static_cast<int>(config->BaseItemList.size())))];
}

namespace {

// occuredEve matters for Branch events alone: they drop out once JudgeHasOccurOver confirms them
// against that list. A null ignore excludes no type.
std::vector<const TravelEveData*> TravelCandidates(const TravelConfig& config, const std::vector<TravelItemType>* ignore,
                                                   const std::vector<std::string>* occuredEve)
{
    std::vector<const TravelEveData*> candidates;
    for (const auto& data : config.BaseItemList) {
        if (ignore != nullptr && std::find(ignore->begin(), ignore->end(), data.TravelItemType) != ignore->end()) {
            continue;
        }
        if (data.TravelItemType == TravelItemType::Branch && data.JudgeHasOccurOver(occuredEve)) {
            continue;
        }
        candidates.push_back(&data);
    }
    return candidates;
}

template <class WeightOf>
const TravelEveData* WeightedTravelPick(const std::vector<const TravelEveData*>& candidates, WeightOf weightOf)
{
    if (candidates.empty()) {
        return nullptr;
    }
    // weights[i] belongs to candidates[i], and the drawn index leads back from weight to event, so
    // both lists must keep the same order and length. Filtering inside this loop would make the
    // index point at the wrong event.
    std::vector<float> weights;
    weights.reserve(candidates.size());
    for (const auto* data : candidates) {
        weights.push_back(weightOf(*data));
    }
    return candidates[static_cast<std::size_t>(GameMgr::RandValueBaseWeightHelp(weights))];
}

} // namespace

const TravelEveData* ConfigDataMgr::GetRandTravelEveData(const std::vector<TravelItemType>* ignore,
                                                         const std::vector<std::string>* occuredEve) const
{
    const auto* config = GetTravelConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return WeightedTravelPick(TravelCandidates(*config, ignore, occuredEve),
                              [](const TravelEveData& d) { return d.GetRealWeight(); });
}

// Shares its candidates with the overload without finishCount but weighs them by GetTestWeight for
// the given count, where the other asks GetRealWeight.
const TravelEveData* ConfigDataMgr::GetRandTravelEveData(const std::vector<TravelItemType>* ignore, int finishCount,
                                                         const std::vector<std::string>* occuredEve) const
{
    const auto* config = GetTravelConfig();
    if (config == nullptr || config->BaseItemList.empty()) {
        return nullptr;
    }
    return WeightedTravelPick(TravelCandidates(*config, ignore, occuredEve),
                              [finishCount](const TravelEveData& d) { return d.GetTestWeight(finishCount); });
}

// The configured weights are not consulted here, and Branch events are checked with a null list of
// past events.
const TravelEveData* ConfigDataMgr::GetTravelEveDataByType(TravelItemType type) const
{
    const auto* config = GetTravelConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const TravelEveData*> candidates;
    for (const auto& data : config->BaseItemList) {
        if (data.TravelItemType != type) {
            continue;
        }
        if (type == TravelItemType::Branch && data.JudgeHasOccurOver(nullptr)) {
            continue;
        }
        candidates.push_back(&data);
    }
    return GameMgr::GetRandData(candidates);
}

// Food is also the answer when the config or its weights are missing, so a caller cannot tell that
// case from a drawn Food.
ItemType ConfigDataMgr::GetRandTravelItemType() const
{
    const auto* config = GetTravelConfig();
    if (config == nullptr || config->ItemTypeWeights.empty()) {
        return ItemType::Food;
    }
    std::vector<float> weights;
    for (const auto& w : config->ItemTypeWeights) {
        weights.push_back(w.Weight);
    }
    return config->ItemTypeWeights[static_cast<std::size_t>(GameMgr::RandValueBaseWeightHelp(weights))].CurType;
}

// Draws 100000 types and logs the tally for comparison with the configured weights: a type holding
// a quarter of the total weight should come out near 25000 if the draw is proportional. Lines
// follow the order in which types first came up, and a type never drawn has no line.
void ConfigDataMgr::TestCalculateTravelItem() const
{
    std::vector<std::pair<ItemType, int>> counts;
    for (int i = 0; i < 100000; ++i) {
        const ItemType type = GetRandTravelItemType();
        auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& c) { return c.first == type; });
        if (it == counts.end()) {
            counts.emplace_back(type, 1);
        } else {
            ++it->second;
        }
    }
    std::string line;
    for (const auto& [type, count] : counts) {
        line += std::string(EnumName(type)) + " : " + std::to_string(count) + "\n";
    }
    Engine::Log::Info(line);
}

// The weights are copied in list order, so the drawn index also selects the entry. The returned
// pointer leads into the config and must not outlive it.
const WeatherWeight* ConfigDataMgr::GetRandWeatherWeight() const
{
    const auto* config = GetTravelConfig();
    if (config == nullptr || config->WeatherWeights.empty()) {
        return nullptr;
    }
    std::vector<float> weights;
    for (const auto& w : config->WeatherWeights) {
        weights.push_back(w.Weight);
    }
    return &config->WeatherWeights[static_cast<std::size_t>(GameMgr::RandValueBaseWeightHelp(weights))];
}

} // namespace Halvek::Mgr
