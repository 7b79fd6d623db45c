#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

class Material;
class Sprite;

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

// A corner of a triangle for DrawGeometry: a canvas position (y up), a texture coordinate (0..1, v down
// as in the picture) and a colour that multiplies the texture.
struct RenderVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

// A rasterised glyph of the renderer's glyph cache: a white picture of one character as tall as the
// face's line, tinted when drawn.
struct CachedGlyph {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Draws on the logical canvas, either into a window (letterboxed to the window's size) or into an
// offscreen software surface, which is what headless runs and screenshots use. Both targets take the
// same calls and give the same picture.
//
// Two kinds of calls: the pixel calls (FillRect, DrawText) take SDL pixel coordinates with y down, and
// the canvas calls (DrawGeometry, PushClip) take canvas units with y up; CanvasToPixel
// is the one place where the second kind turns into the first.
class Renderer {
public:
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    // A renderer for a window; the window keeps its own size, the canvas is scaled into it.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window);
    // An offscreen canvas; a size other than the logical one scales the whole picture.
    static std::unique_ptr<Renderer> Offscreen(int width = kCanvasWidth, int height = kCanvasHeight);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The font of every text (shared by all renderers and by text layout).
    void SetFontPath(const std::filesystem::path& path);
    const std::filesystem::path& FontPath() const;

    void Clear(Color32 color);
    void FillRect(const RectI& rect, Color32 color);
    // Draws one line of UTF-8 text with its top-left corner at (x, y); returns its size, or 0×0 when no
    // font is available.
    RectI DrawText(std::string_view utf8, int x, int y, int pointSize, Color32 color);
    // The size a line of text takes, without drawing it.
    RectI MeasureText(std::string_view utf8, int pointSize);
    void Present();

    // --- canvas drawing
    Vector2 CanvasToPixel(Vector2 canvas) const;
    // Triangles (three indices each) with an optional texture; a null texture fills with the colours.
    void DrawGeometry(SDL_Texture* texture, const RenderVertex* vertices, int vertexCount, const int* indices, int indexCount);
    // A rectangle of one colour, corners in the order top-left, top-right, bottom-right, bottom-left, with
    // uv the part of the texture; upright rectangles take the renderer's fast copy instead of triangles.
    void DrawQuad(SDL_Texture* texture, const RenderVertex corners[4]);
    // Restricts drawing to a canvas rectangle, intersected with the clip already in force.
    void PushClip(const Rect& canvasRect);
    void PopClip();

    // The texture of a sprite for this renderer; null for a missing sprite. With a grayscale material it
    // is a desaturated copy of the picture.
    SDL_Texture* TextureOf(const std::shared_ptr<const Sprite>& sprite, const Material* material = nullptr);
    // The glyph of a character; an empty glyph when no font is available.
    const CachedGlyph& Glyph(char32_t codepoint, int size, bool bold);

    // Textures and glyphs are made at their first draw and kept. Present lets go of those drawn longest
    // ago while the kept ones of a kind take more bytes than its budget, never one drawn in the frame it
    // ends: a screen long closed gives its pictures back, and what is drawn again is made again from the
    // sprite's pixels or the font, the same picture. What TextureOf and Glyph hand out holds until Present.
    static constexpr std::size_t kDefaultTextureBudget = std::size_t{16} << 20;
    static constexpr std::size_t kDefaultGlyphBudget = std::size_t{8} << 20;
    void SetCacheBudgets(std::size_t textureBytes, std::size_t glyphBytes);
    bool HasCachedTexture(const Sprite& sprite) const { return textures_.contains(&sprite); }
    bool HasCachedGlyph(char32_t codepoint, int size, bool bold) const;

    // Writes the offscreen canvas as a PNG; false (and a logged error) for a window renderer or a failed write.
    bool SavePng(const std::filesystem::path& path) const;

    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }

private:
    Renderer() = default;
    void ApplyClip();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen target, owned
    float scaleX_ = 1.f;             // logical canvas units to output pixels
    float scaleY_ = 1.f;
    std::vector<RectI> clips_;
    struct SpriteTexture {
        std::shared_ptr<const Sprite> sprite; // keeps the key's pixels alive
        SDL_Texture* texture = nullptr;
        SDL_Texture* gray = nullptr; // made at the first grayscale draw
        std::size_t bytes = 0;
        std::uint64_t drawn = 0; // the frame it was drawn in last
        std::list<const Sprite*>::iterator use;
    };
    struct GlyphEntry {
        CachedGlyph glyph;
        std::size_t bytes = 0;
        std::uint64_t drawn = 0;
        std::list<std::uint64_t>::iterator use;
    };
    void LetGoOfUndrawn();
    void DropGlyphs();

    std::unordered_map<const Sprite*, SpriteTexture> textures_;
    std::list<const Sprite*> textureUse_; // drawn last first
    std::size_t textureBytes_ = 0;
    std::size_t textureBudget_ = kDefaultTextureBudget;
    std::unordered_map<std::uint64_t, GlyphEntry> glyphs_;
    std::list<std::uint64_t> glyphUse_; // drawn last first
    std::size_t glyphBytes_ = 0;
    std::size_t glyphBudget_ = kDefaultGlyphBudget;
    std::uint64_t frame_ = 0; // frames presented
};

} // namespace Engine
