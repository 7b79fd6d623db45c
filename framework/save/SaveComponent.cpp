#include "framework/save/SaveComponent.h"

#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/io/DataFolder.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/SaveContainer.h"
#include "framework/utility/RuntimeUtilities.h"

#include <chrono>
#include <utility>

namespace Corvale::Framework::Runtime {

namespace {

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The first int32 of a file at least as long as the header.
std::int32_t FileSignature(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[static_cast<std::size_t>(i)]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace

SaveComponent::SaveComponent() = default;

void SaveComponent::Awake()
{
    CorvaleFrameworkComponent::Awake();
    Init(RuntimeUtilities::Path::GetProtectPath());
}

void SaveComponent::Init(const std::filesystem::path& privateDir)
{
    std::string dir = privateDir.string();
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    m_DirPath = dir + "/Save/";
}

Engine::Task<> SaveComponent::Launcher() { co_return; }

std::optional<std::filesystem::path> SaveComponent::PathOf(std::string_view fileName) const
{
    if (fileName.empty() || !Engine::DataFolder::IsSafeRelativePath(fileName)) {
        Engine::Log::Error("存档名不合法: " + std::string(fileName));
        return std::nullopt;
    }
    return std::filesystem::path(m_DirPath + std::string(fileName));
}

std::filesystem::path SaveComponent::JsonPath(std::string_view fileName) const
{
    return std::filesystem::path(m_DirPath + std::string(fileName) + ".json");
}

void SaveComponent::KeepDamaged(const std::filesystem::path& file, std::string_view why) const
{
    std::filesystem::path aside;
    if (Engine::AtomicFile::KeepAside(file, &aside))
        Engine::Log::Error(Engine::Format("存档已损坏，按无存档处理，原文件另存为{0}: {1}", aside.string(), why));
    else
        Engine::Log::Error(Engine::Format("存档已损坏，按无存档处理（无法另存）: {0}: {1}", file.string(), why));
}

// --- saving

SaveComponent::Serialized SaveComponent::SerializeGraph(std::string_view fileName, const Engine::NrbfGraph& graph) const
{
    Engine::NrbfWriteResult written = Engine::NrbfWriter::Write(graph);
    Serialized result{std::move(written.bytes), std::move(written.error)};
    if (!result.error.empty()) Engine::Log::Error(Engine::Format("存档{0}无法序列化: {1}", fileName, result.error));
    return result;
}

Engine::FileResult SaveComponent::WritePayload(std::string_view fileName, const std::vector<std::uint8_t>& compressed)
{
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return {"bad save name"};
    if (compressed.size() > 0x7FFFFFFF) return {"the save is too large for its header"};
    std::vector<std::uint8_t> file;
    file.reserve(Engine::SaveContainer::kHeaderBytes + compressed.size());
    PutInt32(file, SaveFileSignature);
    PutInt32(file, SaveFileMainVersion);
    PutInt32(file, SaveFileSubVersion);
    PutInt32(file, static_cast<std::int32_t>(compressed.size()));
    Engine::Log::Info(Engine::Format("存档长度:{0}", compressed.size()));
    file.insert(file.end(), compressed.begin(), compressed.end());
    // A sibling temporary file renamed over the old one: the stale tail of an in-place write never
    // appears, and a crash leaves the previous save whole.
    Engine::FileResult result = Engine::AtomicFile::Write(*path, file);
    if (!result.Ok()) Engine::Log::Error(Engine::Format("存档{0}写入失败: {1}", fileName, result.error));
    return result;
}

Engine::FileResult SaveComponent::SaveGraph(std::string_view fileName, const Engine::NrbfGraph& graph)
{
    if (!PathOf(fileName)) return {"bad save name"};
    Serialized serialized = SerializeGraph(fileName, graph);
    if (!serialized.error.empty()) return {serialized.error};
    Engine::GzipResult compressed = RuntimeUtilities::Zip::Compress(serialized.bytes);
    if (!compressed.Ok()) return {compressed.error};
    return WritePayload(fileName, compressed.bytes);
}

Engine::Task<Engine::FileResult> SaveComponent::SaveGraphAsync(std::string fileName, Serialized serialized)
{
    if (!PathOf(fileName)) co_return Engine::FileResult{"bad save name"};
    if (!serialized.error.empty()) co_return Engine::FileResult{serialized.error};
    Engine::GzipResult compressed = co_await RuntimeUtilities::Zip::CompressAsync(std::move(serialized.bytes));
    if (!compressed.Ok()) co_return Engine::FileResult{compressed.error};
    co_return WritePayload(fileName, compressed.bytes);
}

// --- loading

SaveComponent::GraphLoad SaveComponent::LoadGraph(std::string_view fileName)
{
    GraphLoad load;
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return load;
    Engine::FileReadResult read = Engine::AtomicFile::Read(*path, Engine::SaveContainer::kMaxFileBytes);
    if (read.missing) return load;
    if (!read.Ok()) {
        KeepDamaged(*path, read.error);
        return load;
    }
    const Engine::SaveContainerDecode header = Engine::SaveContainer::DecodeHeader(read.bytes);
    if (!header.Ok()) {
        KeepDamaged(*path, header.error);
        return load;
    }
    if (FileSignature(read.bytes) != SaveFileSignature) Engine::Log::Error("存档签名不正确");
    if (header.mainVersion < SaveFileMainVersion) {
        Engine::Log::Error("本地存档太老，需要重新构建");
        // The game writes over refused saves; a copy keeps the old progress for an upgrade by hand.
        std::filesystem::path old = *path;
        old += ".old";
        Engine::FileResult copied = Engine::AtomicFile::Write(old, read.bytes);
        if (!copied.Ok()) Engine::Log::Error("无法保留旧存档: " + copied.error);
        return load;
    }
    Engine::SaveContainerDecode decoded =
        Engine::SaveContainer::Decode(read.bytes, RuntimeUtilities::Zip::kMaxDecompressedBytes);
    if (!decoded.Ok()) {
        KeepDamaged(*path, decoded.error);
        return load;
    }
    Engine::NrbfReadResult graph = Engine::NrbfReader::Read(decoded.payload);
    if (!graph.Ok()) {
        KeepDamaged(*path, Engine::Format("{0} (offset {1})", graph.error, graph.offset));
        return load;
    }
    load.graph = std::move(graph.graph);
    load.subVersion = header.subVersion;
    return load;
}

std::int32_t SaveComponent::GetBinarySaveSubVersion(std::string_view fileName)
{
    const std::optional<std::filesystem::path> path = PathOf(fileName);
    if (!path) return -1;
    Engine::FileReadResult read = Engine::AtomicFile::Read(*path, Engine::SaveContainer::kMaxFileBytes);
    if (!read.Ok()) {
        if (!read.missing) Engine::Log::Warning("无法读取存档版本: " + read.error);
        return -1;
    }
    const Engine::SaveContainerDecode header = Engine::SaveContainer::DecodeHeader(read.bytes);
    if (!header.Ok()) {
        Engine::Log::Warning(Engine::Format("无法读取存档版本: {0}: {1}", fileName, header.error));
        return -1;
    }
    if (FileSignature(read.bytes) != SaveFileSignature) Engine::Log::Error("存档签名不正确");
    return header.subVersion;
}

// --- JSON variant

Engine::FileResult SaveComponent::SaveJsonText(std::string_view fileName, const std::string& text)
{
    if (!PathOf(fileName)) return {"bad save name"};
    Engine::FileResult result = Engine::AtomicFile::Write(JsonPath(fileName), text);
    if (!result.Ok()) Engine::Log::Error(Engine::Format("存档{0}写入失败: {1}", fileName, result.error));
    return result;
}

std::optional<nlohmann::json> SaveComponent::LoadJsonText(std::string_view fileName)
{
    if (!PathOf(fileName)) return std::nullopt;
    const std::filesystem::path path = JsonPath(fileName);
    Engine::FileReadResult read = Engine::AtomicFile::Read(path, Engine::SaveContainer::kMaxFileBytes);
    if (read.missing) return std::nullopt;
    if (!read.Ok()) {
        KeepDamaged(path, read.error);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(read.bytes.begin(), read.bytes.end());
    } catch (const std::exception& e) {
        KeepDamaged(path, e.what());
        return std::nullopt;
    }
}

// --- auto-save

void SaveComponent::EnableAutoSave(std::function<void()> saveAction, float autoSaveInterval)
{
    if (!saveAction || autoSaveInterval < 10.f) return;
    Engine::Log::Info("开启自动保存");
    m_SaveAction = std::move(saveAction);
    m_AutoSaveInterval = autoSaveInterval;
    m_AutoSaveEnable = true;
}

void SaveComponent::Update(float)
{
    if (!m_AutoSaveEnable) return;
    TimeSinceLastAutoSave += Engine::Time::unscaledDeltaTime();
    if (TimeSinceLastAutoSave <= m_AutoSaveInterval) return;
    Engine::Log::Info("开始自动保存");
    const auto started = std::chrono::steady_clock::now();
    m_SaveAction();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    Engine::Log::Info(Engine::Format("自动保存结束，耗时{0:F1}秒", took.count()));
    TimeSinceLastAutoSave = 0.f;
}

} // namespace Corvale::Framework::Runtime
