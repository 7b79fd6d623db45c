// The save inspector:
//   halvek-save dump FILE       prints a save as JSON
//   halvek-save check FILE      the game's verdict on the file under its name (Player, GeneralInfo,
//                               RouletteInfo; another name is read as the record its root class names)
//   halvek-save copy IN OUT     reads IN through the game's mapping and writes it to OUT with the game's
//                               writer, so that a round trip can be compared from outside
// Exit codes: 0 good (the game loads it), 1 damaged, refused or unreadable, 2 usage.

#include "data/save/SaveInspector.h"
#include "engine/io/AtomicFile.h"
#include "engine/serial/SaveContainer.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: halvek-save dump FILE | halvek-save check FILE | halvek-save copy IN OUT\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string action = argc >= 2 ? argv[1] : "";
    const bool known = ((action == "dump" || action == "check") && argc == 3) || (action == "copy" && argc == 4);
    if (!known) return Usage();
    try {
        // Never blocks: a FIFO or a device named like a save is refused.
        const auto file = Engine::AtomicFile::Read(argv[2], Engine::SaveContainer::kMaxFileBytes);
        if (!file.ok()) {
            std::fprintf(stderr, "halvek-save: %s: %s\n", argv[2],
                         file.error().missing ? "no such file" : file.error().message.c_str());
            return 1;
        }
        Halvek::Save::InspectResult result;
        if (action == "dump") result = Halvek::Save::SaveInspector::Dump(file.value());
        else if (action == "check") result = Halvek::Save::SaveInspector::Check(argv[2], file.value());
        else result = Halvek::Save::SaveInspector::Copy(argv[2], file.value());
        if (!result.ok) {
            std::fprintf(stderr, "halvek-save: %s: %s\n", argv[2], result.error.c_str());
            return 1;
        }
        if (action == "copy") {
            const Engine::Result<void> written = Engine::AtomicFile::Write(argv[3], result.bytes);
            if (!written.ok()) {
                std::fprintf(stderr, "halvek-save: %s\n", written.error().c_str());
                return 1;
            }
        }
        std::printf("%s\n", result.text.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "halvek-save: %s\n", e.what());
        return 1;
    }
}
