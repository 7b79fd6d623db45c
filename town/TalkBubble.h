#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine

namespace Halvek {

// A speech bubble that types its lines out (child "Info", a button and an animator with "Show" and
// "Hide" on its own object). Given a start text, the lines wait behind it for a tap on the bubble; each
// line is typed at `Speed` characters a second and held 1.5 s. A press anywhere shows the line being
// typed whole at once.
class TalkBubble final : public Engine::ComponentOf<TalkBubble> {
public:
    static constexpr float kHold = 1.5f;

    // Binds the text, the button and the animator of the bubble's object; the animator's "HideSelf" event
    // ends the bubble's hide animation.
    void Init();
    void SetInfo(const std::string& str, const std::vector<std::string>& strs, bool hasStart, std::function<void()> finish);
    void ShowBubbleAni();
    void HideBubbleAni();
    void HideSelf();
    // Types `info` from nothing; a ShowAll meanwhile shows it whole and ends the typing.
    Engine::Task<> RefreshInfo(std::string info);
    Engine::Task<> AutoShowInfo();
    void ShowAll();

    bool IsShowAni() const { return isShowAni; }
    const std::vector<std::string>& Infos() const { return infos; }
    std::string TypeName() const override { return "TalkBubble"; }

    int Speed = 10;

protected:
    void Update(float dt) override;

private:
    void OnClick();

    Engine::Text* txtInfo = nullptr;
    Engine::Button* btnClick_ = nullptr;
    Engine::Animator* animator_ = nullptr;
    std::vector<std::string> infos;
    std::string curInfo_;
    bool isShowAni = false;
    std::function<void()> finishAc;
    // Stands in for the cancellation source: a typing loop ends once the number it started with is gone.
    int typingSerial_ = 0;
    // A new SetInfo leaves a playing sequence behind the same way.
    int playSerial_ = 0;
};

} // namespace Halvek
