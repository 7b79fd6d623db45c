/*
 * Turns lists of mismatched save members into log warnings, remembering across calls and threads
 * which class and member pairs were already reported.
 */
#include "data/save/NrbfMap.h"

#include "engine/core/Log.h"

#include <mutex>
#include <set>

namespace Halvek::Save {

namespace {

// Names from a file are outside input: kept short and printable in the log.
std::string Printable(std::string_view text)
{
    constexpr std::size_t kMax = 80;
    std::string out;
    for (const char ch : text.substr(0, kMax)) {
        const auto u = static_cast<unsigned char>(ch);
        // Where char is signed, bytes from 0x80 up would compare below 0x20 without the cast and
        // become '?'.
        out += (u < 0x20 || u == 0x7F) ? '?' : ch;
    }
    if (text.size() > kMax) out += "...";
    return out;
}

} // namespace

void WarnMembersOnce(std::string_view className, const std::vector<std::string_view>& members, bool unknown)
{
    // Bounded, so that a stream of damaged files cannot grow it without end.
    constexpr std::size_t kMaxRemembered = 4096;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> seen;
    std::string list;
    std::size_t listed = 0;
    {
        std::lock_guard lock(mutex);
        for (const std::string_view member : members) {
            // Once the set is full, names not yet seen go unlogged too.
            if (seen.size() >= kMaxRemembered) break;
            // The sign keeps a member's unknown and missing reports apart, as in "+Class.member"
            // and "-Class.member".
            std::string key = std::string(unknown ? "+" : "-") + std::string(className) + "." + std::string(member);
            if (!seen.insert(std::move(key)).second) continue;
            // Counting goes on past 40: 45 new names give 40 listed "and 5 more".
            if (listed++ < 40) list += (list.empty() ? "" : ", ") + Printable(member);
        }
    }
    if (listed == 0) return;
    if (listed > 40) list += " and " + std::to_string(listed - 40) + " more";
    const std::string cls = Printable(className);
    if (unknown) Engine::Log::Warning("save: " + cls + " in the file has members the game does not know, ignored: " + list);
    else Engine::Log::Warning("save: " + cls + " in the file lacks members, which keep their start values: " + list);
}

} // namespace Halvek::Save
