#pragma once

namespace Halvek {

// How a mini-game was opened: by an event node, or at a building for money.
enum class SmallGameType { EveGame = 0, BuildingGame = 1 };

} // namespace Halvek
