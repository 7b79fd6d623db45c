#pragma once

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "events/nodes/NodeParas.h"
#include "events/ui/Chess.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class RichLabel;
} // namespace Engine

namespace Halvek {

// Stages the outcome of an automatic fight that the event has already decided: the bar fills in 3 s
// while the two rows of pieces knock each other out, the result text fades in and out, the panel fades
// away and the event goes on. The winning side always keeps a piece standing.
class ProcessPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kProcessDura = 3.f;
    static constexpr float kInfoFadeDura = 0.3f;
    static constexpr float kInfoHold = 0.5f;
    static constexpr float kFirstHitWait = 0.7f;
    // After each blow the smaller winning side strikes alone, until the sides are even.
    static constexpr float kOutnumberedWait = 0.7f;
    // After each blow of the exchange, the sides taking turns.
    static constexpr float kTurnWait = 0.6f;
    // The template of one piece, by catalog address.
    static constexpr const char* kChessTemplate = "Chess";

    ProcessPanel();
    ~ProcessPanel() override;

    void InstallField() override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    void OnRelease() override;

    // The pieces of a side in creation order; the first standing one, or null.
    std::vector<UI::Chess*> Pieces(bool left) const;
    UI::Chess* GetFirstChess(bool left) const;
    static std::vector<Engine::Vector2> GetCreatePos(int count, bool isLeft);

private:
    void ResetPara();
    void ClearChess();

    void ShowAni();
    void ShowProcessAni();
    void ShowInfoAni();
    void HideAni();

    Engine::Task<> ShowChess(int left, int right, bool win);
    Engine::Task<> CreateChess(int count, bool isLeft);
    Engine::Task<> ChessHit(bool isWin);

    Engine::Image* m_ProcessImage = nullptr;
    Engine::CanvasGroup* m_ProcessPanelCanvasGroup = nullptr;
    Engine::RichLabel* m_TipInfoRichLabel = nullptr;
    Engine::RectTransform* m_StageRectTransform = nullptr;
    std::function<void()> _finishAc;
    Event::ProcessType _curType = Event::ProcessType::Fight;
    bool _hasInfo = false;
    std::vector<Engine::Ref<UI::Chess>> _leftChess;
    std::vector<Engine::Ref<UI::Chess>> _rightChess;

    // Lives for one showing: the pieces' routine of a previous showing dies with it, so a reopened panel
    // never drives pieces that were cleared.
    std::unique_ptr<Engine::Object> showing_;
};

} // namespace Halvek
