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
// ever) and says in the log that the event was not replayed. Its button goes back to the hub.
class JourneyStandInPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kNotice = "旅途画面将在之后的版本中加入。\n这是一个临时的占位界面。";
    static constexpr const char* kNoLife = "当前没有进行中的人生。";
    static constexpr const char* kNotReplayed = "旅途画面尚未加入：存档中的当前事件没有重演";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // The life line for a player ("角色：玄奘\n第3月　剩余路程：107000里"), or kNoLife.
    static std::string LifeInfo(const Logic::PlayerLogic* player);

private:
    void OnBackClick();

    Engine::Text* m_NoticeText = nullptr;
    Engine::Text* m_LifeText = nullptr;
    Engine::Button* m_BackButton = nullptr;
};

} // namespace Halvek
