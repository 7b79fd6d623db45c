// libFuzzer target for the game's side of a save: the mapping of a graph to the three saved records
// (the classes, their members and shapes, shared objects) and back, and the save inspector. Built only
// with HALVEK_FUZZ=ON (clang); tools/fuzz.sh runs it. An input is taken as a bare graph and, when it is
// one, as a save file (container, gzip, graph).

#include "data/save/SaveCodec.h"
#include "data/save/SaveInspector.h"
#include "engine/core/Log.h"
#include "engine/serial/SaveContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// A record the game reads must be written again and read again: a save the game loads is never one it
// cannot store.
template <class C>
void MapAndBack(std::span<const std::uint8_t> bytes)
{
    std::string error;
    const std::shared_ptr<C> record = Halvek::Save::Decode<C>(bytes, &error);
    if (!record) return;
    const Engine::Result<std::vector<std::uint8_t>> written = Halvek::Save::Encode(*record);
    if (!written.ok()) {
        std::fprintf(stderr, "a record read from a save cannot be written: %s\n", written.error().c_str());
        std::abort();
    }
    if (!Halvek::Save::Decode<C>(written.value(), &error)) {
        std::fprintf(stderr, "a record written by the game cannot be read: %s\n", error.c_str());
        std::abort();
    }
}

void Exercise(std::span<const std::uint8_t> bytes)
{
    MapAndBack<Halvek::Logic::PlayerLogic>(bytes);
    MapAndBack<Halvek::Logic::GeneralInfo>(bytes);
    MapAndBack<Halvek::Logic::RouletteInfo>(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Damaged members are logged; the log is not what is fuzzed.
    Engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    Exercise(bytes);
    const Engine::SaveContainerDecode decoded = Engine::SaveContainer::Decode(bytes, 4u << 20);
    if (decoded.Ok()) Exercise(decoded.payload);
    (void)Halvek::Save::SaveInspector::Dump(bytes);
    (void)Halvek::Save::SaveInspector::Check(bytes);
    return 0;
}
