#pragma once

#include "data/save/SaveCodec.h"
#include "framework/save/SaveComponent.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Halvek::Save {

// The game's decision on the bytes of one save file read as the record C: the container's verdict,
// then the graph mapped to C. The game's load and the save tool both decide through this.
template <class C>
struct LoadVerdict {
    Corvale::Framework::Runtime::SaveFileVerdict file;
    std::shared_ptr<C> record; // null: the game loads nothing (missing, refused or set aside)
    std::string error;
};

template <class C>
LoadVerdict<C> JudgeLoad(std::span<const std::uint8_t> bytes, std::int32_t signature, std::int32_t mainVersion)
{
    LoadVerdict<C> verdict;
    verdict.file = Corvale::Framework::Runtime::SaveComponent::Judge(bytes, signature, mainVersion);
    if (verdict.file.kind != Corvale::Framework::Runtime::SaveFileVerdict::Kind::Good) {
        verdict.error = verdict.file.error;
        return verdict;
    }
    verdict.record = Decode<C>(verdict.file.graph, &verdict.error);
    return verdict;
}

struct InspectResult {
    bool ok = false;
    std::string text;                // the JSON of a dump, the summary of a check
    std::string error;               // what is wrong with the file, when not ok
    std::vector<std::uint8_t> bytes; // the file a copy writes
};

// The save inspector's actions on the bytes of a save file. All are bounded like the game's own load and
// never throw on bad input.
class SaveInspector {
public:
    // JSON: the header and versions, then the object graph with class and member names; a shared object
    // is written once with its "$id" and then referred to as {"$ref": id}. A bare gzip stream or a bare
    // graph is taken too.
    static InspectResult Dump(std::span<const std::uint8_t> file);
    // The game's verdict on the file under its name: "Player", "GeneralInfo" and "RouletteInfo" are read as
    // the game reads them (a GeneralInfo in the file named Player is refused, as the game sets it aside);
    // another name is read as the record its root class names. ok when the game loads it; the text says
    // what the game does (a wrong signature is logged and loads; an older main version is refused).
    static InspectResult Check(std::string_view fileName, std::span<const std::uint8_t> file);
    // By the root class alone.
    static InspectResult Check(std::span<const std::uint8_t> file) { return Check({}, file); }
    // The file read through the game's mapping and written back by the game's writer, with the input's
    // versions: what the game would store after loading it.
    static InspectResult Copy(std::string_view fileName, std::span<const std::uint8_t> file);
};

} // namespace Halvek::Save
