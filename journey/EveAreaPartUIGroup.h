#pragma once

#include "framework/ui/UIGroupBase.h"

namespace Halvek {

namespace Config {
struct TerrainData;
}

// The area scene of the journey screen: the buildings and the clock of the area reached, its figures and
// its main event. The scene itself comes in a later version; the journey screen already drives it at the
// points where the scene changes.
class EveAreaPartUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    // Opens the scene of a terrain (a resumed life).
    void OpenTerrain(const Config::TerrainData& terrain);
    // Removes the figures of the events of the area.
    void ClearEveNpc();
    // Lets the buildings walk by again.
    void RestartBuildingAni();
};

} // namespace Halvek
