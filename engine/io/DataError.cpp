/*
 * Joins a problem's parts with colons, skipping an empty location.
 */
#include "engine/io/DataError.h"

namespace Engine {

std::string DataError::ToString() const
{
    if (location.empty()) return file + ": " + message;
    return file + ": " + location + ": " + message;
}

} // namespace Engine
