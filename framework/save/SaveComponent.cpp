/*
 * Turns object graphs into save files and back, with one write queue doing the writes. A save goes
 * from SerializeGraph through Submit, which skips unchanged bytes, to a queued job that encodes
 * and writes the file. A load waits for that file's jobs, then passes ReadFile, Judge and Apply
 * before the graph is parsed. The map of last writes is shared with the queue's callbacks, so it
 * is touched only under lastMutex. Init has to set the folder before a save name is turned into a
 * path.
 */
#include "framework/save/SaveComponent.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/JsonParse.h"
#include "engine/io/DataFolder.h"
#include "engine/io/WriteFailureNotice.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"
#include "framework/utility/RuntimeUtilities.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <sys/stat.h>

namespace Corvale::Framework::Runtime {

namespace {

// A folder (or a FIFO, a link) standing at a save's name would make every write of that save fail; it
// is moved aside like a damaged file, and the save is written. Runs on the worker.
void ClearWayFor(const std::filesystem::path& file)
{
    // lstat looks at the name itself and does not follow a link, so a link counts as not regular
    // even when it points at a regular file. A missing name fails the call and needs no clearing.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return;
    std::filesystem::path aside;
    if (Engine::AtomicFile::KeepAside(file, ".damaged", &aside))
        Engine::Log::Error(Engine::Format("存档位置{0}不是文件，已移到{1}，存档照常写入", file.string(), aside.string()));
    else Engine::Log::Error(Engine::Format("存档位置{0}不是文件，且无法移开", file.string()));
}

// Logged with the file, and told to the player once per run.
void ReportWriteFailure(const std::filesystem::path& file, const std::string& error)
{
    Engine::Log::Error(Engine::Format("存档{0}写入失败: {1}", file.string(), error));
    Engine::WriteFailureNotice::Report(file, error);
}

} // namespace

SaveComponent::SaveComponent() = default;

SaveComponent::~SaveComponent()
{
    // Every write handed over lands before the folder and the bookkeeping go away.
    m_Writer.writer->queue.Shutdown();
}

void SaveComponent::Awake()
{
    CorvaleFrameworkComponent::Awake();
    Init(RuntimeUtilities::Path::GetProtectPath());
}

void SaveComponent::OnDestroy()
{
    Flush();
    CorvaleFrameworkComponent::OnDestroy();
}

void SaveComponent::Init(const std::filesystem::path& privateDir)
{
    // Queued jobs carry full paths into the old folder and their callbacks may still edit the map,
    // so they have to finish before either changes.
    Flush();
    // Trailing slashes go first, so "/data/" and "/data" both give "/data/Save/". The closing
    // slash matters because save names are appended as plain text.
    std::string dir = privateDir.string();
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    m_DirPath = dir + "/Save/";
    {
        std::lock_guard lock(m_Writer.writer->lastMutex);
        // Entries are keyed by save name and not by path, so one left from the old folder would
        // make Submit skip the first write into the new one.
        m_Writer.writer->last.clear();
    }
    const int removed = Engine::AtomicFile::RemoveStaleTemporaries(m_DirPath);
    if (removed > 0) Engine::Log::Warning(Engine::Format("已清除{0}个中断写入的临时存档文件", removed));
}

Engine::Task<> SaveComponent::Launcher()
{
    co_return;
}

std::optional<std::filesystem::path> SaveComponent::PathOf(std::string_view fileName) const
{
    if (fileName.empty() || !Engine::DataFolder::IsSafeRelativePath(fileName)) {
        Engine::Log::Error("存档名不合法: " + std::string(fileName));
        return std::nullopt;
    }
    return std::filesystem::path(m_DirPath + std::string(fileName));
}

// Does not check the name: SaveJsonText and LoadJsonText call PathOf first and use it only as that
// check.
std::filesystem::path SaveComponent::JsonPath(std::string_view fileName) const
{
    return std::filesystem::path(m_DirPath + std::string(fileName) + ".json");
}

// Drops the entry of the last bytes, so the next Submit under this name writes even when its bytes
// are unchanged. A name without an entry is passed over.
void SaveComponent::Forget(const std::string& fileName)
{
    std::lock_guard lock(m_Writer.writer->lastMutex);
    m_Writer.writer->last.erase(fileName);
}

void SaveComponent::KeepDamagedFile(const std::filesystem::path& file, std::string_view why)
{
    std::filesystem::path aside;
    if (Engine::AtomicFile::KeepAside(file, ".damaged", &aside))
        Engine::Log::Error(Engine::Format("存档已损坏，按无存档处理，原文件另存为{0}: {1}", aside.string(), why));
    else Engine::Log::Error(Engine::Format("存档已损坏，按无存档处理（无法另存）: {0}: {1}", file.string(), why));
    // The next save of this name writes whatever its record holds.
    const std::string name = file.string().substr(std::min(file.string().size(), m_DirPath.size()));
    // The key is the path with the folder prefix cut off: "/data/Save/slot1" under "/data/Save/"
    // gives "slot1". The min keeps substr in range for a path shorter than the prefix.
    Forget(name);
}

void SaveComponent::KeepDamaged(std::string_view fileName, std::string_view why)
{
    if (const std::optional<std::filesystem::path> path = PathOf(fileName)) KeepDamagedFile(*path, why);
}

// --- the file format

Engine::Result<std::vector<std::uint8_t>> SaveComponent::EncodeFile(std::int32_t signature, std::int32_t mainVersion,
                                                                    std::int32_t subVersion, std::span<const std::uint8_t> graph)
{
    return Engine::SaveContainer::Encode(signature, mainVersion, subVersion, graph);
}

// The tests run from cheap to costly (size, header, main version, full decode), so a file that is
// too old is refused without being unpacked. The verdict starts as Damaged, and the returns for a
// bad size, header or payload leave it that way.
SaveFileVerdict SaveComponent::Judge(std::span<const std::uint8_t> file, std::int32_t signature, std::int32_t mainVersion)
{
    SaveFileVerdict verdict;
    if (file.size() > Engine::SaveContainer::kMaxFileBytes) {
        verdict.error = Engine::Format("the file is larger than {0} bytes", Engine::SaveContainer::kMaxFileBytes);
        return verdict;
    }
    const Engine::SaveContainerDecode header = Engine::SaveContainer::DecodeHeader(file);
    if (!header.Ok()) {
        verdict.error = header.error;
        return verdict;
    }
    verdict.signatureOk = header.signature == signature;
    verdict.mainVersion = header.mainVersion;
    verdict.subVersion = header.subVersion;
    // Only a smaller main version is refused: with 2 expected, a file of 1 is TooOld, while 2 and
    // 3 go on to the decode.
    if (header.mainVersion < mainVersion) {
        verdict.kind = SaveFileVerdict::Kind::TooOld;
        verdict.error = Engine::Format("main version {0} is older than {1}", header.mainVersion, mainVersion);
        return verdict;
    }
    // The limit here is on the unpacked size and is separate from the file size tested above,
    // since a small file can unpack to a much larger one.
    Engine::SaveContainerDecode decoded = Engine::SaveContainer::Decode(file, RuntimeUtilities::Zip::kMaxDecompressedBytes);
    if (!decoded.Ok()) {
        verdict.error = decoded.error;
        return verdict;
    }
    verdict.kind = SaveFileVerdict::Kind::Good;
    verdict.graph = std::move(decoded.payload);
    return verdict;
}

// --- saving

SaveComponent::Serialized SaveComponent::SerializeGraph(std::string_view fileName, const Engine::NrbfGraph& graph) const
{
    Serialized written = Engine::NrbfWriter::Write(graph);
    if (!written.ok()) Engine::Log::Error(Engine::Format("存档{0}无法序列化: {1}", fileName, written.error()));
    return written;
}

std::uint64_t SaveComponent::Submit(std::vector<PendingSave> saves)
{
    // Without an outcome the caller gets no write error back; the job's callback still logs and
    // reports it.
    return Submit(std::move(saves), nullptr);
}

// A bad name drops only its own save, and the rest of the batch goes on. The map entry is set
// before the job is queued, so it tells what the file is going to hold; the callback takes the
// entry back when the write fails.
std::uint64_t SaveComponent::Submit(std::vector<PendingSave> saves, std::shared_ptr<Engine::Result<void>> outcome)
{
    std::vector<Engine::WriteQueue::Job> jobs;
    jobs.reserve(saves.size());
    for (PendingSave& save : saves) {
        const std::optional<std::filesystem::path> path = PathOf(save.fileName);
        if (!path) continue;
        // One immutable buffer is shared by the map entry, the job and the callback, which saves
        // copies and lets the callback recognise its own write by pointer.
        auto graph = std::make_shared<const std::vector<std::uint8_t>>(std::move(save.graph));
        {
            std::lock_guard lock(m_Writer.writer->lastMutex);
            LastWrite& last = m_Writer.writer->last[save.fileName];
            // The header values count as well as the bytes: the same graph saved under sub version
            // 4 and then under 5 makes two different files, so the second is written too.
            if (last.graph && last.signature == SaveFileSignature && last.mainVersion == SaveFileMainVersion &&
                last.subVersion == SaveFileSubVersion && *last.graph == *graph) {
                // The file holds these bytes already (or will, once its write lands), and so stands for
                // this state of the record too.
                last.stateToken = save.stateToken;
                continue;
            }
            last = {graph, SaveFileSignature, SaveFileMainVersion, SaveFileSubVersion, save.stateToken};
        }
        Engine::WriteQueue::Job job;
        job.path = *path;
        job.bytes = graph;
        // The header values are captured now because encoding runs later on the worker, when the
        // public fields may have been changed.
        job.encode = [signature = SaveFileSignature, main = SaveFileMainVersion,
                      sub = SaveFileSubVersion](std::span<const std::uint8_t> bytes) {
            Engine::Result<std::vector<std::uint8_t>> file = EncodeFile(signature, main, sub, bytes);
            if (file.ok())
                Engine::Log::Info(Engine::Format("存档长度:{0}", file.value().size() - Engine::SaveContainer::kHeaderBytes));
            return file;
        };
        job.prepare = ClearWayFor;
        // The bare Writer pointer stays valid because the component's destructor shuts the queue
        // down before the Writer is destroyed.
        job.done = [writer = m_Writer.writer.get(), name = save.fileName, file = *path, graph,
                    outcome](const Engine::Result<void>& result) {
            // Keeps the first error of the batch: once the outcome holds a failure, later results
            // no longer replace it.
            if (outcome && outcome->ok()) *outcome = result;
            if (result.ok()) return;
            ReportWriteFailure(file, result.error());
            // The file does not hold these bytes: the next save of the same record writes again.
            std::lock_guard lock(writer->lastMutex);
            auto it = writer->last.find(name);
            // Compares the buffer pointer and not the content. If save B followed save A while A
            // was being written, the entry holds B's buffer, and a failure of A must leave it
            // alone.
            if (it != writer->last.end() && it->second.graph == graph) writer->last.erase(it);
        };
        jobs.push_back(std::move(job));
    }
    // When every save was skipped the list is empty, and callers rely on getting ticket 0 for it.
    return m_Writer.writer->queue.Submit(std::move(jobs));
}

bool SaveComponent::HoldsState(std::string_view fileName, std::uint64_t stateToken) const
{
    // Entries saved without a token store 0 as well, so without this test a caller with no token
    // would match them.
    if (stateToken == 0) return false;
    std::lock_guard lock(m_Writer.writer->lastMutex);
    const auto it = m_Writer.writer->last.find(std::string(fileName));
    if (it == m_Writer.writer->last.end()) return false;
    const LastWrite& last = it->second;
    // A changed version or signature field makes the file out of date even when the record itself
    // did not change.
    return last.graph && last.stateToken == stateToken && last.signature == SaveFileSignature &&
        last.mainVersion == SaveFileMainVersion && last.subVersion == SaveFileSubVersion;
}

void SaveComponent::Wait(std::uint64_t ticket) const
{
    m_Writer.writer->queue.Wait(ticket);
}

void SaveComponent::Flush() const
{
    m_Writer.writer->queue.Flush();
}

void SaveComponent::Delete(std::string_view fileName)
{
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return;
    // Forgotten at once, so that saving the same bytes after the delete is queued again and not
    // skipped as already written.
    Forget(std::string(fileName));
    Engine::WriteQueue::Job job;
    job.path = *path;
    job.remove = true;
    job.done = [name = std::string(fileName)](const Engine::Result<void>& result) {
        if (!result.ok()) Engine::Log::Error(Engine::Format("无法删除存档{0}: {1}", name, result.error()));
    };
    std::vector<Engine::WriteQueue::Job> jobs;
    jobs.push_back(std::move(job));
    // Not waited for; a failed delete shows only in the log.
    m_Writer.writer->queue.Submit(std::move(jobs));
}

Engine::Result<void> SaveComponent::SaveBytes(std::string_view fileName, std::vector<std::uint8_t> graph)
{
    // Submit merely skips a bad name, which would leave the outcome at its starting value and look
    // like success, so the name is refused here.
    if (!PathOf(fileName)) return Engine::Fail("bad save name");
    auto outcome = std::make_shared<Engine::Result<void>>();
    std::vector<PendingSave> saves;
    saves.push_back({std::string(fileName), std::move(graph)});
    Wait(Submit(std::move(saves), outcome));
    return *outcome;
}

Engine::Result<void> SaveComponent::StoreFile(std::string_view fileName, std::vector<std::uint8_t> file)
{
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return Engine::Fail("bad save name");
    // This write bypasses Submit, so the entry from the last save would no longer tell what the
    // file holds.
    Forget(std::string(fileName));
    auto result = std::make_shared<Engine::Result<void>>();
    Engine::WriteQueue::Job job;
    job.path = *path;
    job.bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(file));
    job.prepare = ClearWayFor;
    // The callback and this method share the result through the pointer; it is read only after
    // Wait returns.
    job.done = [result](const Engine::Result<void>& r) { *result = r; };
    std::vector<Engine::WriteQueue::Job> jobs;
    jobs.push_back(std::move(job));
    Wait(m_Writer.writer->queue.Submit(std::move(jobs)));
    if (!result->ok()) ReportWriteFailure(*path, result->error());
    return *result;
}

