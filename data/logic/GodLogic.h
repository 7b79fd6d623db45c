#pragma once

#include "data/config/CharacterRecords.h"
#include "data/logic/CharacterLogic.h"

#include <memory>
#include <utility>
#include <vector>

namespace Engine {
class Image;
}

namespace Halvek::Logic {

// A god summoned into a fight: arrives after some rounds, strips the enemies' shields, may capture them.
class GodLogic : public CharacterLogic {
public:
    using CharacterLogic::Init;
    void Init(const Config::GodData& data);
    // (can summon, id of the first need met); (true, -1) for a god without needs.
    static std::pair<bool, int> JudgeSummonCondition(const Config::GodData& data);
    bool Rein(const std::vector<std::shared_ptr<CharacterLogic>>& enemy);
    // The enemy figures' characters; nothing when the god's record is gone.
    void TakeFightEffect(const std::vector<CharacterLogic*>& enemy);
    void GodCome();
    // Shows the icon of the god's record on img; nothing without a record.
    void SetGodIconHelp(Engine::Image* img) const;

    int AppearRound() const { return appearRound; }

    int appearRound = 0;
};

// A mount; nothing of its own.
class RideLogic : public CharacterLogic {};

// The id of a helping god.
struct HelpGodLogic {
    int _id = 0;
};

} // namespace Halvek::Logic
