#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <deque>
#include <functional>
#include <string>

namespace Engine {
class Image;
class RichLabel;
} // namespace Engine

namespace Halvek::UI {

// What a transition does: the action run while the screen is covered (after the wait), the action run
// when the cover has closed, the wait, and the text shown on the cover.
struct TransPara {
    std::function<void()> MidAc;
    std::function<void()> EndAc;
    float Duration = 0.2f;
    std::string Info;

    TransPara& SetInfo(std::string str)
    {
        Info = std::move(str);
        return *this;
    }
    TransPara& SetMidAc(std::function<void()> ac)
    {
        MidAc = std::move(ac);
        return *this;
    }
    TransPara& SetEndAc(std::function<void()> ac)
    {
        EndAc = std::move(ac);
        return *this;
    }
    TransPara& SetDuration(float d)
    {
        Duration = d;
        return *this;
    }
};

} // namespace Halvek::UI

namespace Halvek {

// The full-screen cover hiding a change of screen: fade in (0.3 s), wait, middle action, fade out
// (0.2 s), close, end action. A transition asked for while one runs, or while the panel still loads,
// is kept and runs after it.
class TransitionPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeIn = 0.3f;
    static constexpr float kFadeOut = 0.2f;

    void InstallField() override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnOpenWhileOpen(const std::any& userData) override;

    std::size_t QueuedCount() const { return queued_.size(); }

    Engine::Image* m_BkgImage = nullptr;
    Engine::RichLabel* m_InfoRichLabel = nullptr;

private:
    void Show();
    Engine::Task<> CoveredHelp();
    void FadeOutHelp();
    void CloseHelp();

    std::function<void()> midAc;
    std::function<void()> endAc;
    float waitDura = 0.f;
    // Between an open and its close; a further open meanwhile is queued.
    bool covering_ = false;
    std::deque<UI::TransPara> queued_;
};

} // namespace Halvek