Engine::Result<void> SaveComponent::SaveGraph(std::string_view fileName, const Engine::NrbfGraph& graph)
{
    if (!PathOf(fileName)) return Engine::Fail("bad save name");
    Serialized serialized = SerializeGraph(fileName, graph);
    if (!serialized.ok()) return Engine::Fail(serialized.error());
    return SaveBytes(fileName, std::move(serialized).value());
}

// The parameters are taken by value because the coroutine goes on after the starting call has
// returned, when a view or reference into the caller could dangle.
Engine::Task<Engine::Result<void>> SaveComponent::SaveGraphAsync(std::string fileName, Serialized serialized)
{
    if (!PathOf(fileName)) co_return Engine::Fail("bad save name");
    if (!serialized.ok()) co_return Engine::Fail(serialized.error());
    auto outcome = std::make_shared<Engine::Result<void>>();
    std::vector<PendingSave> saves;
    saves.push_back({fileName, std::move(serialized).value()});
    // A ticket of 0 means no job was queued, so there is nothing to wait for.
    if (Submit(std::move(saves), outcome) != 0) {
        // The frame goes on while the worker writes.
        // Named, not a temporary inside the co_await: the compiler destroys those twice.
        Engine::WriteQueue* writer = &m_Writer.writer->queue;
        const std::string path = m_DirPath + fileName;
        // Asks by path, not by ticket, and captures the queue pointer and a copy of the path, so
        // the check can be repeated without blocking the thread.
        std::function<bool()> landed = [writer, path] { return !writer->Pending(path); };
        co_await Engine::WaitUntil(std::move(landed));
    }
    co_return *outcome;
}

