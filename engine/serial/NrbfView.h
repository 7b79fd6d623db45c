#pragma once

#include "engine/core/Result.h"
#include "engine/serial/NrbfType.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// Caps that keep a hostile stream from costing more than a real save could. The defaults sit far
// above the largest late-game save and far below what would hurt the machine.
struct NrbfLimits {
    std::size_t maxRecords = 1'000'000; // objects and strings
    std::size_t maxValues = 2'000'000;  // member and element slots, all records together
    std::size_t maxArrayLength = 1'000'000;
    std::size_t maxStringBytes = 16u << 20;
    std::size_t maxMembers = 4096; // per class
    int maxDepth = 64;             // records nested inline in one another
};

struct NrbfReadError {
    std::string message;    // begins with the offset
    std::size_t offset = 0; // where the error was found
};

// A strict read of a stream in the .NET binary format that builds nothing per record: every class and
// array of the stream becomes an entry of flat tables, every value a small word, every text a view of
// the stream's own bytes. It accepts only the records an object graph uses (no method calls), refuses
// unknown records, checks every count, length and id against the data and the limits, and resolves
// references after the end record; no type is ever looked up or created from a name in the stream.
//
// A view is meant to be kept and read into again, so that its tables keep their memory; what it shows
// lives until the next Read and points into the bytes read, which must outlive it.
class NrbfView {
public:
    class Object;

    // One slot: null, a primitive, a string or an object of the stream, with NrbfValue's accessors.
    class Value {
    public:
        enum class Kind : std::uint8_t { Null, Primitive, String, Object };

        Kind GetKind() const { return kind_; }
        bool IsNull() const { return kind_ == Kind::Null; }
        bool IsString() const { return kind_ == Kind::String; }
        bool IsObject() const { return kind_ == Kind::Object; }
        NrbfPrimitive Primitive() const { return kind_ == Kind::Primitive ? primitive_ : NrbfPrimitive::None; }

        std::optional<bool> AsBoolean() const;
        std::optional<std::int32_t> AsInt32() const;
        std::optional<std::int64_t> AsInt64() const;
        std::optional<float> AsSingle() const;
        std::optional<double> AsDouble() const;
        std::optional<std::uint64_t> AsDateTime() const;
        // Any integer primitive widened; nullopt for the rest and for a UInt64 beyond the int64 range.
        std::optional<std::int64_t> AsInteger() const;
        // String, and the text of a Decimal.
        std::optional<std::string_view> AsString() const;
        const Object* AsObject() const { return kind_ == Kind::Object ? static_cast<const Object*>(ptr_) : nullptr; }
        const Object* AsClass() const;
        const Object* AsArray() const;
        // The raw 64 bits of a primitive (floats by their bit patterns), as NrbfValue keeps them.
        std::uint64_t Bits() const { return bits_; }
        // Where a string's text begins in the stream: one place per string record.
        const void* Identity() const { return ptr_; }
        // A string's record among the stream's strings, from 0 (see StringCount).
        std::size_t StringIndex() const { return static_cast<std::size_t>(bits_); }

    private:
        friend class NrbfView;
        friend class NrbfViewScanner;

        Kind kind_ = Kind::Null;
        NrbfPrimitive primitive_ = NrbfPrimitive::None;
        std::uint32_t length_ = 0; // a text's bytes
        std::uint64_t bits_ = 0;   // a primitive's bits, a string's record; while scanning, an object's index
        const void* ptr_ = nullptr;
    };

    // A declared type as the stream records it; names point into the stream.
    struct MemberType {
        NrbfBinaryType binary = NrbfBinaryType::Object;
        NrbfPrimitive primitive = NrbfPrimitive::None;
        std::string_view className;
        std::string_view library;
    };

    struct Layout {
        std::string_view name;
        std::string_view library; // empty for a system class
        std::vector<std::string_view> memberNames;
        std::vector<MemberType> memberTypes;
        bool typesKnown = true;

        int IndexOf(std::string_view member) const;
    };

    // A class or an array of the stream.
    class Object {
    public:
        bool IsClass() const { return !array_; }
        bool IsArray() const { return array_; }
        std::int32_t StreamId() const { return streamId_; }
        // The object's place among the view's objects, from 0.
        std::size_t Index() const { return index_; }

        // A class's layout, and its name.
        const Layout& GetLayout() const { return *layout_; }
        std::string_view Name() const { return layout_->name; }
        std::size_t MemberCount() const { return count_; }
        const Value& At(std::size_t index) const { return values_[index]; }
        const Value* Member(std::string_view name) const;

        // An array's element type and items.
        const MemberType& Element() const { return element_; }
        std::span<const Value> Items() const { return {values_, count_}; }

    private:
        friend class NrbfView;
        friend class NrbfViewScanner;

        const Layout* layout_ = nullptr;
        const Value* values_ = nullptr;
        std::size_t count_ = 0;
        MemberType element_;
        std::int32_t streamId_ = 0;
        bool array_ = false;
        // While scanning: where the layout and the values are in their tables.
        std::uint32_t layoutIndex_ = 0;
        std::uint32_t first_ = 0;
        std::uint32_t index_ = 0;
    };

    NrbfView() = default;
    NrbfView(const NrbfView&) = delete;
    NrbfView& operator=(const NrbfView&) = delete;

    // Reads `bytes`, forgetting the stream read before. On failure the view is empty.
    Result<void, NrbfReadError> Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits = {});

    const Value& Root() const { return root_; }
    // Every class and array, in the order their records begin in the stream.
    std::span<const Object> Objects() const { return objects_; }
    std::span<const Layout> Layouts() const { return {layouts_.data(), layoutCount_}; }
    // The string records of the stream.
    std::size_t StringCount() const { return stringCount_; }

    // The collection shapes of NrbfShapes, without copying: nullopt when the value lacks the shape.
    static std::optional<std::span<const Value>> ListItems(const Value& list);
    static std::optional<std::vector<std::pair<Value, Value>>> DictionaryPairs(const Value& dictionary);
    static std::optional<std::int64_t> EnumValue(const Value& value);
    // Item1..ItemN of a System.ValueTuple`N (N is at most 8: the eighth is Rest's tuple).
    struct Tuple {
        static constexpr std::size_t kMaxItems = 8;
        Value items[kMaxItems];
        std::size_t count = 0;

        std::size_t size() const { return count; }
        const Value& operator[](std::size_t i) const { return items[i]; }
        const Value* begin() const { return items; }
        const Value* end() const { return items + count; }
    };
    static std::optional<Tuple> TupleItems(const Value& tuple);

private:
    friend class NrbfViewScanner;

    void Clear();

    Value root_;
    std::vector<Object> objects_;
    std::vector<Value> values_;
    // Kept with their member tables between reads; the first layoutCount_ are this stream's.
    std::vector<Layout> layouts_;
    std::size_t layoutCount_ = 0;
    std::size_t stringCount_ = 0;

    // The scan's tables, kept for their memory.
    struct Patch {
        std::uint32_t object;
        std::uint32_t index;
        std::int32_t id;
    };
    // Records by id: ids 1, 2, 3... and -1, -2... All null between reads.
    std::vector<Value> dense_[2];
    std::unordered_map<std::int32_t, Value> sparse_;
    std::vector<Patch> patches_;
    std::vector<std::vector<Value>> frames_; // the slots of the records being read, one per depth
    std::unordered_map<std::int32_t, std::string_view> libraries_;
    std::unordered_map<std::int32_t, std::uint32_t> layoutIds_;
};

} // namespace Engine
