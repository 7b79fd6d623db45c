/*
 * Builds the declared types that records carry and spells their .NET names. The factories pick the
 * binary code and fill only the fields that code uses; generic and array factories compose their
 * names from the TypeName or QualifiedName of their parts, so nested types come out by repeated
 * calls. The flavor is kept beside the wire fields and serves only to tell value types from
 * references.
 */
#include "engine/serial/NrbfType.h"

namespace Engine {

std::string_view NrbfPrimitiveTypeName(NrbfPrimitive primitive)
{
    switch (primitive) {
    case NrbfPrimitive::Boolean: return "System.Boolean";
    case NrbfPrimitive::Byte: return "System.Byte";
    case NrbfPrimitive::Char: return "System.Char";
    case NrbfPrimitive::Decimal: return "System.Decimal";
    case NrbfPrimitive::Double: return "System.Double";
    case NrbfPrimitive::Int16: return "System.Int16";
    case NrbfPrimitive::Int32: return "System.Int32";
    case NrbfPrimitive::Int64: return "System.Int64";
    case NrbfPrimitive::SByte: return "System.SByte";
    case NrbfPrimitive::Single: return "System.Single";
    case NrbfPrimitive::TimeSpan: return "System.TimeSpan";
    case NrbfPrimitive::DateTime: return "System.DateTime";
    case NrbfPrimitive::UInt16: return "System.UInt16";
    case NrbfPrimitive::UInt32: return "System.UInt32";
    case NrbfPrimitive::UInt64: return "System.UInt64";
    case NrbfPrimitive::String: return "System.String";
    // The empty name doubles as the "no such type" answer that NrbfIsValuePrimitive tests for.
    default: return {};
    }
}

bool NrbfIsValuePrimitive(NrbfPrimitive primitive)
{
    // String has a name but is a reference with its own record, so it is excluded by hand.
    return primitive != NrbfPrimitive::String && !NrbfPrimitiveTypeName(primitive).empty();
}

NrbfType NrbfType::Primitive(NrbfPrimitive primitive)
{
    NrbfType t;
    t.binary = NrbfBinaryType::Primitive;
    t.primitive = primitive;
    return t;
}

NrbfType NrbfType::String()
{
    NrbfType t;
    t.binary = NrbfBinaryType::String;
    return t;
}

NrbfType NrbfType::Object()
{
    // The field defaults already describe System.Object.
    return NrbfType{};
}

NrbfType NrbfType::SystemClass(std::string name, Flavor flavor)
{
    NrbfType t;
    t.binary = NrbfBinaryType::SystemClass;
    t.className = std::move(name);
    t.flavor = flavor;
    return t;
}

NrbfType NrbfType::Class(std::string name, std::string library, Flavor flavor)
{
    NrbfType t;
    t.binary = NrbfBinaryType::Class;
    t.className = std::move(name);
    t.library = std::move(library);
    t.flavor = flavor;
    return t;
}

NrbfType NrbfType::Enum(std::string name, std::string library)
{
    // An enum is declared on the wire like a class; just the flavor marks it as a value type.
    return Class(std::move(name), std::move(library), Flavor::Enum);
}

NrbfType NrbfType::ArrayOf(const NrbfType& element)
{
    NrbfType t;
    switch (element.binary) {
    case NrbfBinaryType::Primitive:
        // The array code replaces the element's, and the primitive field now names the element:
        // Int32 becomes a PrimitiveArray of Int32.
        t.binary = NrbfBinaryType::PrimitiveArray;
        t.primitive = element.primitive;
        return t;
    case NrbfBinaryType::String: t.binary = NrbfBinaryType::StringArray; return t;
    case NrbfBinaryType::Object: t.binary = NrbfBinaryType::ObjectArray; return t;
    // The array stays in its element's library, and the default flavor makes it a reference even
    // when the element is a struct or enum. An array of "Foo[]" comes here too and becomes
    // "Foo[][]".
    case NrbfBinaryType::Class: return Class(element.TypeName() + "[]", element.library);
    default:
        // Arrays of system classes and arrays of arrays live in mscorlib.
        return SystemClass(element.TypeName() + "[]");
    }
}

NrbfType NrbfType::ListOf(const NrbfType& element)
{
    // The outer brackets enclose the argument list and the inner ones a single argument, whose
    // qualified name contains commas itself. A list of ints reads "List`1[[System.Int32, mscorlib,
    // ...]]" after its namespace.
    return SystemClass("System.Collections.Generic.List`1[[" + element.QualifiedName() + "]]");
}

NrbfType NrbfType::DictionaryOf(const NrbfType& key, const NrbfType& value)
{
    return SystemClass("System.Collections.Generic.Dictionary`2[[" + key.QualifiedName() + "],[" + value.QualifiedName() + "]]");
}

NrbfType NrbfType::KeyValuePairOf(const NrbfType& key, const NrbfType& value)
{
    return SystemClass("System.Collections.Generic.KeyValuePair`2[[" + key.QualifiedName() + "],[" + value.QualifiedName() + "]]",
                       Flavor::Struct);
}

NrbfType NrbfType::ValueTupleOf(const std::vector<NrbfType>& items)
{
    // The number after the backquote is the count of type arguments, so two items give
    // "ValueTuple`2[[...],[...]]".
    std::string name = "System.ValueTuple`" + std::to_string(items.size()) + "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) name += ",";
        name += '[';
        name += items[i].QualifiedName();
        name += ']';
    }
    name += "]";
    return SystemClass(std::move(name), Flavor::Struct);
}

std::string NrbfType::TypeName() const
{
    switch (binary) {
    case NrbfBinaryType::Primitive: return std::string(NrbfPrimitiveTypeName(primitive));
    case NrbfBinaryType::String: return "System.String";
    case NrbfBinaryType::Object: return "System.Object";
    case NrbfBinaryType::ObjectArray: return "System.Object[]";
    case NrbfBinaryType::StringArray: return "System.String[]";
    case NrbfBinaryType::PrimitiveArray: return std::string(NrbfPrimitiveTypeName(primitive)) + "[]";
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class: return className;
    }
    return className;
}

std::string NrbfType::QualifiedName() const
{
    // Only Class carries its own library; primitives, strings, their arrays and system classes are
    // all qualified with mscorlib.
    const std::string_view lib = binary == NrbfBinaryType::Class ? std::string_view(library) : kNrbfSystemLibrary;
    return TypeName() + ", " + std::string(lib);
}

bool NrbfType::IsValueType() const
{
    // Primitives count whatever their flavor, because Primitive() leaves it at Reference.
    return binary == NrbfBinaryType::Primitive || flavor != Flavor::Reference;
}

bool NrbfType::operator==(const NrbfType& other) const
{
    // Flavor is left out, so a struct and a reference type with the same name and library compare
    // equal.
    return binary == other.binary && primitive == other.primitive && className == other.className && library == other.library;
}

} // namespace Engine
