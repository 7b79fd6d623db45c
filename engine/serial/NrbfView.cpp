/*
 * Decodes a .NET binary serialization stream in one forward pass into flat tables, then answers
 * typed questions about the result. Read clears the view and runs the scanner: Parse walks the
 * records, queues references and fills them in after the end record, and Finish turns object
 * indexes into pointers once the tables have stopped growing. Text is not copied, so the bytes
 * given to Read must outlive the use of its values. Malformed input throws ParseError, which Run
 * turns into an error result and an empty view. Helpers at the end recognise lists, dictionaries,
 * enums and tuples by class and member names.
 */
#include "engine/serial/NrbfView.h"

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace Engine {

namespace {

// Carries a message from Fail, at whatever depth of the recursion, up to Run, which adds the
// offset.
struct ParseError {
    std::string message;
};

// A lower bound on the bytes one item takes, used to refuse an array length the remaining data
// cannot hold. Decimal counts as 1 because an empty text is a single length byte, and Char because
// its shortest form is one byte.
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

template <class T>
T FromBits(std::uint64_t bits)
{
    T v;
    // Copying the bytes instead of casting a pointer respects the aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

// One read of a stream into a view. Writers number records 1, 2, 3... (and inline value types -1,
// -2...), so ids near the count of records so far index two arrays; any other id goes to a map, so that
// hostile ids cost no more memory than their records.
class NrbfViewScanner {
public:
    using Value = NrbfView::Value;

    NrbfViewScanner(NrbfView& view, std::span<const std::uint8_t> data, const NrbfLimits& limits)
        : view_(view), data_(data), limits_(limits)
    {
    }

    // Finish must wait for Parse to return, as it stores addresses into tables that Parse still
    // grows. On failure the view is emptied, so no half-read graph remains. The reported offset is
    // where reading stood when the problem was noticed, which can lie past the bytes that caused
    // it.
    Result<void, NrbfReadError> Run()
    {
        try {
            Parse();
            Finish();
            return {};
        } catch (const ParseError& e) {
            view_.Clear();
            return Engine::Fail(NrbfReadError{"offset " + std::to_string(pos_) + ": " + e.message, pos_});
        }
    }

private:
    // What one place in an object was filled with. ReadSlot sets one of the three: a nonzero
    // reference still to be resolved, a count of nulls, or a direct value, which applies when the
    // other two are zero.
    struct Slot {
        Value value;
        std::int32_t reference = 0;
        std::size_t nulls = 0;
    };

    // Lets early ids index the arrays while few records have been read: with no entries yet, ids 1
    // to 1023 fit and 1024 goes to the map.
    static constexpr std::size_t kSlack = 1024;

    [[noreturn]] static void Fail(std::string message) { throw ParseError{std::move(message)}; }

    void Need(std::size_t n) const
    {
        // Subtracting cannot wrap because pos_ never exceeds the data size, whereas pos_ + n could
        // for a very large n.
        if (data_.size() - pos_ < n) Fail("the data ends in the middle of a record");
    }
    std::size_t Remaining() const { return data_.size() - pos_; }

    std::uint8_t U8()
    {
        Need(1);
        return data_[pos_++];
    }
    // Assembles little-endian bytes whatever the host's byte order: 34 12 gives 0x1234. The count
    // must be at most 8, or the shift would exceed the width of v.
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

    // Reads a length in groups of seven bits, lowest first, where a set top bit means another byte
    // follows, then returns a view of that many input bytes: 96 01 gives 22 + 128 = 150.
    std::string_view Text()
    {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Shifts 0, 7, 14, 21 and 28 are the five bytes allowed; a sixth would reach 35.
            if (shift > 28) Fail("a string length runs past five bytes");
            const std::uint8_t b = U8();
            length |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        // Five groups can hold 35 bits, so without this bound MakeText's cast of the length to 32
        // bits could drop some.
        if (length > 0x7FFFFFFF) Fail("a string length is out of range");
        if (length > limits_.maxStringBytes) Fail("a string is longer than the limit");
        Need(static_cast<std::size_t>(length));
        const std::string_view s(reinterpret_cast<const char*>(data_.data() + pos_), static_cast<std::size_t>(length));
        pos_ += static_cast<std::size_t>(length);
        return s;
    }

    // Serves strings and decimals alike: the value keeps a pointer into the input and a length,
    // with no terminator after the text.
    static Value MakeText(Value::Kind kind, NrbfPrimitive primitive, std::string_view text)
    {
        Value v;
        v.kind_ = kind;
        v.primitive_ = primitive;
        v.length_ = static_cast<std::uint32_t>(text.size());
        v.ptr_ = text.data();
        return v;
    }
    static Value MakePrimitive(NrbfPrimitive primitive, std::uint64_t bits)
    {
        Value v;
        v.kind_ = Value::Kind::Primitive;
        v.primitive_ = primitive;
        v.bits_ = bits;
        return v;
    }
    // Stores the position in objects_ and not an address, because the table may still move as it
    // grows; Finish sets ptr_ from it.
    static Value MakeObject(std::size_t index)
    {
        Value v;
        v.kind_ = Value::Kind::Object;
        v.bits_ = index;
        return v;
    }
    static std::uint64_t Signed(std::int64_t v) { return static_cast<std::uint64_t>(v); }

    NrbfPrimitive PrimitiveCode()
    {
        const auto p = static_cast<NrbfPrimitive>(U8());
        if (!NrbfIsValuePrimitive(p)) Fail("unknown primitive type " + std::to_string(static_cast<int>(p)));
        return p;
    }

    // Decodes one char of one to three bytes: C3 A9 gives (3 << 6) | 0x29 = 0xE9. Leads from F0 up
    // are refused because they stand for code points that need two UTF-16 units, and 80 to C1
    // cannot start a valid sequence.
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
        // Only the shortest form is accepted: E0 81 81 would decode to 0x41, which has a one-byte
        // form.
        if (c < 0x80 || (extra == 2 && c < 0x800)) Fail("a char has an overlong UTF-8 sequence");
        return c;
    }

    // The bits NrbfValue keeps for each primitive: signed ones widened with their sign, floats by pattern.
    Value Primitive(NrbfPrimitive p)
    {
        switch (p) {
        // Any nonzero byte becomes 1, so the bits stored for true do not depend on the writer.
        case NrbfPrimitive::Boolean: return MakePrimitive(p, U8() != 0 ? 1 : 0);
        case NrbfPrimitive::Byte: return MakePrimitive(p, U8());
        case NrbfPrimitive::SByte: return MakePrimitive(p, Signed(static_cast<std::int8_t>(U8())));
        case NrbfPrimitive::Char: return MakePrimitive(p, Utf8Char());
        case NrbfPrimitive::Int16: return MakePrimitive(p, Signed(static_cast<std::int16_t>(Le(2))));
        case NrbfPrimitive::UInt16: return MakePrimitive(p, static_cast<std::uint16_t>(Le(2)));
        case NrbfPrimitive::Int32: return MakePrimitive(p, Signed(I32()));
        case NrbfPrimitive::UInt32: return MakePrimitive(p, static_cast<std::uint32_t>(Le(4)));
        case NrbfPrimitive::Single: return MakePrimitive(p, static_cast<std::uint32_t>(Le(4)));
        case NrbfPrimitive::Double:
        case NrbfPrimitive::Int64:
        case NrbfPrimitive::UInt64:
        case NrbfPrimitive::DateTime:
        case NrbfPrimitive::TimeSpan: return MakePrimitive(p, Le(8));
        case NrbfPrimitive::Decimal: return MakeText(Value::Kind::Primitive, p, Text());
        default: Fail("unknown primitive type");
        }
    }

    // Charged with the declared count before room is made for the values, so a few bytes that
    // announce a huge graph fail early.
    void CountValues(std::size_t n)
    {
        values_ += n;
        if (values_ > limits_.maxValues) Fail("the graph holds more values than the limit");
    }

    // Checks the length against both the limit for one array and the running total, so many arrays
    // of an allowed size cannot add up past maxValues.
    std::size_t Length()
    {
        const std::int32_t n = I32();
        if (n < 0) Fail("an array has a negative length");
        if (static_cast<std::size_t>(n) > limits_.maxArrayLength) Fail("an array is longer than the limit");
        CountValues(static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }

    static std::size_t IndexOfId(std::int32_t id)
    {
        // Widened to 64 bits before the negation, because the smallest int32 has no positive
        // counterpart: -3 gives 3 and -2147483648 gives 2147483648.
        return id > 0 ? static_cast<std::size_t>(id) : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    }

    // Returns false when the id is already taken. Positive ids use the first array and negative
    // ones the second. A null Value marks a free place, which works because Register is given only
    // string and object values.
    bool AddEntry(std::int32_t id, const Value& entry)
    {
        std::vector<Value>& dense = view_.dense_[id > 0 ? 0 : 1];
        const std::size_t index = IndexOfId(id);
        // The arrays never hold more places than a few per record read: ids that would stretch them
        // further (a hostile stream's) go to the map.
        const std::size_t bound = kSlack + 2 * entryCount_;
        if (index < bound) {
            // An id first seen far away sits in the map: keep one place per id.
            if (!view_.sparse_.empty() && view_.sparse_.count(id)) return false;
            // Doubling keeps reallocations few when ids come in sequence, but growth stops at
            // bound: with 1024 places and 10 entries, index 1024 asks for 2048 and gets 1044.
            if (index >= dense.size()) dense.resize(std::min(std::max(index + 1, dense.size() * 2), bound));
            if (!dense[index].IsNull()) return false;
            dense[index] = entry;
            return true;
        }
        // The array can be longer than bound here, since it keeps its size from earlier reads.
        if (index < dense.size() && !dense[index].IsNull()) return false;
        return view_.sparse_.emplace(id, entry).second;
    }

    // Tries the array and then the map, as an id may sit in either, depending on how many entries
    // existed when it was added. The pointer holds only until the next AddEntry, so Parse asks
    // after all records are in.
    const Value* FindEntry(std::int32_t id) const
    {
        const std::vector<Value>& dense = view_.dense_[id > 0 ? 0 : 1];
        const std::size_t index = IndexOfId(id);
        if (index < dense.size() && !dense[index].IsNull()) return &dense[index];
        if (view_.sparse_.empty()) return nullptr;
        auto it = view_.sparse_.find(id);
        return it == view_.sparse_.end() ? nullptr : &it->second;
    }

    // The count rises only once the entry is stored, and it widens AddEntry's bound for the ids
    // that follow. Id 0 is refused because Slot uses 0 to mean no reference.
    void Register(std::int32_t id, const Value& entry)
    {
        if (id == 0) Fail("an object has the id 0");
        if (entryCount_ >= limits_.maxRecords) Fail("the graph holds more objects than the limit");
        if (!AddEntry(id, entry)) Fail("the object id " + std::to_string(id) + " appears twice");
        ++entryCount_;
    }

    void Library()
    {
        const std::int32_t id = I32();
        const std::string_view name = Text();
        if (!view_.libraries_.emplace(id, name).second) Fail("the library id " + std::to_string(id) + " appears twice");
    }

    // Sees only the libraries read so far, so a library record has to come before the first class
    // that names it.
    std::string_view LibraryName(std::int32_t id)
    {
        auto it = view_.libraries_.find(id);
        if (it == view_.libraries_.end()) Fail("the library id " + std::to_string(id) + " was not declared");
        return it->second;
    }

    // Reads the data that follows some type codes: a primitive code, a class name, or a class name
    // with a library id. For other codes no bytes are consumed, so a wrong case here would
    // misalign everything after it.
    NrbfView::MemberType AdditionalInfo(NrbfBinaryType binary)
    {
        NrbfView::MemberType t;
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
        // PrimitiveArray is taken as the highest code, so a type added after it would need this
        // bound moved.
        if (b > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(b));
        return static_cast<NrbfBinaryType>(b);
    }

    void Parse()
    {
        if (data_.empty() || U8() != static_cast<std::uint8_t>(NrbfRecord::SerializedStreamHeader))
            Fail("not a .NET binary stream: no header record");
        // Only noted for now: the root is looked up by this id after the end record, when its
        // object has been read.
        rootId_ = I32();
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
        // Resolving after the whole stream lets references point forward, to an enclosing object
        // or in a cycle. A patch names an object and a slot because the position in values_ is
        // unknown until Close: first_ 10 and index 2 lead to values_[12].
        for (const NrbfView::Patch& patch : view_.patches_) {
            const Value* entry = FindEntry(patch.id);
            if (!entry) Fail("a reference to object " + std::to_string(patch.id) + ", which the stream does not hold");
            view_.values_[view_.objects_[patch.object].first_ + patch.index] = *entry;
        }
        const Value* root = FindEntry(rootId_);
        if (!root) Fail("the root object " + std::to_string(rootId_) + " is missing");
        view_.root_ = *root;
    }

    // Tables are whole: objects and values get their final addresses.
    void Finish()
    {
        auto& objects = view_.objects_;
        for (NrbfView::Object& object : objects) {
            object.values_ = view_.values_.data() + object.first_;
            if (!object.array_) object.layout_ = &view_.layouts_[object.layoutIndex_];
        }
        // Values copied in for references carry the same index as the original, so they all end up
        // at one object and sharing survives.
        auto resolve = [&objects](Value& v) {
            if (v.kind_ == Value::Kind::Object) v.ptr_ = &objects[static_cast<std::size_t>(v.bits_)];
        };
        for (Value& v : view_.values_) resolve(v);
        // The root is a copy outside the value table, so the loop does not reach it.
        resolve(view_.root_);
    }

    // Records that merely fill a slot have no meaning without an owner and fail here. The value
    // ObjectRecord returns is dropped, since a top-level object is reached through its id.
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

    // Class and Array come back here through ReadSlot, one level deeper each time, so the check
    // bounds the recursion: a limit of 2 allows depths 0, 1 and 2. Both callers pass only object
    // records, which is why whatever is not a string or an array can go to Class.
    Value ObjectRecord(NrbfRecord record, int depth)
    {
        if (depth > limits_.maxDepth) Fail("records nest deeper than the limit");
        switch (record) {
        case NrbfRecord::BinaryObjectString: {
            const std::int32_t id = I32();
            Value text = MakeText(Value::Kind::String, NrbfPrimitive::None, Text());
            // String records are numbered 0, 1, 2... and the number is set before Register copies
            // the value, so references to a string carry the same number as the original.
            text.bits_ = view_.stringCount_;
            Register(id, text);
            ++view_.stringCount_;
            return text;
        }
        case NrbfRecord::ArraySinglePrimitive:
        case NrbfRecord::ArraySingleObject:
        case NrbfRecord::ArraySingleString:
        case NrbfRecord::BinaryArray: return Array(record, depth);
        default: return Class(record, depth);
        }
    }

    // Reads records until one fills the slot, taking in library declarations that stand before it.
    // A run of nulls is returned as a count, because only the caller knows how many places are
    // left.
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
            // One level deeper, so the nested record gathers its slots in its own frame and leaves
            // the caller's untouched.
            case NrbfRecord::ArraySingleString: slot.value = ObjectRecord(record, depth + 1); return slot;
            case NrbfRecord::SerializedStreamHeader:
            case NrbfRecord::MessageEnd: Fail("record type " + std::to_string(static_cast<int>(record)) + " inside an object");
            default: Fail("unknown record type " + std::to_string(static_cast<int>(record)));
            }
        }
    }

    // The slots of a record at `depth`, gathered apart while records inside it add their own, then
    // moved to the value table in one piece.
    std::vector<Value>& Frame(int depth)
    {
        auto& frames = view_.frames_;
        const auto index = static_cast<std::size_t>(depth);
        // Growing the outer vector may move the inner ones, so a reference to a frame taken
        // earlier must not be used afterwards.
        if (index >= frames.size()) frames.resize(index + 1);
        frames[index].clear();
        return frames[index];
    }

    // Nested objects close before the one that holds them, so their slots come first: a child with
    // 3 slots gets 0 to 2, and a parent closed next starts at 3. Each object's slots stay in one
    // run, as Finish needs in order to set a single pointer.
    void Close(std::size_t objectIndex, int depth)
    {
        std::vector<Value>& frame = view_.frames_[static_cast<std::size_t>(depth)];
        NrbfView::Object& object = view_.objects_[objectIndex];
        object.first_ = static_cast<std::uint32_t>(view_.values_.size());
        object.count_ = frame.size();
        view_.values_.insert(view_.values_.end(), frame.begin(), frame.end());
    }

    // Called before the slots are read, so that patches can already name the object by its index;
    // first_ and count_ are filled in by Close.
    std::size_t NewObject(std::int32_t id, bool array)
    {
        if (view_.objects_.size() >= std::numeric_limits<std::uint32_t>::max())
            Fail("the graph holds more objects than the limit");
        const std::size_t index = view_.objects_.size();
        NrbfView::Object& object = view_.objects_.emplace_back();
        object.streamId_ = id;
        object.array_ = array;
        object.index_ = static_cast<std::uint32_t>(index);
        return index;
    }

    // Reuses layouts left from earlier reads to keep the capacity of their vectors; layoutCount_
    // marks how many belong to this read. Old contents must therefore be reset here, and the
    // caller sets the name. The reference holds only until the table grows again.
    NrbfView::Layout& NewLayout()
    {
        auto& layouts = view_.layouts_;
        if (view_.layoutCount_ == layouts.size()) layouts.emplace_back();
        NrbfView::Layout& layout = layouts[view_.layoutCount_++];
        layout.memberNames.clear();
        layout.memberTypes.clear();
        layout.library = {};
        layout.typesKnown = true;
        return layout;
    }

    // Takes the layout from an earlier record or builds one, registers the object, then reads one
    // slot per member. Registering first claims the id, so a nested record that repeats it fails.
    Value Class(NrbfRecord record, int depth)
    {
        const std::int32_t id = I32();
        std::uint32_t layoutIndex = 0;
        if (record == NrbfRecord::ClassWithId) {
            auto it = view_.layoutIds_.find(I32());
            if (it == view_.layoutIds_.end()) Fail("a class record refers to metadata that was not declared");
            layoutIndex = it->second;
        } else {
            const std::string_view name = Text();
            const std::int32_t count = I32();
            if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers) Fail("a class has too many members");
            // Every member name takes at least one byte.
            if (static_cast<std::size_t>(count) > Remaining()) Fail("the data ends in the middle of a record");
            layoutIndex = static_cast<std::uint32_t>(view_.layoutCount_);
            // The reference stays valid while the layout is built, because no nested record that
            // could add another is read until later.
            NrbfView::Layout& made = NewLayout();
            made.name = name;
            made.memberNames.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i) made.memberNames.push_back(Text());
            const bool typed =
                record == NrbfRecord::SystemClassWithMembersAndTypes || record == NrbfRecord::ClassWithMembersAndTypes;
            if (typed) {
                made.memberTypes.resize(static_cast<std::size_t>(count));
                // All the type codes come first and their extra data follows in the same order,
                // hence two loops: a Primitive and a Class member give two codes, then a primitive
                // code, then a class name and library id.
                for (std::int32_t i = 0; i < count; ++i) made.memberTypes[static_cast<std::size_t>(i)].binary = BinaryTypeCode();
                for (NrbfView::MemberType& t : made.memberTypes) t = AdditionalInfo(t.binary);
            } else {
                made.memberTypes.assign(static_cast<std::size_t>(count), NrbfView::MemberType{});
                made.typesKnown = false;
            }
            if (record == NrbfRecord::ClassWithMembers || record == NrbfRecord::ClassWithMembersAndTypes) {
                made.library = LibraryName(I32());
            }
            // Filed before the members are read, so a nested object of the same class can already
            // refer to this layout by id.
            view_.layoutIds_[id] = layoutIndex;
        }
        const std::size_t count = view_.layouts_[layoutIndex].memberNames.size();
        CountValues(count);
        const std::size_t index = NewObject(id, false);
        view_.objects_[index].layoutIndex_ = layoutIndex;
        Register(id, MakeObject(index));
        std::vector<Value>& frame = Frame(depth);
        frame.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // Read anew each time: a record inside may add layouts and move the table.
            const NrbfView::MemberType& type = view_.layouts_[layoutIndex].memberTypes[i];
            if (type.binary == NrbfBinaryType::Primitive) {
                // A member declared primitive has no record byte of its own; its value follows
                // directly.
                const Value v = Primitive(type.primitive);
                view_.frames_[static_cast<std::size_t>(depth)].push_back(v);
                continue;
            }
            Slot slot = ReadSlot(depth);
            // A run of one is accepted, as it fills exactly this member; a longer one would spill
            // over into the next.
            if (slot.nulls > 1) Fail("a run of nulls inside a class record");
            if (slot.reference)
                view_.patches_.push_back({static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(i), slot.reference});
            // A reference leaves a null in its place, so later members keep their positions until
            // Parse overwrites it.
            view_.frames_[static_cast<std::size_t>(depth)].push_back(slot.reference ? Value() : slot.value);
        }
        Close(index, depth);
        return MakeObject(index);
    }

    // Brings the array records to one form, a length and an element type, then fills the items.
    // Primitive items are bare values; the others are records read as for class members, except
    // that one run of nulls may cover several places.
    Value Array(NrbfRecord record, int depth)
    {
        const std::int32_t id = I32();
        std::size_t length = 0;
        NrbfView::MemberType element;
        if (record == NrbfRecord::BinaryArray) {
            const std::uint8_t kind = U8();
            if (kind > static_cast<std::uint8_t>(NrbfArrayKind::RectangularOffset)) Fail("unknown array kind");
            const std::int32_t rank = I32();
            const auto shape = static_cast<NrbfArrayKind>(kind);
            // Rank 1 means a single length and at most one lower bound, which is what the reads
            // below expect.
            if (rank != 1 || shape == NrbfArrayKind::Rectangular || shape == NrbfArrayKind::RectangularOffset)
                Fail("multi-dimensional arrays are not supported");
            length = Length();
            // Read to move past it and then dropped, so items are numbered from 0 whatever the
            // stream's lower bound.
            if (shape == NrbfArrayKind::SingleOffset || shape == NrbfArrayKind::JaggedOffset) I32(); // lower bound
            element = AdditionalInfo(BinaryTypeCode());
        } else {
            length = Length();
            if (record == NrbfRecord::ArraySinglePrimitive) {
                element.binary = NrbfBinaryType::Primitive;
                element.primitive = PrimitiveCode();
            } else {
                element.binary = record == NrbfRecord::ArraySingleString ? NrbfBinaryType::String : NrbfBinaryType::Object;
            }
        }
        const std::size_t index = NewObject(id, true);
        view_.objects_[index].element_ = element;
        Register(id, MakeObject(index));
        std::vector<Value>& frame = Frame(depth);
        if (element.binary == NrbfBinaryType::Primitive) {
            const std::size_t size = MinPrimitiveSize(element.primitive);
            // Dividing avoids the overflow a product could have: with 10 bytes left and Int32
            // items, 10 / 4 = 2, so a length of 3 is refused before anything is reserved.
            if (length > Remaining() / size) Fail("the data ends in the middle of an array");
            frame.reserve(length);
            for (std::size_t i = 0; i < length; ++i) frame.push_back(Primitive(element.primitive));
            Close(index, depth);
            return MakeObject(index);
        }
        // Runs of nulls let a short stream claim a long array; reserve only what the bytes can hold.
        frame.reserve(std::min(length, Remaining()));
        for (;;) {
            std::vector<Value>& items = view_.frames_[static_cast<std::size_t>(depth)];
            if (items.size() >= length) break;
            Slot slot = ReadSlot(depth);
            // Fetched again because ReadSlot may have grown frames_ for a deeper record and moved
            // this vector.
            std::vector<Value>& now = view_.frames_[static_cast<std::size_t>(depth)];
            if (slot.nulls) {
                // The subtraction cannot wrap, as the loop stops once length is reached: with 5
                // places and 2 filled, a run of 4 exceeds the 3 left.
                if (slot.nulls > length - now.size()) Fail("a run of nulls passes the end of an array");
                now.resize(now.size() + slot.nulls);
                continue;
            }
            if (slot.reference) {
                // The size is taken before the placeholder is added, so it is the index the
                // placeholder gets.
                view_.patches_.push_back(
                    {static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(now.size()), slot.reference});
                now.emplace_back();
            } else {
                now.push_back(slot.value);
            }
        }
        Close(index, depth);
        return MakeObject(index);
    }

    NrbfView& view_;
    std::span<const std::uint8_t> data_;
    const NrbfLimits& limits_;
    // The next byte to read; calling Need before each advance keeps it from passing the end.
    std::size_t pos_ = 0;
    // Sum of the declared slots, checked against maxValues; it runs ahead of the size of
    // view_.values_ while objects are open.
    std::size_t values_ = 0;
    // Ids registered so far, strings included. It is held to maxRecords and sets how far the dense
    // arrays may grow.
    std::size_t entryCount_ = 0;
    std::int32_t rootId_ = 0;
};

