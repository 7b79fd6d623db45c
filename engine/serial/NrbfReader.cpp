#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfRecord.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Engine {

namespace {

struct ParseError {
    std::string message;
};

std::size_t MinPrimitiveSize(NrbfPrimitive p)
{
    switch (p) {
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::DateTime:
    case NrbfPrimitive::TimeSpan: return 8;
    default: return 1;
    }
}

struct Entry {
    NrbfObject* object = nullptr;
    std::shared_ptr<const std::string> text;

    bool Empty() const { return !object && !text; }
};
// The records by id. Writers number records 1, 2, 3... (and inline value types -1, -2...), so ids
// near the count of records so far index two arrays; any other id goes to a map, so that hostile ids
// cost no more memory than their records.
class Entries {
public:
    bool Add(std::int32_t id, Entry entry)
    {
        std::vector<Entry>& dense = id > 0 ? positive_ : negative_;
        const std::size_t index =
            id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
        // The arrays never hold more places than a few per record read: ids that would stretch them
        // further (a hostile stream's) go to the map.
        const std::size_t bound = kSlack + 2 * count_;
        if (index < bound) {
            // An id first seen far away sits in the map: keep one place per id.
            if (!sparse_.empty() && sparse_.count(id)) return false;
            if (index >= dense.size()) dense.resize(std::min(std::max(index + 1, dense.size() * 2), bound));
            if (!dense[index].Empty()) return false;
            dense[index] = std::move(entry);
            ++count_;
            return true;
        }
        if (index < dense.size() && !dense[index].Empty()) return false;
        if (!sparse_.emplace(id, std::move(entry)).second) return false;
        ++count_;
        return true;
    }
    // Empties the table and keeps its memory for the next stream.
    void Clear()
    {
        positive_.clear();
        negative_.clear();
        sparse_.clear();
        count_ = 0;
    }
    const Entry* Find(std::int32_t id) const
    {
        const std::vector<Entry>& dense = id > 0 ? positive_ : negative_;
        const std::size_t index =
            id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
        if (index < dense.size() && !dense[index].Empty()) return &dense[index];
        if (sparse_.empty()) return nullptr;
        auto it = sparse_.find(id);
        return it == sparse_.end() ? nullptr : &it->second;
    }

private:
    static constexpr std::size_t kSlack = 1024;
    std::vector<Entry> positive_;
    std::vector<Entry> negative_;
    std::unordered_map<std::int32_t, Entry> sparse_;
    std::size_t count_ = 0;
};
struct Patch {
    NrbfObject* owner;
    std::size_t index;
    std::int32_t id;
};

// The tables of one read, kept per thread between reads so that a load does not grow them from
// nothing every time.
struct Scratch {
    Entries entries;
    std::vector<Patch> patches;
    bool busy = false;

    void Clear()
    {
        entries.Clear();
        patches.clear();
    }
};

class Parser {
public:
    Parser(std::span<const std::uint8_t> data, const NrbfLimits& limits, Scratch& scratch)
        : data_(data), limits_(limits), graph_(std::make_unique<NrbfGraph>()), entries_(scratch.entries),
          patches_(scratch.patches)
    {
    }

    Result<std::unique_ptr<NrbfGraph>, NrbfReadError> Run()
    {
        try {
            Parse();
            return std::move(graph_);
        } catch (const ParseError& e) {
            return Engine::Fail(NrbfReadError{"offset " + std::to_string(pos_) + ": " + e.message, pos_});
        }
    }

private:
    // What one record in a slot stands for.
    struct Slot {
        NrbfValue value;
        std::int32_t reference = 0;
        std::size_t nulls = 0;
    };

    [[noreturn]] static void Fail(std::string message) { throw ParseError{std::move(message)}; }

    void Need(std::size_t n) const
    {
        if (data_.size() - pos_ < n) Fail("the data ends in the middle of a record");
    }
    std::size_t Remaining() const { return data_.size() - pos_; }

