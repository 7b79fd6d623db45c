#pragma once

#include "data/save/RecordWriter.h"
#include "data/save/SaveSchemas.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfView.h"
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

namespace CodecDetail {

// The view of this thread, kept between loads for its tables; a nested load gets its own.
struct ThreadView {
    Engine::NrbfView view;
    bool busy = false;
};

} // namespace CodecDetail

// The record of a file's graph bytes, or null with the reason in `error`. The records are mapped from a
// view of the bytes: nothing is built in between but the game objects.
template <class C>
std::shared_ptr<C> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr)
{
    static thread_local CodecDetail::ThreadView shared;
    const bool reuse = !shared.busy;
    std::unique_ptr<Engine::NrbfView> own;
    if (!reuse) own = std::make_unique<Engine::NrbfView>();
    Engine::NrbfView& view = reuse ? shared.view : *own;
    struct Release {
        bool* busy;
        ~Release()
        {
            if (busy) *busy = false;
        }
    } release{reuse ? &shared.busy : nullptr};
    if (reuse) shared.busy = true;
    const auto read = view.Read(bytes);
    if (!read.ok()) {
        if (error) *error = read.error().message + " (offset " + std::to_string(read.error().offset) + ")";
        return nullptr;
    }
    return FromGraph<C>(view.Root(), error);
}

} // namespace Halvek::Save
