#pragma once

namespace Engine {
class Image;
class Object;
} // namespace Engine

namespace Halvek {

// The two sprites of a tab button: chosen and not.
struct TabSprites {
    const char* chosen;
    const char* unchosen;
};

// Shows the tab button's sprite for `isChosen` at the sprite's own size. The sprites are cached by
// address after their first load, so a tab switch shows at once; a load still under way ends with
// `lifetime`.
void ShowTabSprite(Engine::Image* img, bool isChosen, TabSprites sprites, Engine::Object* lifetime);

} // namespace Halvek
