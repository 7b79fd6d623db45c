#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace Engine {

namespace {

bool EnsureTtf()
{
    if (TTF_WasInit() > 0) return true;
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Renderer> Renderer::ForWindow(SDL_Window* window)
{
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) {
        Log::Error(std::string("could not create a renderer for the window: ") + SDL_GetError());
        return nullptr;
    }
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
    return r;
}

Renderer::~Renderer()
{
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::Clear(Color32 c)
{
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer::FillRect(const RectI& rect, Color32 c)
{
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRect(renderer_, &r);
}

TTF_Font* Renderer::Font(int pointSize)
{
    if (auto it = fonts_.find(pointSize); it != fonts_.end()) return it->second;
    if (fontPath_.empty() || !EnsureTtf()) {
        if (!fontMissingLogged_) Log::Error("no CJK font was found; texts are not drawn");
        fontMissingLogged_ = true;
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.string().c_str(), pointSize);
    if (!font) {
        if (!fontMissingLogged_) Log::Error("could not open the font " + fontPath_.string() + ": " + TTF_GetError());
        fontMissingLogged_ = true;
        return nullptr;
    }
    fonts_[pointSize] = font;
    return font;
}

RectI Renderer::MeasureText(std::string_view utf8, int pointSize)
{
    TTF_Font* font = Font(pointSize);
    if (!font || utf8.empty()) return {};
    int w = 0, h = 0;
    TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
    return {0, 0, w, h};
}

RectI Renderer::DrawText(std::string_view utf8, int x, int y, int pointSize, Color32 c)
{
    TTF_Font* font = Font(pointSize);
    if (!font || utf8.empty()) return {};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{c.r, c.g, c.b, c.a});
    if (!text) return {};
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
}

bool Renderer::SavePng(const std::filesystem::path& path) const
{
    if (!surface_) {
        Log::Error("only an offscreen canvas can be saved as a picture");
        return false;
    }
    if (IMG_SavePNG(surface_, path.string().c_str()) != 0) {
        Log::Error("could not write the screenshot " + path.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace Engine
