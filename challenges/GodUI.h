#pragma once

#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIRoot.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class TextGraphic;
} // namespace Engine

namespace Halvek {

namespace Fight {
class HitCharacter;
}
namespace Logic {
class GodLogic;
}

// The figure of a summoned god on the fight screen: a portrait that slides in from the left, speaks in
// a typewriter bubble, tries to capture the enemies or strips their defence, and slides out again. A
// new bubble or line stops the typewriter that runs; every wait runs on scaled game time.
class GodUI final : public Engine::ComponentOf<GodUI, UI::UIRoot> {
public:
    static constexpr float kShownX = -195.f;
    static constexpr float kHiddenX = -700.f;
    static constexpr float kRestY = 300.f;
    static constexpr float kMoveDura = 1.5f;
    static constexpr float kBubbleInDura = 0.1f;
    static constexpr float kBubbleOutDura = 0.3f;
    static constexpr float kCharInterval = 0.1f;
    static constexpr float kLineStay = 1.f;
    static constexpr float kLastLineWait = 0.35f;

    void Init();
    void RefreshGod(Logic::GodLogic* god);
    void ResetGod();
    // Slides in (then says its two lines and runs `callback`) or out (no callback).
    void Show(bool isShow, std::function<void()> callback = {});
    // The god tries to capture the enemies; when none is caught it says so and leaves.
    void Rein(const std::vector<Fight::HitCharacter*>& enemies);
    void TakeFightEffect(const std::vector<Fight::HitCharacter*>& enemies);
    // Says the lines one after another, then closes the bubble and runs `callback`.
    void ShowBubble(std::vector<std::string> lines, std::function<void()> callback = {});
    // Types `text` out, one character every 0.1 s; a newer line or bubble stops it quietly.
    Engine::Task<> RefreshInfo(std::string text);

    Logic::GodLogic* CurGod() const { return curGod; }
    Engine::RectTransform* Bubble() const { return bubble; }
    Engine::TextGraphic* Info() const { return txtInfo; }
    std::string TypeName() const override { return "GodUI"; }

private:
    Engine::Task<> SayLines(int serial, std::function<void()> callback);

    Logic::GodLogic* curGod = nullptr;
    Engine::RectTransform* bubble = nullptr;
    Engine::TextGraphic* txtInfo = nullptr;
    std::deque<std::string> preInfos;
    // Stops a running typewriter and bubble: each new one takes the next number.
    int cancelToken = 0;
    int bubbleToken = 0;
    Engine::Tween bubbleTween;
    Engine::TextGraphic* txtName = nullptr;
    Engine::Tween moveTween;
};

} // namespace Halvek
