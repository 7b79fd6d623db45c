#pragma once

#include "engine/core/Result.h"
#include "engine/serial/NrbfGraph.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Writes a graph as .NET Framework's BinaryFormatter would: a header, each class's metadata once
// (later objects of the class refer to it), value types inline, shared objects written once and
// referenced, strings inline on first use, then the end record. A value that does not fit its
// declared member type is an error, and nothing is returned.
class NrbfWriter {
public:
    static Result<std::vector<std::uint8_t>> Write(const NrbfGraph& graph);
};

} // namespace Engine
