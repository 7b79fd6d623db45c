/*
 * Asks ResMgr for the sprite that fits a tab's state and resizes the image in the callback, once
 * the sprite is there; a null image is skipped.
 */
#include "town/TabSprite.h"

#include "data/mgr/ResMgr.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Halvek {

void ShowTabSprite(Engine::Image* img, bool isChosen, TabSprites sprites, Engine::Object* lifetime)
{
    if (img == nullptr) return;
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(img, isChosen ? sprites.chosen : sprites.unchosen, [img] { img->SetNativeSize(); })
        .BindTo(Engine::Ref<Engine::Object>(lifetime))
        .Forget();
}

} // namespace Halvek
