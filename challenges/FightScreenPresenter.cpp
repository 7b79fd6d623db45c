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
    return state == FightEndState::Lose ? "fight_lose" : "fight_win";
}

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
    [](FightScreenPresenter* self, Fight::HitCharacter* fighter, Engine::Ref<Engine::GameObject> parent,
       std::weak_ptr<int> serial,
       std::function<void(Fight::HitCharacterView*)> done) -> Engine::Task<> {
        // Never inside the asking call, even when the template is at hand.
        auto nextFrame = Engine::DelayFrame(1);
        co_await nextFrame;
        if (serial.expired()) co_return;
        Engine::GameObject* go = nullptr;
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
    figures_.erase(it);
    if (fighter.View() == figure) fighter.SetView(nullptr);
    figure->DestroySelf();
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
    auto shown = Current([button = w_.tipButton, done = std::move(done)] {
        if (button != nullptr) button->SetInteractable(true);
        if (done) done();
    });
    if (Engine::RectTransform* rect = w_.tipFrame != nullptr ? w_.tipFrame->Transform() : nullptr) {
        Engine::Tween tween = Engine::Tween::Create(rect);
        tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::One(), kTipDura)
            .OnComplete(std::move(shown));
        if (w_.lifetime != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(w_.lifetime));
    } else {
        Wait(kTipDura, std::move(shown));
    }
    if (auto* setting = CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>()) setting->SetGameSpeed(1.f);
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>()) audio->StopMusic(0.f);
    UI::PlayClick(state == FightEndState::Win ? kWinSound : kLoseSound);
}

void FightScreenPresenter::ResetTip()
{
    if (w_.tip != nullptr) {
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
    serial_ = std::make_shared<int>(0);
    const auto figures = std::move(figures_);
    figures_.clear();
    for (const auto& [fighter, figure] : figures) figure->DestroySelf();
}

} // namespace Halvek
