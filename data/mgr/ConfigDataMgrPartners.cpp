// Partner names, dialogues, chats and trained skills of the configuration access.
#include "data/mgr/ConfigDataMgr.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"

#include <algorithm>

namespace Halvek::Mgr {

using namespace Halvek::Config;

namespace {

// A null list counts as nothing finished, so it filters out no skill.
bool Held(const std::vector<int>* finished, int id)
{
    return finished != nullptr && std::find(finished->begin(), finished->end(), id) != finished->end();
}

} // namespace

bool ConfigDataMgr::JudgeHasAni(int id) const
{
    const auto* config = GetPartnerConfig();
    return config != nullptr &&
        std::find(config->HasAniPartners.begin(), config->HasAniPartners.end(), id) != config->HasAniPartners.end();
}

int ConfigDataMgr::GetCanBePartnerCount() const
{
    const auto* config = GetPartnerConfig();
    if (config == nullptr) {
        return 0;
    }
    return static_cast<int>(std::count_if(config->BaseItemList.begin(), config->BaseItemList.end(),
                                          [](const PartnerData& p) { return p.CanBePartner; }));
}

bool ConfigDataMgr::CheckAimPartnerIsGod(int id) const
{
    const auto* data = GetPartnerDataById(id);
    return data != nullptr && data->MonsterType == MonsterType::God;
}

// OriName comes first, followed by up to count - 1 special names. With count 3 and enough free
// special names, two are requested from GetRandDatasList; with count 1 or less, OriName stands
// alone. An unknown id gives an empty list.
std::vector<std::string> ConfigDataMgr::GetPartnerNames(const std::vector<std::string>* used, int count, int id) const
{
    const auto* data = GetPartnerDataById(id);
    if (data == nullptr) {
        return {};
    }
    std::vector<std::string> special;
    // The used list filters special names alone, so OriName is returned even when it is in use. A
    // special name equal to OriName is dropped, or the result could hold it twice.
    for (const auto& name : data->SpecialName) {
        const bool isUsed = used != nullptr && std::find(used->begin(), used->end(), name) != used->end();
        if (!isUsed && name != data->OriName) {
            special.push_back(name);
        }
    }
    std::vector<std::string> names{data->OriName};
    if (count > 1 && !special.empty()) {
        for (auto& name : GameMgr::GetRandDatasList(count - 1, special, false)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// The fixed grade covers a missing config and an empty name list, so GetRandData is never asked to
// draw from nothing.
std::string ConfigDataMgr::GetRandPartnerGrade() const
{
    const auto* config = GetPartnerConfig();
    if (config == nullptr || config->GradeNames.empty()) {
        return "悟";
    }
    return GameMgr::GetRandData(config->GradeNames);
}

// Empty text is the answer both for a missing config and for a type without an LvInfoDatas entry.
// If a type is listed twice, the first entry wins, as it does in the overload that returns all
// names.
std::string ConfigDataMgr::GetLvName(MonsterType type, int lv) const
{
    const auto* config = GetPartnerConfig();
    if (config == nullptr) {
        return {};
    }
    for (const auto& info : config->LvInfoDatas) {
        if (info.Type == type) {
            return info.GetLvName(lv);
        }
    }
    return {};
}

std::vector<std::string> ConfigDataMgr::GetLvName(MonsterType type) const
{
    std::vector<std::string> names;
    const auto* config = GetPartnerConfig();
    if (config == nullptr) {
        return names;
    }
    for (const auto& info : config->LvInfoDatas) {
        if (info.Type == type) {
            for (const auto& data : info.NameDatas) {
                names.push_back(data.Name);
            }
            break;
        }
    }
    return names;
}

// Dialogues the player has already been through are left out. Without a player none counts as
// played, and JudgeCondition alone decides.
const PartnerDialogData* ConfigDataMgr::GetRandPartnerDialog() const
{
    const auto* config = GetPartnerDialogConfig();
    if (config == nullptr) {
        return nullptr;
    }
    const auto* player = Logic::LogicContext::Player();
    std::vector<const PartnerDialogData*> candidates;
    for (const auto& data : config->BaseItemList) {
        const bool played = player != nullptr && player->CheckOverPartnerDialog(data.Id);
        if (!played && data.JudgeCondition()) {
            candidates.push_back(&data);
        }
    }
    return GameMgr::GetRandData(candidates);
}

// Groups without NeedAimPartner are candidates whatever ids holds, so a null or empty ids still
// leaves the general chats to draw from.
const ChatGroup* ConfigDataMgr::GetRandChatGroup(const std::vector<int>* ids) const
{
    const auto* config = GetChatConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const ChatGroup*> candidates;
    for (const auto& group : config->BaseItemList) {
        if (!group.NeedAimPartner || JudgeListIntersectHelp(ids, &group.PartnerIds)) {
            candidates.push_back(&group);
        }
    }
    return GameMgr::GetRandData(candidates);
}

// Null or empty lists have nothing in common; settling that here keeps null pointers away from
// JudgeListIntersect.
bool ConfigDataMgr::JudgeListIntersectHelp(const std::vector<int>* more, const std::vector<int>* less)
{
    if (more == nullptr || less == nullptr || more->empty() || less->empty()) {
        return false;
    }
    return GameMgr::JudgeListIntersect(more, less);
}

// Skills bound to the character come first, and the common pool is used only when no unfinished
// one is left. With bound skills 4 and 7, finished {4} leaves just 7 to draw, while {4, 7} passes
// the call to the overload without a character.
const TrainSkillData* ConfigDataMgr::GetRandSkillData(int characterId, const std::vector<int>* finished) const
{
    const auto* config = GetTrainSkillConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const TrainSkillData*> own;
    for (const auto& skill : config->BaseItemList) {
        if (skill.IsLimit && skill.CharacterId == characterId && !Held(finished, skill.Id)) {
            own.push_back(&skill);
        }
    }
    if (own.empty()) {
        return GetRandSkillData(finished);
    }
    return GameMgr::GetRandData(own);
}

// Skills with IsLimit stay out, so the fallback cannot hand a character a skill that is bound to
// another one.
const TrainSkillData* ConfigDataMgr::GetRandSkillData(const std::vector<int>* finished) const
{
    const auto* config = GetTrainSkillConfig();
    if (config == nullptr) {
        return nullptr;
    }
    std::vector<const TrainSkillData*> common;
    for (const auto& skill : config->BaseItemList) {
        if (!skill.IsLimit && !Held(finished, skill.Id)) {
            common.push_back(&skill);
        }
    }
    return GameMgr::GetRandData(common);
}

} // namespace Halvek::Mgr
