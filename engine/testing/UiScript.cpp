/*
 * Turns a text script, one step a line, into a list of steps and plays them through a UiDriver.
 * ParseUiScript cuts the text into lines and ParseStep reads each one through Args; a bad line
 * becomes an error with its line number and parsing goes on. RunUiScript takes the steps in order
 * and ends at the first failure or when its stop callback answers true. It does not look at the
 * script's errors, so a caller that wants no partial run must check them before running.
 */
#include "engine/testing/UiScript.h"

#include "engine/io/AtomicFile.h"
#include "engine/testing/UiDriver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace Engine::Testing {

namespace {

// The limit of a wait-for line that gives no time of its own.
constexpr float kDefaultWaitForSeconds = 10.f;
// A bad line's own text is quoted back only this far: a script may be one huge line.
constexpr std::size_t kMaxEchoBytes = 200;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The character goes in as unsigned char because std::tolower is undefined for negative
    // values, which bytes of non-ASCII text can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Reads one line's arguments, left to right.
class Args {
public:
    // Only a view is kept, so the line must outlive this object. Each read takes its part off the
    // front of rest_.
    explicit Args(std::string_view rest) : rest_(rest) {}

    bool AtEnd() const { return TrimBlanks(rest_).empty(); }

    // The next token: a run of non-blanks, or a quoted string. Nothing at the end of the line; an
    // unterminated quote sets `error`.
    std::optional<std::string> Token(std::string& error)
    {
        rest_ = TrimBlanks(rest_);
        // The end of the line leaves error untouched. Callers tell a missing argument from a
        // malformed one by whether error is empty.
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() == '"') return Quoted(error);
        // A quote counts only as the first character of a token; inside a bare one it is an
        // ordinary character.
        std::size_t end = 0;
        while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
        std::string token(rest_.substr(0, end));
        rest_.remove_prefix(end);
        return token;
    }

    // The rest of the line as one text: a quoted string alone, or the bare rest without its outer blanks.
    std::optional<std::string> Text(std::string& error)
    {
        rest_ = TrimBlanks(rest_);
        if (rest_.empty()) return std::nullopt;
        // Bare text is taken as it stands, with inner quotes, backslashes and blanks kept: say
        // "hi" stays exactly that.
        if (rest_.front() != '"') {
            std::string text(rest_);
            rest_ = {};
            return text;
        }
        auto quoted = Quoted(error);
        if (quoted && !AtEnd()) {
            error = "nothing may follow the quoted text";
            return std::nullopt;
        }
        return quoted;
    }

private:
    // Expects rest_ to begin with the opening quote, so reading starts at index 1. The closing
    // quote is removed along with the text.
    std::optional<std::string> Quoted(std::string& error)
    {
        std::string out;
        for (std::size_t i = 1; i < rest_.size(); ++i) {
            const char c = rest_[i];
            if (c == '"') {
                rest_.remove_prefix(i + 1);
                // Refuses "ab"cd, which could otherwise pass for two arguments with no blank
                // between them.
                if (!rest_.empty() && !IsBlank(rest_.front())) {
                    error = "a quoted argument must end at a blank";
                    return std::nullopt;
                }
                return out;
            }
            // Only a quote and a backslash can be escaped. "a\"b" reads as a"b, while "a\nb" keeps
            // both its backslash and its n.
            if (c == '\\' && i + 1 < rest_.size() && (rest_[i + 1] == '"' || rest_[i + 1] == '\\')) ++i;
            out += rest_[i];
        }
        error = "a quote is not closed";
        return std::nullopt;
    }

    std::string_view rest_;
};

// A piece of a bad line, quoted for its message; a long one is cut on a UTF-8 character boundary and
// says so.
std::string Echo(std::string_view s)
{
    if (s.size() <= kMaxEchoBytes) return "'" + std::string(s) + "'";
    // s[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut would split
    // a character, so it moves back: a two-byte character at 199 and 200 moves the cut to 199 and
    // is dropped whole.
    std::size_t cut = kMaxEchoBytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return "'" + std::string(s.substr(0, cut)) + "' (cut, " + std::to_string(s.size()) + " bytes in all)";
}

