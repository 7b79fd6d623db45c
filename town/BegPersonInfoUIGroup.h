#pragma once

#include "engine/tween/Tween.h"
#include "framework/ui/UIGroupBase.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class CharacterLogic;
}

namespace Halvek {

// Payload of "BegPersonInfoShow": the candidate the popup shows, and what its confirm button does.
struct BegPersonPara {
    Logic::CharacterLogic* Character = nullptr;
    bool IsSuitArea = false;
    std::function<void()> ConfirmAction;
    std::string ConfirmInfo = "确认";

    BegPersonPara& SetCharacter(Logic::CharacterLogic* character)
    {
        Character = character;
        return *this;
    }
    BegPersonPara& SetIsSuitArea(bool suit)
    {
        IsSuitArea = suit;
        return *this;
    }
    BegPersonPara& SetConfirmAction(std::function<void()> action)
    {
        ConfirmAction = std::move(action);
        return *this;
    }
    BegPersonPara& SetConfirmInfo(std::string info)
    {
        ConfirmInfo = std::move(info);
        return *this;
    }
};

// The folk house's candidate popup: name, icon, kind and begging chance of one candidate, with a
// confirm button that runs the slot's action and a cancel button.
class BegPersonInfoUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    static constexpr const char* kPlayerType = "小妖";
    static constexpr float kWidth = 817.f;
    static constexpr float kHeight = 1123.f;
    static constexpr float kSuitHeight = 915.f;
    static constexpr float kFadeDura = 0.2f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void ShowAni();
    void Hide();
    // Closes it at once and forgets its action.
    void Dismiss();

    bool IsShown() const;
    // Whether it is hidden, or shown with its fade in done.
    bool IsSettled() const;

private:
    void OnShowMessage(const std::any& userData) { Open(userData); }
    void OnConfirm();
    void OnCancel();

    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Text* m_ConfirmInfoText = nullptr;
    Engine::Button* m_CancelButton = nullptr;
    Engine::RectTransform* m_RimRect = nullptr;
    Engine::RectTransform* m_ExtraInfoRimRect = nullptr;
    Engine::Text* m_ExtraInfoText = nullptr;
    Engine::Text* m_EffectInfoText = nullptr;
    Engine::Text* m_NameText = nullptr;
    Engine::Text* m_MonsTypeInfoText = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::CanvasGroup* m_BegPersonInfoCanvasGroup = nullptr;
    std::function<void()> _confirmAc;
    Engine::Tween fade_;
};

} // namespace Halvek
