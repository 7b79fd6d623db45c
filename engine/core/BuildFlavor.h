#pragma once

#include <optional>

namespace Engine::Build {

// Whether this is a developer build: every build but a release build (play.sh builds a release). The
// developer shortcuts (free ads, debug keys) work only in one, whatever a save or a setting says.
bool IsDeveloper();

// Tests take either side, and the launcher's --developer makes a release build one; nullopt restores
// the build's own answer.
void OverrideDeveloper(std::optional<bool> developer);

class ScopedDeveloper {
public:
    explicit ScopedDeveloper(bool developer) { OverrideDeveloper(developer); }
    ~ScopedDeveloper() { OverrideDeveloper(std::nullopt); }
    ScopedDeveloper(const ScopedDeveloper&) = delete;
    ScopedDeveloper& operator=(const ScopedDeveloper&) = delete;
};

} // namespace Engine::Build
