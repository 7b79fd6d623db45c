#pragma once

#include "data/config/ConfigEnums.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

#include <array>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

// One of the astrology screen's four fortune cards: its frame, its name and its info picture show a
// fortune, and a tap on it asks the screen (bus key "AstrologyPanelChooseCard", the card itself) to
// choose it. Chosen, its frame turns cyan; unchosen, white again at once.
class AstCard {
public:
    static constexpr const char* kChooseKey = "AstrologyPanelChooseCard";
    static constexpr const char* kGoodCard = "Frame_AstGoodCard";
    static constexpr const char* kBadCard = "Frame_AstBadCard";
    static constexpr std::array<const char*, 4> kInfoImgSprites = {"Icon_AstFortune0", "Icon_AstFortune1", "Icon_AstFortune2",
                                                                   "Icon_AstFortune3"};
    static constexpr float kChooseDura = 0.3f;

    // Binds the card on `card`: its own frame image and button, "Info" and "Info/InfoIcon". False when a
    // part is missing.
    bool Init(Engine::GameObject* card);

    // Shows `type`: name and its colour, frame and info picture.
    void ShowFortune(Config::AuxStarType type);
    // Chooses or unchooses the card; nothing happens when the state stays as it is.
    void SetChosen(bool chosen);

    Config::AuxStarType CurType() const { return _curType; }
    bool IsChosen() const { return _isChosen; }
    Engine::GameObject* SceneObject() const { return object_.Get(); }

private:
    void OnClick();

    Engine::Text* _info = nullptr;
    Config::AuxStarType _curType = Config::AuxStarType::Normal;
    Engine::Button* _button = nullptr;
    bool _isChosen = false;
    Engine::Tween _highlight;
    Engine::Image* _imgRim = nullptr;
    Engine::Image* _infoRim = nullptr;

    Engine::Ref<Engine::GameObject> object_;
    Engine::Subscription click_;
};

} // namespace Halvek