std::optional<int> WholeNumber(const std::string& s)
{
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The number must fill the whole string, so 12x is refused, and so are +3 and values beyond
    // int. Negative numbers pass; callers test the range.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

std::optional<float> Number(const std::string& s)
{
    float v = 0.f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads words such as inf and nan, so finiteness needs its own test.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "1.5s": a positive time in seconds, at most UiScriptStep::kMaxSeconds.
std::optional<float> Seconds(const std::string& s)
{
    // Two characters are the least that can hold a digit and the unit. The s is then cut off and
    // the rest must be a number, so 15ms fails on its m.
    if (s.size() < 2 || s.back() != 's') return std::nullopt;
    auto v = Number(s.substr(0, s.size() - 1));
    if (!v || *v <= 0.f || *v > UiScriptStep::kMaxSeconds) return std::nullopt;
    return v;
}

std::string SecondsRange()
{
    return "at most " + std::to_string(static_cast<int>(UiScriptStep::kMaxSeconds)) + "s";
}

struct KeyName {
    const char* name;
    KeyCode key;
};

// Names must be in lower case, because UiScriptKey lowers its input before comparing. Single
// letters and digits are handled there and need no entry.
constexpr KeyName kKeyNames[] = {
    {"escape", KeyCode::Escape}, {"return", KeyCode::Return}, {"enter", KeyCode::Return},
    {"space", KeyCode::Space},   {"tab", KeyCode::Tab},       {"backspace", KeyCode::Backspace},
    {"delete", KeyCode::Delete}, {"left", KeyCode::Left},     {"right", KeyCode::Right},
    {"up", KeyCode::Up},         {"down", KeyCode::Down},     {"f1", KeyCode::F1},
    {"f6", KeyCode::F6},         {"f7", KeyCode::F7},         {"f8", KeyCode::F8},
    {"f9", KeyCode::F9},         {"back", KeyCode::AcBack},
};

// One line's step; the message of what is wrong with it otherwise.
std::optional<UiScriptStep> ParseStep(std::string_view line, int number, std::string& error)
{
    using Kind = UiScriptStep::Kind;
    UiScriptStep step;
    step.line = number;
    // The caller passes a trimmed line that is not empty, so the verb has at least one character.
    // Verbs are matched with their case, unlike key names.
    std::size_t verbEnd = 0;
    while (verbEnd < line.size() && !IsBlank(line[verbEnd])) ++verbEnd;
    const std::string verb(line.substr(0, verbEnd));
    Args args(line.substr(verbEnd));

    auto needPath = [&]() -> bool {
        auto path = args.Token(error);
        if (!path) {
            // An error already set by Token, such as an open quote, says more than the general
            // message and is kept. The other helpers do the same.
            if (error.empty()) error = verb + " needs a widget path";
            return false;
        }
        step.path = *path;
        return true;
    };
    auto needSeconds = [&](const char* what) -> std::optional<float> {
        auto token = args.Token(error);
        if (!token) {
            if (error.empty()) error = verb + " needs " + what + " in seconds, like 1.5s";
            return std::nullopt;
        }
        auto seconds = Seconds(*token);
        if (!seconds)
            error = verb + " needs " + what + " in seconds, like 1.5s, not " + Echo(*token) + " (" + SecondsRange() + ")";
        return seconds;
    };
    // Takes all that is left of the line. Only the path before it needs quotes when it contains
    // blanks.
    auto needText = [&]() -> bool {
        auto text = args.Text(error);
        if (!text) {
            if (error.empty()) error = verb + " needs a text after the path (\"\" for an empty one)";
            return false;
        }
        step.text = *text;
        return true;
    };

    if (verb == "wait") {
        auto token = args.Token(error);
        if (!token) {
            if (error.empty()) error = "wait needs a number of frames (30) or seconds (1.5s)";
            return std::nullopt;
        }
        // The last letter decides the unit: 30 is thirty frames and 1.5s is a time. A bare 1.5
        // goes to the frame branch and is refused as not whole.
        if (!token->empty() && token->back() == 's') {
            auto seconds = Seconds(*token);
            if (!seconds) {
                error = "wait needs a positive time in seconds, like 1.5s, not " + Echo(*token) + " (" + SecondsRange() + ")";
                return std::nullopt;
            }
            step.kind = Kind::WaitSeconds;
            step.seconds = *seconds;
        } else {
            auto frames = WholeNumber(*token);
            if (!frames || *frames < 1) {
                error = "wait needs a positive whole number of frames or a time like 1.5s, not " + Echo(*token);
                return std::nullopt;
            }
            step.kind = Kind::WaitFrames;
            step.frames = *frames;
        }
    } else if (verb == "wait-for") {
        step.kind = Kind::WaitFor;
        if (!needPath()) return std::nullopt;
        step.seconds = kDefaultWaitForSeconds;
        // The time limit is optional, so the default set above stays unless something follows the
        // path.
        if (!args.AtEnd()) {
            auto seconds = needSeconds("a time limit");
            if (!seconds) return std::nullopt;
            step.seconds = *seconds;
        }
    } else if (verb == "click") {
        step.kind = Kind::Click;
        if (!needPath()) return std::nullopt;
    } else if (verb == "drag") {
        step.kind = Kind::Drag;
        if (!needPath()) return std::nullopt;
        float d[2] = {0.f, 0.f};
        for (float& v : d) {
            auto token = args.Token(error);
            auto number = token ? Number(*token) : std::nullopt;
            // Either sign is accepted, and zero too. A missing number and an unreadable one both
            // end here, and the message quotes the token only if there was one.
            if (!number) {
                if (error.empty())
                    error = "drag needs the distance DX DY in canvas units" + (token ? ", not " + Echo(*token) : std::string());
                return std::nullopt;
            }
            v = *number;
        }
        step.delta = {d[0], d[1]};
        // Used when the line gives no frame count; it equals the default of UiDriver::Drag.
        step.frames = 5;
        if (!args.AtEnd()) {
            auto token = args.Token(error);
            // Something is known to follow here, so a missing token means a bad quote, and Token's
            // own error is the one reported.
            auto frames = token ? WholeNumber(*token) : std::nullopt;
            if (!frames || *frames < 1) {
                if (error.empty()) error = "drag's frame count must be a positive whole number, not " + Echo(token.value_or(""));
                return std::nullopt;
            }
            step.frames = *frames;
        }
    } else if (verb == "hold") {
        step.kind = Kind::Hold;
        if (!needPath()) return std::nullopt;
        auto seconds = needSeconds("a time");
        if (!seconds) return std::nullopt;
        step.seconds = *seconds;
    } else if (verb == "type") {
        step.kind = Kind::Type;
        if (!needPath() || !needText()) return std::nullopt;
    } else if (verb == "expect") {
        step.kind = Kind::Expect;
        if (!needPath() || !needText()) return std::nullopt;
    } else if (verb == "key") {
        step.kind = Kind::Key;
        auto token = args.Token(error);
        if (!token) {
            if (error.empty()) error = "key needs a key name, like Escape or a";
            return std::nullopt;
        }
        auto key = UiScriptKey(*token);
        if (!key) {
            error = "unknown key " + Echo(*token);
            return std::nullopt;
        }
        step.key = *key;
    } else if (verb == "screenshot") {
        step.kind = Kind::Screenshot;
        // Read as text and not as a token, so a file name with blanks needs no quotes.
        auto file = args.Text(error);
        if (!file) {
            if (error.empty()) error = "screenshot needs a file name";
            return std::nullopt;
        }
        step.path = *file;
    } else {
        error = "unknown step " + Echo(verb);
        return std::nullopt;
    }
    if (!error.empty()) return std::nullopt;
    // Catches extra arguments, as in a click with two paths. Steps that end in a text have already
    // used up the line.
    if (!args.AtEnd()) {
        error = "too much on the line for " + verb;
        return std::nullopt;
    }
    return step;
}

// For messages only: quotes inside the text are not escaped, so the result need not be readable as
// a script argument.
std::string Quote(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out.append(s);
    out += '"';
    return out;
}

} // namespace

std::string UiScript::Describe(const UiScriptError& error) const
{
    // Line numbers start at 1, and 0 marks an error about the script as a whole, such as an
    // unreadable file.
    if (error.line <= 0) return source + ": " + error.message;
    return source + ":" + std::to_string(error.line) + ": " + error.message;
}

std::vector<std::string> UiScript::DescribeErrors() const
{
    std::vector<std::string> lines;
    for (const UiScriptError& error : errors) lines.push_back(Describe(error));
    // Only the first errors are kept as text; one closing line gives the number of the rest.
    if (moreErrors > 0)
        lines.push_back(source + ": … and " + std::to_string(moreErrors) + " more bad line" + (moreErrors == 1 ? "" : "s"));
    return lines;
}

std::optional<KeyCode> UiScriptKey(std::string_view name)
{
    const std::string lower = Lower(name);
    // The cast relies on KeyCode giving letters and digits their ASCII values, with letters in
    // lower case; A and a therefore name the same key.
    if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9')))
        return static_cast<KeyCode>(lower[0]);
    for (const KeyName& k : kKeyNames)
        if (lower == k.name) return k.key;
    return std::nullopt;
}

UiScript ParseUiScript(std::string_view text, std::string source)
{
    UiScript script;
    script.source = std::move(source);
    // A UTF-8 byte order mark would otherwise become part of the first verb.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    // The bound includes text.size(), so a last line without a line break is still read. After
    // that line start is set one past the size, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t nl = text.find('\n', start);
        std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        // Removes what a CRLF line ending leaves behind; IsBlank does not cover it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimBlanks(line);
        // A # starts a comment only at the beginning of a line. Further on it belongs to the
        // arguments.
        if (line.empty() || line.front() == '#') continue;
        std::string error;
        if (auto step = ParseStep(line, number, error)) script.steps.push_back(std::move(*step));
        else if (script.errors.size() < UiScript::kMaxKeptErrors) script.errors.push_back({number, error});
        else ++script.moreErrors;
    }
    return script;
}

