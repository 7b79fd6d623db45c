/*
 * Puts a fight on the screen: builds a figure for a fighter from a template, times the waits,
 * shows the result tip and keeps names readable. Work that finishes later holds a weak reference
 * to serial_, and Reset replaces that counter, so whatever began before it ends without calling
 * back. figures_ links fighters to their figures: CreateFigure fills it, DestroyFigure and Reset
 * empty it, KeepNamesApart measures what it holds. ShowResult starts from the state ResetTip
 * leaves, so ResetTip belongs between two results.
 */
#include "challenges/FightScreenPresenter.h"

#include "challenges/HitCharacterFigure.h"

#include "data/logic/CharacterLogic.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/TemplateInstance.h"

#include <algorithm>
#include <vector>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::AudioComponent;
using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
using Corvale::Framework::Runtime::SettingComponent;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

} // namespace

const char* FightScreenPresenter::ResultText(FightEndState state)
{
    switch (state) {
    case FightEndState::Win: return "战斗胜利";
    case FightEndState::Lose: return "战斗失败";
    default: return "难分伯仲";
    }
}

const char* FightScreenPresenter::ResultFrame(FightEndState state)
{
    // A tie has no frame of its own and takes the winning one.
    return state == FightEndState::Lose ? "fight_lose" : "fight_win";
}

// serial_ is the only strong reference, so the weak copy expires when Reset replaces it and also
// when the presenter is destroyed. Capturing the shared_ptr itself would keep an old fight's
// callbacks alive. An empty fn is allowed and does nothing.
std::function<void()> FightScreenPresenter::Current(std::function<void()> fn) const
{
    return [serial = std::weak_ptr<int>(serial_), fn = std::move(fn)] {
        if (serial.expired()) return;
        if (fn) fn();
    };
}

void FightScreenPresenter::CreateFigure(Fight::HitCharacter& fighter, std::function<void(Fight::HitCharacterView*)> done)
{
    Engine::GameObject* parent = fighter.IsPartner() ? w_.ours : w_.enemies;
    Fight::HitCharacter* who = &fighter;
    // The lambda captures nothing because the closure is gone after this statement while the
    // coroutine sleeps on; parameters are kept in the coroutine's own frame. self and fighter are
    // plain pointers, so serial is tested after each wait before either is touched.
    [](FightScreenPresenter* self, Fight::HitCharacter* fighter, Engine::Ref<Engine::GameObject> parent,
       std::weak_ptr<int> serial,
       std::function<void(Fight::HitCharacterView*)> done) -> Engine::Task<> {
        // Never inside the asking call, even when the template is at hand.
        auto nextFrame = Engine::DelayFrame(1);
        co_await nextFrame;
        if (serial.expired()) co_return;
        Engine::GameObject* go = nullptr;
        // The parent can disappear during the frame waited above; go then stays null and the asker
        // is told through done(nullptr).
        if (parent.Get() != nullptr) go = (co_await InstantiateTemplate(HitCharacterFigure::kTemplate, parent.Get())).Get();
        if (serial.expired()) {
            // The fight that asked for it is over: the late figure goes away unseen.
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go == nullptr) {
            Engine::Log::Warning("fight: no figure for a fighter (the template did not arrive)");
            if (done) done(nullptr);
            co_return;
        }
        auto* figure = go->GetComponent<HitCharacterFigure>();
        if (figure == nullptr) figure = go->AddComponent<HitCharacterFigure>();
        // InitComponent binds the child widgets that Init and RefreshAni write to, so it comes
        // first. RefreshAni also makes the figure the fighter's view, a link that is in place by
        // the time done runs.
        figure->InitComponent();
        Logic::CharacterLogic* c = fighter->CurCharacter();
        figure->Init(fighter->IsPartner(), c != nullptr ? c->BodyRate : 1.f);
        figure->RefreshAni(*fighter);
        self->figures_[fighter] = figure;
        if (done) done(figure);
    }(this, who, Engine::Ref<Engine::GameObject>(parent), serial_, std::move(done))
                                                                  .BindTo(Engine::Ref<Engine::Object>(w_.lifetime))
                                                                  .Forget();
}

void FightScreenPresenter::DestroyFigure(Fight::HitCharacter& fighter)
{
    const auto it = figures_.find(&fighter);
    if (it == figures_.end()) return;
    HitCharacterFigure* figure = it->second;
    // The entry leaves the map before the object is destroyed, so FigureOf cannot hand out a
    // figure on its way out.
    figures_.erase(it);
    // A view set since by someone else is left alone.
    if (fighter.View() == figure) fighter.SetView(nullptr);
    figure->DestroySelf();
}

