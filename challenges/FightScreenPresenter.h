#pragma once

#include "challenges/FightRules.h"

#include <functional>
#include <map>
#include <memory>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Object;
class RichLabel;
} // namespace Engine

namespace Halvek {

class HitCharacterFigure;

// The fight screen's side of the looks: figures from the "HitCharacter" template under their side's
// parent, waits on scaled game time, and the result tip. Reset (at every opening and closing) destroys
// every figure and silences what an earlier fight still had running: a late template, wait or tip of
// that fight calls back nothing.
class FightScreenPresenter final : public Fight::FightPresenter {
public:
    static constexpr float kTipDura = 0.2f;
    static constexpr float kTipStartScale = 1.3f;
    static constexpr int kWinSound = 4;
    static constexpr int kLoseSound = 3;
    // Space between two stacked names.
    static constexpr float kNameGap = 4.f;

    struct Widgets {
        Engine::GameObject* ours = nullptr;    // "Rim/LeftCharacter"
        Engine::GameObject* enemies = nullptr; // "Rim"
        Engine::CanvasGroup* tip = nullptr;    // "EndTipPart"
        Engine::Button* tipButton = nullptr;
        Engine::Image* tipFrame = nullptr;    // "EndTipPart/EndTipRim"
        Engine::RichLabel* tipInfo = nullptr; // "EndTipPart/EndTipRim/EndTipInfo"
        Engine::Object* lifetime = nullptr;   // the screen's
    };

    explicit FightScreenPresenter(Widgets widgets) : w_(widgets) {}

    static const char* ResultText(FightEndState state);
    static const char* ResultFrame(FightEndState state);

    void CreateFigure(Fight::HitCharacter& fighter, std::function<void(Fight::HitCharacterView*)> done) override;
    void DestroyFigure(Fight::HitCharacter& fighter) override;
    void Wait(float seconds, std::function<void()> done) override;
    void ShowResult(FightEndState state, std::function<void()> done) override;

    // The result tip hidden, transparent, not tappable and its frame at the starting scale.
    void ResetTip();
    void Reset();

    // Once a frame: every name whose text would overlap a fighter's bars, or a name below it (or level
    // with it, further left), is raised just above them, so fighters who meet or stand close, large or
    // small, keep readable names.
    void KeepNamesApart();

    HitCharacterFigure* FigureOf(const Fight::HitCharacter& fighter) const;
    std::size_t FigureCount() const { return figures_.size(); }

private:
    // Wraps a callback so that it does nothing once Reset ran.
    std::function<void()> Current(std::function<void()> fn) const;

    Widgets w_;
    std::map<const Fight::HitCharacter*, HitCharacterFigure*> figures_;
    std::shared_ptr<int> serial_ = std::make_shared<int>(0);
};

} // namespace Halvek