// --- loading

SaveComponent::FileRead SaveComponent::ReadFile(std::string_view fileName)
{
    FileRead read;
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return read;
    // Without this wait, a load right after a save could find the previous file or none at all.
    m_Writer.writer->queue.WaitFor(*path);
    auto file = Engine::AtomicFile::Read(*path, Engine::SaveContainer::kMaxFileBytes);
    if (!file.ok() && file.error().missing) return read;
    // Set before the error test, so a file that is there but unreadable gives exists without
    // bytes, which a caller can tell from a missing one.
    read.exists = true;
    if (!file.ok()) {
        KeepDamagedFile(*path, file.error().message);
        return read;
    }
    read.bytes = std::move(file).value();
    return read;
}

bool SaveComponent::Apply(std::string_view fileName, std::span<const std::uint8_t> file, const SaveFileVerdict& verdict)
{
    // A wrong signature only logs; the file is read on.
    if (!verdict.signatureOk) Engine::Log::Error("存档签名不正确");
    // Good and TooOld leave the file where it is and at most add a copy, made from the bytes
    // already read; Damaged moves it aside.
    switch (verdict.kind) {
    case SaveFileVerdict::Kind::Good:
        // With SaveFileMainVersion at 1, a file of main version 2 is copied and still read. A
        // failed copy is logged and does not stop the load.
        if (verdict.mainVersion > SaveFileMainVersion) {
            // The game writes this save back in its own, older version; the newer progress stays beside it.
            const std::optional<std::filesystem::path> path = PathOf(fileName);
            std::filesystem::path aside;
            if (path && Engine::AtomicFile::KeepCopy(*path, file, ".newer", &aside))
                Engine::Log::Warning(Engine::Format("存档{0}来自更新的主版本{1}（本版本为{2}），原文件另存为{3}", path->string(),
                                                    verdict.mainVersion, SaveFileMainVersion, aside.string()));
            else
                Engine::Log::Error(Engine::Format("存档{0}来自更新的主版本{1}（本版本为{2}），无法另存", fileName,
                                                  verdict.mainVersion, SaveFileMainVersion));
        }
        return true;
    case SaveFileVerdict::Kind::TooOld: {
        Engine::Log::Error("本地存档太老，需要重新构建");
        // The game writes over refused saves; a copy keeps the old progress for an upgrade by hand.
        const std::optional<std::filesystem::path> path = PathOf(fileName);
        if (path && !Engine::AtomicFile::KeepCopy(*path, file, ".old")) Engine::Log::Error("无法保留旧存档: " + path->string());
        return false;
    }
    case SaveFileVerdict::Kind::Damaged: KeepDamaged(fileName, verdict.error); return false;
    }
    // Each listed kind returns above, so only a value outside the enum gets here, and it is
    // refused.
    return false;
}

