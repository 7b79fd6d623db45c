/*
 * Shows, hides and shuffles the name stones of the naming form. A stone reports its tap by message
 * and leaves the choice to the form, while its glow is lit by an event in its own animation. The
 * row moves the stones' rects with tweens inside a coroutine and blocks taps until the last pass
 * is over. Stones must be initialised before the row, which caches their rects.
 */
#include "journey/GiveNameStones.h"

#include "data/mgr/RandomSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek::UI {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr const char* kShake = "Shake";

} // namespace

// --- a stone -------------------------------------------------------------------------------------------

void NameStone::InitComponent()
{
    UIRoot::InitComponent();
    Engine::GameObject* self = GetGameObject();
    _btnClick = self->GetComponent<Engine::Button>();
    _canvasGroup = self->GetComponent<Engine::CanvasGroup>();
    // Fading needs a canvas group, so one is added when the template has none. The other parts may
    // stay null and are tested where they are used.
    if (_canvasGroup == nullptr) _canvasGroup = self->AddComponent<Engine::CanvasGroup>();
    _animator = self->GetComponent<Engine::Animator>();
    _curTrans = self->Transform();
    if (Engine::GameObject* info = self->Find("InfoRim/Info")) _txtInfo = info->GetComponent<Engine::Text>();
    GoldenFX = self->Find("GoldenFX");
    SilverFX = self->Find("SilverFX");
    if (_btnClick != nullptr)
        _btnClick->OnClick().AddListener([this] {
            if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage("GiveNamePanelChooseName", this);
        });
}

void NameStone::OnAnimationEvent(const Engine::AnimationEvent& event)
{
    if (event.name == "RefreshShineState") RefreshShineState();
}

void NameStone::Refresh(std::optional<std::string> n, const std::string& grade)
{
    CurName = std::move(n);
    GradeName = grade;
    RefreshInfo();
}

void NameStone::RefreshInfo()
{
    if (_txtInfo != nullptr) _txtInfo->SetText(GetCurName());
}

std::string NameStone::GetCurName() const
{
    return GradeName + CurName.value_or(std::string());
}

void NameStone::ShowAni()
{
    // Alpha goes to zero before activation, otherwise the stone would appear at full strength for
    // a moment before fading in.
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.f);
    GetGameObject()->SetActive(true);
    FadeGroup(_canvasGroup, 1.f, kFadeDura, this);
}

void NameStone::ShowAni(const std::string& ani)
{
    // The animation is only played on an active stone, so calls for hidden or unnamed stones do
    // nothing.
    if (_animator != nullptr && GetGameObject()->ActiveSelf()) _animator->Play(ani);
}

void NameStone::HideAni()
{
    // Taps stop at once, while the object stays active until the fade has ended.
    ChangeClickState(false);
    Engine::GameObject* self = GetGameObject();
    FadeGroup(_canvasGroup, 0.f, kFadeDura, this, [self] { self->SetActive(false); });
}

void NameStone::ResetPara()
{
    // A fade still running from HideAni or ShowAni would go on changing the alpha set here, so it
    // is killed first.
    Engine::Tween::Kill(_canvasGroup);
    if (_canvasGroup != nullptr) _canvasGroup->SetAlpha(0.f);
    GetGameObject()->SetActive(false);
    ChangeClickState(false);
}

void NameStone::ShowName()
{
    ShowAni("ShowInfo");
}

void NameStone::ChangeShineState(bool state)
{
    // Only switching off is done here; true is ignored, since RefreshShineState lights the glow.
    if (state) return;
    if (GoldenFX != nullptr) GoldenFX->SetActive(false);
    if (SilverFX != nullptr) SilverFX->SetActive(false);
    ShowAni(kShake);
}

void NameStone::RefreshShineState()
{
    // The name decides whether there is a glow at all, the grade only which one: a matching grade
    // with another name stays dark.
    if (!IsSuitName) return;
    Engine::GameObject* fx = IsSuitGrade ? GoldenFX : SilverFX;
    if (fx != nullptr) fx->SetActive(true);
}

void NameStone::ChangeClickState(bool state)
{
    if (_btnClick != nullptr) _btnClick->SetInteractable(state);
}

