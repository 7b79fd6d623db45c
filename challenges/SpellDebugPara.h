#pragma once

namespace Halvek {

// The developer's tuning of a running scripture game: the seconds left and the bar's speed. Sent to the
// game as "SpellPanelSetPara"; the game takes it only in a developer build.
struct SpellDebugPara {
    static constexpr const char* kKey = "SpellPanelSetPara";

    float DurationNeed = 15.0f;
    float Speed = 20.0f;

    void Send() const;
};

} // namespace Halvek
