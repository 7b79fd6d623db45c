#pragma once

#include "services/CorvaleMailCloudData.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Corvale::Framework::Runtime {
class SaveComponent;
}

namespace CorvaleMail::Runtime {

// The game's side of a cloud load: hands a download of one of the three saves ("Player", "GeneralInfo",
// "RouletteInfo") to the save folder only when the game would load it. The bytes must pass the save
// container's checks (header, this game's signature, a main version not older than the game's, a graph
// that inflates) and the game's own mapping of that save's record; then they replace the local file
// atomically. Anything else leaves the local file as it was.
//
// The save service is the one given, or CoreMain.Save when the download arrives.
class CloudSaveLoader final : public API::ICloudLoad {
public:
    enum class Outcome {
        Waiting, // no report yet
        Stored,  // the download is the local save now
        Refused, // the download is no save the game would load; the local file is kept
        Failed,  // the download failed (Code()); the local file is kept
    };

    explicit CloudSaveLoader(std::string fileName, Corvale::Framework::Runtime::SaveComponent* save = nullptr);

    void OnDownloadSuccess(const std::vector<std::uint8_t>& downLoadedData) override;
    void OnDownloadFailed(std::int64_t code) override;

    Outcome Result() const { return outcome_; }
    std::int64_t Code() const { return code_; }
    // Why a download was refused or not stored.
    const std::string& Error() const { return error_; }

    // Why the game would not load these bytes as the save of that name; empty when it would.
    static std::string Refusal(std::string_view fileName, std::span<const std::uint8_t> file, std::int32_t signature,
                               std::int32_t mainVersion);

private:
    std::string fileName_;
    Corvale::Framework::Runtime::SaveComponent* save_;
    Outcome outcome_ = Outcome::Waiting;
    std::int64_t code_ = 0;
    std::string error_;
};

} // namespace CorvaleMail::Runtime
