/*
 * Puts the scripture game on screen. The rules and the clock live in game_: taps, bus messages and
 * frame time go into it, and its listener calls come back here to become fades, flights, sounds
 * and texts. OnInit connects the two once, OnOpen resets the view before it starts a game, and
 * OnUpdate drives it until the panel closes. Spawned objects are kept in lists: readySpells is
 * read by the game's slot number, while _totalReadySpells and _fullSpells remember what has to be
 * destroyed.
 */
#include "challenges/SpellPanel.h"

#include "challenges/SpellDebugPara.h"
#include "challenges/SpellGamePara.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Event::SpellEndState;

constexpr const char* kContinue = "MainPanelContinueEvent";
// The position in this list is the bubble index that game_ and spellBubbles share, so the order
// must not change. Two bubbles hang on each lace: index 5 is under Lace_2.
constexpr const char* kBubblePaths[SpellRules::kBubbleCount] = {
    "Rim/DownRim/Lace_0/Spell_0", "Rim/DownRim/Lace_0/Spell_1", "Rim/DownRim/Lace_1/Spell_2", "Rim/DownRim/Lace_1/Spell_3",
    "Rim/DownRim/Lace_2/Spell_4", "Rim/DownRim/Lace_2/Spell_5", "Rim/DownRim/Lace_3/Spell_6", "Rim/DownRim/Lace_3/Spell_7"};
constexpr const char* kPart = "Rim/DownRim/Player/ReadyBubblePart";
// Seconds. It is also handed to game_.Open, so a change here reaches the game as well as the
// fades.
constexpr float kFade = 0.2f;

Engine::RectTransform* RectOf(Engine::GameObject* object)
{
    return object != nullptr ? object->GetComponent<Engine::RectTransform>() : nullptr;
}

// The tween is created on `rect`, which is what lets a later Tween::Kill(rect) stop the move
// before another one begins. A null rect gives an empty tween.
Engine::Tween MoveTo(Engine::RectTransform* rect, Engine::Vector2 to, float duration,
                     Engine::EaseFunction ease = Engine::Ease::Linear)
{
    if (rect == nullptr) return {};
    Engine::Tween tween = Engine::Tween::Create(rect);
    tween.To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, to, duration).SetEase(ease);
    return tween;
}

// Moves `object` under `parent` where it stands on the canvas.
void Reparent(Engine::GameObject* object, Engine::GameObject* parent)
{
    Engine::RectTransform* rect = RectOf(object);
    if (rect == nullptr || parent == nullptr) return;
    // The canvas position is read before the change of parent and written back after it, because
    // the anchored position is measured from the parent and would mean another place under the new
    // one.
    const Engine::Vector2 at = rect->Position();
    object->SetParent(parent);
    rect->SetPosition(at);
}

// The payload of a bar change: a boxed int, or nothing when it is of another type (logged).
std::optional<float> BoxedValue(const std::any& payload, const char* key)
{
    // any_cast matches the exact type only, so a float or a long is refused here even when it
    // holds a whole number.
    if (const int* value = std::any_cast<int>(&payload)) return static_cast<float>(*value);
    Engine::Log::Error(std::string(key) + ": the payload is not a whole number");
    return std::nullopt;
}

void PlaySound(int id)
{
    UI::PlayClick(id);
}

} // namespace

SpellPanel::SpellPanel() = default;

SpellPanel::~SpellPanel() = default;

