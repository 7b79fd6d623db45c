/*
 * Supplies two tiny serializable classes and a self-deleting folder for tests of saving and
 * loading. Note carries data and Badge carries none, so reading one as the other gives a null
 * pointer. GraphBytes turns a Note into the bytes of a complete graph, the form in which a saved
 * file would hold it.
 */
#pragma once

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace FrameworkTesting {

// A small saved class: a text and a counter, under the game's library name.
struct Note {
    std::string text;
    std::int32_t count = 0;

    Engine::NrbfValue ToNrbf(Engine::NrbfGraph& graph) const
    {
        // The member names here, in the Set calls and in FromNrbf have to agree.
        auto layout =
            graph.GameLayout("Halvek.TestNote", {{"text", Engine::NrbfType::String()}, {"count", Engine::NrbfType::Int32()}});
        // The object is created in the caller's graph, so the returned value belongs in that same
        // graph, as GraphBytes uses it.
        Engine::NrbfClass* object = graph.NewClass(layout);
        object->Set("text", Engine::NrbfValue::String(text));
        object->Set("count", Engine::NrbfValue::Int32(count));
        return Engine::NrbfValue::Object(object);
    }
    static std::shared_ptr<Note> FromNrbf(const Engine::NrbfValue& root)
    {
        const Engine::NrbfClass* object = root.AsClass();
        // A root that is no class, or a class of another name, gives null. A missing member, or
        // one of another kind, is tolerated and leaves "" or 0.
        if (!object || object->Name() != "Halvek.TestNote") return nullptr;
        auto note = std::make_shared<Note>();
        if (const auto* t = object->Member("text")) note->text = std::string(t->AsString().value_or(""));
        if (const auto* c = object->Member("count")) note->count = c->AsInt32().value_or(0);
        return note;
    }
};

// Another saved class, for loads that ask for the wrong type.
struct Badge {
    Engine::NrbfValue ToNrbf(Engine::NrbfGraph& graph) const
    {
        // There are no members, so the class name alone tells a Badge from a Note.
        return Engine::NrbfValue::Object(graph.NewClass(graph.GameLayout("Halvek.TestBadge", {})));
    }
    static std::shared_ptr<Badge> FromNrbf(const Engine::NrbfValue& root)
    {
        const Engine::NrbfClass* object = root.AsClass();
        if (!object || object->Name() != "Halvek.TestBadge") return nullptr;
        return std::make_shared<Badge>();
    }
};

inline std::vector<std::uint8_t> GraphBytes(const Note& note)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(note.ToNrbf(graph));
    // value() takes success for granted; there is no path for a failed write.
    return Engine::NrbfWriter::Write(graph).value();
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir()
    {
        std::random_device device;
        // Two random numbers make it unlikely that tests running at the same time share a folder.
        path_ = std::filesystem::temp_directory_path() / ("halvek-fw-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace FrameworkTesting
