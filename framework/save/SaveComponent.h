#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WriteQueue.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Corvale::Framework::Runtime {

// How a saved type becomes an object graph and back. The default asks the type itself:
//   Engine::NrbfValue ToNrbf(Engine::NrbfGraph& graph) const;   // the root, built in `graph`
//   static std::shared_ptr<T> FromNrbf(const Engine::NrbfValue& root); // null when the root is no T
// Specialise it for a type that cannot carry the members.
template <class T>
struct NrbfSerializer {
    static Engine::NrbfValue Write(const T& obj, Engine::NrbfGraph& graph) { return obj.ToNrbf(graph); }
    static std::shared_ptr<T> Read(const Engine::NrbfValue& root) { return T::FromNrbf(root); }
};

// What the game's load decides about the bytes of a save file before its graph becomes a record: the
// one decision both the game and the save tool apply.
struct SaveFileVerdict {
    enum class Kind {
        Good,    // the graph can be read (signatureOk may still be false: that only logs; a newer main
                 // version is read too, a copy kept as <name>.newer)
        Damaged, // kept aside as <name>.damaged and loaded as missing
        TooOld,  // an older main version: refused, a copy kept as <name>.old, loaded as missing
    };
    Kind kind = Kind::Damaged;
    bool signatureOk = true;
    std::int32_t mainVersion = 0;
    std::int32_t subVersion = 0;
    std::vector<std::uint8_t> graph; // the graph's bytes, decompressed, when Good
    std::string error;               // why, when not Good
};

// The save service: one object graph per file under <private files>/Save/, behind a 16-byte header
// (signature, main version, sub version, payload length) and a gzip of the graph in the .NET binary
// format.
//
// Writes leave the main thread: the caller hands over the graph's bytes, and one worker compresses them
// and replaces the file atomically, in submission order, syncing the folder once per batch; a crash
// leaves the old file or the new one. Bytes equal to the last ones handed over for a file are not
// written again. A load first waits for the pending writes of its file. The queue is flushed when the
// service is destroyed.
//
// One keep-aside policy: a file that cannot be read back (or is no regular file) is moved aside as
// <name>.damaged, a file of an older main version is copied as <name>.old, one of a newer main version
// (read, then written back in this version) as <name>.newer; a later copy never replaces an earlier one
// (<name>.damaged.2, ...). A folder or other non-file standing at a save's name when it is written is
// moved aside as damaged first. A write that fails is logged with its file and handed to
// Engine::WriteFailureNotice. Temporary files of writes cut short are removed when the folder
// is set.
class SaveComponent final : public Engine::ComponentOf<SaveComponent, CorvaleFrameworkComponent> {
public:
    template <class T>
    using SaveUpdateLogic = std::function<void(const std::shared_ptr<T>& loaded, int subVersion)>;

    // What a load found, before the graph becomes a game object.
    struct GraphLoad {
        std::unique_ptr<Engine::NrbfGraph> graph; // null: missing, refused or damaged
        std::int32_t subVersion = 0;
    };

    // A save handed to the writer: the graph's bytes of one file and, when the caller keeps the state of
    // the record they were made from, the number it gave that state (0: none).
    struct PendingSave {
        PendingSave(std::string name, std::vector<std::uint8_t> bytes, std::uint64_t token = 0)
            : fileName(std::move(name)), graph(std::move(bytes)), stateToken(token)
        {
        }
        std::string fileName;
        std::vector<std::uint8_t> graph;
        std::uint64_t stateToken = 0;
    };

    // What a read of a save file found; the bytes are the whole file.
    struct FileRead {
        bool exists = false;                            // false: no such file (nothing logged)
        std::optional<std::vector<std::uint8_t>> bytes; // nullopt: there but unreadable (kept aside)
    };

    static constexpr std::int32_t kDefaultSignature = 0x2C30560F;
    static constexpr std::int32_t kDefaultMainVersion = 1;
    static constexpr std::int32_t kDefaultSubVersion = 4;

    SaveComponent();
    ~SaveComponent() override;

    // --- set on the scene object
    std::int32_t SaveFileSignature = kDefaultSignature;
    std::int32_t SaveFileMainVersion = kDefaultMainVersion;
    std::int32_t SaveFileSubVersion = kDefaultSubVersion;

