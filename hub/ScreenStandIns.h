#pragma once

#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Halvek {

// Stands in for a screen of the hub that comes in a later version (the achievements, the collection):
// it opens under that screen's name, says plainly that it is a stand-in and offers the one outcome the
// hub waits for, going back, which sends what the real screen sends when it closes. All share one
// template.
class ScreenStandInPanel : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "ScreenStandInPanel";
    static constexpr const char* kNotice = "将在之后的版本中加入。\n这是一个临时的占位界面。";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

protected:
    // The screen's title, and the message the hub gets when the player goes back (none: nothing).
    virtual std::string Title() const = 0;
    virtual std::string BackMessage() const { return {}; }
    virtual void CloseSelf() = 0;

private:
    void OnBackClick();

    Engine::Text* m_TitleText = nullptr;
    Engine::Text* m_NoticeText = nullptr;
    Engine::Button* m_BackButton = nullptr;
};

// "AchievePanel": the achievement red dot is recomputed when it closes.
class AchieveStandInPanel final : public ScreenStandInPanel {
protected:
    std::string Title() const override { return "成就"; }
    std::string BackMessage() const override { return "BeginSecondPageRefreshAchieveTip"; }
    void CloseSelf() override;
};

// "ManualPanel".
class ManualStandInPanel final : public ScreenStandInPanel {
protected:
    std::string Title() const override { return "图鉴"; }
    void CloseSelf() override;
};

} // namespace Halvek
