/*
 * Draws sprites, glyphs, quads and text through an SDL renderer, into a window or into an
 * offscreen surface that can be saved as PNG. Canvas y points up; CanvasToPixel flips and scales
 * it for DrawGeometry, DrawQuad and PushClip, while FillRect and DrawText take pixels with y
 * pointing down. TextureOf and Glyph fill two caches, each with a byte count and a list ordered by
 * last use. Present ends the frame and may evict from both caches, so textures they hand out must
 * not be kept past it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Engine {

namespace {

// One buffer reused by each DrawGeometry call, so that its capacity is kept instead of allocated
// per draw. Its contents last until the next call.
std::vector<SDL_Vertex>& Scratch()
{
    static std::vector<SDL_Vertex> vertices;
    return vertices;
}

// An SDL stream that appends what is written to a growing buffer: the encoder's output stays in memory
// until it is known whole.
SDL_RWops* BufferStream(std::vector<std::uint8_t>& buffer)
{
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return nullptr;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &buffer;
    stream->hidden.unknown.data2 = nullptr; // the position, as an offset
    stream->size = [](SDL_RWops* rw) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1)->size());
    };
    stream->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const Sint64 at = static_cast<Sint64>(reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2));
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : static_cast<Sint64>(bytes->size());
        const Sint64 to = base + offset;
        // Seeking past the end is allowed; a later write there grows the buffer and fills the gap
        // with zeros.
        if (to < 0) return SDL_SetError("seek before the start of the picture");
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(to));
        return to;
    };
    // The stream is for writing; a read reports that nothing was read.
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
        const std::size_t at = reinterpret_cast<std::uintptr_t>(rw->hidden.unknown.data2);
        const std::size_t length = size * count;
        // Grows the buffer but never shrinks it, so that writing after a seek back overwrites in
        // place: with 100 bytes held, 4 bytes written at offset 8 end at 12 and the size stays
        // 100.
        if (bytes->size() < at + length) bytes->resize(at + length);
        if (length > 0) std::memcpy(bytes->data() + at, data, length);
        rw->hidden.unknown.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(at + length));
        return count;
    };
    // Frees the stream alone. The buffer belongs to the caller and must outlive the stream.
    stream->close = [](SDL_RWops* rw) -> int {
        SDL_FreeRW(rw);
        return 0;
    };
    return stream;
}

// Lets a unique_ptr release a surface through SDL.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A copy of an ARGB8888 picture with every pixel's colour replaced by its grey, alpha kept.
std::unique_ptr<SDL_Surface, SurfaceFree> Desaturated(SDL_Surface* source)
{
    // The conversion allocates a new surface, so the sprite's own pixels stay in colour.
    std::unique_ptr<SDL_Surface, SurfaceFree> copy(SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!copy) return copy;
    auto* pixels = static_cast<std::uint8_t*>(copy->pixels);
    for (int y = 0; y < copy->h; ++y) {
        // The pitch is the row length in bytes and may be more than 4 times the width, so each row
        // is found through it.
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t g =
                GrayOf(static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p));
            // The alpha byte stays on top and the grey fills the other three: 0x80FF0000 has grey
            // 77 (0x4D) and becomes 0x804D4D4D.
            row[x] = (p & 0xFF000000u) | (g << 16) | (g << 8) | g;
        }
    }
    return copy;
}

// A null surface is accepted and ends in the same log line and null result as a failed upload. The
// surface stays the caller's to free.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface, const std::string& name)
{
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    else Log::Error("could not make a texture of the sprite " + name + ": " + SDL_GetError());
    return texture;
}

// Without a graphics device OpenGL is a software rasteriser too, and loading it (a shader compiler
// among it) costs more resident memory than the rest of the game; SDL's own software renderer draws the
// same frames, as the offscreen screenshots draw them. A renderer asked for by name
// (SDL_RENDER_DRIVER) is left to SDL.
bool UseSoftwareRenderer()
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return (asked == nullptr || *asked == '\0') && !HasGraphicsDevice();
}

} // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window)
{
    SDL_Renderer* sdl = nullptr;
    if (UseSoftwareRenderer()) {
        // SDL would otherwise try an OpenGL context of its own to present the window's pixels.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (sdl) Log::Info("no graphics device: the window is drawn by the software renderer");
    } else {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    // A second chance without acceleration, for when the accelerated renderer can't be made.
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        Log::Error(std::string("could not create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL itself scales the canvas size to the window here, so scaleX_ and scaleY_ are not touched
    // as they are in Offscreen.
    SDL_RenderSetLogicalSize(sdl, kCanvasWidth, kCanvasHeight);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::unique_ptr<Renderer> r(new Renderer());
    r->renderer_ = sdl;
    return r;
}

std::unique_ptr<Renderer> Renderer::Offscreen(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("could not create the offscreen canvas: ") + SDL_GetError());
        return nullptr;
    }
    // The software renderer draws straight into the surface but doesn't own it, so the surface is
    // freed separately, here on failure and otherwise in the destructor.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        Log::Error(std::string("could not create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::unique_ptr<Renderer> r(new Renderer());
    r->renderer_ = sdl;
    r->surface_ = surface;
    // A picture half as wide as the canvas gets a scaleX_ of 0.5. The two axes scale apart, so
    // another aspect ratio stretches the picture.
    r->scaleX_ = static_cast<float>(width) / kCanvasWidth;
    r->scaleY_ = static_cast<float>(height) / kCanvasHeight;
    return r;
}

// The order matters: destroying an SDL renderer also frees its textures, so they go before it, and
// the surface goes last because an offscreen renderer draws into it.
Renderer::~Renderer()
{
    for (auto& [key, entry] : textures_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        if (entry.gray) SDL_DestroyTexture(entry.gray);
    }
    DropGlyphs();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::SetFontPath(const std::filesystem::path& path)
{
    FontLibrary::Instance().SetFontPath(path);
    // The cached glyph textures were rasterised from the previous font and would go on being
    // drawn.
    DropGlyphs();
}

const std::filesystem::path& Renderer::FontPath() const
{
    return FontLibrary::Instance().FontPath();
}

void Renderer::Clear(Color32 c)
{
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
    // Puts back the innermost clip, so clearing within a PushClip and PopClip pair doesn't disturb
    // it.
    ApplyClip();
}

void Renderer::FillRect(const RectI& rect, Color32 c)
{
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer_, &r);
}

RectI Renderer::MeasureText(std::string_view utf8, int pointSize)
{
    TTF_Font* font = FontLibrary::Instance().Face(pointSize, false);
    if (!font || utf8.empty()) return {};
    int w = 0, h = 0;
    // The copy into a string adds the terminating zero that SDL_ttf needs and a string_view
    // doesn't promise.
    TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
    return {0, 0, w, h};
}

RectI Renderer::DrawText(std::string_view utf8, int x, int y, int pointSize, Color32 c)
{
    TTF_Font* font = FontLibrary::Instance().Face(pointSize, false);
    if (!font || utf8.empty()) return {};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!text) return {};
    // This texture is made and destroyed within the call and bypasses the glyph cache, so each
    // call rasterises the text anew.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, text);
    RectI placed{x, y, text->w, text->h};
    if (texture) {
        SDL_Rect dst{x, y, text->w, text->h};
        SDL_RenderCopy(renderer_, texture, nullptr, &dst);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(text);
    return placed;
}

void Renderer::Present()
{
    SDL_RenderPresent(renderer_);
    // Must run before frame_ moves on: what was drawn in this frame is known by drawn == frame_,
    // and after the increment it would look unused and could be evicted.
    LetGoOfUndrawn();
    ++frame_;
}

Vector2 Renderer::CanvasToPixel(Vector2 canvas) const
{
    // The canvas top, y = kCanvasHeight, becomes pixel row 0, and y = 0 becomes the bottom edge.
    return {canvas.x * scaleX_, (static_cast<float>(kCanvasHeight) - canvas.y) * scaleY_};
}

void Renderer::DrawGeometry(SDL_Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                            int indexCount)
{
    if (vertexCount <= 0) return;
    auto& out = Scratch();
    out.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const RenderVertex& v = vertices[i];
        const Vector2 p = CanvasToPixel(v.position);
        out[i].position = SDL_FPoint{p.x, p.y};
        out[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out[i].tex_coord = SDL_FPoint{v.uv.x, v.uv.y};
    }
    SDL_RenderGeometry(renderer_, texture, out.data(), vertexCount, indices, indexCount);
}

// Corners run top left, top right, bottom right, bottom left, with canvas y pointing up. An
// upright quad of one colour becomes a plain fill or copy; one that is rotated, mirrored, has
// mirrored texture coordinates or has a colour gradient goes to DrawGeometry.
void Renderer::DrawQuad(SDL_Texture* texture, const RenderVertex c[4])
{
    const Color32 color = c[0].color;
    const bool uniform = c[1].color == color && c[2].color == color && c[3].color == color;
    const bool upright = c[0].position.y == c[1].position.y && c[2].position.y == c[3].position.y &&
        c[0].position.x == c[3].position.x && c[1].position.x == c[2].position.x && c[1].position.x > c[0].position.x &&
        c[0].position.y > c[3].position.y && c[0].uv.x <= c[2].uv.x && c[0].uv.y <= c[2].uv.y;
    if (!uniform || !upright) {
        // Two triangles that share the diagonal from corner 0 to corner 2.
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        DrawGeometry(texture, c, 4, kIndices, 6);
        return;
    }
    const Vector2 topLeft = CanvasToPixel(c[0].position);
    const Vector2 bottomRight = CanvasToPixel(c[2].position);
    // The y flip in CanvasToPixel makes the top corner the smaller pixel y, so width and height
    // come out positive.
    const SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Texture coordinates become whole texels: on a texture 64 wide, u from 0.25 to 0.75 gives x =
    // 16 and w = 32.
    const SDL_Rect src{static_cast<int>(std::lround(c[0].uv.x * tw)), static_cast<int>(std::lround(c[0].uv.y * th)),
                       static_cast<int>(std::lround((c[2].uv.x - c[0].uv.x) * tw)),
                       static_cast<int>(std::lround((c[2].uv.y - c[0].uv.y) * th))};
    // A part narrower or lower than half a texel rounds to 0 and is not drawn.
    if (src.w <= 0 || src.h <= 0) return;
    // The modulation stays on the texture, which is cached and shared between draws, so it is set
    // before each copy, even for plain white.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
}

void Renderer::PushClip(const Rect& canvasRect)
{
    // Because y is flipped, the pixel rectangle's top left comes from the canvas rectangle's YMax
    // and its bottom right from y.
    const Vector2 a = CanvasToPixel({canvasRect.x, canvasRect.YMax()});
    const Vector2 b = CanvasToPixel({canvasRect.XMax(), canvasRect.y});
    // Rounds outward so that partly covered pixels stay visible: edges at 10.4 and 20.2 give x =
    // 10 and w = 11.
    RectI pixels{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
    pixels.w = std::max(0, static_cast<int>(std::ceil(b.x)) - pixels.x);
    pixels.h = std::max(0, static_cast<int>(std::ceil(b.y)) - pixels.y);
    // Narrows the new clip to the enclosing one, so a child can't draw outside its parent: 80 to
    // 150 inside 0 to 100 leaves 80 to 100. Rectangles that don't meet give a size of 0, which
    // ApplyClip turns into a hidden pixel.
    if (!clips_.empty()) {
        const RectI& outer = clips_.back();
        const int x0 = std::max(pixels.x, outer.x), y0 = std::max(pixels.y, outer.y);
        const int x1 = std::min(pixels.x + pixels.w, outer.x + outer.w), y1 = std::min(pixels.y + pixels.h, outer.y + outer.h);
        pixels = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    clips_.push_back(pixels);
    ApplyClip();
}

void Renderer::PopClip()
{
    // With nothing pushed this removes nothing, and ApplyClip then leaves drawing unclipped.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip()
{
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // The top entry is already the intersection with those below it, so it alone has to be set.
    const RectI& c = clips_.back();
    // SDL treats an empty clip rectangle as "no clip": keep one hidden pixel instead.
    SDL_Rect r = c.w > 0 && c.h > 0 ? SDL_Rect{c.x, c.y, c.w, c.h} : SDL_Rect{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

namespace {

// Packs bold into bit 0, the size into bits 1 to 23 and the codepoint above them, so that the same
// character at another size or weight is a separate cache entry.
std::uint64_t GlyphKey(char32_t codepoint, int size, bool bold)
{
    return (static_cast<std::uint64_t>(codepoint) << 24) | (static_cast<std::uint64_t>(size & 0x7FFFFF) << 1) | (bold ? 1u : 0u);
}

// The bytes a texture of w × h holds: its pixels and the bookkeeping around them.
std::size_t TextureBytes(int w, int h)
{
    // Counts 4 bytes a pixel plus a flat 256: 10 by 20 gives 1056. A glyph without a picture still
    // counts as 256, so empty entries use up the budget too.
    return static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4 + 256;
}

} // namespace

SDL_Texture* Renderer::TextureOf(const std::shared_ptr<const Sprite>& sprite, const Material* material)
{
    if (!sprite || sprite->Missing()) return nullptr;
    const bool gray = material != nullptr && material->Effect() == MaterialEffect::Grayscale;
    // The sprite's address is the key, so two sprite objects with the same picture get a texture
    // each.
    auto [it, added] = textures_.try_emplace(sprite.get());
    SpriteTexture& entry = it->second;
    if (added) {
        entry.sprite = sprite;
        // A failed upload is stored as null as well, so that it isn't tried and logged again on
        // each draw while the entry stays cached.
        entry.texture = MakeTexture(renderer_, sprite->Surface(), sprite->Name());
        entry.bytes = TextureBytes(sprite->Width(), sprite->Height());
        textureBytes_ += entry.bytes;
        textureUse_.push_front(sprite.get());
        entry.use = textureUse_.begin();
    } else if (entry.drawn != frame_) {
        // Moves the entry to the front on its first draw in a frame; further draws in that frame
        // skip this. The back of the list is thus what has gone undrawn longest, which
        // LetGoOfUndrawn relies on.
        textureUse_.splice(textureUse_.begin(), textureUse_, entry.use);
    }
    entry.drawn = frame_;
    if (!gray) return entry.texture;
    if (!entry.gray) {
        entry.gray = MakeTexture(renderer_, Desaturated(sprite->Surface()).get(), sprite->Name() + " (grayscale)");
        const std::size_t bytes = TextureBytes(sprite->Width(), sprite->Height());
        // The grey copy counts towards the same entry, because eviction destroys both textures and
        // subtracts entry.bytes once.
        entry.bytes += bytes;
        textureBytes_ += bytes;
    }
    return entry.gray;
}

const CachedGlyph& Renderer::Glyph(char32_t codepoint, int size, bool bold)
{
    const std::uint64_t key = GlyphKey(codepoint, size, bold);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        GlyphEntry& entry = it->second;
        // The splice relinks the list node without copying it, so entry.use stays valid.
        if (entry.drawn != frame_) glyphUse_.splice(glyphUse_.begin(), glyphUse_, entry.use);
        entry.drawn = frame_;
        return entry.glyph;
    }
    // Without a face or a rendered picture the entry keeps its null texture and is cached all the
    // same, so that an undrawable character isn't rasterised again on each use.
    GlyphEntry entry;
    if (TTF_Font* face = FontLibrary::Instance().Face(size, bold)) {
        // Rendered in white so that the vertex colour can tint it; one texture serves each text
        // colour.
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255})) {
            entry.glyph.texture = SDL_CreateTextureFromSurface(renderer_, s);
            if (entry.glyph.texture) SDL_SetTextureBlendMode(entry.glyph.texture, SDL_BLENDMODE_BLEND);
            entry.glyph.width = s->w;
            entry.glyph.height = s->h;
            SDL_FreeSurface(s);
        }
    }
    entry.bytes = TextureBytes(entry.glyph.width, entry.glyph.height);
    entry.drawn = frame_;
    glyphUse_.push_front(key);
    // The list position must be taken before the entry is copied into the map, or later hits would
    // splice from an unset iterator.
    entry.use = glyphUse_.begin();
    glyphBytes_ += entry.bytes;
    return glyphs_.emplace(key, entry).first->second.glyph;
}

bool Renderer::HasCachedGlyph(char32_t codepoint, int size, bool bold) const
{
    // Looks without rasterising and without counting as a use.
    return glyphs_.contains(GlyphKey(codepoint, size, bold));
}

void Renderer::SetCacheBudgets(std::size_t textureBytes, std::size_t glyphBytes)
{
    // Takes effect at the next Present; nothing is evicted here.
    textureBudget_ = textureBytes;
    glyphBudget_ = glyphBytes;
}

void Renderer::LetGoOfUndrawn()
{
    // Evicts from the least recently drawn end until the budget holds. With a budget of 1000 and
    // three entries of 500, the oldest goes, if this frame didn't draw it, and the other two stay.
    while (textureBytes_ > textureBudget_ && !textureUse_.empty()) {
        const auto it = textures_.find(textureUse_.back());
        // Once the back entry was drawn in this frame, those ahead of it were too, so the search
        // can stop. A frame that needs more than the budget keeps it all and stays over.
        if (it->second.drawn == frame_) break;
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        if (it->second.gray) SDL_DestroyTexture(it->second.gray);
        textureBytes_ -= it->second.bytes;
        // List and map must lose the entry together: a key left in the list would make the find
        // above return end(), which is then dereferenced.
        textureUse_.pop_back();
        textures_.erase(it);
    }
    // The same rule for glyphs, with a budget of their own, so that much text can't push sprites
    // out.
    while (glyphBytes_ > glyphBudget_ && !glyphUse_.empty()) {
        const auto it = glyphs_.find(glyphUse_.back());
        if (it->second.drawn == frame_) break;
        if (it->second.glyph.texture) SDL_DestroyTexture(it->second.glyph.texture);
        glyphBytes_ -= it->second.bytes;
        glyphUse_.pop_back();
        glyphs_.erase(it);
    }
}

void Renderer::DropGlyphs()
{
    for (auto& [key, entry] : glyphs_) {
        if (entry.glyph.texture) SDL_DestroyTexture(entry.glyph.texture);
    }
    glyphs_.clear();
    glyphUse_.clear();
    // The count must fall to zero along with the map, or the next Present would evict new glyphs
    // against bytes no longer held.
    glyphBytes_ = 0;
}

bool Renderer::SavePng(const std::filesystem::path& path) const
{
    // Offscreen is what sets surface_; a renderer made by ForWindow has no pixels here to encode.
    if (!surface_) {
        Log::Error("only an offscreen canvas can be saved as a picture");
        return false;
    }
    // Encoded in memory and written through the atomic writer, so that a full disk is an error and never
    // a truncated picture reported as written.
    std::vector<std::uint8_t> png;
    SDL_RWops* stream = BufferStream(png);
    // With freedst set, SDL_image closes the stream itself, also on failure, so it is not freed
    // here. An empty buffer counts as a failure too.
    if (!stream || IMG_SavePNG_RW(surface_, stream, /*freedst=*/1) != 0 || png.empty()) {
        Log::Error("could not write the screenshot " + path.string() + ": cannot encode the picture (" + IMG_GetError() + ")");
        return false;
    }
    // A picture goes into a folder that is there; a mistyped folder is not made.
    std::error_code ec;
    // A bare file name has an empty parent path and means the current folder, so it skips the
    // check.
    if (!path.parent_path().empty() && !std::filesystem::is_directory(path.parent_path(), ec)) {
        Log::Error("could not write the screenshot " + path.string() + ": no such folder " + path.parent_path().string());
        return false;
    }
    // The atomic writer would put a file in the place of a device or a FIFO (/dev/null, as root).
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        Log::Error("could not write the screenshot " + path.string() + ": not a regular file");
        return false;
    }
    const Result<void> written = AtomicFile::Write(path, png);
    if (!written.ok()) {
        Log::Error("could not write the screenshot " + path.string() + ": " + written.error());
        return false;
    }
    return true;
}

} // namespace Engine
