#pragma once

#include "data/config/ConfigEnums.h"
#include "data/logic/LogicEnums.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Logic {
class AchieveLogic;
class ItemLogic;
class RouletteEquip;
} // namespace Halvek::Logic

namespace Halvek::UI {

// The bags the tip panel, its cards and the reward panels are opened with. The run state builds them
// too, so they live below the panels. Every setter stores its value and returns the bag, so that calls
// chain: `BaseTipPara().SetInfo("精魄不足").SetOffsetY(100)`.

// A tip line (or the area tip): its text, what runs once it has been shown, a vertical offset, and
// whether it is an achievement tip (spelt so).
struct BaseTipPara {
    std::string Info;
    std::function<void()> FinishAction;
    float OffsetY = 0.f;
    bool IsArchiveTip = false;

    BaseTipPara& SetInfo(std::string info)
    {
        Info = std::move(info);
        return *this;
    }
    BaseTipPara& SetAction(std::function<void()> action)
    {
        FinishAction = std::move(action);
        return *this;
    }
    BaseTipPara& SetOffsetY(float offsetY)
    {
        OffsetY = offsetY;
        return *this;
    }
    BaseTipPara& SetIsArchiveTip(bool isArchiveTip)
    {
        IsArchiveTip = isArchiveTip;
        return *this;
    }
};

// The new-person card: a name and a portrait sprite. The base's setters are repeated so that a chain
// keeps the card's type (a chain ending in a base setter would send a plain BaseTipPara).
struct PersonTipPara : BaseTipPara {
    std::string Icon;

    PersonTipPara& SetIcon(std::string icon)
    {
        Icon = std::move(icon);
        return *this;
    }
    PersonTipPara& SetInfo(std::string info)
    {
        BaseTipPara::SetInfo(std::move(info));
        return *this;
    }
    PersonTipPara& SetAction(std::function<void()> action)
    {
        BaseTipPara::SetAction(std::move(action));
        return *this;
    }
    PersonTipPara& SetOffsetY(float offsetY)
    {
        BaseTipPara::SetOffsetY(offsetY);
        return *this;
    }
    PersonTipPara& SetIsArchiveTip(bool isArchiveTip)
    {
        BaseTipPara::SetIsArchiveTip(isArchiveTip);
        return *this;
    }
};

// An attribute gain or loss tip.
struct GetAttrPara {
    std::string Info;
    Logic::AttrType AttrType = Logic::AttrType::Wish;
    bool IsAdd = true;

    GetAttrPara& SetInfo(std::string info)
    {
        Info = std::move(info);
        return *this;
    }
    GetAttrPara& SetAttrType(Logic::AttrType type)
    {
        AttrType = type;
        return *this;
    }
    GetAttrPara& SetIsAdd(bool isAdd)
    {
        IsAdd = isAdd;
        return *this;
    }
};

// One reward icon of the mission card: an item's sprite, or a currency.
struct RewardPara {
    std::string Icon;
    int Count = 0;
    Logic::ConsumablesType ConsumablesType = Logic::ConsumablesType::Money;
    Config::RewardType RewardType = Config::RewardType::Item;

    RewardPara& SetIcon(std::string icon)
    {
        Icon = std::move(icon);
        return *this;
    }
    RewardPara& SetCount(int count)
    {
        Count = count;
        return *this;
    }
    RewardPara& SetRewardType(Config::RewardType type)
    {
        RewardType = type;
        return *this;
    }
    RewardPara& SetConsumablesType(Logic::ConsumablesType type)
    {
        ConsumablesType = type;
        return *this;
    }
};

struct MissionTipPara {
    std::vector<RewardPara> RewardParas;

    MissionTipPara& SetRewardPara(std::vector<RewardPara> paras)
    {
        RewardParas = std::move(paras);
        return *this;
    }
};

enum class RefineOverState : int { Success = 0, Fail = 1 };

struct RefineOverPara {
    RefineOverState OverState = RefineOverState::Success;
    std::string ItemName;
    std::shared_ptr<Logic::ItemLogic> AimItem;

    RefineOverPara& SetOverState(RefineOverState state)
    {
        OverState = state;
        return *this;
    }
    RefineOverPara& SetItemName(std::string name)
    {
        ItemName = std::move(name);
        return *this;
    }
    RefineOverPara& SetItemIcon(std::shared_ptr<Logic::ItemLogic> item)
    {
        AimItem = std::move(item);
        return *this;
    }
};

// What the hub's achievement and soul reward info panels are opened with.
struct ShowRewardInfoPara {
    std::shared_ptr<Logic::AchieveLogic> AchieveLogic;
    std::shared_ptr<Logic::RouletteEquip> SoulEquip;
    bool IsSoulScore = false;
    // The receiving panel then hides its take button.
    bool IsAutoGetReward = false;
    std::function<void()> CallBack;
    int Count = 0;

    ShowRewardInfoPara& SetAchieveLogic(std::shared_ptr<Logic::AchieveLogic> logic)
    {
        AchieveLogic = std::move(logic);
        return *this;
    }
    ShowRewardInfoPara& SetSoulEquipLogic(std::shared_ptr<Logic::RouletteEquip> equip)
    {
        SoulEquip = std::move(equip);
        return *this;
    }
    ShowRewardInfoPara& SetIsSoulScore(bool isSoulScore)
    {
        IsSoulScore = isSoulScore;
        return *this;
    }
    ShowRewardInfoPara& SetCount(int count)
    {
        Count = count;
        return *this;
    }
    ShowRewardInfoPara& SetIsAutoGetReward(bool isAuto)
    {
        IsAutoGetReward = isAuto;
        return *this;
    }
    ShowRewardInfoPara& SetCallBack(std::function<void()> callBack)
    {
        CallBack = std::move(callBack);
        return *this;
    }
};

} // namespace Halvek::UI