void FightScreenPresenter::KeepNamesApart()
{
    struct Name {
        HitCharacterFigure* figure;
        Engine::Rect box;
        int order;
    };
    std::vector<Name> names;
    for (const auto& [fighter, figure] : figures_) {
        // Measured without the current lift, so every call works the lifts out afresh. Starting
        // from the raised box would let one frame's lift change the next one's result.
        const Engine::Rect box = figure->NameBoxAtHome();
        if (box.width <= 0.f || box.height <= 0.f) {
            figure->SetNameLift(0.f);
            continue;
        }
        // Level names stack in a fixed order: ours before the enemies, then by place among siblings.
        const int order = (figure->IsPartner() ? 0 : 1 << 16) + figure->GetGameObject()->SiblingIndex();
        // An enemy at sibling index 2 gets order 65538, behind any of ours with an index below
        // 65536.
        names.push_back({figure, box, order});
    }
    // Lowest first: a name settles before those above it, and only the later ones have to move.
    // The last tie-break matters because std::sort is not stable, and level names could otherwise
    // swap places between frames.
    std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) {
        if (a.box.y != b.box.y) return a.box.y < b.box.y;
        if (a.box.x != b.box.x) return a.box.x < b.box.x;
        return a.order < b.order;
    });
    // The comparisons are strict, so boxes that merely share an edge do not overlap.
    const auto overlap = [](const Engine::Rect& a, const Engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // The bars grow with their body while the names keep their size: a name rises above bars, never
    // under them.
    std::vector<Engine::Rect> placed;
    for (const auto& [fighter, figure] : figures_) {
        for (Engine::RectTransform* bar :
             {figure->HpPart(), figure->CurBar() != nullptr ? figure->CurBar()->Transform() : nullptr}) {
            if (bar != nullptr && bar->GetGameObject()->ActiveInHierarchy()) placed.push_back(bar->WorldBounds());
        }
    }
    for (Name& name : names) {
        Engine::Rect box = name.box;
        // Each pass moves the box above one it touched, which it cannot touch again.
        for (std::size_t pass = 0; pass <= placed.size(); ++pass) {
            // A name at y 105 that touches a bar at y 100 with height 10 goes to 100 + 10 + 4 =
            // 114, a lift of 9. Boxes only move up, so one pass for each placed box and one more
            // to find nothing are enough.
            const auto hit = std::find_if(placed.begin(), placed.end(), [&](const Engine::Rect& p) { return overlap(box, p); });
            if (hit == placed.end()) break;
            box.y = hit->y + hit->height + kNameGap;
        }
        name.figure->SetNameLift(box.y - name.box.y);
        // The settled box becomes an obstacle for the names still to come.
        placed.push_back(box);
    }
}

HitCharacterFigure* FightScreenPresenter::FigureOf(const Fight::HitCharacter& fighter) const
{
    const auto it = figures_.find(&fighter);
    return it != figures_.end() ? it->second : nullptr;
}

void FightScreenPresenter::Wait(float seconds, std::function<void()> done)
{
    Engine::Tween tween = Engine::Tween::Create();
    tween.Interval(seconds).OnComplete(Current(std::move(done)));
    if (w_.lifetime != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(w_.lifetime));
}

void FightScreenPresenter::ShowResult(FightEndState state, std::function<void()> done)
{
    if (w_.tipFrame != nullptr) {
        Engine::Image* frame = w_.tipFrame;
        Mgr::ResMgr::Instance().SetSpriteHelp(frame, ResultFrame(state), [frame] { frame->SetNativeSize(); }).Forget();
    }
    if (w_.tipInfo != nullptr) w_.tipInfo->SetText(ResultText(state));
    if (w_.tip != nullptr) {
        w_.tip->GetGameObject()->SetActive(true);
        UI::FadeGroup(w_.tip, 1.f, kTipDura, w_.lifetime);
    }
    // The button answers only once the tip has finished its entrance, and done follows after that.
    auto shown = Current([button = w_.tipButton, done = std::move(done)] {
        if (button != nullptr) button->SetInteractable(true);
        if (done) done();
    });
    if (Engine::RectTransform* rect = w_.tipFrame != nullptr ? w_.tipFrame->Transform() : nullptr) {
        Engine::Tween tween = Engine::Tween::Create(rect);
        // The frame shrinks from the 1.3 that ResetTip gave it to 1.
        tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::One(), kTipDura)
            .OnComplete(std::move(shown));
        if (w_.lifetime != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(w_.lifetime));
    } else {
        // With no frame to scale, a plain wait of the same 0.2 s keeps done on time.
        Wait(kTipDura, std::move(shown));
    }
    // Back to normal speed, whatever speed the fight ran at.
    if (auto* setting = CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>()) setting->SetGameSpeed(1.f);
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>()) audio->StopMusic(0.f);
    // A tie plays the losing sound.
    UI::PlayClick(state == FightEndState::Win ? kWinSound : kLoseSound);
}

void FightScreenPresenter::ResetTip()
{
    if (w_.tip != nullptr) {
        // Tweens are killed before the values are set; one still running would write over them.
        Engine::Tween::Kill(w_.tip);
        w_.tip->SetAlpha(0.f);
        w_.tip->GetGameObject()->SetActive(false);
    }
    if (w_.tipButton != nullptr) w_.tipButton->SetInteractable(false);
    if (w_.tipFrame != nullptr) {
        if (Engine::RectTransform* rect = w_.tipFrame->Transform()) {
            Engine::Tween::Kill(rect);
            rect->SetLocalScale({kTipStartScale, kTipStartScale});
        }
    }
}

void FightScreenPresenter::Reset()
{
    // Replacing the counter comes first, so nothing set off by the destruction below can still
    // call back.
    serial_ = std::make_shared<int>(0);
    // The figures move to a local map so that figures_ is already empty while they are destroyed.
    // The clear is needed because a moved-from map is not guaranteed to be empty.
    const auto figures = std::move(figures_);
    figures_.clear();
    for (const auto& [fighter, figure] : figures) figure->DestroySelf();
}

} // namespace Halvek