    // The load decision over a file's bytes, without touching the disk or the log.
    static SaveFileVerdict Judge(std::span<const std::uint8_t> file, std::int32_t signature, std::int32_t mainVersion);
    SaveFileVerdict Judge(std::span<const std::uint8_t> file) const
    {
        return Judge(file, SaveFileSignature, SaveFileMainVersion);
    }
    // The whole file the game writes for a graph: header and gzip.
    static Engine::Result<std::vector<std::uint8_t>> EncodeFile(std::int32_t signature, std::int32_t mainVersion,
                                                                std::int32_t subVersion, std::span<const std::uint8_t> graph);

    // Points the save folder at <privateDir>/Save/ and removes the temporary files of writes cut short
    // there. Awake does it from the private files path; tests and the launcher may call it again (pending
    // writes land first).
    void Init(const std::filesystem::path& privateDir);
    const std::string& DirPath() const { return m_DirPath; }

    // The start-up hook the framework awaits; the container has nothing to wait for.
    Engine::Task<> Launcher() override;

    template <class T>
    Engine::Result<void> BinarySave(std::string_view fileName, const T& saveObject)
    {
        Engine::NrbfGraph graph;
        graph.SetRoot(NrbfSerializer<T>::Write(saveObject, graph));
        return SaveGraph(fileName, graph);
    }

    template <class T>
    std::shared_ptr<T> BinaryLoad(std::string_view fileName, const SaveUpdateLogic<T>& saveUpdateLogic = {})
    {
        GraphLoad load = LoadGraph(fileName);
        if (!load.graph) return nullptr;
        std::shared_ptr<T> result = NrbfSerializer<T>::Read(load.graph->Root());
        if (load.subVersion < SaveFileSubVersion) {
            Engine::Log::Warning("本地存档需要更新");
            if (saveUpdateLogic) saveUpdateLogic(result, load.subVersion);
        }
        return result;
    }

    // The same file as BinarySave. The graph is serialized before the call returns, so the caller may change
    // the object at once; the task ends once the file is on the disk.
    template <class T>
    Engine::Task<Engine::Result<void>> BinarySaveAsync(std::string fileName, const T& saveObject)
    {
        Engine::NrbfGraph graph;
        graph.SetRoot(NrbfSerializer<T>::Write(saveObject, graph));
        Serialized serialized = SerializeGraph(fileName, graph);
        return SaveGraphAsync(std::move(fileName), std::move(serialized));
    }

    // The sub version a save file holds, or -1 when there is none (or its header cannot be read).
    std::int32_t GetBinarySaveSubVersion(std::string_view fileName);

    // --- the untyped core: what ProfileMgr and the tools use

    // Hands the saves to the writer as one batch and returns at once; a save whose bytes equal the last
    // ones handed over for its file is left out. The ticket is for Wait (0: nothing to write).
    std::uint64_t Submit(std::vector<PendingSave> saves);
    // True when the last save handed over for the file, under the header values of now, was made from the
    // record state numbered `stateToken`: the file holds its bytes already, or will once the write lands,
    // so a caller whose record is still in that state need not encode it again. False once the file was
    // deleted, kept aside, failed to write or the folder changed.
    bool HoldsState(std::string_view fileName, std::uint64_t stateToken) const;
    // Blocks until the ticket's writes (and all before) are on the disk.
    void Wait(std::uint64_t ticket) const;
    // Blocks until every write handed over so far is on the disk.
    void Flush() const;
    // Deletes a save file after its pending writes, in order with them.
    void Delete(std::string_view fileName);

    // The bytes of a save file after its pending writes have landed. A file there but unreadable (a
    // FIFO, a folder, too large, an I/O error) is kept aside and logged.
    FileRead ReadFile(std::string_view fileName);
    // The game's handling of a verdict: logs the wrong signature, keeps a damaged file aside or a copy of
    // an old one. True when the graph is to be read.
    bool Apply(std::string_view fileName, std::span<const std::uint8_t> file, const SaveFileVerdict& verdict);
    // Moves a save file aside as damaged, for a reason found above the container (a graph that is no
    // record of the game).
    void KeepDamaged(std::string_view fileName, std::string_view why);

