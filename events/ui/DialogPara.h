#pragma once

#include "engine/core/Dictionary.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class Sprite;
}
namespace Halvek::Dialogue {
class DialogueTree;
}

namespace Halvek::UI {

// What "DialogPanelStartDialog" plays: the dialogue, what runs when it ends (with the graph's success
// flag), the portraits by actor name (sprites, or sprite addresses when IsSpritePath is set), and
// whether every speaker is a black silhouette. Both dictionaries bind actors in insertion order.
struct DialogPara {
    using ActorSprites = Engine::Dictionary<std::string, std::shared_ptr<const Engine::Sprite>>;
    using ActorSpriteNames = Engine::Dictionary<std::string, std::string>;

    std::shared_ptr<Dialogue::DialogueTree> Dialog;
    std::function<void(bool)> FinishAc;
    ActorSprites actorDic;
    bool IsSpritePath = false;
    ActorSpriteNames ActorNameDic;
    bool IsUnknown = false;

    const ActorSprites& ActorDic() const { return actorDic; }

    DialogPara& SetDialog(std::shared_ptr<Dialogue::DialogueTree> dialog)
    {
        Dialog = std::move(dialog);
        return *this;
    }
    DialogPara& SetFinishAc(std::function<void(bool)> ac)
    {
        FinishAc = std::move(ac);
        return *this;
    }
    DialogPara& SetActorDic(ActorSprites dic)
    {
        actorDic = std::move(dic);
        return *this;
    }
    DialogPara& SetIsUnknown(bool isUnknown)
    {
        IsUnknown = isUnknown;
        return *this;
    }
    // Portraits by sprite address; a name already present keeps its first address.
    void SetActorPath(const ActorSpriteNames& dic)
    {
        IsSpritePath = true;
        for (const auto& entry : dic) ActorNameDic.TryAdd(entry.key, entry.value);
    }
};

} // namespace Halvek::UI
