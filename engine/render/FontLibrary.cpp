/*
 * Opens one font file at the sizes asked for and answers glyph and line metrics from it, keeping
 * open faces and advances until the path changes. The search for a file waits until Face misses
 * its cache. The first failure sets failed_, so later misses return null without logging again,
 * and the metrics fall back to fixed proportions of the size.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/FontLocator.h"

#include <SDL_ttf.h>

#include <cmath>
#include <string>

namespace Engine {

namespace {

bool IsWide(char32_t c)
{
    // The excluded range holds the halfwidth katakana and Hangul forms, which take half a cell
    // although they sit among wide characters.
    return c >= 0x2E80 && c < 0xFFF0 && !(c >= 0xFF61 && c <= 0xFFDC);
}

} // namespace

FontLibrary& FontLibrary::Instance()
{
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary()
{
    CloseAll();
}

void FontLibrary::CloseAll()
{
    for (auto& [key, face] : faces_) {
        if (face) TTF_CloseFont(face);
    }
    faces_.clear();
    advances_.clear();
}

void FontLibrary::SetFontPath(const std::filesystem::path& path)
{
    // Setting the same path again keeps the open faces; otherwise they must be closed, as they
    // belong to the old file.
    if (path == path_ && searched_) return;
    CloseAll();
    path_ = path;
    // An empty path leaves searched_ false, so the next Face miss searches again.
    searched_ = !path.empty();
    failed_ = false;
}

void FontLibrary::EnsurePath()
{
    if (searched_) return;
    searched_ = true;
    if (auto found = FindCjkFont()) path_ = *found;
}

bool FontLibrary::HasFont()
{
    return Face(16, false) != nullptr;
}

TTF_Font* FontLibrary::Face(int size, bool bold)
{
    if (size < 1) size = 1;
    const auto key = std::make_pair(size, bold);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    EnsurePath();
    if (failed_) return nullptr;
    if (path_.empty()) {
        Log::Error("no CJK font was found; texts are drawn without glyphs");
        failed_ = true;
        return nullptr;
    }
    if (TTF_WasInit() <= 0 && TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    TTF_Font* face = TTF_OpenFont(path_.string().c_str(), size);
    if (!face) {
        Log::Error("could not open the font " + path_.string() + ": " + TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    faces_[key] = face;
    return face;
}

float FontLibrary::Advance(char32_t c, int size, bool bold)
{
    // Bit 0 is bold, bits 1 to 23 the size, the rest the codepoint: 'A' (0x41) at 16 bold gives
    // 0x41000021.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(c) << 24) | (static_cast<std::uint64_t>(size & 0x7FFFFF) << 1) | (bold ? 1u : 0u);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    // Without a face, size 15 gives 15 for a wide character and 8 for a narrow one (7.5 rounded
    // up).
    float advance = IsWide(c) ? static_cast<float>(size) : std::round(size * 0.5f);
    if (TTF_Font* face = Face(size, bold)) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        if (TTF_GlyphMetrics32(face, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &adv) == 0)
            advance = static_cast<float>(adv);
    }
    advances_[key] = advance;
    return advance;
}

int FontLibrary::LineHeight(int size)
{
    if (TTF_Font* face = Face(size, false)) return TTF_FontHeight(face);
    return static_cast<int>(std::lround(size * 1.3f));
}

int FontLibrary::Ascent(int size)
{
    if (TTF_Font* face = Face(size, false)) return TTF_FontAscent(face);
    return static_cast<int>(std::lround(size * 1.05f));
}

} // namespace Engine
