/*
 * Builds an item entry from its configuration record and spends its pieces. Use lowers the count
 * first, hands the number really taken to the virtual TakeEffect, and asks the player to drop the
 * entry once nothing is left. Effects and descriptions are read through a fresh record lookup by
 * id and kind, so they follow the configuration and not a copy in the item. The pieces marked for
 * use are a second number beside the count; marking alone takes nothing away.
 */
#include "data/logic/BaseItemLogic.h"

#include "data/logic/EffectLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Halvek::Logic {

// The kind is not copied: itemType keeps the value it already had, and since records are looked up
// by id and kind together, it has to be right before GetItemData is called.
void BaseItemLogic::Init(const Config::BaseItemData& data)
{
    id = data.ID;
    name = data.Name;
    description = data.Description;
    icon = data.Icon;
    count = 1;
}

void BaseItemLogic::TakeEffect(int c)
{
    // The cast gives null for a missing record and for a record of another class alike, so both
    // kinds of item simply have no effect here.
    const auto* data = dynamic_cast<const Config::ItemData*>(GetItemData());
    if (data == nullptr) {
        return;
    }
    for (const auto& effect : data->Effects) {
        if (effect) {
            EffectLogic::TakeEffectByData(*effect, c, nullptr);
        }
    }
}

void BaseItemLogic::SetIconHelp(Engine::Image* img) const
{
    if (img == nullptr) return;
    // `icon` is not saved: an item read from a save shows its record's picture.
    if (icon.empty()) {
        if (const Config::BaseItemData* record = GetItemData(); record != nullptr && !record->Icon.empty()) {
            img->SetSprite(record->Icon);
            return;
        }
    }
    img->SetSprite(icon);
}

std::string BaseItemLogic::GetEffectDesc(int pieces) const
{
    return GetEffectDesc(GetItemData(), pieces);
}

bool BaseItemLogic::Use(int c, bool showConfigDataDescTip)
{
    // A non-positive count would raise the count and apply the effects reversed.
    if (c <= 0) {
        return false;
    }
    // Asking for more than is held uses up the rest: with 3 held and c = 5, three pieces are spent
    // and TakeEffect gets 3.
    c = std::min(c, count);
    count -= c;
    TakeEffect(c);
    if (count <= 0) {
        if (auto* player = LogicContext::Player()) {
            player->RemoveItem(this);
        }
    }
    LogicContext::Send("MainPanelRefreshAttrInfo");
    if (showConfigDataDescTip) {
        const std::string desc = GetEffectDesc(1);
        LogicContext::ShowTip(desc.empty() ? std::string("似乎没什么效果") : desc);
    }
    if (itemType == Config::ItemType::Food) {
        // Progress rises by 1 for each call, not for each piece: eating three at once counts as
        // one use.
        GeneralInfo::Instance().AddREquipConditionProcess(Config::RUnlockConditionType::UseItem, 1, 0, AttrType::None,
                                                          FightAttrType::None, Config::MonsterType::None, Config::ItemType::Food,
                                                          WeatherType::Normal, 0, "");
    }
    return true;
}

int BaseItemLogic::GetPrice() const
{
    return 0;
}

void BaseItemLogic::SetUsedCount(int value)
{
    _usedCount = std::min(value, count);
}

const Config::BaseItemData* BaseItemLogic::GetItemData() const
{
    return GetItemData(id, itemType);
}

void BaseItemLogic::CostUsedCount()
{
    // The mark stays as it was: with 5 held and 2 marked, the count falls to 3 and GetEnableCount
    // reads 1 until ResetEnableCount clears the mark.
    count -= _usedCount;
}

void BaseItemLogic::ResetEnableCount()
{
    SetUsedCount(0);
}

bool BaseItemLogic::JudgeHasEnableCount() const
{
    return _usedCount < count;
}

int BaseItemLogic::GetEnableCount() const
{
    return count - _usedCount;
}

const Config::BaseItemData* BaseItemLogic::GetItemData(int itemId, Config::ItemType t)
{
    if (t == Config::ItemType::Mission) {
        return nullptr;
    }
    return Mgr::ConfigDataMgr::Instance().GetBaseItemData(t, itemId);
}

std::string BaseItemLogic::GetEffectDesc(const Config::BaseItemData* data, int pieces)
{
    const auto* item = dynamic_cast<const Config::ItemData*>(data);
    // Only the first effect supplies the amount, so a record without one yields an empty text.
    if (item == nullptr || item->Effects.empty() || !item->Effects.front()) {
        return {};
    }
    const std::string amount = std::to_string(pieces * item->Effects.front()->Value);
    std::string text = item->Description;
    // The search resumes behind the inserted number, so replaced text is not scanned again. Two
    // pieces of Value 5 turn "+{0}" into "+10".
    for (auto at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + amount.size())) {
        text.replace(at, 3, amount);
    }
    return text;
}

std::string BaseItemLogic::GetItemTypeName(Config::ItemType type)
{
    using Config::ItemType;
    switch (type) {
    case ItemType::RestDrop: return "掉落道具";
    case ItemType::Pray: return "祈愿道具";
    case ItemType::Equip: return "法宝";
    case ItemType::Formula: return "炼化道具";
    case ItemType::Food: return "食物";
    case ItemType::MedicinalMat: return "药材";
    case ItemType::Workshop: return "工坊道具";
    case ItemType::Blueprint: return "蓝图";
    case ItemType::Sutra: return "经卷";
    case ItemType::HitDra: return "九头虫小游戏道具";
    case ItemType::Mission: return "任务道具";
    default: return "";
    }
}

} // namespace Halvek::Logic
