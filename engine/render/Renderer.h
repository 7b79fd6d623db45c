#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

// Draws on the logical canvas, either into a window (letterboxed to the window's size) or into an
// offscreen software surface, which is what headless runs and screenshots use. Both targets take the
// same calls and give the same picture.
class Renderer {
public:
    static constexpr int kCanvasWidth = 1080;
    static constexpr int kCanvasHeight = 1920;

    // A renderer for a window; the window keeps its own size, the canvas is scaled into it.
    static std::unique_ptr<Renderer> ForWindow(SDL_Window* window);
    // An offscreen canvas of the logical size.
    static std::unique_ptr<Renderer> Offscreen(int width = kCanvasWidth, int height = kCanvasHeight);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void SetFontPath(const std::filesystem::path& path) { fontPath_ = path; }
    const std::filesystem::path& FontPath() const { return fontPath_; }

    void Clear(Color32 color);
    void FillRect(const RectI& rect, Color32 color);
    // Draws one line of UTF-8 text with its top-left corner at (x, y); returns its size, or 0×0 when no
    // font is available.
    RectI DrawText(std::string_view utf8, int x, int y, int pointSize, Color32 color);
    // The size a line of text takes, without drawing it.
    RectI MeasureText(std::string_view utf8, int pointSize);
    void Present();

    // Writes the offscreen canvas as a PNG; false (and a logged error) for a window renderer or a failed write.
    bool SavePng(const std::filesystem::path& path) const;

    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }

private:
    Renderer() = default;
    TTF_Font* Font(int pointSize);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // offscreen target, owned
    std::filesystem::path fontPath_;
    std::map<int, TTF_Font*> fonts_;
    bool fontMissingLogged_ = false;
};

} // namespace Engine
