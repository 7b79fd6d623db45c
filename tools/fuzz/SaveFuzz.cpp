// libFuzzer target for everything a save file goes through: the container header, gzip, the binary
// format reader, the collection views and the text rendering. Built only with HALVEK_FUZZ=ON (clang);
// tools/fuzz.sh runs it.

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfText.h"
#include "engine/serial/SaveContainer.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void Exercise(std::span<const std::uint8_t> bytes)
{
    Engine::NrbfLimits limits;
    limits.maxValues = 200'000;
    limits.maxArrayLength = 100'000;
    const auto read = Engine::NrbfReader::Read(bytes, limits);
    if (!read.ok()) return;
    const Engine::NrbfValue& root = read.value()->Root();
    (void)Engine::NrbfShapes::ListItems(root);
    (void)Engine::NrbfShapes::DictionaryPairs(root);
    (void)Engine::NrbfShapes::TupleItems(root);
    (void)Engine::NrbfShapes::EnumValue(root);
    if (const Engine::NrbfClass* c = root.AsClass()) {
        for (std::size_t i = 0; i < c->MemberCount(); ++i) {
            (void)Engine::NrbfShapes::ListItems(c->At(i));
            (void)Engine::NrbfShapes::DictionaryPairs(c->At(i));
        }
    }
    (void)Engine::NrbfToText(root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    Exercise(bytes);
    const Engine::SaveContainerDecode decoded = Engine::SaveContainer::Decode(bytes, 4u << 20);
    if (decoded.Ok()) Exercise(decoded.payload);
    return 0;
}
