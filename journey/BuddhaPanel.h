#pragma once

#include "journey/JourneyParas.h"

#include "framework/ui/UIFormRoot.h"

#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// The canonization sequence over the end-of-life summary (template "BuddhaPanel", opened with a
// std::vector<BuddhaPara>): one entry at a time, portrait and sentence, with the animator's "Show1" for
// a full canonization and "Show0" for a lesser one. The animations drive the flow through their message
// events: a showing entry re-enables the tap when it has played, a tap plays "Hide", and the end of
// "Hide" shows the next entry or closes the form, which lets the hub ask for a rating and saves the
// meta state.
class BuddhaPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kIconSize = 600.f;
    static constexpr const char* kShowBuddha = "Show1";
    static constexpr const char* kShowLesser = "Show0";
    static constexpr const char* kHide = "Hide";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Shows the entry at curIndex, or closes the form once every entry has been shown.
    void ShowAni();
    void RefreshInfo(const BuddhaPara& para);
    void EnableBtn();
    void DisableBtn();
    void ChangeBtnState(bool state);

    const std::vector<BuddhaPara>& Paras() const { return paras; }
    int CurIndex() const { return curIndex; }

private:
    void OnEnableBtnMsg(const std::any&);
    void OnDisableBtnMsg(const std::any&);
    void OnShowAniMsg(const std::any&);
    void OnBkgClick();
    void CloseSelf();

    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::RectTransform* _iconRect = nullptr;
    Engine::Text* _txtDesc = nullptr;
    Engine::Button* _btnBkg = nullptr;
    Engine::Text* _txtClickTip = nullptr;

    std::vector<BuddhaPara> paras;
    int curIndex = 0;
    // Set from an opening with a list until the form closes: keys sent at another time do nothing.
    bool showing_ = false;
};

} // namespace Halvek
