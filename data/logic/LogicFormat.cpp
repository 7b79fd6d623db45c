/*
 * Formats texts and numbers through the engine's formatter and keeps a FormatError from reaching
 * the caller.
 */
#include "data/logic/LogicFormat.h"

#include "engine/core/Log.h"

namespace Halvek::Logic {

std::string FormatText(std::string_view format, std::initializer_list<Engine::FormatArg> args)
{
    try {
        return Engine::FormatList(format, args);
    } catch (const Engine::FormatError& e) {
        // Exceptions of other types still pass through to the caller.
        Engine::Log::Error(std::string("bad text format \"") + std::string(format) + "\": " + e.what());
        return std::string(format);
    }
}

std::string FloatText(float value)
{
    return Engine::ToString(value);
}

} // namespace Halvek::Logic
