/*
 * Turns a caller's walk over its objects into a stream of .NET binary format records. Begin resets
 * the per-stream tables and writes the header; the caller defers the root, and Finish runs the
 * queued callbacks, which may defer further objects until the queue is drained. Objects, strings
 * and libraries draw their ids from one counter, so the order of calls decides the ids. Layout
 * slots are shared by the process, while the metadata table they index belongs to one writer. A
 * fault is only recorded, and Finish then discards the buffer.
 */
#include "engine/serial/NrbfStreamWriter.h"

#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {

// The slots of all layouts of the process, by name, library and member count.
std::size_t LayoutSlot(const std::string& name, const std::string& library, std::size_t members)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, std::size_t> slots;
    const std::string key = name + '\n' + library + '\n' + std::to_string(members);
    std::lock_guard<std::mutex> lock(mutex);
    // The size is read before the insertion, so new keys get 0, 1, 2 and so on. Dense slots let a
    // writer use them as indexes into a plain vector.
    return slots.try_emplace(key, slots.size()).first->second;
}

} // namespace

NrbfStreamLayout::NrbfStreamLayout(std::string name_, std::string library_, std::vector<std::pair<std::string, NrbfType>> members)
    : name(std::move(name_)), library(std::move(library_))
{
    memberNames.reserve(members.size());
    memberTypes.reserve(members.size());
    for (auto& [member, type] : members) {
        memberNames.push_back(std::move(member));
        memberTypes.push_back(std::move(type));
    }
    slot = LayoutSlot(name, library, memberNames.size());
}

void NrbfStreamWriter::Begin(std::size_t expectedBytes)
{
    out_.clear();
    out_.reserve(std::max<std::size_t>(expectedBytes, 256));
    error_.clear();
    nextId_ = 1;
    nextInlineId_ = -1;
    queue_.clear();
    shared_.Clear();
    strings_.Clear();
    libraries_.clear();
    // Ids from the previous stream would make ClassHeader refer to metadata this stream never
    // sent. The table keeps its size, as slots stay valid for the process.
    std::fill(metadata_.begin(), metadata_.end(), 0);
    U8(static_cast<std::uint8_t>(NrbfRecord::SerializedStreamHeader));
    Int32(1); // the root is the first object
    Int32(-1);
    Int32(1);
    Int32(0);
}

Result<std::vector<std::uint8_t>> NrbfStreamWriter::Finish(void* context)
{
    if (queue_.empty()) Fail("a stream needs a root object");
    // Indexing, unlike iterators, survives the reallocation a Defer inside the callback can cause.
    for (std::size_t i = 0; i < queue_.size() && error_.empty(); ++i) {
        const Pending next = queue_[i]; // the queue may grow while it is written
        next.write(context, *this, next.object, next.id);
    }
    if (!error_.empty()) {
        out_.clear();
        // Qualified because the member Fail hides the namespace function that builds the error
        // result.
        return Engine::Fail(error_);
    }
    U8(static_cast<std::uint8_t>(NrbfRecord::MessageEnd));
    std::vector<std::uint8_t> bytes = std::move(out_);
    out_ = {};
    queue_.clear();
    strings_.Clear();
    shared_.Clear();
    return bytes;
}

void NrbfStreamWriter::Text(std::string_view s)
{
    std::uint64_t n = s.size();
    if (n > 0x7FFFFFFF) {
        Fail("a string is longer than the format allows");
        return;
    }
    // Five bytes is the longest prefix a 31-bit length needs at 7 bits each; the unused ones are
    // cut off at the end.
    std::uint8_t* p = Grow(5 + s.size());
    std::size_t used = 0;
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        // The high bit says another length byte follows. A length of 300 becomes 0xAC 0x02, so two
        // of the five reserved bytes are used and three are trimmed.
        if (n) b |= 0x80;
        p[used++] = b;
    } while (n);
    if (!s.empty()) std::memcpy(p + used, s.data(), s.size());
    out_.resize(out_.size() - (5 - used));
}

void NrbfStreamWriter::String(std::string_view text)
{
    // Zero can mean "not found" because object ids start at 1.
    if (const std::int32_t known = strings_.Find(text)) {
        Reference(known);
        return;
    }
    const std::int32_t id = nextId_++;
    strings_.Insert(text, id);
    std::uint8_t* p = Grow(5);
    p[0] = static_cast<std::uint8_t>(NrbfRecord::BinaryObjectString);
    Store32(p + 1, static_cast<std::uint32_t>(id));
    Text(text);
}

void NrbfStreamWriter::NullRun(std::size_t count)
{
    // The shortest form wins: 1 null takes one byte, 200 take two, and 300 take five because the
    // count no longer fits a byte.
    if (count == 1) {
        Null();
    } else if (count < 256) {
        U8(static_cast<std::uint8_t>(NrbfRecord::ObjectNullMultiple256));
        U8(static_cast<std::uint8_t>(count));
    } else {
        U8(static_cast<std::uint8_t>(NrbfRecord::ObjectNullMultiple));
        Int32(static_cast<std::int32_t>(count));
    }
}

