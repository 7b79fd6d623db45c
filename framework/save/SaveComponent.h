#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "framework/core/CorvaleFrameworkComponent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The save service: one object graph per file under <private files>/Save/, behind a 16-byte header
// (signature, main version, sub version, payload length) and a gzip of the graph in the .NET binary
// format. Every write replaces the file atomically, so a crash leaves the old file or the new one. A
// file that cannot be read back is moved aside as <name>.damaged, logged, and loads as missing; a file
// of an older main version is refused, and a copy is kept as <name>.old before the game can write over
// it.
class SaveComponent final : public Engine::ComponentOf<SaveComponent, CorvaleFrameworkComponent> {
public:
    template <class T>
    using SaveUpdateLogic = std::function<void(const std::shared_ptr<T>& loaded, int subVersion)>;

    // What a load found, before the graph becomes a game object.
    struct GraphLoad {
        std::unique_ptr<Engine::NrbfGraph> graph; // null: missing, refused or damaged
        std::int32_t subVersion = 0;
    };

    SaveComponent();

    // --- set on the scene object
    std::int32_t SaveFileSignature = 0x2C30560F;
    std::int32_t SaveFileMainVersion = 1;
    std::int32_t SaveFileSubVersion = 4;

    // Points the save folder at <privateDir>/Save/. Awake does it from the private files path; tests and
    // the launcher may call it again before the first save.
    void Init(const std::filesystem::path& privateDir);
    const std::string& DirPath() const { return m_DirPath; }

    // The start-up hook the framework awaits; the container has nothing to wait for.
    Engine::Task<> Launcher() override;

    template <class T>
    Engine::FileResult BinarySave(std::string_view fileName, const T& saveObject)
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

    // The same file as BinarySave. The graph is serialized before the first wait, so the caller may change
    // the object as soon as the call returns.
    template <class T>
    Engine::Task<Engine::FileResult> BinarySaveAsync(std::string fileName, const T& saveObject)
    {
        Engine::NrbfGraph graph;
        graph.SetRoot(NrbfSerializer<T>::Write(saveObject, graph));
        Serialized serialized = SerializeGraph(fileName, graph);
        return SaveGraphAsync(std::move(fileName), std::move(serialized));
    }

    // The sub version a save file holds, or -1 when there is none (or its header cannot be read).
    std::int32_t GetBinarySaveSubVersion(std::string_view fileName);

    // --- the untyped core, for tools and for graphs built by hand
    Engine::FileResult SaveGraph(std::string_view fileName, const Engine::NrbfGraph& graph);
    GraphLoad LoadGraph(std::string_view fileName);

    // --- JSON variant: <DirPath><fileName>.json, any type nlohmann converts
    template <class T>
    Engine::FileResult JsonSave(std::string_view fileName, const T& saveObject)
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
            KeepDamaged(JsonPath(fileName), e.what());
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

private:
    struct Serialized {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    Serialized SerializeGraph(std::string_view fileName, const Engine::NrbfGraph& graph) const;
    Engine::Task<Engine::FileResult> SaveGraphAsync(std::string fileName, Serialized serialized);
    Engine::FileResult WritePayload(std::string_view fileName, const std::vector<std::uint8_t>& compressed);
    Engine::FileResult SaveJsonText(std::string_view fileName, const std::string& text);
    std::optional<nlohmann::json> LoadJsonText(std::string_view fileName);

    // The file of a save name; nullopt (logged) for a name that would leave the save folder.
    std::optional<std::filesystem::path> PathOf(std::string_view fileName) const;
    std::filesystem::path JsonPath(std::string_view fileName) const;
    void KeepDamaged(const std::filesystem::path& file, std::string_view why) const;

    std::string m_DirPath;
    std::function<void()> m_SaveAction;
    bool m_AutoSaveEnable = false;
    float m_AutoSaveInterval = 0.f;
};

} // namespace Corvale::Framework::Runtime
