#pragma once

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Testing {

class UiDriver;

// A UI script: a plain-text list of steps, one a line, played through the UI driver the way the tests
// drive the screens. Lines whose first character (after blanks) is '#' and blank lines are skipped.
// The steps (PATH is a widget path as UiDriver takes it; a token with blanks goes in double quotes):
//   wait N                 N frames
//   wait Ts                T seconds (whole frames, at least one)
//   wait-for PATH [Ts]     frames until PATH is active; fails after T seconds (10 s by default)
//   click PATH
//   drag PATH DX DY [N]    press, move by (DX, DY) canvas units (y up) over N frames (5), release
//   hold PATH Ts           press and keep still for T seconds, release
//   type PATH TEXT         select the widget with a click, then type TEXT
//   key NAME               press and release a key (see UiScriptKey)
//   screenshot FILE        write the current screen as a PNG
//   expect PATH TEXT       the text shown at PATH is exactly TEXT
// TEXT is the rest of the line with its outer blanks dropped, or one quoted string ("" for an empty text;
// \" and \\ inside quotes). The format is documented for users in content/FORMAT.md.
struct UiScriptStep {
    // A day: a longer time is a typo (1e30s), and it must still count in whole frames.
    static constexpr float kMaxSeconds = 86400.f;

    enum class Kind { WaitFrames, WaitSeconds, WaitFor, Click, Drag, Hold, Type, Key, Screenshot, Expect };
    Kind kind = Kind::WaitFrames;
    int line = 0;        // from 1
    std::string path;    // the widget, or the screenshot's file
    std::string text;    // Type, Expect
    int frames = 0;      // WaitFrames; Drag's steps
    float seconds = 0.f; // WaitSeconds, WaitFor's limit, Hold; in (0, kMaxSeconds]
    Vector2 delta;       // Drag
    KeyCode key = KeyCode::None;
};

struct UiScriptError {
    int line = 0; // 0: the file as a whole
    std::string message;
};

struct UiScript {
    // Past this many bad lines only a count is kept: a file of garbage is reported in a screenful.
    static constexpr std::size_t kMaxKeptErrors = 20;
    // A script is a few hundred lines; a bigger file is refused unread.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    std::string source; // the file name the messages start with
    std::vector<UiScriptStep> steps;
    // The first kMaxKeptErrors lines that could not be read, then a count of the rest; nothing runs while
    // any is left. A message quotes at most 200 bytes of the line's own text, marked when cut.
    std::vector<UiScriptError> errors;
    std::size_t moreErrors = 0;

    bool Ok() const { return errors.empty(); }
    // "walk.txt:7: unknown step 'clik'" (the file alone for line 0).
    std::string Describe(const UiScriptError& error) const;
    // Every kept error described, then "walk.txt: … and 3 more bad lines" when some were only counted.
    std::vector<std::string> DescribeErrors() const;
};

// A key by the name a script gives it: a letter, a digit, or one of Escape, Return (Enter), Space, Tab,
// Backspace, Delete, Left, Right, Up, Down, F1, F8, F9, Back (the phone's back key); case does not matter.
std::optional<KeyCode> UiScriptKey(std::string_view name);

UiScript ParseUiScript(std::string_view text, std::string source);
// Reads and parses a script file; a file that cannot be read is an error of line 0 with the reason. Only
// a regular file up to kMaxFileBytes is read: a FIFO, a device or a huge file is refused without waiting.
UiScript LoadUiScript(const std::filesystem::path& file);

// The run's random seed while a script plays, unless the launcher's --seed names another: a script
// deals the same hands every time it runs.
constexpr std::uint32_t kUiScriptSeed = 1;

struct UiScriptRun {
    enum class Outcome { Done, Failed, Stopped };
    Outcome outcome = Outcome::Done;
    UiScriptError failure; // Failed: the step's line and what could not be done
    bool Ok() const { return outcome != Outcome::Failed; }
};

// Plays the steps in order on the driver; the first step that cannot be done ends the run. `stop` is asked
// between frames (a closed window); when it answers true the run ends as Stopped.
UiScriptRun RunUiScript(const UiScript& script, UiDriver& driver, const std::function<bool()>& stop = {});

} // namespace Engine::Testing
