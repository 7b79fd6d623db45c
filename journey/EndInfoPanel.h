#pragma once

#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class TextGraphic;
} // namespace Engine

namespace Halvek {

class TextFadeHelp;

// The chronicle of a won life: a tap shows a title card naming the pilgrim's chronicle, then the
// ending story is written in vertically, character by character. Once written, a tap on the story
// opens the end-of-life summary, whose end closes this form; the close books the won life in the meta
// state and asks the journey screen to start over. Only a form opened with the story text books
// anything: one opened with anything else closes at once, and its close neither books nor sends.
class EndInfoPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kTitleWithRecord = "{0}{1}异闻录";
    static constexpr const char* kTitleNameOnly = "{0}异闻录";
    static constexpr const char* kWordsFormat = "<rotate=\"90\">{0}</rotate>";
    static constexpr float kTitleFade = 0.3f;
    static constexpr float kTitleStay = 0.8f;
    static constexpr float kFrameFade = 0.3f;
    static constexpr float kFrameAlpha = 0.8f;
    static constexpr float kWordsDelay = 0.3f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    void ShowTitleAni();
    Engine::Task<> ShowWordsAni(std::string info);

    // The title text for the current player: with the worn title's name when its record exists.
    static std::string TitleText();

    bool IsShowTitleAni() const { return _isShowTitleAni; }
    const std::string& CurWords() const { return _curWords; }

private:
    void OnBkgClick();
    void OnStoryClick();
    void BookTheWin();
    void StopAnimations();

    Engine::Button* m_BkgButton = nullptr;
    Engine::GameObject* m_BkgClickTip = nullptr;
    Engine::CanvasGroup* m_TitleRimCanvasGroup = nullptr;
    Engine::TextGraphic* m_TitleText = nullptr;
    Engine::CanvasGroup* m_InfoBkgCanvasGroup = nullptr;
    Engine::Button* m_InfoBkgButton = nullptr;
    Engine::TextGraphic* m_StoryInfoText = nullptr;
    TextFadeHelp* m_StoryFadeHelp = nullptr;
    Engine::GameObject* m_ClickTipInfo = nullptr;

    std::string _curWords;
    bool _isShowTitleAni = false;
    // Set by an opening with the story; the close books the win only then, and once.
    bool openedWithStory_ = false;
    Engine::Tween titleTween_;
    Engine::Tween frameTween_;
    int openSerial_ = 0;
};

} // namespace Halvek
