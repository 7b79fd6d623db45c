#pragma once

#include <ostream>
#include <string>

namespace Engine {

// One problem found in a data file: the file, where in it (a JSON pointer such as "/entries/3/file",
// or "line 12"), and what is wrong.
struct DataError {
    std::string file;
    std::string location;
    std::string message;

    // "file: location: message", or "file: message" without a location.
    std::string ToString() const;
};

inline std::ostream& operator<<(std::ostream& out, const DataError& e)
{
    return out << e.ToString();
}

} // namespace Engine
