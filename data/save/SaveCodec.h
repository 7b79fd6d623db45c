#pragma once

#include "data/save/RecordWriter.h"
#include "data/save/SaveSchemas.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Halvek::Save {

// The one way a saved record becomes the binary-format bytes of its file (before compression) and
// back. Every save and load of the game, the save tool and the benchmarks go through these two.
// Writing streams the record's bytes directly (the same bytes NrbfWriter writes for ToGraph's graph).
template <class C>
Engine::Result<std::vector<std::uint8_t>> Encode(const C& record)
{
    return RecordWriter::Write(record);
}

// The record of a file's graph bytes, or null with the reason in `error`.
template <class C>
std::shared_ptr<C> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr)
{
    const auto read = Engine::NrbfReader::Read(bytes);
    if (!read.ok()) {
        if (error) *error = read.error().message + " (offset " + std::to_string(read.error().offset) + ")";
        return nullptr;
    }
    return FromGraph<C>(read.value()->Root(), error);
}

} // namespace Halvek::Save
