// The save inspector: `halvek-save dump FILE` prints a save as JSON, `halvek-save check FILE` tells
// whether the game can read it. Exit codes: 0 good, 1 damaged or unreadable, 2 usage.

#include "data/save/SaveInspector.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/SaveContainer.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    const std::string action = argc == 3 ? argv[1] : "";
    if (action != "dump" && action != "check") {
        std::fprintf(stderr, "usage: halvek-save dump FILE | halvek-save check FILE\n");
        return 2;
    }
    try {
        const Engine::FileReadResult file = Engine::AtomicFile::Read(argv[2], Engine::SaveContainer::kMaxFileBytes);
        if (!file.Ok() || file.missing) {
            std::fprintf(stderr, "halvek-save: %s: %s\n", argv[2], file.missing ? "no such file" : file.error.c_str());
            return 1;
        }
        const Halvek::Save::InspectResult result =
            action == "dump" ? Halvek::Save::SaveInspector::Dump(file.bytes) : Halvek::Save::SaveInspector::Check(file.bytes);
        if (!result.ok) {
            std::fprintf(stderr, "halvek-save: %s is damaged: %s\n", argv[2], result.error.c_str());
            return 1;
        }
        std::printf("%s\n", result.text.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halvek-save: %s\n", e.what());
        return 1;
    }
}
