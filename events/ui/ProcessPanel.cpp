/*
 * Plays a staged fight whose result arrives with the open payload. OnOpen resets the view and
 * starts two chains side by side: the tweens, which run from fade-in through the bar and optional
 * text to fade-out, and the coroutine that creates the pieces and lets them strike. The tweens
 * alone decide when the panel closes and the finish callback runs; they do not wait for the
 * coroutine. Both are bound to showing_, so replacing or resetting it stops them.
 */
#include "events/ui/ProcessPanel.h"

#include "events/ui/PanelFades.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

ProcessPanel::ProcessPanel() : showing_(std::make_unique<Engine::Object>()) {}

ProcessPanel::~ProcessPanel() = default;

void ProcessPanel::InstallField()
{
    m_ProcessImage = BindField<Engine::Image>("ProcessBkg/Process");
    m_ProcessPanelCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_TipInfoRichLabel = BindField<Engine::RichLabel>("TipInfo");
    m_StageRectTransform = BindField<Engine::RectTransform>("UpRim/Stage");
}

void ProcessPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // Whatever a previous showing still had running stops here.
    showing_ = std::make_unique<Engine::Object>();
    ResetPara();
    ClearChess();
    if (const auto* para = std::any_cast<Event::ProcessPara>(&userData)) {
        _finishAc = para->FinishAc;
        _curType = para->ProcessType;
        if (m_TipInfoRichLabel) m_TipInfoRichLabel->SetText(para->Info);
        _hasInfo = !para->Info.empty();
        ShowChess(para->LeftCount, para->RightCount, para->IsSuc).BindTo(Engine::Ref<Engine::Object>(showing_.get())).Forget();
    } else {
        _finishAc = nullptr;
        _hasInfo = false;
    }
    // Runs without a payload too: the bar then fills with no pieces or text, and the panel closes
    // with no callback to run.
    ShowAni();
}

void ProcessPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Releases what the callback captured. HideAni moves the callback out before it closes the
    // panel, so its own copy survives this.
    _finishAc = nullptr;
}

void ProcessPanel::OnRelease()
{
    UIFormRoot::OnRelease();
    showing_.reset();
}

void ProcessPanel::ResetPara()
{
    if (m_ProcessImage) m_ProcessImage->SetFillAmount(0.f);
    if (m_ProcessPanelCanvasGroup) m_ProcessPanelCanvasGroup->SetAlpha(0.f);
    SetAlpha(m_TipInfoRichLabel, 0.f);
}

void ProcessPanel::ClearChess()
{
    for (auto* side : {&_leftChess, &_rightChess}) {
        for (const Engine::Ref<UI::Chess>& piece : *side) {
            // A piece already destroyed elsewhere gives null and is skipped.
            if (UI::Chess* chess = piece.Get()) Engine::GameObject::Destroy(chess->GetGameObject());
        }
        side->clear();
    }
}

// --- the presentation sequence

void ProcessPanel::ShowAni()
{
    if (!m_ProcessPanelCanvasGroup) return;
    UI::FadeGroup(m_ProcessPanelCanvasGroup, 1.f, kFadeDura, showing_.get()).OnComplete([this] { ShowProcessAni(); });
}

void ProcessPanel::ShowProcessAni()
{
    if (!m_ProcessImage) return;
    Engine::Image* bar = m_ProcessImage;
    Engine::Tween::Create(bar)
        .To(&Engine::Image::FillAmount, &Engine::Image::SetFillAmount, 1.f, kProcessDura)
        .BindTo(Engine::Ref<Engine::Object>(showing_.get()))
        .OnComplete([this] {
            if (_hasInfo) ShowInfoAni();
            else HideAni();
        });
}

void ProcessPanel::ShowInfoAni()
{
    // Without a label the sequence goes straight to the fade-out, so the finish callback is still
    // reached.
    if (!m_TipInfoRichLabel) {
        HideAni();
        return;
    }
    UI::FadeGraphic(m_TipInfoRichLabel, 1.f, kInfoFadeDura, showing_.get()).OnComplete([this] {
        // The delay holds the text at full alpha: 0.3 s in, 0.5 s held and 0.3 s out make 1.1 s
        // between the full bar and the panel's own fade.
        UI::FadeGraphic(m_TipInfoRichLabel, 0.f, kInfoFadeDura, showing_.get()).SetDelay(kInfoHold).OnComplete([this] {
            HideAni();
        });
    });
}

