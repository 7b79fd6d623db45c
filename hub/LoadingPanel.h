#pragma once

#include "data/ui/FigureClips.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class CanvasGroup;
class Image;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

// Covers the screen while a saved life is resumed in the middle of an event: the journey screen opens
// beneath it (the on-open action) and replays the saved event. The panel stays for at least three
// one-second ticks and until the replay is over, then one more second and a 0.2 s fade before it closes
// itself, running the opener's callback just before.
//
// Each tick is counted at its end, so that with the replay already over the panel closes 3 s + 1 s +
// 0.2 s = about 4.2 s after it opened; counting at the start would close it a second sooner.
class LoadingPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr int kMinShowTimes = 3;
    static constexpr float kTickDura = 1.f;
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kCloseDelay = 1.f;
    // The loading figure's skeleton (content/Anim/<name>.json) and the clip it loops.
    static constexpr const char* kSkeleton = "Loading";
    static constexpr const char* kLoadAnimation = UI::FigureClip::kLoad;

    LoadingPanel();
    ~LoadingPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnRelease() override;

    int MinShowTimes() const { return _minShowTimes; }
    bool IsInDelay() const { return isInDelay; }
    bool IsClosing() const { return closing_; }
    Engine::SkeletonFigure* CharacterSkeleton() const { return m_CharacterSkeleton; }
    // The frame picture the figure shows now ("Loading_load_3"), empty without a figure.
    std::string FigureFrameSprite() const;

private:
    void InitCharacter();
    Engine::Task<> Tick();
    Engine::Task<> CloseAni();
    void CloseOver();
    void ShowFigureFrame();

    Engine::Text* m_InfoText = nullptr;
    Engine::CanvasGroup* m_LoadingPanelCanvasGroup = nullptr;
    Engine::Image* m_CharacterImage = nullptr;
    Engine::SkeletonFigure* m_CharacterSkeleton = nullptr;
    std::function<void()> onOpen;
    std::function<void()> cb;
    bool isInDelay = false;
    int _minShowTimes = kMinShowTimes;

    // Set once the closing sequence has started, for this opening.
    bool closing_ = false;
    // Set while the panel closes itself at the end of that sequence.
    bool closingBySelf_ = false;
    // Lives for one opening: the ticks, fades and closing of a previous opening die with it, so that a
    // reopened panel counts its own ticks and is never closed by an earlier opening's sequence.
    std::unique_ptr<Engine::Object> opening_;
    std::string shownFrame_;
};

} // namespace Halvek
