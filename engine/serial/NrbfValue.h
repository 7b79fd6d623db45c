#pragma once

#include "engine/serial/NrbfType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class NrbfObject;
class NrbfClass;
class NrbfArray;

// One slot of a graph: null, a primitive, a string, or an object of the graph. Strings are values
// (shared, immutable) because the game never cares whether two strings are one object; class and
// array objects are referenced, so shared objects stay shared.
class NrbfValue {
public:
    enum class Kind : std::uint8_t { Null, Primitive, String, Object };

    NrbfValue() = default;

    static NrbfValue Boolean(bool v);
    static NrbfValue Byte(std::uint8_t v);
    static NrbfValue SByte(std::int8_t v);
    static NrbfValue Char(char32_t v);
    static NrbfValue Int16(std::int16_t v);
    static NrbfValue UInt16(std::uint16_t v);
    static NrbfValue Int32(std::int32_t v);
    static NrbfValue UInt32(std::uint32_t v);
    static NrbfValue Int64(std::int64_t v);
    static NrbfValue UInt64(std::uint64_t v);
    static NrbfValue Single(float v);
    static NrbfValue Double(double v);
    // .NET's 64-bit DateTime word: ticks in the low 62 bits, the kind in the top two.
    static NrbfValue DateTime(std::uint64_t word);
    static NrbfValue TimeSpan(std::int64_t ticks);
    // Decimals travel as their invariant text ("12.5").
    static NrbfValue Decimal(std::string text);
    static NrbfValue String(std::string text);
    static NrbfValue String(std::shared_ptr<const std::string> text);
    static NrbfValue Object(NrbfObject* object);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsObject() const { return kind_ == Kind::Object; }
    // The primitive code, or None when the value is not a primitive.
    NrbfPrimitive Primitive() const { return kind_ == Kind::Primitive ? primitive_ : NrbfPrimitive::None; }

    // Each accessor answers only when the value has exactly that type.
    std::optional<bool> AsBoolean() const;
    std::optional<std::int32_t> AsInt32() const;
    std::optional<std::int64_t> AsInt64() const;
    std::optional<float> AsSingle() const;
    std::optional<double> AsDouble() const;
    std::optional<std::uint64_t> AsDateTime() const;
    // Any integer primitive (signed, unsigned, char) widened; nullopt for the rest and for a UInt64
    // beyond the int64 range.
    std::optional<std::int64_t> AsInteger() const;
    // String, and the text of a Decimal.
    std::optional<std::string_view> AsString() const;
    NrbfObject* AsObject() const { return kind_ == Kind::Object ? object_ : nullptr; }
    NrbfClass* AsClass() const;
    NrbfArray* AsArray() const;

    // The raw 64 bits of a primitive (floats by their bit patterns).
    std::uint64_t Bits() const { return bits_; }
    const std::shared_ptr<const std::string>& SharedText() const { return text_; }

    // Same kind, same primitive type and bits, same text, same object.
    bool operator==(const NrbfValue& other) const;

private:
    static NrbfValue MakePrimitive(NrbfPrimitive primitive, std::uint64_t bits);

    Kind kind_ = Kind::Null;
    NrbfPrimitive primitive_ = NrbfPrimitive::None;
    std::uint64_t bits_ = 0;
    NrbfObject* object_ = nullptr;
    std::shared_ptr<const std::string> text_;
};

// What a class record says about its class: the name, the library (empty for mscorlib), and the
// members in record order. Objects of one class share one layout, which the writer sends once.
struct NrbfLayout {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<NrbfType> memberTypes;
    bool valueType = false; // written inline where it is used, never shared
    bool typesKnown = true; // false for records read without member types

    bool IsSystem() const { return library.empty(); }
    // The member's position, or -1.
    int IndexOf(std::string_view member) const;
};

class NrbfObject {
public:
    enum class Kind : std::uint8_t { Class, Array };

    virtual ~NrbfObject() = default;
    Kind GetKind() const { return kind_; }
    // The id the object had in the stream it was read from (0 for objects built in memory).
    std::int32_t StreamId() const { return streamId_; }
    void SetStreamId(std::int32_t id) { streamId_ = id; }

protected:
    explicit NrbfObject(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
    std::int32_t streamId_ = 0;
};

class NrbfClass final : public NrbfObject {
public:
    explicit NrbfClass(std::shared_ptr<const NrbfLayout> layout);

    const NrbfLayout& Layout() const { return *layout_; }
    const std::shared_ptr<const NrbfLayout>& SharedLayout() const { return layout_; }
    const std::string& Name() const { return layout_->name; }

    std::size_t MemberCount() const { return values_.size(); }
    // The member's value, or nullptr when the class has no such member.
    const NrbfValue* Member(std::string_view name) const;
    // A field that may be a private one of a base class, which .NET names "Base+name": the exact name
    // first, else the first "<anything>+name".
    const NrbfValue* MemberOrInherited(std::string_view name) const;
    // Sets a member by name; false when the layout has no such member.
    bool Set(std::string_view name, NrbfValue value);
    NrbfValue& At(std::size_t index) { return values_[index]; }
    const NrbfValue& At(std::size_t index) const { return values_[index]; }

private:
    std::shared_ptr<const NrbfLayout> layout_;
    std::vector<NrbfValue> values_;
};

class NrbfArray final : public NrbfObject {
public:
    explicit NrbfArray(NrbfType element) : NrbfObject(Kind::Array), element_(std::move(element)) {}

    const NrbfType& Element() const { return element_; }
    std::vector<NrbfValue>& Items() { return items_; }
    const std::vector<NrbfValue>& Items() const { return items_; }

private:
    NrbfType element_;
    std::vector<NrbfValue> items_;
};

} // namespace Engine
