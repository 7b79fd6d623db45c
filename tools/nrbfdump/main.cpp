// Prints an object graph in the .NET binary format as text: a raw stream, a gzip stream around one,
// or a save file (header, then payload). For looking into saves while debugging.

#include "engine/io/AtomicFile.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfText.h"
#include "engine/serial/SaveContainer.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: nrbfdump FILE\n");
        return 2;
    }
    const auto file = Engine::AtomicFile::Read(argv[1], Engine::SaveContainer::kMaxFileBytes);
    if (!file.ok()) {
        std::fprintf(stderr, "nrbfdump: %s\n", file.error().message.c_str());
        return 1;
    }
    const Engine::SaveContainerDecode decoded = Engine::SaveContainer::DecodeAny(file.value());
    if (!decoded.Ok()) {
        std::fprintf(stderr, "nrbfdump: %s\n", decoded.error.c_str());
        return 1;
    }
    if (decoded.hasHeader) {
        std::printf("signature %s, main version %d, sub version %d\n", decoded.signatureOk ? "ok" : "WRONG", decoded.mainVersion,
                    decoded.subVersion);
    }
    const auto graph = Engine::NrbfReader::Read(decoded.payload);
    if (!graph.ok()) {
        std::fprintf(stderr, "nrbfdump: %s\n", graph.error().message.c_str());
        return 1;
    }
    std::printf("%s\n", Engine::NrbfToText(graph.value()->Root()).c_str());
    return 0;
}
