#pragma once

#include "engine/core/Math.h"
#include "framework/ui/UIRoot.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek::UI {

// One chess piece of the process panel's fight (template "Chess"): white for the party, black for the
// opponents. It lunges at its aim, knocks it out on arrival and walks back.
class Chess final : public Engine::ComponentOf<Chess, UIRoot> {
public:
    static constexpr float kMoveDura = 0.3f;
    static constexpr float kHurtDura = 0.2f;

    void InitComponent() override;
    // Places the piece and dresses it for its side; a sprite that cannot be found keeps the template's.
    void Init(bool isLeft, Engine::Vector2 position);
    void Atk(Chess* aim);
    void Hurt();
    Engine::Vector2 GetCurPos() const;

    bool IsOver = false;

    std::string TypeName() const override { return "Chess"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::RectTransform* _curTrans = nullptr;
};

} // namespace Halvek::UI
