/*
 * Plays a scripture challenge on a story card by turning the callbacks of steps_ into tips, bar
 * tweens and bus messages. Initialisation binds the children and installs the listener, the entry
 * animation leads into the countdown, and each update advances the steps before the bar follows
 * their value. When the steps end, the outcome is shown on the card and sent over the bus. The
 * volley of ready lines runs beside this as its own task and reports its bonus through the bus
 * rather than to steps_.
 */
#include "journey/SpellInfo.h"

#include "challenges/SpellPanel.h"
#include "data/logic/LogicContext.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

#include <any>
#include <utility>

namespace Halvek {

namespace {

constexpr const char* kContinue = "MainPanelContinueEvent";
constexpr float kTipFade = 0.2f;

} // namespace

void SpellInfo::InitComponent()
{
    if (isInited) return;
    isInited = true;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    // A missing child is logged and its field stays null, which is why the methods below test
    // their fields before use.
    auto child = [go](const char* path) {
        Engine::GameObject* o = go->Find(path);
        if (o == nullptr) Engine::Log::Error(std::string("SpellInfo: missing child ") + path);
        return o;
    };
    personTrans = child("Person");
    if (Engine::GameObject* o = child("EnduranceBkg/Endurance")) endurance = o->GetComponent<Engine::Image>();
    if (Engine::GameObject* o = child("EndInfo")) endInfo = o->GetComponent<Engine::TextGraphic>();
    if (Engine::GameObject* o = child("BeginTip")) beginTip = o->GetComponent<Engine::TextGraphic>();
    clickTip = child("ClickTip");
    _canvasGroup = go->GetComponent<Engine::CanvasGroup>();

    SpellRules::SpellCardSteps::Listener listener;
    listener.countdown = [this](const std::string& text) { ShowCount(text); };
    listener.spawnSpell = [] { Logic::LogicContext::Send(SpellPanel::kSpawnSpell); };
    listener.ended = [this](SpellRules::SpellEndState state) { EndSpell(state); };
    steps_.SetListener(std::move(listener));
}

void SpellInfo::ShowAni(std::function<void()> extraAc)
{
    // The caller's action runs before the countdown starts. It is tested first because calling an
    // empty std::function throws.
    PlayEntry([this, extraAc = std::move(extraAc)] {
        if (extraAc) extraAc();
        Begin();
    });
}

void SpellInfo::Begin()
{
    steps_.Begin();
}

void SpellInfo::ShowCount(const std::string& text)
{
    if (beginTip == nullptr) return;
    if (text.empty()) {
        // The steps begin as the tip has faded out.
        beginTip->GetGameObject()->SetActive(false);
        return;
    }
    // A fade still running would go on lowering the alpha that the next line restores.
    tipTween_.Kill();
    beginTip->SetAlpha(1.f);
    beginTip->SetText(text);
    beginTip->GetGameObject()->SetActive(true);
    // "开始" stays up while it fades, for the last 0.2 s before the board comes.
    if (text == "开始") tipTween_ = UI::FadeGraphic(beginTip, 0.f, kTipFade);
}

void SpellInfo::Update(float dt)
{
    InfoUI::Update(dt);
    // Stepping comes before FollowValue, so a value changed in this frame starts its bar tween in
    // the same frame.
    steps_.Update(dt);
    FollowValue();
}

void SpellInfo::ChangeEndurance(int value)
{
    steps_.ChangeEndurance(value);
    FollowValue();
}

void SpellInfo::FollowValue()
{
    // Comparing with the last target keeps the tween from being restarted on every update, which
    // would stretch its 1.2 s run without end.
    if (steps_.Value() == barTarget_ || endurance == nullptr) return;
    barTarget_ = steps_.Value();
    enduranceTween_.Kill();
    Engine::Image* bar = endurance;
    enduranceTween_ = Engine::Tween::Create(bar);
    // The tween starts from the fill shown now, so a change in the middle of a run carries on
    // without a jump. The cast avoids integer division: half of kMaxValue gives 0.5, not 0.
    enduranceTween_.To([bar] { return bar->FillAmount(); }, [bar](const float& v) { bar->SetFillAmount(v); },
                       static_cast<float>(barTarget_) / SpellRules::kMaxValue, kBarTime);
}

void SpellInfo::EndSpell(SpellRules::SpellEndState state)
{
    if (personTrans != nullptr) {
        if (auto* animator = personTrans->GetComponent<Engine::Animator>()) animator->SetEnabled(false);
    }
    ShowEndInfo(state);
    // The state travels as an int, so a receiver has to any_cast to int; a cast to the enum type
    // would fail.
    Logic::LogicContext::Send(kContinue, std::any(static_cast<int>(state)));
    Logic::LogicContext::Send(SpellPanel::kHideAni);
}

void SpellInfo::ShowEndInfo(SpellRules::SpellEndState state)
{
    if (endInfo == nullptr) return;
    // Any state other than UnderControl gets the lose-control text.
    endInfo->SetText(state == SpellRules::SpellEndState::UnderControl ? kUnderControl : kLoseControl);
    endInfo->GetGameObject()->SetActive(true);
    Engine::RectTransform* rect = endInfo->Transform();
    if (rect != nullptr) {
        endScaleTween_.Kill();
        endScaleTween_ = Engine::Tween::Create(rect);
        // Scales from whatever size the label has now to full size; InQuart starts slowly and
        // speeds up towards the end.
        endScaleTween_
            .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f},
                kEndScaleTime)
            .SetEase(Engine::Ease::InQuart);
    }
    endInfo->SetAlpha(0.f);
    endFadeTween_ = UI::FadeGraphic(endInfo, 1.f, kEndFade);
}

void SpellInfo::Hurt(std::vector<ReadySpell>& spells)
{
    // The task takes the list by value and so keeps its own entries across the waits, while the
    // caller's list is empty as soon as this returns.
    HurtCor(std::move(spells)).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
    spells.clear();
}

Engine::Task<> SpellInfo::HurtCor(std::vector<ReadySpell> spells)
{
    Engine::RectTransform* target = personTrans != nullptr ? personTrans->GetComponent<Engine::RectTransform>() : nullptr;
    for (std::size_t k = 0; k < spells.size(); ++k) {
        // The first line leaves at once and the others 0.3 s apart, so three lines start at 0, 0.3
        // and 0.6 s. A line without a widget is not thrown but still takes up its gap.
        if (k > 0) co_await Engine::Delay(kVolleyGap);
        Engine::GameObject* line = spells[k].line;
        Engine::RectTransform* rect = line != nullptr ? line->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr || target == nullptr) continue;
        Engine::Tween fly = Engine::Tween::Create(rect);
        fly.To(&Engine::RectTransform::Position, &Engine::RectTransform::SetPosition, target->Position(), kVolleyGap);
    }
    // The bonus counts all the lines, thrown or not, and is negated to lower the bar: a bonus of 5
    // is sent as -5. No wait follows the last launch, so both messages go out while that line is
    // still flying.
    Logic::LogicContext::Send(SpellPanel::kChangeEndurance, std::any(-GetExtraSpellValue(spells)));
    Logic::LogicContext::Send(SpellPanel::kSpawnSpell);
}

int SpellInfo::GetExtraSpellValue(const std::vector<ReadySpell>& spells)
{
    std::vector<SpellPara> ready;
    ready.reserve(spells.size());
    for (const ReadySpell& spell : spells) ready.push_back(spell.para);
    return SpellRules::ExtraSpellValue(ready);
}

} // namespace Halvek
