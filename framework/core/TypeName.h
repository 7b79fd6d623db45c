#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Corvale::Framework::Runtime {

// Class names as the framework reports them: the full name with its namespaces joined by dots
// ("Corvale.Framework.Runtime.UI.UIConfig"), and the simple name without them ("UIConfig").
std::string TypeFullName(const std::type_info& type);
std::string TypeSimpleName(const std::type_info& type);
std::string TypeFullName(std::type_index type);
std::string TypeSimpleName(std::type_index type);

} // namespace Corvale::Framework::Runtime
