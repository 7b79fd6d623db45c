/*
 * Turns runtime type information into dotted names. The full-name overloads pass type.name()
 * through Demangle, which undoes the mangling and swaps each "::" for a dot; the simple-name
 * overloads then cut that result after its last namespace dot.
 */
#include "framework/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Corvale::Framework::Runtime {

namespace {
std::string Demangle(const char* mangled)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer frees it with std::free; on failure
    // the mangled name is used as it stands.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}
} // namespace

std::string TypeFullName(const std::type_info& type)
{
    return Demangle(type.name());
}

std::string TypeFullName(std::type_index type)
{
    return Demangle(type.name());
}

std::string TypeSimpleName(std::type_index type)
{
    const std::string full = TypeFullName(type);
    const std::size_t end = full.find('<');
    // Searching back from the first '<' keeps dots inside template arguments out of play:
    // "A.B<C.D>" is cut at the dot before B.
    const std::size_t dot = full.rfind('.', end == std::string::npos ? std::string::npos : end);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string TypeSimpleName(const std::type_info& type)
{
    const std::string full = TypeFullName(type);
    // Template arguments may hold dots of their own; the simple name ends before them.
    const std::size_t end = full.find('<');
    const std::size_t dot = full.rfind('.', end == std::string::npos ? std::string::npos : end);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

} // namespace Corvale::Framework::Runtime
