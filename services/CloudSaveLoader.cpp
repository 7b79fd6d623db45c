/*
 * Decides whether a downloaded save may replace the local one. The download goes through Refusal,
 * which picks the record type by file name and judges the bytes against it; only an empty answer
 * lets them reach the save component. The outcome, code and error text are kept for the caller to
 * read afterwards.
 */
#include "services/CloudSaveLoader.h"

#include "data/mgr/ProfileMgr.h"
#include "data/save/SaveInspector.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/core/CoreMain.h"
#include "framework/save/SaveComponent.h"

namespace CorvaleMail::Runtime {

namespace {

template <class C>
std::string RefusalAs(std::span<const std::uint8_t> file, std::int32_t signature, std::int32_t mainVersion)
{
    const Halvek::Save::LoadVerdict<C> verdict = Halvek::Save::JudgeLoad<C>(file, signature, mainVersion);
    // The game loads a file of a wrong signature (and only logs it); a download must be this game's own.
    if (verdict.file.kind == Corvale::Framework::Runtime::SaveFileVerdict::Kind::Good && !verdict.file.signatureOk)
        return "the signature is wrong";
    // An empty string means acceptance, so a refusal without a message gets a text of its own.
    if (!verdict.record) return verdict.error.empty() ? "the save does not load" : verdict.error;
    return {};
}

} // namespace

CloudSaveLoader::CloudSaveLoader(std::string fileName, Corvale::Framework::Runtime::SaveComponent* save)
    : fileName_(std::move(fileName)), save_(save)
{
}

std::string CloudSaveLoader::Refusal(std::string_view fileName, std::span<const std::uint8_t> file, std::int32_t signature,
                                     std::int32_t mainVersion)
{
    using Halvek::Mgr::ProfileMgr;
    if (fileName == ProfileMgr::kPlayerFile) return RefusalAs<Halvek::Logic::PlayerLogic>(file, signature, mainVersion);
    if (fileName == ProfileMgr::kGeneralInfoFile) return RefusalAs<Halvek::Logic::GeneralInfo>(file, signature, mainVersion);
    if (fileName == ProfileMgr::kRouletteInfoFile) return RefusalAs<Halvek::Logic::RouletteInfo>(file, signature, mainVersion);
    // An unknown name is refused, so its download is not written.
    return "no save of the game is named so";
}

void CloudSaveLoader::OnDownloadSuccess(const std::vector<std::uint8_t>& downLoadedData)
{
    // Looked up on arrival, so a loader may be built before CoreMain has its save service.
    Corvale::Framework::Runtime::SaveComponent* save = save_ ? save_ : Corvale::Framework::Runtime::CoreMain::Save;
    if (!save) {
        outcome_ = Outcome::Failed;
        error_ = "no save service";
        Engine::Log::Warning(Engine::Format("云存档{0}未写入: {1}", fileName_, error_));
        return;
    }
    // Also clears the text of an earlier report when the bytes pass.
    error_ = Refusal(fileName_, downLoadedData, save->SaveFileSignature, save->SaveFileMainVersion);
    if (!error_.empty()) {
        outcome_ = Outcome::Refused;
        Engine::Log::Warning(Engine::Format("云存档{0}不是可读的存档，本地存档保持不变: {1}", fileName_, error_));
        return;
    }
    const Engine::Result<void> stored = save->StoreFile(fileName_, downLoadedData);
    if (!stored.ok()) {
        outcome_ = Outcome::Failed;
        error_ = stored.error();
        return;
    }
    outcome_ = Outcome::Stored;
}

void CloudSaveLoader::OnDownloadFailed(std::int64_t code)
{
    // Failed also covers a missing save service and a failed write; those set error_, while a
    // failed download sets code_.
    outcome_ = Outcome::Failed;
    code_ = code;
}

} // namespace CorvaleMail::Runtime
