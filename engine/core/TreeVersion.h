#pragma once

#include <cstdint>

namespace Engine::TreeVersion {

// A count that moves on every change to what the scene tree holds and which parts of it take part:
// an object or component made or destroyed, an object moved in the tree or among its siblings, an
// object switched on or off, a component enabled or disabled. What is gathered by walking the tree
// (the UI's canvases, what the pointer can hit) stays valid while the count stands still. Objects live
// on the main thread only, and so does the count.
inline std::uint64_t g_count = 0;

inline std::uint64_t Current()
{
    return g_count;
}

inline void Changed()
{
    ++g_count;
}

} // namespace Engine::TreeVersion