// Leaves the dense arrays, layouts and frames alone so their memory serves the next read: Read
// nulls the first, layoutCount_ hides old layouts, and Frame empties each buffer on use.
void NrbfView::Clear()
{
    root_ = Value();
    objects_.clear();
    values_.clear();
    layoutCount_ = 0;
    stringCount_ = 0;
    sparse_.clear();
    patches_.clear();
    libraries_.clear();
    layoutIds_.clear();
}

// Pointers and spans obtained from an earlier Read become invalid. The dense arrays must be nulled
// after a failed scan too, or AddEntry would report leftover ids as duplicates next time.
Result<void, NrbfReadError> NrbfView::Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits)
{
    Clear();
    Result<void, NrbfReadError> result = NrbfViewScanner(*this, bytes, limits).Run();
    // The id tables serve the scan only: nulled now, they keep no view of the bytes but keep their size.
    for (std::vector<Value>& dense : dense_) std::fill(dense.begin(), dense.end(), Value());
    sparse_.clear();
    patches_.clear();
    return result;
}

// ---- Value

std::optional<bool> NrbfView::Value::AsBoolean() const
{
    if (Primitive() != NrbfPrimitive::Boolean) return std::nullopt;
    return bits_ != 0;
}

std::optional<std::int32_t> NrbfView::Value::AsInt32() const
{
    if (Primitive() != NrbfPrimitive::Int32) return std::nullopt;
    // The bits were sign-extended when stored, so narrowing restores the number:
    // 0xFFFFFFFFFFFFFFFB gives -5.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bits_));
}

