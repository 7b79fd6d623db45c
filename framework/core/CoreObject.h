#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Corvale::Framework::Runtime {

// What each start-up stage creates by class name (CoreMain, CoreHotFix): an object whose
// InitComponents fills the static accessors. A class known by name only through RegisterCoreType.
class CoreObject {
public:
    virtual ~CoreObject() = default;
    virtual void InitComponents() {}

    using Factory = std::function<std::unique_ptr<CoreObject>()>;
    static void RegisterCoreType(const std::string& simpleName, Factory factory);
    // Null, with an error logged, for a name nobody registered.
    static std::unique_ptr<CoreObject> CreateCoreType(const std::string& simpleName);
};

} // namespace Corvale::Framework::Runtime
