/*
 * Splits an enumeration's stringized member list into names whose positions serve as the values.
 */
#include "data/config/EnumTraits.h"

namespace Halvek::Config::Detail {

std::vector<std::string> SplitEnumNames(std::string_view list)
{
    std::vector<std::string> names;
    std::string current;
    for (char c : list) {
        if (c == ',') {
            names.push_back(current);
            current.clear();
        } else if (c != ' ' && c != '\n' && c != '\t') {
            current += c;
        }
    }
    // The last name has no comma after it to store it.
    if (!current.empty()) {
        names.push_back(current);
    }
    return names;
}

} // namespace Halvek::Config::Detail