std::int32_t NrbfStreamWriter::Length(std::size_t length)
{
    if (length > 0x7FFFFFFF) {
        Fail("an array is longer than the format allows");
        // Writing goes on with a harmless length, since the recorded error already keeps the bytes
        // from being returned.
        return 0;
    }
    return static_cast<std::int32_t>(length);
}

std::int32_t NrbfStreamWriter::LibraryId(const std::string& library)
{
    for (const auto& [name, id] : libraries_) {
        if (name == library) return id;
    }
    // A first use writes a whole BinaryLibrary record here, so a caller must ask for the id before
    // it starts its own record.
    const std::int32_t id = nextId_++;
    libraries_.emplace_back(library, id);
    U8(static_cast<std::uint8_t>(NrbfRecord::BinaryLibrary));
    Int32(id);
    Text(library);
    return id;
}

void NrbfStreamWriter::AdditionalInfo(const NrbfType& type)
{
    switch (type.binary) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: U8(static_cast<std::uint8_t>(type.primitive)); break;
    case NrbfBinaryType::SystemClass: Text(type.className); break;
    case NrbfBinaryType::Class:
        Text(type.className);
        // The library was announced before the enclosing record began, so this lookup finds it and
        // adds no record in the middle.
        Int32(LibraryId(type.library));
        break;
    default: break;
    }
}

void NrbfStreamWriter::ClassHeader(const NrbfStreamLayout& layout, std::int32_t id)
{
    // Other writers may have created layouts since, so a slot can lie beyond this table.
    if (layout.slot >= metadata_.size()) metadata_.resize(layout.slot + 1, 0);
    if (const std::int32_t known = metadata_[layout.slot]) {
        std::uint8_t* p = Grow(9);
        p[0] = static_cast<std::uint8_t>(NrbfRecord::ClassWithId);
        Store32(p + 1, static_cast<std::uint32_t>(id));
        Store32(p + 5, static_cast<std::uint32_t>(known));
        return;
    }
    std::int32_t libraryId = 0;
    if (!layout.IsSystem()) libraryId = LibraryId(layout.library);
    // Member types' libraries go out now, while no record is open; AdditionalInfo later only looks
    // them up.
    for (const NrbfType& t : layout.memberTypes) {
        if (t.binary == NrbfBinaryType::Class) LibraryId(t.library);
    }
    U8(static_cast<std::uint8_t>(layout.IsSystem() ? NrbfRecord::SystemClassWithMembersAndTypes
                                                   : NrbfRecord::ClassWithMembersAndTypes));
    Int32(id);
    Text(layout.name);
    Int32(static_cast<std::int32_t>(layout.memberNames.size()));
    for (const std::string& name : layout.memberNames) Text(name);
    // The format wants all type codes first and then all their details, hence two passes over the
    // same list.
    for (const NrbfType& t : layout.memberTypes) U8(static_cast<std::uint8_t>(t.binary));
    for (const NrbfType& t : layout.memberTypes) AdditionalInfo(t);
    if (!layout.IsSystem()) Int32(libraryId);
    // Later objects of this layout name this record. An inline value's negative id works too, as
    // only 0 means unsent.
    metadata_[layout.slot] = id;
}

void NrbfStreamWriter::PrimitiveArray(std::int32_t id, std::size_t length, NrbfPrimitive element)
{
    const std::int32_t n = Length(length);
    U8(static_cast<std::uint8_t>(NrbfRecord::ArraySinglePrimitive));
    Int32(id);
    Int32(n);
    U8(static_cast<std::uint8_t>(element));
}

void NrbfStreamWriter::SingleArray(NrbfRecord record, std::int32_t id, std::size_t length)
{
    const std::int32_t n = Length(length);
    U8(static_cast<std::uint8_t>(record));
    Int32(id);
    Int32(n);
}

void NrbfStreamWriter::BinaryArray(std::int32_t id, std::size_t length, const NrbfType& element)
{
    const std::int32_t n = Length(length);
    // Announced ahead of the array record for the same reason as in ClassHeader.
    if (element.binary == NrbfBinaryType::Class) LibraryId(element.library);
    U8(static_cast<std::uint8_t>(NrbfRecord::BinaryArray));
    Int32(id);
    // Class elements make a Single array; elements that are themselves declared as array codes
    // make it Jagged. Both have the rank 1 written below.
    const bool single = element.binary == NrbfBinaryType::Class || element.binary == NrbfBinaryType::SystemClass;
    U8(static_cast<std::uint8_t>(single ? NrbfArrayKind::Single : NrbfArrayKind::Jagged));
    Int32(1);
    Int32(n);
    U8(static_cast<std::uint8_t>(element.binary));
    AdditionalInfo(element);
}

} // namespace Engine
