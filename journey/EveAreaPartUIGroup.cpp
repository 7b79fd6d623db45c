#include "journey/EveAreaPartUIGroup.h"

namespace Halvek {

// The scene itself comes in a later version: there is nothing to build, clear or restart yet.

void EveAreaPartUIGroup::OpenTerrain(const Config::TerrainData&) {}

void EveAreaPartUIGroup::ClearEveNpc() {}

void EveAreaPartUIGroup::RestartBuildingAni() {}

} // namespace Halvek
