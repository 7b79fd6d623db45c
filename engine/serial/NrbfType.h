#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Primitive type codes of the .NET binary format (values are the codes on the wire).
enum class NrbfPrimitive : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// How a member or an array element is declared (the format's BinaryTypeEnumeration).
enum class NrbfBinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The library every game class is written under; readers ignore library names.
inline constexpr std::string_view kNrbfGameLibrary = "Halvek, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kNrbfSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// "System.Int32" for Int32 and so on; empty for None, Null and unknown codes.
std::string_view NrbfPrimitiveTypeName(NrbfPrimitive primitive);
// True for the codes a primitive slot may hold (everything but None, Null, String and unused codes).
bool NrbfIsValuePrimitive(NrbfPrimitive primitive);

// A declared type as the format records it, plus what the writer needs to pick comparers and to
// write value types inline. Equality compares only what goes on the wire.
struct NrbfType {
    enum class Flavor : std::uint8_t { Reference, Struct, Enum };

    NrbfBinaryType binary = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None; // Primitive and PrimitiveArray
    std::string className;                         // SystemClass and Class (array classes end in "[]")
    std::string library;                           // Class only
    Flavor flavor = Flavor::Reference;

    static NrbfType Primitive(NrbfPrimitive primitive);
    static NrbfType Boolean() { return Primitive(NrbfPrimitive::Boolean); }
    static NrbfType Int32() { return Primitive(NrbfPrimitive::Int32); }
    static NrbfType Int64() { return Primitive(NrbfPrimitive::Int64); }
    static NrbfType Single() { return Primitive(NrbfPrimitive::Single); }
    static NrbfType Double() { return Primitive(NrbfPrimitive::Double); }
    static NrbfType DateTime() { return Primitive(NrbfPrimitive::DateTime); }
    static NrbfType String();
    static NrbfType Object();
    static NrbfType SystemClass(std::string name, Flavor flavor = Flavor::Reference);
    static NrbfType Class(std::string name, std::string library = std::string(kNrbfGameLibrary),
                          Flavor flavor = Flavor::Reference);
    static NrbfType Enum(std::string name, std::string library = std::string(kNrbfGameLibrary));

    // The declared type of an array of `element` (int[] is a primitive array, Foo[] a class "Foo[]").
    static NrbfType ArrayOf(const NrbfType& element);
    static NrbfType ListOf(const NrbfType& element);
    static NrbfType DictionaryOf(const NrbfType& key, const NrbfType& value);
    static NrbfType KeyValuePairOf(const NrbfType& key, const NrbfType& value);
    static NrbfType ValueTupleOf(const std::vector<NrbfType>& items);

    // The type's full name ("System.Int32", "Halvek.Logic.AttrType", "System.Int32[]").
    std::string TypeName() const;
    // The name with its library, as generic arguments spell it.
    std::string QualifiedName() const;
    bool IsValueType() const;

    bool operator==(const NrbfType& other) const;
};

} // namespace Engine