void SpellPanel::InstallField()
{
    _canvasGroup = SceneObject() != nullptr ? SceneObject()->GetComponent<Engine::CanvasGroup>() : nullptr;
    for (std::size_t i = 0; i < spellBubbles.size(); ++i) {
        Bubble& bubble = spellBubbles[i];
        const std::string path = kBubblePaths[i];
        bubble.root = BindChild(path);
        bubble.btnSpell = BindField<Engine::Button>(path);
        // One Symbol child is bound twice: as a group, to fade the bubble with its icon and text,
        // and as an image, to take the colour of the line.
        bubble.canvasGroup = BindField<Engine::CanvasGroup>(path + "/Symbol");
        bubble.imgSymbol = BindField<Engine::Image>(path + "/Symbol");
        bubble.imgIcon = BindField<Engine::Image>(path + "/Symbol/Icon");
        bubble.txtInfo = BindField<Engine::Text>(path + "/Symbol/Info");
    }
    _player = BindField<Engine::SkeletonFigure>("Rim/DownRim/Player");
    _playerGroup = BindField<Engine::CanvasGroup>("Rim/DownRim/Player");
    _readyBubblePart = BindField<Engine::RectTransform>(kPart);
    for (std::size_t k = 0; k < _spellPos.size(); ++k) {
        _spellPos[k] = BindField<Engine::RectTransform>(std::string(kPart) + "/SpellPos_" + std::to_string(k));
    }
    // These two are patterns: ReadyLine and ThrowFullSpell instantiate them and switch on the
    // copy, never the pattern itself.
    _readySpellTemplate = BindChild(std::string(kPart) + "/ReadySpell");
    _fullSpellTemplate = BindChild(std::string(kPart) + "/FullSpell");
    _processValue = BindField<Engine::Image>("Rim/UpRim/IconRim/ProcessRim/ProcessValue");
    _processChange = BindField<Engine::Image>("Rim/UpRim/IconRim/ProcessRim/ProcessChange");
    _moodInfo = BindField<Engine::Text>("Rim/UpRim/MoodState/MoodInfo");
    _time = BindField<Engine::Text>("Rim/UpRim/TimeBkg/Time");
    _partnerIcon = BindField<Engine::Image>("Rim/PartnerIcon");
    _partnerGroup = BindField<Engine::CanvasGroup>("Rim/PartnerIcon");
    _title = BindField<Engine::TextGraphic>("Rim/Title");
    _tip = BindField<Engine::CanvasGroup>("Tip");
    _tipDuration = BindField<Engine::Text>("Tip/TipDuration");
    _overTip = BindField<Engine::Button>("OverTip");
    _overTipGroup = BindField<Engine::CanvasGroup>("OverTip");
    _endInfo = BindField<Engine::Text>("OverTip/TipRim/EndInfo");
}

void SpellPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver(kSpawnReadySpell, &SpellPanel::OnSpawnReadySpellMsg);
    RegisterUIMessageReceiver(kChangeEndurance, &SpellPanel::OnChangeEnduranceMsg);
    RegisterUIMessageReceiver(kDealFullSpell, &SpellPanel::OnDealFullSpellMsg);
    RegisterUIMessageReceiver(kSpawnSpell, &SpellPanel::OnSpawnSpellMsg);
    RegisterUIMessageReceiver(kHideAni, &SpellPanel::OnHideAniMsg);
    RegisterUIMessageReceiver(SpellDebugPara::kKey, &SpellPanel::OnSetParaMsg);
    for (std::size_t i = 0; i < spellBubbles.size(); ++i) {
        if (spellBubbles[i].btnSpell == nullptr) continue;
        const int index = static_cast<int>(i);
        spellBubbles[i].btnSpell->OnClick().AddListener([this, index] {
            // The game decides whether the tap counts. When it gives no line, the bubble stays as
            // it is and nothing is sent.
            const std::optional<SpellPara> para = game_.TakeBubble(index);
            if (!para) return;
            Bubble& bubble = spellBubbles[static_cast<std::size_t>(index)];
            if (bubble.canvasGroup) UI::FadeGroup(bubble.canvasGroup, 0, kFade, Lifetime());
            // The line travels over the bus and comes back through OnSpawnReadySpellMsg, so a
            // tapped line and one sent by another caller enter the game by the same way.
            Logic::LogicContext::Send(kSpawnReadySpell, *para);
        });
    }
    if (_overTip) _overTip->OnClick().AddListener([this] { OnOverTipClick(); });
    if (RectOf(_partnerIcon ? _partnerIcon->GetGameObject() : nullptr)) {
        // The partner's home is read once, before a jolt can have moved it. Jolts and flights are
        // all measured from this stored point, not from where the icon happens to be.
        _oriIconPos = RectOf(_partnerIcon->GetGameObject())->AnchoredPosition();
    }

    SpellRules::SpellGame::Listener listener;
    listener.countdown = [this](int count) { ShowCountdown(count); };
    listener.boardDealt = [this] { ShowBoard(); };
    listener.lineReadied = [this](int slot) { ReadyLine(slot); };
    listener.bubblesHidden = [this] { ShowBubbles(false); };
    listener.linesAligned = [this](const std::vector<std::optional<int>>& order) { AlignLines(order); };
    listener.lineThrown = [this](int slot) { ThrowLine(slot); };
    // The hit of a single line has no effect on screen; only the full spell's hit plays a sound
    // and jolts the partner.
    listener.lineHit = [](int) {};
    listener.fullSpellThrown = [this] { ThrowFullSpell(); };
    listener.fullSpellHit = [this] { FullSpellHit(); };
    listener.ended = [this](SpellEndState state) { EndSpell(state); };
    game_.SetListener(std::move(listener));
}

void SpellPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    Logic::GeneralInfo::Instance().AddREquipConditionProcess(
        Config::RUnlockConditionType::PlaySpellGame, 1, 0, Logic::AttrType::None, Logic::FightAttrType::None,
        Config::MonsterType::None, Config::ItemType::RestDrop, WeatherType::Normal, 0, {});
    // Any other payload plays with the bag's defaults: an idle panel could never be closed.
    const auto* bag = std::any_cast<SpellGamePara>(&userData);
    if (bag == nullptr) Engine::Log::Info("SpellPanel: opened without a scripture bag; playing with its defaults");
    const SpellGamePara para = bag != nullptr ? *bag : SpellGamePara();
    opened_ = true;
    _sucDesc = para.SucDesc;
    _failDesc = para.FailDesc;
    // Lines and full spells of an earlier game must be gone first, because slots are counted from
    // the front of readySpells.
    DestroyFlying();

    SetActive(_overTip, false);
    // The end tip starts out deaf to taps; RefreshBars wakes it once the game says it can be
    // finished.
    if (_overTip) _overTip->SetInteractable(false);
    if (_tip) SetActive(_tip, false);
    for (Bubble& bubble : spellBubbles) {
        if (bubble.canvasGroup) bubble.canvasGroup->SetAlpha(0);
    }
    if (_partnerIcon != nullptr && RectOf(_partnerIcon->GetGameObject())) {
        // An earlier jolt may have been cut short, so the icon is put back at its home.
        RectOf(_partnerIcon->GetGameObject())->SetAnchoredPosition(_oriIconPos);
    }
    // Without an icon name the picture already on the image stays.
    if (!para.Icon.empty() && _partnerIcon != nullptr) SetSprite(_partnerIcon, para.Icon);
    if (_partnerGroup) {
        _partnerGroup->SetAlpha(0);
        UI::FadeGroup(_partnerGroup, 1, kFade, Lifetime());
    }

    if (_player != nullptr) {
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        // With no player the figure asked for is "Player_0".
        const std::string name = "Player_" + std::to_string(player != nullptr ? player->Id() : 0);
        // The panel and the name are passed as parameters, not captured: a coroutine copies its
        // parameters into its frame, whereas the captures would die with this temporary lambda
        // while the load is still waiting.
        [](SpellPanel* self, std::string figure) -> Engine::Task<> {
            std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(figure);
            if (data == nullptr || self->_player == nullptr) co_return;
            self->_player->SetSkeletonData(std::move(data), figure);
            self->_player->SetAnimation(0, "Idle_1", true);
            if (self->_playerGroup) UI::FadeGroup(self->_playerGroup, 1, kFade, self->Lifetime());
        }(this, name)
                                                        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
                                                        .Forget();
    }
    if (_title != nullptr) _title->SetText(para.TitleDesc);
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0);
        UI::FadeGroup(_canvasGroup, 1, kFade, Lifetime());
    }
    // The game is opened after the resets above, so nothing it reports from here on is hidden
    // again by them.
    game_.Open(Mgr::ConfigDataMgr::Instance().GetSpellChangeSpeed(), kFade);
    RefreshBars();
}

void SpellPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    // Closing clears opened_, so the game's clock stands still while no game is open.
    if (!opened_) return;
    game_.Update(Engine::Time::deltaTime());
    RefreshBars();
}

void SpellPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // Cleared first, so that no later step of the close can meet a game that is still being
    // updated.
    opened_ = false;
    DestroyFlying();
    UIFormRoot::OnClose(userData, closeComplete);
    Logic::GeneralInfo::Instance().AddAchieveCountByType(Config::AchieveActionType::CharacterType_PlayMiniGame, 1);
}

// --- bus keys ---------------------------------------------------------------------------------------

void SpellPanel::OnSpawnReadySpellMsg(const std::any& payload)
{
    const auto* para = std::any_cast<SpellPara>(&payload);
    if (para == nullptr) {
        Engine::Log::Error(std::string(kSpawnReadySpell) + ": the payload is not a scripture line");
        return;
    }
    game_.SpawnReadySpell(*para);
}

void SpellPanel::OnChangeEnduranceMsg(const std::any& payload)
{
    if (const auto value = BoxedValue(payload, kChangeEndurance)) game_.ChangeEndurance(*value);
}

void SpellPanel::OnDealFullSpellMsg(const std::any& payload)
{
    // A payload of the wrong type is logged by BoxedValue and causes neither the change nor the
    // jolt.
    if (const auto value = BoxedValue(payload, kDealFullSpell)) {
        game_.DealFullSpell(*value);
        Jolt();
    }
}

void SpellPanel::Jolt()
{
    if (_partnerIcon == nullptr) return;
    Engine::RectTransform* rect = RectOf(_partnerIcon->GetGameObject());
    if (rect == nullptr) return;
    // A jolt still running is stopped first. The new one aims at fixed points, 30 right and 15 up
    // of home in 0.3 s and back in 0.15 s, so jolts in quick succession never push the icon
    // further away.
    Engine::Tween::Kill(rect);
    const Engine::Vector2 home = _oriIconPos;
    MoveTo(rect, {home.x + 30, home.y + 15}, 0.3f).OnComplete([rect, home] { MoveTo(rect, home, 0.15f); });
}

void SpellPanel::OnSpawnSpellMsg(const std::any&)
{
    game_.Redeal();
    // The lines of the last round go, and readySpells must be empty before the next round, or its
    // slot 0 would find an old line. Full spells are left to finish their flight.
    for (Engine::GameObject* line : _totalReadySpells) Engine::GameObject::Destroy(line);
    _totalReadySpells.clear();
    readySpells.clear();
}

void SpellPanel::OnHideAniMsg(const std::any&)
{
    HideAni();
}

void SpellPanel::OnSetParaMsg(const std::any& payload)
{
    // The developer's tuning has no place in a release build.
    if (!Engine::Build::IsDeveloper()) return;
    const auto* para = std::any_cast<const SpellDebugPara*>(&payload);
    // The payload is itself a pointer, hence two tests: the outer one fails on another payload
    // type, the inner one on a null widget.
    if (para == nullptr || *para == nullptr) return;
    game_.SetPara((*para)->DurationNeed, (*para)->Speed);
    SetText(_time, SpellRules::TimeText(game_.SecondsLeft()));
}

// --- what the game reports --------------------------------------------------------------------------

void SpellPanel::ShowCountdown(int count)
{
    if (_tip == nullptr) return;
    // The first number of the countdown brings the tip up, the following ones only change its
    // text, and 0 takes it down.
    if (count == SpellRules::kCountdown) {
        SetActive(_tip, true);
        _tip->SetAlpha(1);
    }
    SetText(_tipDuration, count);
    if (count == 0) SetActive(_tip, false);
}

