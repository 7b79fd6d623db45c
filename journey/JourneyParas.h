#pragma once

#include "data/config/ConfigEnums.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Halvek {

namespace Logic {
class CharacterLogic;
} // namespace Logic

// "MainPanelContinueEvent": the branch or end-state index, and whether the card of the node reached is
// clickable.
struct ContinueEvePara {
    int Index = 0;
    bool CanClick = true;

    ContinueEvePara& SetIndex(int index)
    {
        Index = index;
        return *this;
    }
    ContinueEvePara& SetClickState(bool canClick)
    {
        CanClick = canClick;
        return *this;
    }
};

// An area by its continent and terrain ids.
struct EvePara {
    int ContinentId = 0;
    int TerrainId = 0;

    EvePara& SetContinentId(int id)
    {
        ContinentId = id;
        return *this;
    }
    EvePara& SetTerrainId(int id)
    {
        TerrainId = id;
        return *this;
    }
};

// An action handed along with a request, run when the request is done.
struct ActionPara {
    std::function<void()> ExtraAction;

    ActionPara& SetAction(std::function<void()> action)
    {
        ExtraAction = std::move(action);
        return *this;
    }
};

// A building of the area a mission sends the pilgrim to ("EveAreaPartGotoBuilding").
struct BuildingPara : ActionPara {
    Config::EveBuildingType BuildingType = Config::EveBuildingType::Inn;

    BuildingPara& SetBuildingType(Config::EveBuildingType type)
    {
        BuildingType = type;
        return *this;
    }
    // Repeated so that a chain keeps the bag's type.
    BuildingPara& SetAction(std::function<void()> action)
    {
        ActionPara::SetAction(std::move(action));
        return *this;
    }
};

// One task notice.
struct TakeMisPara {
    std::string Title;
    std::string Desc;

    TakeMisPara& SetTitle(std::string title)
    {
        Title = std::move(title);
        return *this;
    }
    TakeMisPara& SetDesc(std::string desc)
    {
        Desc = std::move(desc);
        return *this;
    }
};

// One canonization entry: who is canonized, the sentence shown, and whether it is a full canonization
// (the pilgrim always; a partner whose title scores above 6).
struct BuddhaPara {
    std::shared_ptr<Logic::CharacterLogic> CurLogic;
    std::string Desc;
    bool IsBuddha = false;

    BuddhaPara& SetLogic(std::shared_ptr<Logic::CharacterLogic> logic)
    {
        CurLogic = std::move(logic);
        return *this;
    }
    BuddhaPara& SetDesc(std::string desc)
    {
        Desc = std::move(desc);
        return *this;
    }
    BuddhaPara& SetIsBuddha(bool isBuddha)
    {
        IsBuddha = isBuddha;
        return *this;
    }
};

} // namespace Halvek
