#pragma once

#include "engine/serial/NrbfRecord.h"
#include "engine/serial/NrbfType.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// What a class record says about a class, known before any object of it is written. Layouts with the
// same name, library and member count share one slot of the process, so that one stream sends their
// metadata once (as NrbfGraph shares one layout among them).
struct NrbfStreamLayout {
    NrbfStreamLayout(std::string name, std::string library, std::vector<std::pair<std::string, NrbfType>> members);

    std::string name;
    std::string library; // empty for mscorlib
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;
    std::size_t slot = 0;

    bool IsSystem() const { return library.empty(); }
};

// Writes the records of the .NET binary format straight into one growing buffer, with no graph in
// between: the caller walks its own objects and says what each slot holds. It produces the same bytes
// as NrbfWriter on the equivalent graph, provided the caller follows NrbfWriter's order: the root gets
// the first id, a referenced object gets its id where it is first referenced and is written later, in
// the order of those ids (Defer and Drain do that bookkeeping), and value types are written inline.
//
// One writer can be reused for many streams; it keeps its tables' memory between them.
class NrbfStreamWriter {
public:
    // Writes one deferred object: `object` is what Defer was given, `id` its record id.
    using WriteFn = void (*)(void* context, NrbfStreamWriter& out, const void* object, std::int32_t id);

    // Starts a stream whose root is the next deferred object; `expectedBytes` sizes the buffer.
    void Begin(std::size_t expectedBytes);
    // Writes the deferred objects in order (each may defer more), then the end record, and hands the
    // bytes over; the writer is ready for Begin again.
    Result<std::vector<std::uint8_t>> Finish(void* context);

    // A new object id, and the object queued for writing under it.
    std::int32_t Defer(const void* object, WriteFn write)
    {
        const std::int32_t id = nextId_++;
        queue_.push_back(Pending{object, write, id});
        return id;
    }
    // The id a shared object got, or 0; and remembering one.
    std::int32_t SharedId(const void* identity) const { return shared_.Find(identity); }
    void SetShared(const void* identity, std::int32_t id) { shared_.Insert(identity, id); }

    // The class record's head: the metadata the first time the layout appears in this stream, a
    // ClassWithId afterwards. The members follow, written by the caller in layout order.
    void ClassHeader(const NrbfStreamLayout& layout, std::int32_t id);
    // The id of a value type written inline.
    std::int32_t InlineId() { return nextInlineId_--; }

    // Member values of primitive declared type.
    void Boolean(bool v) { U8(v ? 1 : 0); }
    void Int32(std::int32_t v) { Le32(static_cast<std::uint32_t>(v)); }
    void Int64(std::int64_t v) { Le64(static_cast<std::uint64_t>(v)); }
    void Single(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Le32(bits);
    }
    void DateTime(std::uint64_t word) { Le64(word); }

    // Slots of a reference declared type.
    void Null() { U8(static_cast<std::uint8_t>(NrbfRecord::ObjectNull)); }
    void NullRun(std::size_t count);
    void Reference(std::int32_t id)
    {
        std::uint8_t* p = Grow(5);
        p[0] = static_cast<std::uint8_t>(NrbfRecord::MemberReference);
        Store32(p + 1, static_cast<std::uint32_t>(id));
    }
    // A string: its record on first use, a reference to that record after.
    void String(std::string_view text);

    // Array heads; the elements follow.
    void PrimitiveArray(std::int32_t id, std::size_t length, NrbfPrimitive element);
    void StringArray(std::int32_t id, std::size_t length) { SingleArray(NrbfRecord::ArraySingleString, id, length); }
    void ObjectArray(std::int32_t id, std::size_t length) { SingleArray(NrbfRecord::ArraySingleObject, id, length); }
    // A BinaryArray of one dimension of `element` (a class, a system class or an array type).
    void BinaryArray(std::int32_t id, std::size_t length, const NrbfType& element);
    // Raw element bytes of a primitive array (already little-endian).
    void Raw(const void* data, std::size_t n)
    {
        if (n) std::memcpy(Grow(n), data, n);
    }

    // The first fault ends the stream; Finish then returns the error and no bytes.
    void Fail(std::string message)
    {
        if (error_.empty()) error_ = std::move(message);
    }
    bool Failed() const { return !error_.empty(); }

private:
    struct Pending {
        const void* object;
        WriteFn write;
        std::int32_t id;
    };

    // Open addressing over a power-of-two table; keys are never removed, the table is cleared per stream.
    template <class K, class Hash>
    class FlatIds {
    public:
        std::int32_t Find(const K& key) const
        {
            if (count_ == 0) return 0;
            const std::size_t mask = keys_.size() - 1;
            for (std::size_t i = Hash{}(key)&mask;; i = (i + 1) & mask) {
                if (ids_[i] == 0) return 0;
                if (keys_[i] == key) return ids_[i];
            }
        }
        void Insert(const K& key, std::int32_t id)
        {
            if ((count_ + 1) * 2 > keys_.size()) Rehash(keys_.empty() ? 256 : keys_.size() * 2);
            const std::size_t mask = keys_.size() - 1;
            std::size_t i = Hash{}(key)&mask;
            while (ids_[i] != 0) i = (i + 1) & mask;
            keys_[i] = key;
            ids_[i] = id;
            ++count_;
        }
        void Clear()
        {
            if (count_ == 0) return;
            std::fill(ids_.begin(), ids_.end(), 0);
            count_ = 0;
        }

    private:
        void Rehash(std::size_t size)
        {
            std::vector<K> keys(size);
            std::vector<std::int32_t> ids(size, 0);
            keys.swap(keys_);
            ids.swap(ids_);
            count_ = 0;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (ids[i] != 0) Insert(keys[i], ids[i]);
            }
        }

        std::vector<K> keys_;
        std::vector<std::int32_t> ids_;
        std::size_t count_ = 0;
    };
    struct PointerHash {
        std::size_t operator()(const void* p) const
        {
            const auto v = reinterpret_cast<std::uintptr_t>(p);
            return static_cast<std::size_t>((v >> 4) * 0x9E3779B97F4A7C15ull >> 20);
        }
    };
    struct TextHash {
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::uint8_t* Grow(std::size_t n)
    {
        const std::size_t at = out_.size();
        if (at + n > out_.capacity()) out_.reserve(std::max(out_.capacity() * 2, at + n));
        out_.resize(at + n);
        return out_.data() + at;
    }
    static void Store32(std::uint8_t* p, std::uint32_t v)
    {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }
    void U8(std::uint8_t v) { out_.push_back(v); }
    void Le32(std::uint32_t v) { Store32(Grow(4), v); }
    void Le64(std::uint64_t v)
    {
        std::uint8_t* p = Grow(8);
        Store32(p, static_cast<std::uint32_t>(v));
        Store32(p + 4, static_cast<std::uint32_t>(v >> 32));
    }
    void Text(std::string_view s);
    void SingleArray(NrbfRecord record, std::int32_t id, std::size_t length);
    std::int32_t Length(std::size_t length);
    std::int32_t LibraryId(const std::string& library);
    void AdditionalInfo(const NrbfType& type);

    std::vector<std::uint8_t> out_;
    std::string error_;
    std::int32_t nextId_ = 1;
    std::int32_t nextInlineId_ = -1;
    std::vector<Pending> queue_;
    FlatIds<const void*, PointerHash> shared_;
    FlatIds<std::string_view, TextHash> strings_; // views into the caller's objects, alive until Finish
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    std::vector<std::int32_t> metadata_; // by layout slot: the id of the record that carried it, or 0
};

} // namespace Engine
