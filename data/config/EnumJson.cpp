/*
 * Turns an enumeration member written as a name or a number into its position in names, which
 * ReadEnum casts straight to the enumeration, so the list must be in value order.
 */
#include "data/config/EnumJson.h"

#include <algorithm>
#include <cstdint>

namespace Halvek::Config {

Engine::Result<int> ReadEnumIndex(const nlohmann::ordered_json& json, std::string_view typeName,
                                  const std::vector<std::string>& names)
{
    if (json.is_string()) {
        const auto& name = json.get_ref<const std::string&>();
        const auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) return Engine::Fail("unknown " + std::string(typeName) + " \"" + name + "\"");
        // With the names A, B, C, "B" gives 1.
        return static_cast<int>(it - names.begin());
    }
    if (json.is_number_integer()) {
        // Read wide: a number past int must not wrap round onto a member.
        const auto wide = json.get<std::int64_t>();
        if (wide < 0 || wide >= static_cast<std::int64_t>(names.size())) {
            return Engine::Fail("no " + std::string(typeName) + " has the value " + std::to_string(wide));
        }
        return static_cast<int>(wide);
    }
    // Null, booleans, objects and numbers written with a fraction, such as 1.0, end here.
    return Engine::Fail("expected a " + std::string(typeName) + " name");
}

} // namespace Halvek::Config
