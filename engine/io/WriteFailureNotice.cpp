/*
 * Holds at most one write failure for the whole process, behind a mutex. Report stores it,
 * TakeUntold hands it out once, and Reset allows a new one.
 */
#include "engine/io/WriteFailureNotice.h"

#include <mutex>
#include <utility>

namespace Engine {

namespace {

struct NoticeState {
    std::mutex mutex;
    std::optional<WriteFailureNotice::Failure> untold;
    bool told = false;
};

NoticeState& State()
{
    static NoticeState state;
    return state;
}

} // namespace

void WriteFailureNotice::Report(const std::filesystem::path& file, std::string_view error)
{
    NoticeState& state = State();
    std::lock_guard lock(state.mutex);
    // The first failure wins: later ones are dropped while it waits and after it was taken.
    if (state.told || state.untold) return;
    state.untold = Failure{file, ReasonOf(error)};
}

std::optional<WriteFailureNotice::Failure> WriteFailureNotice::TakeUntold()
{
    NoticeState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.untold) return std::nullopt;
    state.told = true;
    return std::exchange(state.untold, std::nullopt);
}

void WriteFailureNotice::Reset()
{
    NoticeState& state = State();
    std::lock_guard lock(state.mutex);
    state.untold.reset();
    state.told = false;
}

std::string WriteFailureNotice::ReasonOf(std::string_view error)
{
    // Searching from the end skips any ": " inside the path. A message ending in ": " is returned
    // whole, not as an empty reason.
    const std::size_t at = error.rfind(": ");
    if (at == std::string_view::npos || at + 2 >= error.size()) return std::string(error);
    return std::string(error.substr(at + 2));
}

} // namespace Engine