    std::uint8_t U8()
    {
        Need(1);
        return data_[pos_++];
    }
    std::uint64_t Le(int bytes)
    {
        Need(static_cast<std::size_t>(bytes));
        std::uint64_t v = 0;
        const std::uint8_t* p = data_.data() + pos_;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
        pos_ += static_cast<std::size_t>(bytes);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le(4))); }

    std::string Text()
    {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("a string length runs past five bytes");
            const std::uint8_t b = U8();
            length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > 0x7FFFFFFF) Fail("a string length is out of range");
        if (length > limits_.maxStringBytes) Fail("a string is longer than the limit");
        Need(static_cast<std::size_t>(length));
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return s;
    }

    NrbfPrimitive PrimitiveCode()
    {
        const auto p = static_cast<NrbfPrimitive>(U8());
        if (!NrbfIsValuePrimitive(p)) Fail("unknown primitive type " + std::to_string(static_cast<int>(p)));
        return p;
    }

    char32_t Utf8Char()
    {
        const std::uint8_t lead = U8();
        if (lead < 0x80) return lead;
        int extra = 0;
        char32_t c = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
        } else {
            Fail("a char is not one UTF-16 unit in UTF-8");
        }
        for (int i = 0; i < extra; ++i) {
            const std::uint8_t b = U8();
            if ((b & 0xC0) != 0x80) Fail("a char has a bad UTF-8 sequence");
            c = (c << 6) | (b & 0x3F);
        }
        if (c < 0x80 || (extra == 2 && c < 0x800)) Fail("a char has an overlong UTF-8 sequence");
        return c;
    }

    NrbfValue Primitive(NrbfPrimitive p)
    {
        switch (p) {
        case NrbfPrimitive::Boolean: return NrbfValue::Boolean(U8() != 0);
        case NrbfPrimitive::Byte: return NrbfValue::Byte(U8());
        case NrbfPrimitive::SByte: return NrbfValue::SByte(static_cast<std::int8_t>(U8()));
        case NrbfPrimitive::Char: return NrbfValue::Char(Utf8Char());
        case NrbfPrimitive::Int16: return NrbfValue::Int16(static_cast<std::int16_t>(Le(2)));
        case NrbfPrimitive::UInt16: return NrbfValue::UInt16(static_cast<std::uint16_t>(Le(2)));
        case NrbfPrimitive::Int32: return NrbfValue::Int32(I32());
        case NrbfPrimitive::UInt32: return NrbfValue::UInt32(static_cast<std::uint32_t>(Le(4)));
        case NrbfPrimitive::Single: {
            const auto bits = static_cast<std::uint32_t>(Le(4));
            float f;
            static_assert(sizeof f == sizeof bits);
            std::memcpy(&f, &bits, sizeof f);
            return NrbfValue::Single(f);
        }
        case NrbfPrimitive::Double: {
            const std::uint64_t bits = Le(8);
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return NrbfValue::Double(d);
        }
        case NrbfPrimitive::Int64: return NrbfValue::Int64(static_cast<std::int64_t>(Le(8)));
        case NrbfPrimitive::UInt64: return NrbfValue::UInt64(Le(8));
        case NrbfPrimitive::DateTime: return NrbfValue::DateTime(Le(8));
        case NrbfPrimitive::TimeSpan: return NrbfValue::TimeSpan(static_cast<std::int64_t>(Le(8)));
        case NrbfPrimitive::Decimal: return NrbfValue::Decimal(Text());
        default: Fail("unknown primitive type");
        }
    }

    void CountValues(std::size_t n)
    {
        values_ += n;
        if (values_ > limits_.maxValues) Fail("the graph holds more values than the limit");
    }

    std::size_t Length()
    {
        const std::int32_t n = I32();
        if (n < 0) Fail("an array has a negative length");
        if (static_cast<std::size_t>(n) > limits_.maxArrayLength) Fail("an array is longer than the limit");
        CountValues(static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }

    void Register(std::int32_t id, Entry entry)
    {
        if (id == 0) Fail("an object has the id 0");
        if (entryCount_ >= limits_.maxRecords) Fail("the graph holds more objects than the limit");
        if (!entries_.Add(id, std::move(entry))) Fail("the object id " + std::to_string(id) + " appears twice");
        ++entryCount_;
    }

    void Library()
    {
        const std::int32_t id = I32();
        std::string name = Text();
        if (!libraries_.emplace(id, std::move(name)).second) Fail("the library id " + std::to_string(id) + " appears twice");
    }

    const std::string& LibraryName(std::int32_t id)
    {
        auto it = libraries_.find(id);
        if (it == libraries_.end()) Fail("the library id " + std::to_string(id) + " was not declared");
        return it->second;
    }

    NrbfType AdditionalInfo(NrbfBinaryType binary)
    {
        NrbfType t;
        t.binary = binary;
        switch (binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: t.primitive = PrimitiveCode(); break;
        case NrbfBinaryType::SystemClass: t.className = Text(); break;
        case NrbfBinaryType::Class:
            t.className = Text();
            t.library = LibraryName(I32());
            break;
        default: break;
        }
        return t;
    }

    NrbfBinaryType BinaryTypeCode()
    {
        const std::uint8_t b = U8();
        if (b > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(b));
        return static_cast<NrbfBinaryType>(b);
    }

    void Parse()
    {
        if (data_.empty() || U8() != static_cast<std::uint8_t>(NrbfRecord::SerializedStreamHeader))
            Fail("not a .NET binary stream: no header record");
        const std::int32_t rootId = I32();
        I32(); // header id: used only by remoting messages
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
        for (;;) {
            const auto record = static_cast<NrbfRecord>(U8());
            if (record == NrbfRecord::MessageEnd) break;
            if (record == NrbfRecord::BinaryLibrary) {
                Library();
                continue;
            }
            TopLevel(record);
        }
        if (pos_ != data_.size()) Fail("data follows the end record");
        for (const Patch& patch : patches_) {
            const Entry* entry = entries_.Find(patch.id);
            if (!entry) Fail("a reference to object " + std::to_string(patch.id) + ", which the stream does not hold");
            NrbfValue v = entry->object ? NrbfValue::Object(entry->object) : NrbfValue::String(entry->text);
            if (patch.owner->GetKind() == NrbfObject::Kind::Class) {
                static_cast<NrbfClass*>(patch.owner)->At(patch.index) = std::move(v);
            } else {
                static_cast<NrbfArray*>(patch.owner)->Items()[patch.index] = std::move(v);
            }
        }
        const Entry* root = entries_.Find(rootId);
        if (!root) Fail("the root object " + std::to_string(rootId) + " is missing");
        graph_->SetRoot(root->object ? NrbfValue::Object(root->object) : NrbfValue::String(root->text));
    }

    void TopLevel(NrbfRecord record)
    {
        switch (record) {
        case NrbfRecord::ClassWithId:
        case NrbfRecord::SystemClassWithMembers:
        case NrbfRecord::ClassWithMembers:
        case NrbfRecord::SystemClassWithMembersAndTypes:
        case NrbfRecord::ClassWithMembersAndTypes:
        case NrbfRecord::BinaryObjectString:
        case NrbfRecord::BinaryArray:
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::ArraySingleObject:
        case NrbfRecord::ArraySingleString: ObjectRecord(record, 0); return;
        case NrbfRecord::MemberPrimitiveTyped:
        case NrbfRecord::MemberReference:
        case NrbfRecord::ObjectNull:
        case NrbfRecord::ObjectNullMultiple256:
        case NrbfRecord::ObjectNullMultiple:
            Fail("record type " + std::to_string(static_cast<int>(record)) + " outside an object");
        default: Fail("unknown record type " + std::to_string(static_cast<int>(record)));
        }
    }

    NrbfValue ObjectRecord(NrbfRecord record, int depth)
    {
        if (depth > limits_.maxDepth) Fail("records nest deeper than the limit");
        switch (record) {
        case NrbfRecord::BinaryObjectString: {
            const std::int32_t id = I32();
            auto text = std::make_shared<const std::string>(Text());
            Register(id, Entry{nullptr, text});
            return NrbfValue::String(std::move(text));
        }
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::ArraySingleObject:
        case NrbfRecord::ArraySingleString:
        case NrbfRecord::BinaryArray: return Array(record, depth);
        default: return Class(record, depth);
        }
    }

    Slot ReadSlot(int depth)
    {
        Slot slot;
        for (;;) {
            const auto record = static_cast<NrbfRecord>(U8());
            switch (record) {
            case NrbfRecord::BinaryLibrary: Library(); continue;
            case NrbfRecord::ObjectNull: slot.nulls = 1; return slot;
            case NrbfRecord::ObjectNullMultiple256:
                slot.nulls = U8();
                if (slot.nulls == 0) Fail("an empty run of nulls");
                return slot;
            case NrbfRecord::ObjectNullMultiple: {
                const std::int32_t n = I32();
                if (n <= 0) Fail("an empty run of nulls");
                slot.nulls = static_cast<std::size_t>(n);
                return slot;
            }
            case NrbfRecord::MemberReference:
                slot.reference = I32();
                if (slot.reference == 0) Fail("a reference to the id 0");
                return slot;
            case NrbfRecord::MemberPrimitiveTyped: slot.value = Primitive(PrimitiveCode()); return slot;
            case NrbfRecord::ClassWithId:
            case NrbfRecord::SystemClassWithMembers:
            case NrbfRecord::ClassWithMembers:
            case NrbfRecord::SystemClassWithMembersAndTypes:
            case NrbfRecord::ClassWithMembersAndTypes:
            case NrbfRecord::BinaryObjectString:
            case NrbfRecord::BinaryArray:
            case NrbfRecord::ArraySinglePrimitive:
            case NrbfRecord::ArraySingleObject:
            case NrbfRecord::ArraySingleString: slot.value = ObjectRecord(record, depth + 1); return slot;
            case NrbfRecord::SerializedStreamHeader:
            case NrbfRecord::MessageEnd: Fail("record type " + std::to_string(static_cast<int>(record)) + " inside an object");
            default: Fail("unknown record type " + std::to_string(static_cast<int>(record)));
            }
        }
    }

    NrbfValue Class(NrbfRecord record, int depth)
    {
        const std::int32_t id = I32();
        // The layout as the table holds it (entries of an unordered_map stay put while it grows), so
        // that an object costs one count of its layout, not three.
        const std::shared_ptr<const NrbfLayout>* known = nullptr;
        if (record == NrbfRecord::ClassWithId) {
            auto it = layouts_.find(I32());
            if (it == layouts_.end()) Fail("a class record refers to metadata that was not declared");
            known = &it->second;
        } else {
            auto made = std::make_shared<NrbfLayout>();
            made->name = Text();
            const std::int32_t count = I32();
            if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers) Fail("a class has too many members");
            // Every member name takes at least one byte.
            if (static_cast<std::size_t>(count) > Remaining()) Fail("the data ends in the middle of a record");
            made->memberNames.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) made->memberNames.push_back(Text());
            const bool typed =
                record == NrbfRecord::SystemClassWithMembersAndTypes || record == NrbfRecord::ClassWithMembersAndTypes;
            if (typed) {
                std::vector<NrbfBinaryType> binaries;
                binaries.reserve(static_cast<std::size_t>(count));
                for (std::int32_t i = 0; i < count; ++i) binaries.push_back(BinaryTypeCode());
                for (NrbfBinaryType b : binaries) made->memberTypes.push_back(AdditionalInfo(b));
            } else {
                made->memberTypes.assign(static_cast<std::size_t>(count), NrbfType::Object());
                made->typesKnown = false;
            }
            if (record == NrbfRecord::ClassWithMembers || record == NrbfRecord::ClassWithMembersAndTypes) {
                made->library = LibraryName(I32());
            }
            std::shared_ptr<const NrbfLayout>& entry = layouts_[id];
            entry = std::move(made);
            known = &entry;
        }
        CountValues((*known)->memberNames.size());
        NrbfClass* object = graph_->Adopt(std::make_unique<NrbfClass>(*known));
        object->SetStreamId(id);
        Register(id, Entry{object, nullptr});
        const NrbfLayout& layout = object->Layout();
        for (std::size_t i = 0; i < layout.memberTypes.size(); ++i) {
            const NrbfType& type = layout.memberTypes[i];
            if (type.binary == NrbfBinaryType::Primitive) {
                object->At(i) = Primitive(type.primitive);
                continue;
            }
            Slot slot = ReadSlot(depth);
            if (slot.nulls > 1) Fail("a run of nulls inside a class record");
            if (slot.reference) {
                patches_.push_back(Patch{object, i, slot.reference});
            } else {
                object->At(i) = std::move(slot.value);
            }
        }
        return NrbfValue::Object(object);
    }

    NrbfValue Array(NrbfRecord record, int depth)
    {
        const std::int32_t id = I32();
        std::size_t length = 0;
        NrbfType element;
        if (record == NrbfRecord::BinaryArray) {
            const std::uint8_t kind = U8();
            if (kind > static_cast<std::uint8_t>(NrbfArrayKind::RectangularOffset)) Fail("unknown array kind");
            const std::int32_t rank = I32();
            const auto shape = static_cast<NrbfArrayKind>(kind);
            if (rank != 1 || shape == NrbfArrayKind::Rectangular || shape == NrbfArrayKind::RectangularOffset)
                Fail("multi-dimensional arrays are not supported");
            length = Length();
            if (shape == NrbfArrayKind::SingleOffset || shape == NrbfArrayKind::JaggedOffset) I32(); // lower bound
            element = AdditionalInfo(BinaryTypeCode());
        } else {
            length = Length();
            if (record == NrbfRecord::ArraySinglePrimitive) {
                element = NrbfType::Primitive(PrimitiveCode());
            } else {
                element = record == NrbfRecord::ArraySingleString ? NrbfType::String() : NrbfType::Object();
            }
        }
        const NrbfBinaryType binary = element.binary;
        const NrbfPrimitive primitive = element.primitive;
        NrbfArray* array = graph_->Adopt(std::make_unique<NrbfArray>(std::move(element)));
        array->SetStreamId(id);
        Register(id, Entry{array, nullptr});
        auto& items = array->Items();
        if (binary == NrbfBinaryType::Primitive) {
            const std::size_t size = MinPrimitiveSize(primitive);
            if (length > Remaining() / size) Fail("the data ends in the middle of an array");
            items.reserve(length);
            for (std::size_t i = 0; i < length; ++i) items.push_back(Primitive(primitive));
            return NrbfValue::Object(array);
        }
        // Runs of nulls let a short stream claim a long array; reserve only what the bytes can hold.
        items.reserve(std::min(length, Remaining()));
        while (items.size() < length) {
            Slot slot = ReadSlot(depth);
            if (slot.nulls) {
                if (slot.nulls > length - items.size()) Fail("a run of nulls passes the end of an array");
                items.resize(items.size() + slot.nulls);
                continue;
            }
            if (slot.reference) {
                patches_.push_back(Patch{array, items.size(), slot.reference});
                items.emplace_back();
            } else {
                items.push_back(std::move(slot.value));
            }
        }
        return NrbfValue::Object(array);
    }

    std::span<const std::uint8_t> data_;
    const NrbfLimits& limits_;
    std::unique_ptr<NrbfGraph> graph_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    Entries& entries_;
    std::size_t entryCount_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfLayout>> layouts_;
    std::vector<Patch>& patches_;
};

} // namespace

Result<std::unique_ptr<NrbfGraph>, NrbfReadError> NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits)
{
    static thread_local Scratch shared;
    Scratch own;
    Scratch& scratch = shared.busy ? own : shared;
    // Emptied on every way out, so that no text of this stream stays alive in the tables.
    struct Release {
        Scratch& s;
        ~Release()
        {
            s.Clear();
            s.busy = false;
        }
    } release{scratch};
    scratch.busy = true;
    return Parser(bytes, limits, scratch).Run();
}

} // namespace Engine
