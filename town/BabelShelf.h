#pragma once

#include "data/config/ConfigEnums.h"

#include <memory>
#include <vector>

namespace Halvek::Logic {
class BabelItemLogic;
class PlayerLogic;
} // namespace Halvek::Logic

namespace Halvek {

// The goods of the babel shop apart from its widgets: six tower items of each kind drawn without
// repeats from the records, bought with wish power and taken off the shelf, and a paid redraw.
class BabelShelf {
public:
    using Good = std::shared_ptr<Logic::BabelItemLogic>;

    static constexpr int kGoodsPerKind = 6;
    static constexpr int kRedrawCost = 10;
    static constexpr const char* kNoWishTip = "愿力不足";

    // Replaces both kinds with a fresh draw (fewer goods of a kind when it has fewer records).
    void Draw();
    // Pays 10 wish power and draws anew; with less, the tip and nothing changes.
    bool Redraw(Logic::PlayerLogic& player);
    // Gives the good to the player's tower items (with its tip), pays its price and takes it off the
    // shelf; with less wish power than the price, the tip and nothing changes.
    bool Buy(Logic::PlayerLogic& player, const Good& good);
    // Takes the good off whichever kind holds it.
    bool Remove(const Logic::BabelItemLogic* good);

    const std::vector<Good>& Goods(Config::BabelItemType type) const;
    static int WishPower(const Logic::PlayerLogic& player);

private:
    std::vector<Good> help_;
    std::vector<Good> props_;
};

} // namespace Halvek
