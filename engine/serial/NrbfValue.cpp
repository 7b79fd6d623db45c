/*
 * Builds and reads the tagged values of a .NET binary object graph, and the class objects that
 * hold them by member name. The primitive factories store their argument as 64 bits next to a type
 * code, while strings and decimals carry shared text and objects a plain pointer. The accessors
 * check that tag before undoing the storage step, so a mismatch gives an empty result. A class
 * object pairs a shared layout with a vector of values, and a name's position in the layout is its
 * slot in the vector.
 */
#include "engine/serial/NrbfValue.h"

#include <cstring>
#include <limits>

namespace Engine {

namespace {

template <typename T>
std::uint64_t BitsOf(T v)
{
    // Zeroed first because a float fills only four of the eight bytes; the rest must not vary, or
    // operator== would tell equal floats apart.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v);
    return bits;
}

// Takes back the same leading bytes that BitsOf filled, so T must be the type that was stored.
template <typename T>
T FromBits(std::uint64_t bits)
{
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

NrbfValue NrbfValue::MakePrimitive(NrbfPrimitive primitive, std::uint64_t bits)
{
    NrbfValue v;
    v.kind_ = Kind::Primitive;
    v.primitive_ = primitive;
    v.bits_ = bits;
    return v;
}

NrbfValue NrbfValue::Boolean(bool v)
{
    return MakePrimitive(NrbfPrimitive::Boolean, v ? 1 : 0);
}
NrbfValue NrbfValue::Byte(std::uint8_t v)
{
    return MakePrimitive(NrbfPrimitive::Byte, v);
}
NrbfValue NrbfValue::SByte(std::int8_t v)
{
    // Widening through int64_t copies the sign up: -2 becomes 0xFFFFFFFFFFFFFFFE, which AsInteger
    // reads back as -2 without knowing the source width.
    return MakePrimitive(NrbfPrimitive::SByte, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}
NrbfValue NrbfValue::Char(char32_t v)
{
    return MakePrimitive(NrbfPrimitive::Char, v);
}
NrbfValue NrbfValue::Int16(std::int16_t v)
{
    return MakePrimitive(NrbfPrimitive::Int16, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}
NrbfValue NrbfValue::UInt16(std::uint16_t v)
{
    return MakePrimitive(NrbfPrimitive::UInt16, v);
}
NrbfValue NrbfValue::Int32(std::int32_t v)
{
    return MakePrimitive(NrbfPrimitive::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
}
NrbfValue NrbfValue::UInt32(std::uint32_t v)
{
    return MakePrimitive(NrbfPrimitive::UInt32, v);
}
NrbfValue NrbfValue::Int64(std::int64_t v)
{
    return MakePrimitive(NrbfPrimitive::Int64, static_cast<std::uint64_t>(v));
}
NrbfValue NrbfValue::UInt64(std::uint64_t v)
{
    return MakePrimitive(NrbfPrimitive::UInt64, v);
}
NrbfValue NrbfValue::Single(float v)
{
    return MakePrimitive(NrbfPrimitive::Single, BitsOf(v));
}
NrbfValue NrbfValue::Double(double v)
{
    return MakePrimitive(NrbfPrimitive::Double, BitsOf(v));
}
NrbfValue NrbfValue::DateTime(std::uint64_t word)
{
    return MakePrimitive(NrbfPrimitive::DateTime, word);
}
NrbfValue NrbfValue::TimeSpan(std::int64_t ticks)
{
    return MakePrimitive(NrbfPrimitive::TimeSpan, static_cast<std::uint64_t>(ticks));
}

// The number lives in the text alone and bits_ stays 0, so operator== has to compare decimals by
// text: "1.0" and "1.00" differ.
NrbfValue NrbfValue::Decimal(std::string text)
{
    NrbfValue v = MakePrimitive(NrbfPrimitive::Decimal, 0);
    v.text_ = std::make_shared<const std::string>(std::move(text));
    return v;
}

NrbfValue NrbfValue::String(std::string text)
{
    return String(std::make_shared<const std::string>(std::move(text)));
}

NrbfValue NrbfValue::String(std::shared_ptr<const std::string> text)
{
    // A null pointer becomes a Null value, since operator== dereferences the text of a String
    // without a test.
    if (!text) return {};
    NrbfValue v;
    v.kind_ = Kind::String;
    v.text_ = std::move(text);
    return v;
}

// Keeps the bare pointer and takes no ownership, so the object must outlive this value; null gives
// a Null value.
NrbfValue NrbfValue::Object(NrbfObject* object)
{
    NrbfValue v;
    if (!object) return v;
    v.kind_ = Kind::Object;
    v.object_ = object;
    return v;
}

std::optional<bool> NrbfValue::AsBoolean() const
{
    if (Primitive() != NrbfPrimitive::Boolean) return std::nullopt;
    return bits_ != 0;
}

std::optional<std::int32_t> NrbfValue::AsInt32() const
{
    if (Primitive() != NrbfPrimitive::Int32) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bits_));
}

std::optional<std::int64_t> NrbfValue::AsInt64() const
{
    if (Primitive() != NrbfPrimitive::Int64) return std::nullopt;
    return static_cast<std::int64_t>(bits_);
}

std::optional<float> NrbfValue::AsSingle() const
{
    if (Primitive() != NrbfPrimitive::Single) return std::nullopt;
    return FromBits<float>(bits_);
}

std::optional<double> NrbfValue::AsDouble() const
{
    if (Primitive() != NrbfPrimitive::Double) return std::nullopt;
    return FromBits<double>(bits_);
}

std::optional<std::uint64_t> NrbfValue::AsDateTime() const
{
    if (Primitive() != NrbfPrimitive::DateTime) return std::nullopt;
    return bits_;
}

std::optional<std::int64_t> NrbfValue::AsInteger() const
{
    switch (Primitive()) {
    case NrbfPrimitive::SByte:
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::Int64: return static_cast<std::int64_t>(bits_);
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::Char:
    case NrbfPrimitive::UInt16:
    case NrbfPrimitive::UInt32: return static_cast<std::int64_t>(bits_);
    case NrbfPrimitive::UInt64:
        // One past the int64 maximum, 9223372036854775808, would turn negative in the cast.
        if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(bits_);
    default: return std::nullopt;
    }
}

std::optional<std::string_view> NrbfValue::AsString() const
{
    // The view points into the shared string, so it lasts only while some holder of that text
    // remains.
    if ((kind_ == Kind::String || Primitive() == NrbfPrimitive::Decimal) && text_) return std::string_view(*text_);
    return std::nullopt;
}

NrbfClass* NrbfValue::AsClass() const
{
    if (!object_ || kind_ != Kind::Object || object_->GetKind() != NrbfObject::Kind::Class) return nullptr;
    return static_cast<NrbfClass*>(object_);
}

NrbfArray* NrbfValue::AsArray() const
{
    if (!object_ || kind_ != Kind::Object || object_->GetKind() != NrbfObject::Kind::Array) return nullptr;
    return static_cast<NrbfArray*>(object_);
}

// Floats compare by bit pattern: 0.0 and -0.0 differ, and a NaN equals a NaN with the same bits.
// Objects compare by address, not by content.
bool NrbfValue::operator==(const NrbfValue& other) const
{
    if (kind_ != other.kind_) return false;
    switch (kind_) {
    case Kind::Null: return true;
    case Kind::Object: return object_ == other.object_;
    case Kind::String: return *text_ == *other.text_;
    case Kind::Primitive:
        if (primitive_ != other.primitive_) return false;
        if (primitive_ == NrbfPrimitive::Decimal) return *text_ == *other.text_;
        return bits_ == other.bits_;
    }
    return false;
}

int NrbfLayout::IndexOf(std::string_view member) const
{
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) return static_cast<int>(i);
    }
    return -1;
}

// The layout must not be null, as its member count sizes values_. Slots start as Null and stay so
// until set.
NrbfClass::NrbfClass(std::shared_ptr<const NrbfLayout> layout)
    : NrbfObject(Kind::Class), layout_(std::move(layout)), values_(layout_->memberNames.size())
{
}

// The pointer leads into values_, so a later Set of the same name changes what it shows.
const NrbfValue* NrbfClass::Member(std::string_view name) const
{
    const int index = layout_->IndexOf(name);
    return index < 0 ? nullptr : &values_[static_cast<std::size_t>(index)];
}

const NrbfValue* NrbfClass::MemberOrInherited(std::string_view name) const
{
    if (const NrbfValue* exact = Member(name)) return exact;
    const auto& names = layout_->memberNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& n = names[i];
        // Needs a '+' right before the suffix and at least one character before that: for "id",
        // "Base+id" matches, but "+id" and "Base+grid" do not.
        if (n.size() > name.size() + 1 && n.compare(n.size() - name.size(), name.size(), name) == 0 &&
            n[n.size() - name.size() - 1] == '+')
            return &values_[i];
    }
    return nullptr;
}

bool NrbfClass::Set(std::string_view name, NrbfValue value)
{
    const int index = layout_->IndexOf(name);
    if (index < 0) return false;
    values_[static_cast<std::size_t>(index)] = std::move(value);
    return true;
}

} // namespace Engine