SaveComponent::GraphLoad SaveComponent::LoadGraph(std::string_view fileName)
{
    GraphLoad load;
    const FileRead read = ReadFile(fileName);
    // Covers a missing file and an unreadable one alike; ReadFile has already moved the latter
    // aside.
    if (!read.bytes) return load;
    const SaveFileVerdict verdict = Judge(*read.bytes);
    if (!Apply(fileName, *read.bytes, verdict)) return load;
    // A Good verdict speaks only for the container. Its payload may still fail to parse as a
    // graph, and then the file is moved aside as damaged too.
    auto graph = Engine::NrbfReader::Read(verdict.graph);
    if (!graph.ok()) {
        KeepDamaged(fileName, Engine::Format("{0} (offset {1})", graph.error().message, graph.error().offset));
        return load;
    }
    load.graph = std::move(graph).value();
    load.subVersion = verdict.subVersion;
    return load;
}

// A query only: unlike LoadGraph it moves nothing aside, and it does not test the main version, so
// a file that a load would refuse as too old still gives its sub version.
std::int32_t SaveComponent::GetBinarySaveSubVersion(std::string_view fileName)
{
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return -1;
    m_Writer.writer->queue.WaitFor(*path);
    const auto read = Engine::AtomicFile::Read(*path, Engine::SaveContainer::kMaxFileBytes);
    if (!read.ok()) {
        if (!read.error().missing) Engine::Log::Warning("无法读取存档版本: " + read.error().message);
        return -1;
    }
    const Engine::SaveContainerDecode header = Engine::SaveContainer::DecodeHeader(read.value());
    if (!header.Ok()) {
        Engine::Log::Warning(Engine::Format("无法读取存档版本: {0}: {1}", fileName, header.error));
        return -1;
    }
    // A wrong signature is logged, and the sub version is returned all the same.
    if (header.signature != SaveFileSignature) Engine::Log::Error("存档签名不正确");
    return header.subVersion;
}

