#pragma once

// The run-state classes that configuration rules act on; records only hold references to them.
namespace Halvek::Logic {
class CharacterLogic;
class PartnerLogic;
class PlayerLogic;
} // namespace Halvek::Logic