void SpellPanel::ShowBoard()
{
    for (int i = 0; i < game_.Shown(); ++i) {
        Bubble& bubble = spellBubbles[static_cast<std::size_t>(i)];
        const SpellPara& para = game_.BubblePara(i);
        SetSprite(bubble.imgSymbol, para.SymbolColor == SpellSymbolColor::Red ? "button_red" : "button_blue");
        SetText(bubble.txtInfo, para.Name);
        // The small glyph shares its position with the big one the ready line carries.
        const std::string glyph = para.IconPath.substr(std::string("scriptures_").size());
        // The prefix is cut off by its length, 11 characters: "scriptures_5" leaves "5" and gives
        // the sprite "ZiFu_5".
        SetSprite(bubble.imgIcon, "ZiFu_" + glyph);
    }
    ShowBubbles(true);
}

void SpellPanel::ShowBubbles(bool show)
{
    for (int i = 0; i < SpellRules::kBubbleCount; ++i) {
        Bubble& bubble = spellBubbles[static_cast<std::size_t>(i)];
        if (bubble.canvasGroup == nullptr) continue;
        // Showing leaves out bubbles that were not dealt, since they have no line to display;
        // hiding goes through them all.
        if (show && i >= game_.Shown()) continue;
        // A fade still running in the other direction is stopped, or both would write the alpha at
        // once.
        Engine::Tween::Kill(bubble.canvasGroup);
        UI::FadeGroup(bubble.canvasGroup, show ? 1.0f : 0.0f, kFade, Lifetime());
    }
}

void SpellPanel::ReadyLine(int slot)
{
    if (_readySpellTemplate == nullptr || _readyBubblePart == nullptr) return;
    // The slot is the line's place in the game's ready list and picks the matching SpellPos
    // marker; without a marker the line starts at the origin.
    const SpellPara& para = game_.Ready()[static_cast<std::size_t>(slot)];
    Engine::GameObject* line = Engine::GameObject::Instantiate(*_readySpellTemplate, _readyBubblePart->GetGameObject());
    Engine::RectTransform* rect = RectOf(line);
    const Engine::RectTransform* pos = _spellPos[static_cast<std::size_t>(slot)];
    const Engine::Vector2 at = pos != nullptr ? pos->AnchoredPosition() : Engine::Vector2{};
    if (rect) rect->SetAnchoredPosition(at);
    if (auto* text = Engine::Bind<Engine::Text>(line, "Info")) {
        text->SetText(para.Name);
        text->SetAlpha(0);
        UI::FadeGraphic(text, 1, kFade, Lifetime());
    }
    if (!para.IconPath.empty()) {
        if (auto* icon = Engine::Bind<Engine::Image>(line, "Icon")) icon->SetSprite(para.IconPath);
    }
    line->SetActive(true);
    // It rises into its slot, then bobs until it is thrown.
    if (rect) {
        // The rise ends 20 above the slot. The bob then goes up to 40 and back to 20, so each
        // round starts where the last one ended, without a jump. Both tweens sit on the same rect,
        // so one Kill stops whichever is running.
        MoveTo(rect, {at.x, at.y + 20}, 0.5f).OnComplete([rect, at] {
            Engine::Tween bob = Engine::Tween::Create(rect);
            bob.To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, {at.x, at.y + 40}, 0.7f)
                .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, {at.x, at.y + 20},
                    0.7f)
                .SetLoops(0);
        });
    }
    // Lines are appended, so a line's index equals its slot only as long as the game readies the
    // slots in order from 0. AlignLines and ThrowLine rely on this.
    readySpells.push_back(line);
    _totalReadySpells.push_back(line);
}

