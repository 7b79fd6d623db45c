#pragma once

#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class PlayerLogic;
}

// Stands in for the journey screen, which comes in a later version: it opens under the name
// "MainPanel", says plainly that it is a stand-in and shows the life it was given. It cannot replay a
// saved event, so it declares the replay over at once (the loading panel would otherwise stay for
// ever) and says in the log that the event was not replayed. Its one outcome ends the life the way the
// journey's restart does: every panel closed and released, the "Player" save deleted, the hub opened.
class JourneyStandInPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kNotice = "旅途画面将在之后的版本中加入。\n这是一个临时的占位界面。";
    static constexpr const char* kNoLife = "当前没有进行中的人生。";
    static constexpr const char* kNotReplayed = "旅途画面尚未加入：存档中的当前事件没有重演";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // What the stand-in shows of a life: role, talents, attributes, time and road left; or kNoLife.
    static std::string LifeInfo(const Logic::PlayerLogic* player);

    // The routine host that ends the life after the tap's frame.
    static constexpr const char* kEndLifeRoutine = "JourneyStandInEndLife";

private:
    void OnBackClick();
    void RefreshLife();

    Engine::Text* m_NoticeText = nullptr;
    Engine::Text* m_LifeText = nullptr;
    Engine::Button* m_BackButton = nullptr;
    bool ending_ = false;
};

} // namespace Halvek
