/*
 * Holds the progress that outlasts a single life: unlocked characters and talents, the codex,
 * achievement and equipment counters, advert counts and finished guides. One shared record is
 * loaded through the profile manager on first access and reached through Instance. Unlock methods
 * compare its totals with the configuration, add ids that are not yet listed and show a tip. Some
 * changes are saved on the spot, others only alter memory. Methods that look at the current life
 * test for a player first, since there may be none.
 */
#include "data/logic/GeneralInfo.h"

#include "data/config/ConfigAssets.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/TapAnalytics.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace Halvek::Logic {

namespace {

bool Contains(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Ensures the key, then adds.
template <class K>
void Raise(NetDictionary<K, int>& dic, K key, int amount)
{
    dic[key] += amount;
}

} // namespace

std::shared_ptr<GeneralInfo>& GeneralInfo::Slot()
{
    // A function-local static is built on the first call, so the slot is ready even when another
    // static object asks for it early. Returning a reference lets SetInstance replace the record
    // in place.
    static std::shared_ptr<GeneralInfo> instance;
    return instance;
}

GeneralInfo& GeneralInfo::Instance()
{
    // The dereference is sound because InstancePtr creates a record when none can be loaded. Do
    // not keep the reference across SetInstance, which may release the old record.
    return *InstancePtr();
}

std::shared_ptr<GeneralInfo> GeneralInfo::InstancePtr()
{
    std::shared_ptr<GeneralInfo>& slot = Slot();
    if (!slot) {
        // The slot is still empty while loading runs, so code inside the load must not call
        // Instance; that would start another load. After SetInstance with null, the next access
        // comes through here again.
        slot = Mgr::ProfileMgr::Get().LoadGeneralInfo();
        if (!slot) slot = std::make_shared<GeneralInfo>();
    }
    return slot;
}

void GeneralInfo::SetInstance(std::shared_ptr<GeneralInfo> info)
{
    Slot() = std::move(info);
}

bool GeneralInfo::HasInstance()
{
    // Looks at the slot directly, so asking does not trigger a load.
    return Slot() != nullptr;
}

std::vector<int>& GeneralInfo::UnlockedProfessionsList()
{
    // Character 0 is the starting one: an empty list gains it on first access. Code that reads the
    // field directly misses this, so go through the accessor.
    if (unlockedProfessionsList.empty()) unlockedProfessionsList.push_back(0);
    return unlockedProfessionsList;
}

NetDictionary<UI::ManualItemType, std::vector<int>>& GeneralInfo::ManualItemDic()
{
    // A short codex gains the missing lists; titles and partners already collected stay.
    for (UI::ManualItemType type : {UI::ManualItemType::Title, UI::ManualItemType::Partner}) {
        if (!manualItemDic.ContainsKey(type)) manualItemDic.Set(type, {});
    }
    return manualItemDic;
}

void GeneralInfo::AddFinishGuide(UI::GuideType type)
{
    if (!JudgeGuideFinished(type)) finishGuides.push_back(type);
}

bool GeneralInfo::JudgeGuideFinished(UI::GuideType type) const
{
    return std::find(finishGuides.begin(), finishGuides.end(), type) != finishGuides.end();
}

// Grants at most one character per call, the first in the list not yet owned. With 0 owned, the
// ids 0, 2, 3 lead to 2 alone. The loop also ends when that id turns out to have no record.
void GeneralInfo::UnlockProfession(const std::vector<int>& ids)
{
    for (int id : ids) {
        if (Contains(UnlockedProfessionsList(), id)) continue;
        GetNewCharacter(id);
        return;
    }
}

void GeneralInfo::GetNewCharacter(int tmpId)
{
    // Tested here as well, so that a direct call for an owned character neither shows a tip nor
    // raises the achievement count.
    if (Contains(UnlockedProfessionsList(), tmpId)) return;
    const Config::CharacterTempData* data = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(tmpId);
    // An id without a record is logged and not stored, which keeps unknown characters out of the
    // saved list.
    if (!data) {
        Engine::Log::Error(Engine::Format("没有角色配置：{0}", tmpId));
        return;
    }
    UnlockedProfessionsList().push_back(tmpId);
    LogicContext::ShowTip(FormatText("获得新角色<{0}>", {data->Name}));
    AddAchieveCountByType(Config::AchieveActionType::CharacterType_GetNewCharacter, 1);
}

void GeneralInfo::UnlockNewCharacter()
{
    const Config::CharacterTempConfig* config = Mgr::ConfigDataMgr::Instance().GetCharacterTempConfig();
    if (!config) return;
    for (const Config::CharacterTempData& role : config->BaseItemList) {
        if (Contains(UnlockedProfessionsList(), role.Id)) continue;
        // Starts as false, so a role with an empty condition list stays locked.
        bool verdict = false;
        for (const Config::CharacterUnlockConditionItemData& c : role.UnlockConditions) {
            switch (c.ConditionType) {
            case Config::CharacterUnlockConditionType::None: verdict = true; break;
            case Config::CharacterUnlockConditionType::WinTime: verdict = totalWinTime >= c.ConditionValue; break;
            case Config::CharacterUnlockConditionType::PlayTime: verdict = totalPlayTime >= c.ConditionValue; break;
            case Config::CharacterUnlockConditionType::GetAimItem: {
                PlayerLogic* player = LogicContext::Player();
                // Depends on the running life: without a player, or without the item in hand at
                // this moment, the condition is not met.
                verdict = player && player->GetPlayerItem(c.AimItem.Id, c.AimItem.Type) != nullptr;
                break;
            }
            case Config::CharacterUnlockConditionType::KillEnemy:
                verdict = AchieveProcess(Config::AchieveActionType::CharacterType_Defeat) >= c.ConditionValue;
                break;
            default: break;
            }
        }
        if (!verdict) continue;
        LogicContext::ShowTip(FormatText("解锁新角色：{0}", {role.Name}));
        UnlockedProfessionsList().push_back(role.Id);
        // Saved inside the loop, once for every role unlocked.
        Mgr::ProfileMgr::Get().SaveGeneralInfo();
    }
}

void GeneralInfo::UnlockTalentByType(Config::UnlockConditionType type)
{
    const Config::TalentConfig* config = Mgr::ConfigDataMgr::Instance().GetTalentConfig();
    if (!config) return;
    for (const Config::TalentData& talent : config->BaseItemList) {
        if (!talent.NeedUnlock || talent.UnlockConditions.empty()) continue;
        // Only the first condition's type selects the talent for this call; after that the whole
        // list is checked.
        if (talent.UnlockConditions.front().ConditionType != type) continue;
        if (Contains(unlockedTalentList, talent.Id)) continue;
        bool all = true;
        for (const Config::TalentUnlockConditionItemData& c : talent.UnlockConditions) {
            // Play and win totals are the only kinds tested, so conditions of another kind do not
            // hold a talent back. A talent asking for 5 plays and 2 wins stays locked at 6 plays
            // and 1 win.
            if (c.ConditionType == Config::UnlockConditionType::PlayGameCount && totalPlayTime < c.UnlockValue) all = false;
            if (c.ConditionType == Config::UnlockConditionType::FinishGameCount && totalWinTime < c.UnlockValue) all = false;
            if (!all) break;
        }
        if (!all) continue;
        unlockedTalentList.push_back(talent.Id);
        LogicContext::ShowTip(FormatText("解锁天赋<{0}>", {talent.Name}));
    }
}

void GeneralInfo::GetTitle(int tmpTitleId)
{
    std::vector<int>& titles = ManualItemDic()[UI::ManualItemType::Title];
    if (!Contains(titles, tmpTitleId)) {
        AddManualItemByType(UI::ManualItemType::Title, tmpTitleId);
        // By id: a position in the title list would name the wrong title, or none, for a sparse table.
        if (const Config::TitleItemData* data = Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(tmpTitleId)) {
            LogicContext::ShowTip(FormatText("获得称号<{0}>", {data->Title}));
        }
    }
    // The codex keeps a title for good, while this list belongs to the current life. It is handled
    // outside the test above, so a title already in the codex can still be earned again in a later
    // life.
    if (PlayerLogic* player = LogicContext::Player()) {
        if (!Contains(player->curLifeGetTitle, tmpTitleId)) player->AddCurLifeTitle(tmpTitleId);
    }
}

void GeneralInfo::AddManualItemByType(UI::ManualItemType type, int id)
{
    std::vector<int>& list = ManualItemDic()[type];
    if (!Contains(list, id)) list.push_back(id);
}

int GeneralInfo::AchieveProcess(Config::AchieveActionType type) const
{
    // Looks the key up without creating it, so reading an achievement that has not begun gives 0
    // and leaves the dictionary unchanged.
    const int* v = achieveProcessDic.Find(type);
    return v ? *v : 0;
}

// Each type reads only the arguments it needs and ignores the rest, so callers fill the others
// with neutral values. Eating food, for example, arrives as UseItem with Value_X 1 and Value_T
// Food and raises that one counter by 1.
void GeneralInfo::AddREquipConditionProcess(Config::RUnlockConditionType type, int Value_X, int, AttrType Value_Z,
                                            FightAttrType Value_ZF, Config::MonsterType Value_W, Config::ItemType Value_T,
                                            WeatherType Value_P, int Value_Q, const std::string& eventGuid)
{
    using T = Config::RUnlockConditionType;
    PlayerLogic* player = LogicContext::Player();
    switch (type) {
    case T::Fight: r_FightCount += Value_X; break;
    // Counts gains only: +5 followed by -3 leaves the total at 5. A loss still creates the key,
    // with nothing added.
    case T::GetTotalAtt: Raise(r_GetTotalAimTypeAttrValue, Value_Z, Value_X >= 1 ? Value_X : 0); break;
    case T::KillAimTypeEnemy: Raise(r_KillAimTypeEnemyCount, Value_W, Value_X); break;
    case T::GetAimTypePartner: Raise(r_GetAimTypePartnerCount, Value_W, Value_X); break;
    case T::CharacterAttrReach: {
        int& stored = r_GetMaxAttrs[Value_Z];
        // Keeps the highest effective value seen: after 12, a later 9 changes nothing. The stored
        // number is updated only while a player exists.
        if (player && player->GetAttr(Value_Z) > stored) stored = player->GetAttr(Value_Z);
        break;
    }
    case T::DefeatAimEnemy:
        if (!Contains(defeatAimCharacterId, Value_Q)) defeatAimCharacterId.push_back(Value_Q);
        break;
    case T::AimTypePartnerFight:
        if (player) {
            // Counts once per partner and not once per fight: two partners of the same kind with
            // Value_X 1 raise that kind by 2.
            for (const auto& partner : player->partners) {
                if (partner) Raise(r_AimTypePartnerFightCounts, partner->MonsterType(), Value_X);
            }
        }
        break;
    case T::PlaySpellGame: r_PlaySpellGameCount += Value_X; break;
    case T::FinishEvent:
        if (std::find(r_FinishAimEvents.begin(), r_FinishAimEvents.end(), eventGuid) == r_FinishAimEvents.end())
            r_FinishAimEvents.push_back(eventGuid);
        break;
    case T::UseItem: Raise(r_UseItemCount, Value_T, Value_X); break;
    case T::PassWeather: Raise(r_PassWeatherCount, Value_P, Value_X); break;
    case T::CharacterFightAttrReach: {
        int& stored = r_GetMaxFightAttrs[Value_ZF];
        // The effective value is compared, so temporary fight extras can set a lasting record.
        if (player && player->GetFightAttr(Value_ZF) > stored) stored = player->GetFightAttr(Value_ZF);
        break;
    }
    default: break;
    }
}

void GeneralInfo::SetAdRecord(AdType type, int count)
{
    // The event is sent once per call, whatever the count, and before the local record changes.
    // Despite the method's name, the count is added to an existing entry.
    TapAnalytics::UploadEvent(TapAnalytics::ShowAdKey, "#show", std::string(Config::EnumName(type)));
    if (int* v = AdRecord.Find(type)) *v += count;
    else AdRecord.Set(type, count);
}

std::string GeneralInfo::ShowAdRecord() const
{
    std::string text = "看广告数据统计：\n";
    int sum = 0;
    for (const auto& e : AdRecord) {
        // Added before the switch, so kinds without a line of their own still count in the total.
        sum += e.value;
        switch (e.key) {
        case AdType::RefreshTalent: text += FormatText("刷新天赋广告：{0}次\n", {e.value}); break;
        case AdType::ExtraTalent: text += FormatText("获得额外天赋广告：{0}次\n", {e.value}); break;
        case AdType::Dice: text += FormatText("获得愿广告：{0}次\n", {e.value}); break;
        case AdType::DoubleSoul: text += FormatText("获得双倍精魄广告：{0}次\n", {e.value}); break;
        case AdType::RestartCurEve: text += FormatText("重新开始当前事件：{0}次\n", {e.value}); break;
        default: break;
        }
    }
    text += FormatText("共{0}次", {sum});
    Engine::Log::Info(text);
    return text;
}

// Reading moves the index on, so each call can give a different result. With three assets,
// successive calls return 0, 1, 2 and then 0 again. Call it once per use and keep the answer.
int GeneralInfo::GetFirstEveIndex(int playerId)
{
    const Config::CharacterTempData* role = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(playerId);
    if (!role) return 0;
    int* stored = FirstEveIndexDic.Find(playerId);
    if (!stored) {
        FirstEveIndexDic.Set(playerId, 0);
        return 0;
    }
    // The size is made signed before subtracting, since an unsigned zero would wrap to a huge
    // number. An empty list gives -1, and the index then stays at 0.
    const int last = static_cast<int>(role->EveAssets.size()) - 1;
    *stored = *stored < last ? *stored + 1 : 0;
    return *stored;
}

void GeneralInfo::SetFirstEveIndex(int playerId, int index)
{
    // The next GetFirstEveIndex advances from this value: storing 1 with three assets makes it
    // return 2, not 1.
    FirstEveIndexDic.Set(playerId, index);
}

void GeneralInfo::ConfirmJump2Tap(std::function<void()> cb)
{
    if (hasJump2Tap) return;
    // Whatever the answer, the caller's flow goes on through cb. The actions run later, on the record
    // that is current then.
    UI::ConfirmPara para;
    para.SetDesc("是否前往taptap进行评分？您的好评是对我们最大的支持与鼓励！")
        .SetOnOpen([] {
            // Marked and saved when the panel opens, not when the player answers, so closing the
            // game with the question on screen still counts as having been asked.
            Instance().hasJump2Tap = true;
            Mgr::ProfileMgr::Get().SaveGeneralInfo();
        })
        .SetConfirmAction([cb] {
            Instance().Jump2Tap();
            // Calling an empty std::function throws, so a caller without a follow-up needs this
            // test.
            if (cb) cb();
        })
        .SetCancelAction(cb)
        .SetReturnAction(cb);
    // The request travels inside std::any, so the receiver has to cast it back to exactly
    // UI::ConfirmPara. It is moved in, and para must not be used afterwards.
    UIChannel::Current().OpenForm("ConfirmPanel", std::any(std::move(para)));
}

void GeneralInfo::Jump2Tap()
{
    // The desktop build has no store app; the answer "not installed" leaves nothing to open.
}

} // namespace Halvek::Logic
