#include "journey/EveAreaPartUIGroup.h"

#include "data/logic/StandIn.h"

namespace Halvek {

void EveAreaPartUIGroup::OpenTerrain(const Config::TerrainData&)
{
    Logic::StandIn::Reached("EveAreaPartUIGroup::OpenTerrain");
}

void EveAreaPartUIGroup::ClearEveNpc()
{
    // No figures stand in the area yet.
}

void EveAreaPartUIGroup::RestartBuildingAni()
{
    // No buildings stand in the area yet.
}

} // namespace Halvek
