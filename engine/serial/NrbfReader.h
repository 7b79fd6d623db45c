#pragma once

#include "engine/core/Result.h"
#include "engine/serial/NrbfGraph.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// Caps that keep a hostile stream from costing more than a real save could. The defaults sit far
// above the largest late-game save and far below what would hurt the machine.
struct NrbfLimits {
    std::size_t maxRecords = 1'000'000; // objects and strings
    std::size_t maxValues = 2'000'000;  // member and element slots, all records together
    std::size_t maxArrayLength = 1'000'000;
    std::size_t maxStringBytes = 16u << 20;
    std::size_t maxMembers = 4096; // per class
    int maxDepth = 64;             // records nested inline in one another
};

struct NrbfReadError {
    std::string message;    // begins with the offset
    std::size_t offset = 0; // where the error was found
};

// A strict reader of the .NET binary format. It accepts only the records an object graph uses
// (no method calls), refuses unknown records, checks every count, length and id against the data
// and the limits, resolves references after the end record, and builds a generic NrbfGraph: no type
// is ever looked up or created from a name in the stream. Library names are kept but never trusted.
class NrbfReader {
public:
    static Result<std::unique_ptr<NrbfGraph>, NrbfReadError> Read(std::span<const std::uint8_t> bytes,
                                                                  const NrbfLimits& limits = {});
};

} // namespace Engine
