/*
 * Finds pictures by name below a content root, decodes them to one pixel format and keeps them in
 * a map that the whole program shares. Get and Expect look in the map first and then let FileOf
 * search the disk. A failure is stored as a sprite without pixels, so that the next request
 * neither searches nor logs again. Changing the root drops just those failures; loaded pictures
 * stay.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <system_error>

namespace Engine {

namespace {

// Names come from content: keep them below the content root.
bool IsSafeRelative(const std::filesystem::path& p)
{
    // On Windows "C:x" and "/x" do not count as absolute, yet joining either to the root would
    // lead out of it, hence the tests for a root name and a root directory.
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

SDL_Surface* Decode(const std::filesystem::path& file)
{
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return nullptr;
    // Sprite::AlphaAt reads four bytes per pixel with alpha on top, so the picture is converted
    // whatever format the file had. A failed conversion gives null, like a failed load.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

} // namespace

SpriteLibrary& SpriteLibrary::Instance()
{
    static SpriteLibrary library;
    return library;
}

void SpriteLibrary::SetContentRoot(const std::filesystem::path& root)
{
    if (root == root_) return;
    root_ = root;
    // Missing entries may resolve under the new root.
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        it = it->second->Missing() ? sprites_.erase(it) : std::next(it);
    }
}

std::filesystem::path SpriteLibrary::FileOf(const std::filesystem::path& root, std::string_view name)
{
    namespace fs = std::filesystem;
    const fs::path relative(name);
    if (!IsSafeRelative(relative) || root.empty()) return {};
    std::error_code ec;
    // The first regular file wins: "Frame" is tried as Frame, Frame.png, Sprites/Frame and
    // Sprites/Frame.png.
    for (const fs::path& candidate : {relative, fs::path(relative).concat(".png"), fs::path("Sprites") / relative,
                                      (fs::path("Sprites") / relative).concat(".png")}) {
        const fs::path file = root / candidate;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

std::string SpriteLibrary::ExpectedFile(std::string_view name)
{
    std::string file(name);
    if (!file.starts_with("Sprites/")) file = "Sprites/" + file;
    if (std::filesystem::path(file).extension().empty()) file += ".png";
    return file;
}

bool SpriteLibrary::Expect(std::string_view name, const std::string& error)
{
    const std::string key(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return !it->second->Missing();
    // Only the file's presence is checked here; decoding waits for Get.
    if (root_.empty() || !FileOf(root_, name).empty()) return true;
    Log::Error(error);
    sprites_[key] = std::make_shared<Sprite>(key, nullptr);
    return false;
}

std::shared_ptr<const Sprite> SpriteLibrary::Get(std::string_view name)
{
    const std::string key(name);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    std::shared_ptr<const Sprite> sprite;
    const std::filesystem::path file = FileOf(root_, name);
    SDL_Surface* surface = file.empty() ? nullptr : Decode(file);
    if (!surface) {
        Log::Error("sprite not found in content: \"" + key + "\"" +
                   (file.empty() ? "" : std::string(" (") + IMG_GetError() + ")"));
    }
    sprite = std::make_shared<Sprite>(key, surface);
    sprites_[key] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> SpriteLibrary::LoadFile(std::string name, const std::filesystem::path& file, SpriteBorder border)
{
    SDL_Surface* surface = Decode(file);
    if (!surface) Log::Error("could not read the picture " + file.string() + ": " + IMG_GetError());
    auto sprite = std::make_shared<Sprite>(name, surface, border);
    // Replaces an entry of the same name, unlike Get; holders of the earlier sprite keep it
    // through their shared pointer.
    sprites_[name] = sprite;
    return sprite;
}

void SpriteLibrary::Add(std::shared_ptr<const Sprite> sprite)
{
    if (sprite) sprites_[sprite->Name()] = std::move(sprite);
}

void SpriteLibrary::Clear()
{
    sprites_.clear();
}

} // namespace Engine