void SpellPanel::AlignLines(const std::vector<std::optional<int>>& order)
{
    for (std::size_t k = 0; k < order.size() && k < readySpells.size(); ++k) {
        // The entry for slot k is its place in the joined row; a slot with no place keeps bobbing
        // where it is.
        if (!order[k]) continue;
        Engine::RectTransform* rect = RectOf(readySpells[k]);
        if (rect == nullptr) continue;
        Engine::Tween::Kill(rect);
        // The fade-in begun by ReadyLine may not be over, and the row has to be readable at once.
        if (auto* text = Engine::Bind<Engine::Text>(readySpells[k], "Info")) text->SetAlpha(1);
        Engine::Image* icon = Engine::Bind<Engine::Image>(readySpells[k], "Icon");
        // Places lie 60 units apart: place 0 goes to x = -70, place 1 to -10, place 2 to 50, all
        // at height 240. On arrival the icon fades and leaves the text alone.
        MoveTo(rect, {static_cast<float>(*order[k] * 60 - 70), 240}, 0.2f).OnComplete([this, icon] {
            UI::FadeGraphic(icon, 0, 0.1f, Lifetime());
        });
    }
}

Engine::GameObject* SpellPanel::FlyTo(Engine::GameObject* object, float delay)
{
    Engine::RectTransform* rect = RectOf(object);
    Engine::RectTransform* target = _partnerIcon != nullptr ? RectOf(_partnerIcon->GetGameObject()) : nullptr;
    // With no partner to aim at, the object stays where it is.
    if (rect == nullptr || target == nullptr) return object;
    Engine::Tween::Kill(rect);
    // The partner's parent becomes the object's parent so that the aim, worked out from the icon's
    // anchored position, means the same place for both. Reparent keeps the object from jumping as
    // this happens.
    Reparent(object, target->GetGameObject()->Parent());
    // The aim is 210 above the partner's home, not its present position, so a jolt in progress
    // does not bend the flight.
    const Engine::Vector2 aim{_oriIconPos.x, _oriIconPos.y + 210};
    // The drift's side and width are for the eye only.
    const float side = Mgr::GameRandom::Engine().Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f;
    const float drift = side * static_cast<float>(Mgr::GameRandom::Engine().Range(130, 260));
    Engine::Tween fly = MoveTo(rect, aim, 0.7f, Engine::Ease::InQuart);
    fly.SetDelay(delay);
    // The flight has three legs: 0.7 s to the aim, 0.25 s bouncing up and aside, and 0.45 s
    // falling. Each leg starts the next on completion, so a flight takes 1.4 s after its delay,
    // and then the object fades or is switched off. It is not destroyed here; the owning list does
    // that later.
    fly.OnComplete([rect, aim, drift, object] {
        MoveTo(rect, {aim.x + drift, aim.y + 100}, 0.25f, Engine::Ease::OutQuart).OnComplete([rect, aim, drift, object] {
            MoveTo(rect, {aim.x + drift, aim.y - 20}, 0.45f, Engine::Ease::InQuart).OnComplete([object] {
                if (auto* group = object->GetComponent<Engine::CanvasGroup>()) UI::FadeGroup(group, 0, kFade);
                else object->SetActive(false);
            });
        });
    });
    return object;
}

void SpellPanel::ThrowLine(int slot)
{
    // A slot without an object is skipped, as happens when ReadyLine had no template to copy. The
    // cast turns a negative slot into a huge index, which is skipped too.
    if (static_cast<std::size_t>(slot) >= readySpells.size()) return;
    FlyTo(readySpells[static_cast<std::size_t>(slot)], 0);
}

void SpellPanel::ThrowFullSpell()
{
    if (_fullSpellTemplate == nullptr || _readyBubblePart == nullptr) return;
    Engine::GameObject* full = Engine::GameObject::Instantiate(*_fullSpellTemplate, _readyBubblePart->GetGameObject());
    if (auto* rect = RectOf(full)) rect->SetAnchoredPosition({20, 235});
    full->SetActive(true);
    for (Engine::GameObject* line : readySpells) {
        Engine::RectTransform* rect = RectOf(line);
        if (rect == nullptr) continue;
        // The bob or the alignment must stop before the line changes parent, or it would go on
        // pulling the line towards a point measured from the old one.
        Engine::Tween::Kill(rect);
        Reparent(line, full);
        // Moved 20 left and set to height 0 of the full spell, so that the lines form one row and
        // fly as its children.
        rect->SetAnchoredPosition({rect->AnchoredPosition().x - 20, 0});
    }
    if (auto* group = full->GetComponent<Engine::CanvasGroup>()) UI::FadeGroup(group, 1, 0.3f, Lifetime());
    // The one-second delay leaves time for the 0.3 s fade-in and for the joined row to be seen
    // before it flies.
    FlyTo(full, 1.0f);
    _fullSpells.push_back(full);
}

