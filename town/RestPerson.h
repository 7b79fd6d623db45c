#pragma once

#include "framework/ui/UIRoot.h"

#include "engine/core/Task.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class CharacterLogic;
} // namespace Logic

namespace UI {
class HideSelf;
} // namespace UI

class TalkBubble;

// One figure of the rest stop (template "RestPerson"): the character's name, a speech bubble, and for a
// partner a small menu shown by a tap on the figure: go begging for food, or look at the partner.
class RestPerson final : public Engine::ComponentOf<RestPerson, UI::UIRoot> {
public:
    static constexpr const char* kTemplate = "RestPerson";
    static constexpr const char* kIconPrefix = "RestPerson_";
    static constexpr const char* kStartText = "…";
    static constexpr const char* kRefuseTip = "{0}已经不能化缘了，请下次休息再化缘";
    static constexpr const char* kBackLine = "我要饭回来啦！";
    static constexpr const char* kFailLine0 = "方圆十里一户人家都没有";
    static constexpr const char* kFailLine1 = "再饿几顿吧，就当减肥了";
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kHideOps = 0.3f;

    // Binds the figure to `logic`; its picture is the one of place `iconId` in the cast.
    void Init(Logic::CharacterLogic* logic, int iconId);
    Engine::Task<> SetIcon(int id);
    // Plays `infos` (three test lines when there are none) behind the start text.
    void ShowBubble(const std::vector<std::string>* infos, bool hasStart, std::function<void()> finishAc);
    Engine::Task<> HideOperation();
    void FindFood();

    Logic::CharacterLogic* CurLogic() const { return curLogic_; }
    TalkBubble* Bubble() const { return bubble; }
    bool IsShowOps() const { return isShowOps; }
    std::string TypeName() const override { return "RestPerson"; }

private:
    bool IsPlayer() const;
    void OnClick();
    void OnFindFoodClick();
    void OnCheckClick();

    TalkBubble* bubble = nullptr;
    Engine::Animator* operationAnimator = nullptr;
    Engine::GameObject* operation_ = nullptr;
    bool isShowOps = false;
    Engine::Button* btnFindFood = nullptr;
    Engine::Button* btnCheck = nullptr;
    Engine::Button* btnSelf_ = nullptr;
    Engine::Image* imgSelf_ = nullptr;
    Engine::CanvasGroup* group_ = nullptr;
    Engine::Text* txtName = nullptr;
    UI::HideSelf* hideOpsSelf = nullptr;
    Logic::CharacterLogic* curLogic_ = nullptr;
};

} // namespace Halvek
