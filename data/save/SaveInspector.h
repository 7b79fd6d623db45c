#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Halvek::Save {

struct InspectResult {
    bool ok = false;
    std::string text;  // the JSON of a dump, or the summary of a check
    std::string error; // what is wrong with the file, when not ok
};

// The save inspector's two actions on the bytes of a save file (a bare gzip stream or a bare graph is
// taken too). Both are bounded like the game's own load and never throw on bad input.
class SaveInspector {
public:
    // JSON: the header and versions, then the object graph with class and member names; a shared object
    // is written once with its "$id" and then referred to as {"$ref": id}.
    static InspectResult Dump(std::span<const std::uint8_t> file);
    // Decodes the container, reads the graph strictly and maps it to the game's record its root names
    // ("Halvek.Logic.PlayerLogic", "GeneralInfo" or "RouletteInfo").
    static InspectResult Check(std::span<const std::uint8_t> file);
};

} // namespace Halvek::Save
