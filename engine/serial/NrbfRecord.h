/*
 * Gives the byte values that open a record and, inside a BinaryArray record, name its shape.
 * NrbfStreamWriter casts them straight to bytes, so renumbering an entry changes the streams it
 * produces.
 */
#pragma once

#include <cstdint>

namespace Engine {

// Record type codes of the .NET binary format.
enum class NrbfRecord : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// BinaryArray's shape codes.
enum class NrbfArrayKind : std::uint8_t {
    // NrbfStreamWriter uses just this and Jagged.
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

} // namespace Engine
