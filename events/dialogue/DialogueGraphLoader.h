#pragma once

#include "engine/io/DataError.h"
#include "engine/io/JsonFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Dialogue {

class DialogueTree;

// Reads a dialogue graph file (content/Dialogs/<name>.json): guid, actor parameters, nodes in order,
// the prime node and the ordered connections whose order is the branch (choice) index. Every problem is
// collected with file and JSON pointer; null when the file cannot be a graph at all.
class DialogueGraphLoader {
public:
    static std::shared_ptr<DialogueTree> Parse(const std::string& text, const std::string& fileName,
                                               std::vector<Engine::DataError>& errors);
    static std::shared_ptr<DialogueTree> Load(const std::filesystem::path& path, const std::string& fileName,
                                              std::vector<Engine::DataError>& errors);
    // By catalog address ("Dialogs/<name>.json") through the framework's asset catalog; a fresh graph
    // on every call (a running dialogue is never shared). Problems are logged; null on failure.
    static std::shared_ptr<DialogueTree> LoadAddress(const std::string& address);

private:
    static std::shared_ptr<DialogueTree> FromFile(const Engine::JsonFile& file, const std::string& fileName,
                                                  std::vector<Engine::DataError>& errors);
};

} // namespace Halvek::Dialogue
