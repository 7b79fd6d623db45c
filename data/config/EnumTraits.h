#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Halvek::Config {

// Names of the members of a configuration enumeration, by value. Enumerations of the configuration are
// dense from 0, so the member list doubles as the value table; content names them by member name.
template <class E>
struct EnumTraits {
    static constexpr bool known = false;
};

namespace Detail {
std::vector<std::string> SplitEnumNames(std::string_view list);
}

template <class E>
concept ConfigEnum = EnumTraits<E>::known;

template <ConfigEnum E>
const std::vector<std::string>& EnumNames()
{
    static const std::vector<std::string> names = Detail::SplitEnumNames(EnumTraits<E>::list);
    return names;
}

template <ConfigEnum E>
std::string_view EnumName(E value)
{
    const auto& names = EnumNames<E>();
    const auto index = static_cast<std::size_t>(value);
    return index < names.size() ? std::string_view(names[index]) : std::string_view();
}

// Exact-case parse of a member name; false for an unknown name.
template <ConfigEnum E>
bool TryParseEnum(std::string_view name, E& out)
{
    const auto& names = EnumNames<E>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

template <ConfigEnum E>
int EnumCount()
{
    return static_cast<int>(EnumNames<E>().size());
}

} // namespace Halvek::Config

// Declares a dense int enumeration and registers its member names (must be used at global scope, inside
// the namespace given).
#define HALVEK_ENUM(NS, NAME, ...)                                                                                               \
    namespace NS {                                                                                                               \
    enum class NAME : int { __VA_ARGS__ };                                                                                       \
    }                                                                                                                            \
    template <>                                                                                                                  \
    struct Halvek::Config::EnumTraits<NS::NAME> {                                                                                \
        static constexpr bool known = true;                                                                                      \
        static constexpr std::string_view typeName = #NAME;                                                                      \
        static constexpr std::string_view list = #__VA_ARGS__;                                                                   \
    };
