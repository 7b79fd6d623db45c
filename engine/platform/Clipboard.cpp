/*
 * Hands text to the SDL clipboard, or in Record mode only remembers it. A text that SDL refuses
 * leaves the remembered one unchanged.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace Engine {

bool Clipboard::SetText(std::string_view utf8)
{
    const std::string text(utf8);
    if (mode_ == Mode::System) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(text.c_str()) != 0) {
            Log::Warning("cannot set the clipboard text");
            return false;
        }
    }
    last_ = text;
    return true;
}

} // namespace Engine