std::optional<std::int64_t> NrbfView::Value::AsInt64() const
{
    if (Primitive() != NrbfPrimitive::Int64) return std::nullopt;
    return static_cast<std::int64_t>(bits_);
}

std::optional<float> NrbfView::Value::AsSingle() const
{
    if (Primitive() != NrbfPrimitive::Single) return std::nullopt;
    return FromBits<float>(bits_);
}

std::optional<double> NrbfView::Value::AsDouble() const
{
    if (Primitive() != NrbfPrimitive::Double) return std::nullopt;
    return FromBits<double>(bits_);
}

std::optional<std::uint64_t> NrbfView::Value::AsDateTime() const
{
    if (Primitive() != NrbfPrimitive::DateTime) return std::nullopt;
    return bits_;
}

std::optional<std::int64_t> NrbfView::Value::AsInteger() const
{
    switch (Primitive()) {
    case NrbfPrimitive::SByte:
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::Char:
    case NrbfPrimitive::UInt16:
    // One cast serves signed and unsigned types because the scanner already extended each by its
    // own rule: an Int16 of -1 stays -1 and a UInt16 of 65535 stays 65535.
    case NrbfPrimitive::UInt32: return static_cast<std::int64_t>(bits_);
    case NrbfPrimitive::UInt64:
        // Larger values have no int64 form and would come out negative.
        if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(bits_);
    default: return std::nullopt;
    }
}

