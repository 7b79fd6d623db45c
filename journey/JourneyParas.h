#pragma once

#include <string>

namespace Halvek {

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

} // namespace Halvek
