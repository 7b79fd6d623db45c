/*
 * Checks the scheme of an address, then records it or passes it to SDL. The check comes before the
 * mode, so recording runs see the same refusals, and opened_ gains an address only on success.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/net/Url.h"

#include <SDL.h>

namespace Engine {

bool UrlOpener::Open(std::string_view url)
{
    auto parts = ParseUrl(url);
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        Log::Warning("refused to open a page that is not an http or https address");
        return false;
    }
    if (mode_ == Mode::Record) {
        opened_.emplace_back(url);
        return true;
    }
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::Warning(std::string("cannot open the browser: ") + SDL_GetError());
        return false;
    }
    opened_.push_back(text);
    return true;
}

} // namespace Engine
