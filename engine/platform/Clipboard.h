#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The system clipboard (through SDL, which needs its video part running), or a recording stand-in
// for headless runs and tests. Callers show their "copied" tip only when SetText succeeds.
class Clipboard {
public:
    enum class Mode { System, Record };

    explicit Clipboard(Mode mode = Mode::System) : mode_(mode) {}

    bool SetText(std::string_view utf8);
    // What this clipboard last set (the recording stand-in's content).
    const std::string& LastText() const { return last_; }

private:
    Mode mode_;
    std::string last_;
};

} // namespace Engine