void SpellPanel::FullSpellHit()
{
    // The moment comes from game_, not from the tween, which brings the full spell to the aim 1.0
    // + 0.7 = 1.7 s after the throw. Changing the flight in FlyTo does not move the sound or the
    // jolt.
    PlaySound(LibSounds::SoundSpellAtk);
    Jolt();
}

void SpellPanel::EndSpell(SpellEndState state)
{
    SetActive(_overTip, true);
    // Every end state other than UnderControl shows the failure text.
    SetText(_endInfo, state == SpellEndState::UnderControl ? _sucDesc : _failDesc);
    if (_overTipGroup) {
        _overTipGroup->SetAlpha(0);
        UI::FadeGroup(_overTipGroup, 1, kFade, Lifetime());
    }
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // The reward does not depend on the end state: a lost game pays it as well.
    if (player != nullptr && player->r_RewardYuanAfterSpell > 0) {
        player->SetAttr(Logic::AttrType::Wish, player->r_RewardYuanAfterSpell, true);
    }
}

void SpellPanel::OnOverTipClick()
{
    // The game refuses the tap until it can be finished, and then nothing below happens: no sound,
    // no close, no message.
    if (!game_.Finish()) return;
    PlaySound(LibSounds::SoundClickNormal);
    if (_overTip) _overTip->SetInteractable(false);
    SetActive(_overTip, false);
    // The result is copied while this game still holds it; a game opened by a receiver of the
    // message would replace the state.
    const int result = static_cast<int>(game_.EndState());
    // Closed before the journey hears the result: its graph may open this game again at once.
    opened_ = false;
    if (auto* ui = CoreHotFix::UI()) ui->Close<SpellPanel>();
    Logic::LogicContext::Send(kContinue, result);
}

void SpellPanel::HideAni()
{
    // From here on a slot number finds no line, so a throw the game still reports during the fade
    // does nothing.
    readySpells.clear();
    for (Engine::GameObject* full : _fullSpells) Engine::GameObject::Destroy(full);
    _fullSpells.clear();
    ShowBubbles(false);
    // The form closes only when the fade has run out, and until then OnUpdate keeps the game
    // going. This way out sends no continue message, unlike a tap on the end tip.
    UI::FadeGroup(_canvasGroup, 0, kFade, Lifetime(), [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<SpellPanel>();
    });
}

void SpellPanel::RefreshBars()
{
    // The fill amount runs from 0 to 1, so both the value and its trailing copy are divided by the
    // same maximum.
    if (_processValue) _processValue->SetFillAmount(game_.Value() / SpellRules::kMaxValue);
    if (_processChange) _processChange->SetFillAmount(game_.TrailValue() / SpellRules::kMaxValue);
    SetText(_time, SpellRules::TimeText(game_.SecondsLeft()));
    // Looked at on every refresh, because the game may allow the finish some time after the tip
    // has appeared; the last test avoids setting it again each frame.
    if (_overTip != nullptr && game_.CanFinish() && !_overTip->Interactable()) _overTip->SetInteractable(true);
}

void SpellPanel::DestroyFlying()
{
    // The lines go first, newest to oldest, while the full spells that ThrowFullSpell may have
    // made their parents still exist.
    for (auto it = _totalReadySpells.rbegin(); it != _totalReadySpells.rend(); ++it) Engine::GameObject::Destroy(*it);
    _totalReadySpells.clear();
    readySpells.clear();
    for (Engine::GameObject* full : _fullSpells) Engine::GameObject::Destroy(full);
    _fullSpells.clear();
}

} // namespace Halvek