// --- JSON variant

Engine::Result<void> SaveComponent::SaveJsonText(std::string_view fileName, const std::string& text)
{
    if (!PathOf(fileName)) return Engine::Fail("bad save name");
    // Through the writer, so that it lands in order with the saves before it.
    auto result = std::make_shared<Engine::Result<void>>();
    Engine::WriteQueue::Job job;
    job.path = JsonPath(fileName);
    job.bytes = std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    job.prepare = ClearWayFor;
    job.done = [result](const Engine::Result<void>& r) { *result = r; };
    std::vector<Engine::WriteQueue::Job> jobs;
    jobs.push_back(std::move(job));
    Wait(m_Writer.writer->queue.Submit(std::move(jobs)));
    if (!result->ok()) ReportWriteFailure(JsonPath(fileName), result->error());
    return *result;
}

std::optional<nlohmann::json> SaveComponent::LoadJsonText(std::string_view fileName)
{
    if (!PathOf(fileName)) return std::nullopt;
    const std::filesystem::path path = JsonPath(fileName);
    m_Writer.writer->queue.WaitFor(path);
    const auto read = Engine::AtomicFile::Read(path, Engine::SaveContainer::kMaxFileBytes);
    if (!read.ok() && read.error().missing) return std::nullopt;
    if (!read.ok()) {
        KeepDamagedFile(path, read.error().message);
        return std::nullopt;
    }
    const auto& bytes = read.value();
    // The bytes carry no terminating zero, so the view needs their length.
    auto parsed = Engine::ParseJson<nlohmann::json>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!parsed.ok()) {
        KeepDamagedFile(path, parsed.error().message);
        return std::nullopt;
    }
    return std::move(parsed).value();
}