void ProcessPanel::HideAni()
{
    UI::FadeGroup(m_ProcessPanelCanvasGroup, 0.f, kFadeDura, showing_.get()).OnComplete([this] {
        // Closed before the event goes on: the finish may lead straight to the next process, which must
        // find the panel free to open again.
        std::function<void()> finish = std::move(_finishAc);
        _finishAc = nullptr;
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<ProcessPanel>();
        if (finish) finish();
    });
}

// --- the pieces

Engine::Task<> ProcessPanel::ShowChess(int left, int right, bool win)
{
    // The two rows are created side by side, but both must be complete before the first blow,
    // because ChessHit reads their sizes once at its start.
    co_await Engine::WhenAll(CreateChess(left, true), CreateChess(right, false));
    co_await Engine::Delay(kFirstHitWait);
    co_await ChessHit(win);
}

Engine::Task<> ProcessPanel::CreateChess(int count, bool isLeft)
{
    Engine::GameObject* stage = m_StageRectTransform ? m_StageRectTransform->GetGameObject() : nullptr;
    if (!stage) {
        Engine::Log::Error("ProcessPanel: no stage for the pieces");
        co_return;
    }
    // Each piece is awaited before the next is requested, so the row keeps the order of the
    // positions, and GetFirstChess picks pieces in that order.
    for (const Engine::Vector2 pos : GetCreatePos(count, isLeft)) {
        const Corvale::Framework::Runtime::HotFix::UI::TemplateInstance made =
            co_await Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate(kChessTemplate, stage);
        Engine::GameObject* go = made.Get();
        // A failed template ends this row with the pieces made so far.
        if (go == nullptr) co_return;
        // The template may leave the widget out: it then joins the piece here.
        auto* chess = GetOrAddComponect<UI::Chess>(go);
        chess->Init(isLeft, pos);
        (isLeft ? _leftChess : _rightChess).emplace_back(chess);
    }
}

// Positions are written for the right side, and the left mirrors them by negating x, so 182
// becomes -182. Any count other than 1 or 2 gives the three-piece layout.
std::vector<Engine::Vector2> ProcessPanel::GetCreatePos(int count, bool isLeft)
{
    std::vector<Engine::Vector2> pos;
    if (count == 1) pos = {{182.f, 0.f}};
    else if (count == 2) pos = {{108.f, -125.f}, {108.f, 125.f}};
    else pos = {{182.f, 0.f}, {108.f, -125.f}, {108.f, 125.f}};
    if (isLeft) {
        for (Engine::Vector2& p : pos) p.x = -p.x;
    }
    return pos;
}

// Pieces that no longer exist are left out, so the result can be shorter than the stored row.
std::vector<UI::Chess*> ProcessPanel::Pieces(bool left) const
{
    std::vector<UI::Chess*> pieces;
    for (const Engine::Ref<UI::Chess>& piece : left ? _leftChess : _rightChess) {
        if (UI::Chess* chess = piece.Get()) pieces.push_back(chess);
    }
    return pieces;
}

UI::Chess* ProcessPanel::GetFirstChess(bool left) const
{
    for (UI::Chess* chess : Pieces(left)) {
        if (!chess->IsOver) return chess;
    }
    return nullptr;
}

// The side that won attacks first and keeps a piece standing: the party's on a win, the opponents' on a
// loss, each the mirror of the other.
Engine::Task<> ProcessPanel::ChessHit(bool isWin)
{
    const bool winner = isWin; // the left side on a win
    // The casts keep the difference signed: one winner against three losers gives -2, where
    // unsigned sizes would wrap to a huge number.
    const int d = static_cast<int>((winner ? _leftChess : _rightChess).size()) -
        static_cast<int>((winner ? _rightChess : _leftChess).size());
    // With d = -2 the winner strikes twice unanswered, turning 1 against 3 into 1 against 1 if
    // each blow fells its target. With d at zero or above the loop is skipped.
    for (int i = 0; i < -d; ++i) {
        UI::Chess* atk = GetFirstChess(winner);
        UI::Chess* aim = GetFirstChess(!winner);
        if (!atk || !aim) co_return;
        atk->Atk(aim);
        co_await Engine::Delay(kOutnumberedWait);
    }
    // The winner opens the exchange. From 2 against 2, with each blow felling its target, the
    // counts go 2-1, 1-1, 1-0; the loser then has no attacker and the loop ends with a winning
    // piece standing.
    for (bool side = winner;; side = !side) {
        UI::Chess* atk = GetFirstChess(side);
        UI::Chess* aim = GetFirstChess(!side);
        if (!atk || !aim) co_return;
        atk->Atk(aim);
        co_await Engine::Delay(kTurnWait);
    }
}

} // namespace Halvek
