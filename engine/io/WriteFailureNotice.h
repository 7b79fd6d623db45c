#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The writes of the player's progress and preferences that failed (a full or read-only disk), so that
// the player hears of it once per run: the first failure waits until the game can show it; each one is
// logged with its file where it happened. Safe to call from any thread (the save worker reports too).
class WriteFailureNotice {
public:
    struct Failure {
        std::filesystem::path file;
        std::string reason; // the system's words: "No space left on device"
    };

    // error: the writer's message, "cannot create /d/.prefs.json.tmp-1-0: Read-only file system".
    static void Report(const std::filesystem::path& file, std::string_view error);
    // The failure to tell the player, once a run; nullopt when there is none or it was taken already.
    static std::optional<Failure> TakeUntold();
    // A new run starts: nothing has failed or been told yet.
    static void Reset();

    // The system's reason at the end of a writer's message (after its last ": "); the whole message
    // when there is no such part.
    static std::string ReasonOf(std::string_view error);
};

} // namespace Engine
