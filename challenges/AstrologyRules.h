#pragma once

#include "data/config/ConfigEnums.h"

#include <array>
#include <optional>
#include <string>

namespace Halvek::AstrologyRules {

using Config::AuxStarType;
using Config::MainStarType;

inline constexpr int kCardCount = 4;

// How a fortune card shows its fortune: the name, the name's colour, whether it takes the good frame,
// and which of the four info pictures it carries.
struct FortuneLook {
    const char* name = "";
    const char* colour = "";
    bool goodFrame = false;
    int infoPicture = 0;
};

// The look of `type`; none for a value outside the six fortunes (the card then keeps its colour and
// pictures and shows an empty name).
std::optional<FortuneLook> LookOf(AuxStarType type);

// What the reading says a main star of `type` governs.
const char* MainStarTypeName(MainStarType type);

// The reading of the two auxiliary stars against the main star: a distance is the difference of two
// star ids. The nearer star is auspicious; on equal distances the right one is.
struct StarReading {
    int leftDistance = 0;
    int rightDistance = 0;
    bool leftAuspicious = false;
    bool rightAuspicious() const { return !leftAuspicious; }
};
StarReading Read(int mainId, int leftId, int rightId);

// The info text of an auxiliary star at `distance`.
std::string AuxStarInfo(int distance, bool auspicious);
// The info text of a main star of `type`.
std::string MainStarInfo(MainStarType type);

// The four cards, first to fourth: three distinct fortunes other than the aim, drawn from the engine's
// source, with the aim put in at a position drawn uniformly from all four, so that no position tells.
std::array<AuxStarType, kCardCount> DealCards(AuxStarType aim);

// What the journey hears on Confirm: 0 when the chosen card is the aim, 1 when it is another. The panel
// lets Confirm be pressed only with a card chosen.
int Result(AuxStarType chosen, AuxStarType aim);

} // namespace Halvek::AstrologyRules