// --- auto-save

void SaveComponent::EnableAutoSave(std::function<void()> saveAction, float autoSaveInterval)
{
    // A refused call leaves an earlier action and interval in force. A later accepted call
    // replaces both but keeps the time counted so far.
    if (!saveAction || autoSaveInterval < 10.f) return;
    Engine::Log::Info("开启自动保存");
    m_SaveAction = std::move(saveAction);
    m_AutoSaveInterval = autoSaveInterval;
    m_AutoSaveEnable = true;
}

void SaveComponent::Update(float)
{
    if (!m_AutoSaveEnable) return;
    // The frame's dt argument is ignored, so a slowed or paused time scale does not hold back the
    // auto-save.
    TimeSinceLastAutoSave += Engine::Time::unscaledDeltaTime();
    if (TimeSinceLastAutoSave <= m_AutoSaveInterval) return;
    Engine::Log::Info("开始自动保存");
    // A steady clock does not jump when the system time is set. The span covers the action itself;
    // writes it only queues may land later.
    const auto started = std::chrono::steady_clock::now();
    m_SaveAction();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    Engine::Log::Info(Engine::Format("自动保存结束，耗时{0:F1}秒", took.count()));
    // Reset to zero and not lowered by the interval, so an overshoot is not carried over: with an
    // interval of 60 and a save at 60.5, the next one again needs more than 60 seconds.
    TimeSinceLastAutoSave = 0.f;
}

} // namespace Corvale::Framework::Runtime
