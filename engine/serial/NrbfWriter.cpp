/*
 * Turns an object graph into a stream in the .NET binary format. Run writes the header, then takes
 * objects from a queue; writing one object's slots puts the objects it refers to on the same
 * queue, so the graph is walked breadth first and without recursion, except for value types, which
 * are written inside the slot that holds them. Objects, strings and libraries draw their ids from
 * one counter. The first failure is kept in error_, and Run then returns it in place of the bytes.
 */
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfRecord.h"

#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace Engine {

namespace {

// Bounds the recursion of ObjectSlot, Slot and ClassRecord. A queued object is at depth 0 and each
// value type inside it adds one, so the 64th nested level is still written and the 65th fails. It
// is the same number as the default NrbfLimits::maxDepth.
constexpr int kMaxInlineDepth = 64;

// Holds the state of one write. Run moves the output away and leaves the id tables filled, so an
// instance serves for a single call.
class Writer {
public:
    explicit Writer(const NrbfGraph& graph) : graph_(graph) {}

    Result<std::vector<std::uint8_t>> Run()
    {
        // The size is an estimate that saves reallocations, not a limit: 1,000 objects reserve
        // 28,096 bytes.
        out_.reserve(4096 + graph_.ObjectCount() * 24);
        ids_.reserve(graph_.ObjectCount());
        const NrbfValue& root = graph_.Root();
        if (!root.IsObject() && !root.IsString()) return Engine::Fail("the root of a graph must be an object or a string");
        Byte(NrbfRecord::SerializedStreamHeader);
        // The root's id. It holds because nextId_ starts at 1 and the root, string or object, is
        // the first to take an id below; taking any other id earlier would make the header point
        // at the wrong record.
        Int32(1);
        Int32(-1);
        Int32(1);
        Int32(0);
        if (root.IsString()) {
            StringRecord(root);
        } else {
            // A value type is written inline under a negative id, which the positive root id in
            // the header could not match.
            if (root.AsClass() && root.AsClass()->Layout().valueType) {
                return Engine::Fail("the root of a graph cannot be a value type");
            }
            IdOf(root.AsObject());
            // ObjectRecord may append to the queue while it runs, so the loop ends once no newly
            // reached object is left, or at the first failure.
            while (!queue_.empty() && error_.empty()) {
                const NrbfObject* next = queue_.front();
                queue_.pop_front();
                ObjectRecord(next, 0);
            }
        }
        // This must come before the end record: after a failure out_ holds a partial stream, which
        // is dropped here.
        if (!error_.empty()) return Engine::Fail(error_);
        Byte(NrbfRecord::MessageEnd);
        return std::move(out_);
    }

private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Byte(NrbfRecord r) { out_.push_back(static_cast<std::uint8_t>(r)); }
    void Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    void Int32(std::int32_t v) { Le(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)), 4); }
    void Le(std::uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Writes the length in bytes, not characters, then the text. The length goes out seven bits at
    // a time, lowest first, with the high bit set while more follow: 300 becomes AC 02. The loop
    // body runs at least once, so an empty text still gets its single zero byte.
    void Text(std::string_view s)
    {
        std::uint64_t n = s.size();
        if (n > 0x7FFFFFFF) {
            Fail("a string is longer than the format allows");
            return;
        }
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            out_.push_back(b);
        } while (n);
        Raw(s.data(), s.size());
    }
    // Records the failure without unwinding: callers go on or return as they see fit, and later
    // messages are ignored because the first is nearest the cause. Inside this class the name
    // hides Engine::Fail, hence the qualified calls in Run.
    void Fail(std::string message)
    {
        if (error_.empty()) error_ = std::move(message);
    }

    std::int32_t NextId() { return nextId_++; }

    // The id of a referenced object, queuing it for writing the first time.
    std::int32_t IdOf(const NrbfObject* object)
    {
        // The id exists before the object's record does, so a reference may point forward in the
        // stream. Cycles end for the same reason: if A refers to B and B back to A, the second
        // visit to A finds its id and queues nothing.
        auto [it, added] = ids_.try_emplace(object, 0);
        if (added) {
            it->second = NextId();
            queue_.push_back(object);
        }
        return it->second;
    }

    // On first use this writes a whole library record at the current end of the output. It must
    // therefore be called before the first byte of the record that mentions the library, or it
    // would land in the middle of that record.
    std::int32_t LibraryId(const std::string& library)
    {
        auto it = libraries_.find(library);
        if (it != libraries_.end()) return it->second;
        const std::int32_t id = NextId();
        libraries_.emplace(library, id);
        Byte(NrbfRecord::BinaryLibrary);
        Int32(id);
        Text(library);
        return id;
    }

    // Writes the bare value with no type tag, since the type was already written by the class, the
    // array or the typed record around it. That is why a mismatch must fail: an Int64 in an Int32
    // slot would lose its upper half unnoticed.
    void Primitive(NrbfPrimitive type, const NrbfValue& v)
    {
        if (v.Primitive() != type) {
            Fail("a value of type " + std::string(NrbfPrimitiveTypeName(v.Primitive())) + " is in a slot of type " +
                 std::string(NrbfPrimitiveTypeName(type)));
            return;
        }
        const std::uint64_t bits = v.Bits();
        switch (type) {
        case NrbfPrimitive::Boolean:
        case NrbfPrimitive::Byte:
        case NrbfPrimitive::SByte: Le(bits, 1); break;
        case NrbfPrimitive::Int16:
        case NrbfPrimitive::UInt16: Le(bits, 2); break;
        case NrbfPrimitive::Int32:
        case NrbfPrimitive::UInt32:
        case NrbfPrimitive::Single: Le(bits, 4); break;
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::Double:
        case NrbfPrimitive::DateTime:
        case NrbfPrimitive::TimeSpan: Le(bits, 8); break;
        case NrbfPrimitive::Decimal: Text(*v.SharedText()); break;
        // Has no length prefix; the first UTF-8 byte tells how many follow.
        case NrbfPrimitive::Char: Utf8(static_cast<char32_t>(bits)); break;
        default: Fail("unsupported primitive type"); break;
        }
    }

    // Writes one to three bytes; U+20AC, for example, becomes E2 82 AC.
    void Utf8(char32_t c)
    {
        if (c < 0x80) {
            Byte(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            Byte(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
            Byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
            Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
            Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
        } else {
            // A .NET char is one UTF-16 unit; anything else cannot be written as one.
            Fail("a char value is not a single UTF-16 unit");
        }
    }

    // Strings are matched by text, not by identity: the first occurrence is written in full and
    // any equal one later becomes a reference to it, even if the graph holds them as separate
    // values.
    void StringRecord(const NrbfValue& v)
    {
        const std::string_view text = *v.SharedText();
        auto it = strings_.find(text);
        if (it != strings_.end()) {
            Byte(NrbfRecord::MemberReference);
            Int32(it->second);
            return;
        }
        const std::int32_t id = NextId();
        strings_.emplace(text, id);
        Byte(NrbfRecord::BinaryObjectString);
        Int32(id);
        Text(text);
    }

    // A slot whose declared type is not a primitive: null, a string, a boxed primitive, an inline
    // value type or a reference.
    void ObjectSlot(const NrbfValue& v, int depth)
    {
        switch (v.GetKind()) {
        case NrbfValue::Kind::Null: Byte(NrbfRecord::ObjectNull); return;
        case NrbfValue::Kind::String: StringRecord(v); return;
        case NrbfValue::Kind::Primitive:
            Byte(NrbfRecord::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(v.Primitive()));
            // The type passed is the value's own, so the mismatch check cannot fail here.
            Primitive(v.Primitive(), v);
            return;
        case NrbfValue::Kind::Object: {
            const NrbfClass* c = v.AsClass();
            if (c && c->Layout().valueType) {
                // Each occurrence gets a fresh negative id and bypasses ids_, so a value type
                // reached from two slots is written twice, as a copy in each.
                ClassRecord(c, nextInlineId_--, depth + 1);
                return;
            }
            Byte(NrbfRecord::MemberReference);
            Int32(IdOf(v.AsObject()));
            return;
        }
        }
    }

    // Checks a value against the declared type before writing it. Null passes for any type but a
    // primitive, and an Object slot takes every kind.
    void Slot(const NrbfType& type, const NrbfValue& v, int depth)
    {
        if (type.binary == NrbfBinaryType::Primitive) {
            Primitive(type.primitive, v);
            return;
        }
        if (v.GetKind() == NrbfValue::Kind::Primitive && type.binary != NrbfBinaryType::Object) {
            Fail("a primitive value is in a slot of type " + type.TypeName());
            return;
        }
        if (v.IsString() && type.binary != NrbfBinaryType::String && type.binary != NrbfBinaryType::Object) {
            Fail("a string is in a slot of type " + type.TypeName());
            return;
        }
        ObjectSlot(v, depth);
    }

    // Writes what a type needs beyond its type byte, and nothing for the types not listed. For a
    // Class the library must already have gone through LibraryId, since at() throws on an unknown
    // name.
    void AdditionalInfo(const NrbfType& type)
    {
        switch (type.binary) {
        case NrbfBinaryType::Primitive:
        case NrbfBinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
        case NrbfBinaryType::SystemClass: Text(type.className); break;
        case NrbfBinaryType::Class:
            Text(type.className);
            Int32(libraries_.at(type.library));
            break;
        default: break;
        }
    }

    void ClassRecord(const NrbfClass* c, std::int32_t id, int depth)
    {
        if (depth > kMaxInlineDepth) {
            Fail("value types nest deeper than " + std::to_string(kMaxInlineDepth) + " levels");
            return;
        }
        const NrbfLayout& layout = c->Layout();
        if (layout.memberNames.size() != c->MemberCount() || layout.memberTypes.size() != c->MemberCount()) {
            Fail("class " + layout.name + " has a malformed layout");
            return;
        }
        // Layouts are matched by address, so two equal layouts stored apart are each described in
        // full. A match needs only the id of the earlier record that carried the description.
        auto known = metadata_.find(&layout);
        if (known != metadata_.end()) {
            Byte(NrbfRecord::ClassWithId);
            Int32(id);
            Int32(known->second);
        } else {
            std::int32_t libraryId = 0;
            if (!layout.IsSystem()) libraryId = LibraryId(layout.library);
            // Registers the members' libraries now, because AdditionalInfo refers to them by id
            // from within the record begun below.
            for (const NrbfType& t : layout.memberTypes) {
                if (t.binary == NrbfBinaryType::Class) LibraryId(t.library);
            }
            Byte(layout.IsSystem() ? NrbfRecord::SystemClassWithMembersAndTypes : NrbfRecord::ClassWithMembersAndTypes);
            Int32(id);
            Text(layout.name);
            Int32(static_cast<std::int32_t>(layout.memberNames.size()));
            for (const std::string& name : layout.memberNames) Text(name);
            // All type bytes come first and all additional information after them, so the two
            // loops cannot be merged.
            for (const NrbfType& t : layout.memberTypes) Byte(static_cast<std::uint8_t>(t.binary));
            for (const NrbfType& t : layout.memberTypes) AdditionalInfo(t);
            if (!layout.IsSystem()) Int32(libraryId);
            // Done before the members are written, so that a value type nested in them with this
            // same layout can already use the short form. The id stored may be negative, when the
            // first use was inline.
            metadata_.emplace(&layout, id);
        }
        for (std::size_t i = 0; i < c->MemberCount() && error_.empty(); ++i) {
            Slot(layout.memberTypes[i], c->At(i), depth);
        }
    }

    void ArrayRecord(const NrbfArray* a, std::int32_t id, int depth)
    {
        const NrbfType& element = a->Element();
        const auto& items = a->Items();
        if (items.size() > 0x7FFFFFFF) {
            Fail("an array is longer than the format allows");
            return;
        }
        const auto length = static_cast<std::int32_t>(items.size());
        switch (element.binary) {
        case NrbfBinaryType::Primitive:
            Byte(NrbfRecord::ArraySinglePrimitive);
            Int32(id);
            Int32(length);
            Byte(static_cast<std::uint8_t>(element.primitive));
            // Elements follow one another without record headers. Nulls are not gathered into runs
            // here, as a primitive slot cannot hold one.
            for (const NrbfValue& v : items) Primitive(element.primitive, v);
            return;
        case NrbfBinaryType::String:
        case NrbfBinaryType::Object:
            Byte(element.binary == NrbfBinaryType::String ? NrbfRecord::ArraySingleString : NrbfRecord::ArraySingleObject);
            Int32(id);
            Int32(length);
            break;
        default:
            // Must precede the array's first byte, for the reason given at LibraryId.
            if (element.binary == NrbfBinaryType::Class) LibraryId(element.library);
            Byte(NrbfRecord::BinaryArray);
            Int32(id);
            Byte(
                static_cast<std::uint8_t>(element.binary == NrbfBinaryType::Class || element.binary == NrbfBinaryType::SystemClass
                                              ? NrbfArrayKind::Single
                                              : NrbfArrayKind::Jagged));
            // The rank: arrays are written with one dimension, also when their elements are
            // arrays.
            Int32(1);
            Int32(length);
            Byte(static_cast<std::uint8_t>(element.binary));
            AdditionalInfo(element);
            break;
        }
        std::size_t i = 0;
        while (i < items.size() && error_.empty()) {
            if (items[i].IsNull()) {
                // Gathers neighbouring nulls into one record. A run of 255 still fits the one-byte
                // count, while 256 needs the four-byte form.
                std::size_t run = 1;
                while (i + run < items.size() && items[i + run].IsNull()) ++run;
                if (run == 1) {
                    Byte(NrbfRecord::ObjectNull);
                } else if (run < 256) {
                    Byte(NrbfRecord::ObjectNullMultiple256);
                    Byte(static_cast<std::uint8_t>(run));
                } else {
                    Byte(NrbfRecord::ObjectNullMultiple);
                    Int32(static_cast<std::int32_t>(run));
                }
                i += run;
                continue;
            }
            Slot(element, items[i], depth);
            ++i;
        }
    }

    void ObjectRecord(const NrbfObject* object, int depth)
    {
        // The id is present because IdOf, the one place that queues objects, enters it first.
        const std::int32_t id = ids_.at(object);
        if (object->GetKind() == NrbfObject::Kind::Class) {
            ClassRecord(static_cast<const NrbfClass*>(object), id, depth);
        } else {
            ArrayRecord(static_cast<const NrbfArray*>(object), id, depth);
        }
    }

    // Held by reference, with pointers and text views into it in the tables below, so the graph
    // must stay alive and unchanged during the write.
    const NrbfGraph& graph_;
    std::vector<std::uint8_t> out_;
    std::string error_;
    std::int32_t nextId_ = 1;
    std::int32_t nextInlineId_ = -1;
    std::unordered_map<const NrbfObject*, std::int32_t> ids_;
    std::deque<const NrbfObject*> queue_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The id of the record that first described each layout.
    std::unordered_map<const NrbfLayout*, std::int32_t> metadata_;
    std::unordered_map<std::string_view, std::int32_t> strings_; // views into the graph's strings
};

} // namespace

// Each call builds a new Writer, so ids start again at 1 and nothing carries over between streams.
Result<std::vector<std::uint8_t>> NrbfWriter::Write(const NrbfGraph& graph)
{
    return Writer(graph).Run();
}

} // namespace Engine
