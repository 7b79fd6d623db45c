#pragma once

#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Event {

// The parts that event graphs and dialogue graphs share in their files: an ordered "nodes" list of
// objects with a unique "id" and a "kind", and an ordered "connections" list of {from, to} whose order
// gives each node its branch order. Faults are reported with their JSON pointer and the entry is skipped.
struct GraphJson {
    // The guid of a graph file that was read and is an object (`what` names the kind of graph in the
    // fault); nothing, with the fault reported, otherwise. The guid is required: a fresh one would orphan
    // whatever refers to the graph.
    static std::optional<std::string> Guid(const Engine::JsonFile& file, const std::string& fileName, const std::string& what,
                                           std::vector<Engine::DataError>& errors)
    {
        if (!file.Ok()) {
            errors.push_back(*file.error);
            return std::nullopt;
        }
        if (!file.root.is_object()) {
            errors.push_back({fileName, "", what + " is a JSON object"});
            return std::nullopt;
        }
        Engine::JsonReader json(fileName, errors);
        auto guid = json.String(file.root, "", "guid");
        if (guid && guid->empty()) {
            json.Error("/guid", "the guid may not be empty");
            return std::nullopt;
        }
        return guid;
    }

    // Makes each node with `make(kind)` (null: unknown kind, reported with `kindsHint` appended) and
    // hands it, its JSON and its pointer to `add`. False when the file has no "nodes" list.
    template <class Tree, class Make, class Add>
    static bool ReadNodes(Engine::JsonReader& json, const nlohmann::ordered_json& root, Tree& tree, Make make, Add add,
                          const std::string& kindsHint = "")
    {
        const auto* nodes = json.Array(root, "", "nodes");
        if (nodes == nullptr) return false;
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            const auto& n = (*nodes)[i];
            const std::string pointer = Engine::JsonReader::Child("/nodes", i);
            if (!n.is_object()) {
                json.Error(pointer, "a node is an object");
                continue;
            }
            auto nodeId = json.String(n, pointer, "id");
            auto kind = json.String(n, pointer, "kind");
            if (!nodeId || !kind) continue;
            if (tree.FindNode(*nodeId) != nullptr) {
                json.Error(pointer + "/id", "duplicate node id \"" + *nodeId + "\"");
                continue;
            }
            auto node = make(*kind);
            if (!node) {
                json.Error(pointer + "/kind", "unknown node kind \"" + *kind + "\"" + kindsHint);
                continue;
            }
            node->id = *nodeId;
            add(std::move(node), n, pointer);
        }
        return true;
    }

    // Joins the nodes named by each connection; `mayConnectToItself(node)` decides whether a node may
    // be its own target.
    template <class Tree, class SelfRule>
    static void ReadConnections(Engine::JsonReader& json, const nlohmann::ordered_json& root, Tree& tree,
                                SelfRule mayConnectToItself)
    {
        const auto* connections = json.Array(root, "", "connections", false);
        if (connections == nullptr) return;
        for (std::size_t i = 0; i < connections->size(); ++i) {
            const std::string pointer = Engine::JsonReader::Child("/connections", i);
            auto from = json.String((*connections)[i], pointer, "from");
            auto to = json.String((*connections)[i], pointer, "to");
            if (!from || !to) continue;
            auto* source = tree.FindNode(*from);
            auto* target = tree.FindNode(*to);
            if (source == nullptr) json.Error(pointer + "/from", "no node \"" + *from + "\"");
            if (target == nullptr) json.Error(pointer + "/to", "no node \"" + *to + "\"");
            if (source == nullptr || target == nullptr) continue;
            if (source == target && !mayConnectToItself(source)) {
                json.Error(pointer, "a node may not connect to itself");
                continue;
            }
            tree.Connect(source, target);
        }
    }
};

} // namespace Halvek::Event
