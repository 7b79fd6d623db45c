#pragma once

#include "engine/core/Result.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Engine {

// The strict read of NrbfView, turned into a generic NrbfGraph that owns its texts and outlives the
// bytes: for tools and code that edit or keep a graph. Loading a record maps the view directly.
class NrbfReader {
public:
    static Result<std::unique_ptr<NrbfGraph>, NrbfReadError> Read(std::span<const std::uint8_t> bytes,
                                                                  const NrbfLimits& limits = {});
};

} // namespace Engine