bool NameStone::IsClickable() const
{
    return _btnClick != nullptr && _btnClick->Interactable() && GetGameObject()->ActiveSelf();
}

// --- the row -------------------------------------------------------------------------------------------

void MoveStoneAni::InitComponent()
{
    UIRoot::InitComponent();
    const std::array<NameStone*, 3> stones{First, Second, Third};
    // An absent stone keeps its null slot, so index i still matches kPlaces[i] in ResetPara.
    for (std::size_t i = 0; i < stones.size(); ++i) _totalTrans[i] = stones[i] != nullptr ? stones[i]->Rect() : nullptr;
}

void MoveStoneAni::ResetPara()
{
    for (std::size_t i = 0; i < _totalTrans.size(); ++i) {
        if (_totalTrans[i] == nullptr) continue;
        // The tween goes first, or it would carry the stone away from its restored place.
        Engine::Tween::Kill(_totalTrans[i]);
        _totalTrans[i]->SetLocalPosition(kPlaces[i]);
    }
}

void MoveStoneAni::ChangeAni()
{
    ShuffleHelp().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
}

void MoveStoneAni::SetClickState()
{
    SetAllClickState(true);
}

void MoveStoneAni::StartChangeAni()
{
    if (First != nullptr) First->ShowAni("HideName");
    if (Second != nullptr) Second->ShowAni("HideNorName");
    if (Third != nullptr) Third->ShowAni("HideNorName");
}

void MoveStoneAni::SetAllClickState(bool state)
{
    for (NameStone* stone : {First, Second, Third})
        if (stone != nullptr) stone->ChangeClickState(state);
}

Engine::Task<> MoveStoneAni::ShuffleHelp()
{
    // A count rather than a flag: with two shuffles overlapping, IsShuffling stays true until both
    // have finished.
    ++_shuffles;
    SetAllClickState(false);
    const std::array<NameStone*, 3> stones{First, Second, Third};
    auto& random = Mgr::GameRandom::Shared();
    for (int pass = 0; pass < kPasses; ++pass) {
        const int a = random.Range(0, 3);
        int b = random.Range(0, 2);
        // Picks two different stones with equal chances. With a at 1, b is drawn from 0 and 1: 0
        // stays, 1 moves up to 2.
        if (b >= a) ++b;
        // One to three swaps of the same pair; two swaps bring both stones back to where they
        // were.
        const int swaps = random.Range(1, 4);
        for (int i = 0; i < swaps; ++i)
            co_await SwapHelp(stones[static_cast<std::size_t>(a)], stones[static_cast<std::size_t>(b)]);
        co_await Engine::Delay(kPassWait);
    }
    --_shuffles;
    SetAllClickState(true);
    for (NameStone* stone : stones)
        if (stone != nullptr) stone->ShowAni(kShake);
}

Engine::Task<> MoveStoneAni::SwapHelp(NameStone* a, NameStone* b)
{
    Engine::RectTransform* ra = a != nullptr ? a->Rect() : nullptr;
    Engine::RectTransform* rb = b != nullptr ? b->Rect() : nullptr;
    // With a stone missing the swap ends at once, without its wait.
    if (ra == nullptr || rb == nullptr) co_return;
    const Engine::Vector2 pa = ra->LocalPosition();
    const Engine::Vector2 pb = rb->LocalPosition();
    // The stones bow to opposite sides of the midpoint so they do not run through each other.
    // Between (0, 569) and (-300, 652) the midpoint is (-150, 610.5), so a bends by y 560.5 and b
    // by y 660.5.
    const Engine::Vector2 mid{(pa.x + pb.x) / 2.f, (pa.y + pb.y) / 2.f};
    Engine::Tween::Create(ra)
        .Path(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition,
              {Engine::Vector2{mid.x, mid.y - kBow}, pb}, kSwapDura)
        .BindTo(Engine::Ref<Engine::Object>(this));
    Engine::Tween::Create(rb)
        .Path(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition,
              {Engine::Vector2{mid.x, mid.y + kBow}, pa}, kSwapDura)
        .BindTo(Engine::Ref<Engine::Object>(this));
    // Slightly longer than the 0.3 second tween, so the next swap reads positions at rest.
    co_await Engine::Delay(kSwapWait);
}

} // namespace Halvek::UI