std::optional<std::string_view> NrbfView::Value::AsString() const
{
    // Both cases have ptr_ set to text in the input, so the result lasts no longer than those
    // bytes.
    if (kind_ == Kind::String || Primitive() == NrbfPrimitive::Decimal)
        return std::string_view(static_cast<const char*>(ptr_), length_);
    return std::nullopt;
}

const NrbfView::Object* NrbfView::Value::AsClass() const
{
    const Object* object = AsObject();
    return object && object->IsClass() ? object : nullptr;
}

const NrbfView::Object* NrbfView::Value::AsArray() const
{
    const Object* object = AsObject();
    return object && object->IsArray() ? object : nullptr;
}

// ---- Layout, Object

int NrbfView::Layout::IndexOf(std::string_view member) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

const NrbfView::Value* NrbfView::Object::Member(std::string_view name) const
{
    // Finish gives arrays no layout, so this test must come before layout_ is used.
    if (array_) return nullptr;
    const int index = layout_->IndexOf(name);
    return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

// ---- Shapes

std::optional<std::span<const NrbfView::Value>> NrbfView::ListItems(const Value& list)
{
    // An empty result means the value is not a well-formed list, while an empty span is a list
    // with no items. The span leads into the view's own table, so it lasts until the next Read or
    // Clear.
    const Object* c = list.AsClass();
    if (!c || !NrbfShapes::IsGeneric(c->Name(), "System.Collections.Generic.List`1")) return std::nullopt;
    const Value* items = c->Member("_items");
    const Value* size = c->Member("_size");
    if (!items || !size || !size->AsInt32()) return std::nullopt;
    const std::int32_t n = *size->AsInt32();
    const Object* array = items->AsArray();
    if (n < 0) return std::nullopt;
    if (!array) {
        // A missing backing array is accepted only when the size is 0, since otherwise items would
        // be lacking.
        if (items->IsNull() && n == 0) return std::span<const Value>{};
        return std::nullopt;
    }
    if (static_cast<std::size_t>(n) > array->Items().size()) return std::nullopt;
    // The backing array may have spare places at its end: four places with _size 3 give the first
    // three.
    return array->Items().first(static_cast<std::size_t>(n));
}

// Returns copies of the pairs in stream order, duplicate keys included. One malformed pair or null
// key makes the whole result nullopt, while a dictionary without buckets or pairs gives an empty
// vector.
std::optional<std::vector<std::pair<NrbfView::Value, NrbfView::Value>>> NrbfView::DictionaryPairs(const Value& dictionary)
{
    const Object* c = dictionary.AsClass();
    if (!c || !NrbfShapes::IsGeneric(c->Name(), "System.Collections.Generic.Dictionary`2")) return std::nullopt;
    std::vector<std::pair<Value, Value>> pairs;
    const Value* hashSize = c->Member("HashSize");
    if (!hashSize || !hashSize->AsInt32()) return std::nullopt;
    const Value* kvp = c->Member("KeyValuePairs");
    // Without buckets .NET ignores the pairs, and so do we.
    if (*hashSize->AsInt32() == 0 || !kvp || kvp->IsNull()) return pairs;
    const Object* array = kvp->AsArray();
    if (!array) return std::nullopt;
    pairs.reserve(array->Items().size());
    for (const Value& item : array->Items()) {
        const Object* pair = item.AsClass();
        if (!pair) return std::nullopt;
        const Value* key = pair->Member("key");
        const Value* value = pair->Member("value");
        if (!key || !value || key->IsNull()) return std::nullopt;
        pairs.emplace_back(*key, *value);
    }
    return pairs;
}

// Takes both forms of an enum: a class object whose one member is value__, or a bare integer
// primitive. Other types give nullopt, as does a UInt64 beyond the int64 range.
std::optional<std::int64_t> NrbfView::EnumValue(const Value& value)
{
    if (const Object* c = value.AsClass()) {
        if (c->MemberCount() != 1) return std::nullopt;
        const Value* inner = c->Member("value__");
        return inner ? inner->AsInteger() : std::nullopt;
    }
    return value.AsInteger();
}

// Members are fetched by name, so their order in the layout does not matter. A tuple whose members
// are not exactly Item1 to ItemN, such as one with a Rest member, gives nullopt.
std::optional<NrbfView::Tuple> NrbfView::TupleItems(const Value& tuple)
{
    const Object* c = tuple.AsClass();
    if (!c || c->Name().rfind("System.ValueTuple`", 0) != 0 || c->MemberCount() > Tuple::kMaxItems) return std::nullopt;
    Tuple items;
    char name[8] = {'I', 't', 'e', 'm'};
    for (std::size_t i = 1; i <= c->MemberCount(); ++i) {
        // Writes a single digit after "Item", so 2 gives "Item2"; this holds only while kMaxItems
        // is 9 or less.
        name[4] = static_cast<char>('0' + i);
        const Value* item = c->Member(std::string_view(name, 5));
        if (!item) return std::nullopt;
        items.items[items.count++] = *item;
    }
    return items;
}

} // namespace Engine
