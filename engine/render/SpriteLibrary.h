#pragma once

#include "engine/render/Sprite.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// Sprites by name: a name is a path below the content root ("Sprites/Frame.png"; ".png" may be left
// out, and a bare name is also looked up in "Sprites/"). Each name is decoded once and kept. A name that
// cannot be loaded gives a missing sprite (logged once) so that the screen shows what is absent.
// The asset system can hand in pictures it loaded itself with `Add`. Main thread only.
class SpriteLibrary {
public:
    static SpriteLibrary& Instance();

    void SetContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& ContentRoot() const { return root_; }

    // Never null.
    std::shared_ptr<const Sprite> Get(std::string_view name);
    // Decodes a PNG file under a name of the caller's choice; a missing sprite when it cannot be read.
    std::shared_ptr<const Sprite> LoadFile(std::string name, const std::filesystem::path& file, SpriteBorder border = {});
    void Add(std::shared_ptr<const Sprite> sprite);
    void Clear();

    // The file a sprite name resolves to below `root` ("Bkg_Begin" is Sprites/Bkg_Begin.png), as Get finds
    // it; empty when there is none.
    static std::filesystem::path FileOf(const std::filesystem::path& root, std::string_view name);
    // The picture a name is looked for first, for messages: "Bkg_Begin" is Sprites/Bkg_Begin.png.
    static std::string ExpectedFile(std::string_view name);
    // Whether `name` resolves to a picture below the content root (true while there is no root). When it
    // does not, `error` is logged, once per name: Get then hands out the missing sprite without logging.
    bool Expect(std::string_view name, const std::string& error);

private:
    SpriteLibrary() = default;

    std::filesystem::path root_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

} // namespace Engine