UiScript LoadUiScript(const std::filesystem::path& file)
{
    auto fail = [&](const std::string& reason) {
        UiScript script;
        script.source = file.string();
        script.errors.push_back({0, "cannot read the script: " + reason});
        return script;
    };
    std::error_code ec;
    // If the check itself fails it answers false, and the read below then reports the reason.
    if (std::filesystem::is_directory(file, ec)) return fail("it is a folder");
    // Never blocks on a FIFO, and never takes in a device or a huge file whole.
    const auto read = AtomicFile::Read(file, UiScript::kMaxFileBytes);
    if (!read.ok()) return fail(read.error().reason);
    const auto& bytes = read.value();
    // The steps hold their own copies of paths and texts, so nothing points into the bytes once
    // this returns.
    return ParseUiScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file.string());
}

UiScriptRun RunUiScript(const UiScript& script, UiDriver& driver, const std::function<bool()>& stop)
{
    using Kind = UiScriptStep::Kind;
    UiScriptRun run;
    // An empty callback is allowed and means the run is not stopped from outside.
    auto stopped = [&] { return stop && stop(); };
    auto framesFor = [&](float seconds) {
        // In double and clamped: a long time over a short frame must not wrap to a negative count.
        const double frames = std::ceil(static_cast<double>(seconds) / driver.Dt() - 1e-4);
        // Written as a negation so that NaN also gives one frame. For ordinary values, 1.5 s at
        // 1/60 s gives 90.
        if (!(frames >= 1.0)) return 1;
        return frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                              : static_cast<int>(frames);
    };
    // False when the run was stopped on the way.
    auto stepFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Asked before each frame, so a long wait can be stopped within one frame.
            if (stopped()) return false;
            driver.Step();
        }
        return true;
    };

    for (const UiScriptStep& step : script.steps) {
        if (stopped()) {
            run.outcome = UiScriptRun::Outcome::Stopped;
            return run;
        }
        std::string failure;
        // A break inside a case leaves only the switch or the inner loop, so the result is carried
        // out in failure and going and acted on below.
        bool going = true;
        switch (step.kind) {
        case Kind::WaitFrames: going = stepFrames(step.frames); break;
        case Kind::WaitSeconds: going = stepFrames(framesFor(step.seconds)); break;
        case Kind::WaitFor: {
            // The limit is counted in frames of the driver's dt, not in real time. The widget is
            // looked for before the first frame and again after the last: 10 s at 1/60 s means up
            // to 600 frames and 601 looks, and a widget already active costs none.
            const int limit = framesFor(step.seconds);
            int waited = 0;
            while (!driver.CenterOf(step.path)) {
                if (waited == limit) {
                    std::ostringstream s;
                    s << Quote(step.path) << " is not active after " << step.seconds << " s";
                    failure = s.str();
                    break;
                }
                if (!stepFrames(1)) {
                    going = false;
                    break;
                }
                ++waited;
            }
            break;
        }
        // The driver's actions run their own frames, so stop is not asked again until the action
        // returns, even for a long hold.
        case Kind::Click:
            if (!driver.Click(step.path)) failure = driver.LastFailure();
            break;
        case Kind::Drag:
            if (!driver.Drag(step.path, step.delta, step.frames)) failure = driver.LastFailure();
            break;
        case Kind::Hold:
            if (!driver.Hold(step.path, step.seconds)) failure = driver.LastFailure();
            break;
        case Kind::Type:
            if (!driver.Type(step.path, step.text)) failure = driver.LastFailure();
            break;
        case Kind::Key: driver.Press(step.key); break;
        case Kind::Screenshot:
            if (!driver.Screenshot(step.path)) failure = driver.LastFailure();
            break;
        // Compares once, byte for byte, without waiting. Text that appears later needs a wait step
        // before it.
        case Kind::Expect: {
            const auto shown = driver.ReadText(step.path);
            if (!shown) failure = driver.LastFailure();
            else if (*shown != step.text)
                failure = "expected " + Quote(step.text) + " at " + Quote(step.path) + ", found " + Quote(*shown);
            break;
        }
        }
        // The failure carries the script line of its step, and later steps are not run because
        // they may depend on this one.
        if (!failure.empty()) {
            run.outcome = UiScriptRun::Outcome::Failed;
            run.failure = {step.line, failure};
            return run;
        }
        if (!going) {
            run.outcome = UiScriptRun::Outcome::Stopped;
            return run;
        }
    }
    // All steps passed, or there were none; the outcome stays as UiScriptRun starts it.
    return run;
}

} // namespace Engine::Testing