    // A whole save file that came from elsewhere (a download the caller has judged with Judge and the
    // game's mapping), written as it is: atomically, after the writes before it, waited for. The next
    // save of its record writes again, whatever the last one held.
    Engine::Result<void> StoreFile(std::string_view fileName, std::vector<std::uint8_t> file);

    // Synchronous forms: the write is waited for and its error returned.
    Engine::Result<void> SaveGraph(std::string_view fileName, const Engine::NrbfGraph& graph);
    Engine::Result<void> SaveBytes(std::string_view fileName, std::vector<std::uint8_t> graph);
    GraphLoad LoadGraph(std::string_view fileName);

    // --- JSON variant: <DirPath><fileName>.json, any type nlohmann converts
    template <class T>
    Engine::Result<void> JsonSave(std::string_view fileName, const T& saveObject)
    {
        return SaveJsonText(fileName, nlohmann::json(saveObject).dump());
    }
    template <class T>
    std::shared_ptr<T> JsonLoad(std::string_view fileName)
    {
        std::optional<nlohmann::json> json = LoadJsonText(fileName);
        if (!json) return nullptr;
        try {
            return std::make_shared<T>(json->get<T>());
        } catch (const std::exception& e) {
            KeepDamagedFile(JsonPath(fileName), e.what());
            return nullptr;
        }
    }

    // Runs saveAction every autoSaveInterval seconds of unscaled time; nothing for a missing action or an
    // interval under 10 seconds. There is no way to turn it off.
    void EnableAutoSave(std::function<void()> saveAction, float autoSaveInterval);
    bool AutoSaveEnabled() const { return m_AutoSaveEnable; }
    float TimeSinceLastAutoSave = 0.f;

    std::string TypeName() const override { return "SaveComponent"; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    // A graph's bytes, serialized on the main thread before the write is handed over.
    using Serialized = Engine::Result<std::vector<std::uint8_t>>;
    // The last bytes handed over for a file, with the header values they were written under and the number
    // of the record state they came from, when the caller gave one.
    struct LastWrite {
        std::shared_ptr<const std::vector<std::uint8_t>> graph;
        std::int32_t signature = 0;
        std::int32_t mainVersion = 0;
        std::int32_t subVersion = 0;
        std::uint64_t stateToken = 0;
    };

    Serialized SerializeGraph(std::string_view fileName, const Engine::NrbfGraph& graph) const;
    Engine::Task<Engine::Result<void>> SaveGraphAsync(std::string fileName, Serialized serialized);
    // outcome, when given, takes the first error of the batch's writes.
    std::uint64_t Submit(std::vector<PendingSave> saves, std::shared_ptr<Engine::Result<void>> outcome);
    Engine::Result<void> SaveJsonText(std::string_view fileName, const std::string& text);
    std::optional<nlohmann::json> LoadJsonText(std::string_view fileName);
    void Forget(const std::string& fileName);

    // The file of a save name; nullopt (logged) for a name that would leave the save folder.
    std::optional<std::filesystem::path> PathOf(std::string_view fileName) const;
    std::filesystem::path JsonPath(std::string_view fileName) const;
    void KeepDamagedFile(const std::filesystem::path& file, std::string_view why);

    std::string m_DirPath;
    std::function<void()> m_SaveAction;
    bool m_AutoSaveEnable = false;
    float m_AutoSaveInterval = 0.f;

    // What the worker shares with the service. A copy of the service (a cloned scene object) starts with a
    // writer of its own.
    struct Writer {
        mutable std::mutex lastMutex; // the worker forgets a file whose write failed
        std::unordered_map<std::string, LastWrite> last;
        Engine::WriteQueue queue;
    };
    struct WriterHandle {
        std::unique_ptr<Writer> writer = std::make_unique<Writer>();
        WriterHandle() = default;
        WriterHandle(const WriterHandle&) : WriterHandle() {}
        WriterHandle& operator=(const WriterHandle&) { return *this; }
    };
    // Last: destroyed first, so that every pending write lands while the rest still stands.
    WriterHandle m_Writer;
};

} // namespace Corvale::Framework::Runtime
