/*
 * Shows the dragon whack game on screen and feeds it the player's taps, while the rules stay in
 * the game object. A tap becomes a bus message that swings the hammer; the swing's strike is sent
 * back as a position, the game tests it against the holes, and counted hits, bars, clock, items
 * and the end return through the hooks set in WireGame. InstallField must have bound the widgets
 * before OnInit uses them. Each opening then resets game and displays, and OnUpdate advances the
 * game before drawing the holes. The frame's generation number keeps late callbacks of an earlier
 * opening from touching the current one.
 */
#include "arcade/HitDragonPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/SendMsgHelp.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// The order is the hole index: entry i is bound to _areas[i], which draws Holes()[i]. The strings
// are looked up exactly as spelled, so they must change together with the scene's node names.
constexpr const char* kAreaPaths[HitDragonGame::kHoleCount] = {"AreaPart/First", "AreaPart/Second", "AreaPart/Third",
                                                               "AreaPart/Fourth", "AreaPart/Fiveth"};
// The items fall anywhere in this part of the drop area.
constexpr float kItemHalfWidth = 450.f;
// Heights run from here up to 0 and the x offset from -450 to 450, both as the item's anchored
// position.
constexpr float kItemLowest = -900.f;
// The shake of a hit head: its scale swings about 1 this far, this many times, fading out.
constexpr float kShakeStrength = 0.35f;
// Counts half waves: sin(p * 10 * pi) makes five swings outward and five inward while p goes from
// 0 to 1.
constexpr int kShakeVibrato = 10;

// Passes null through, so a lookup that found nothing can be handed in directly.
Engine::RectTransform* RectOf(Engine::GameObject* go)
{
    return go != nullptr ? go->GetComponent<Engine::RectTransform>() : nullptr;
}

Engine::Color WithAlpha(Engine::Color c, float a)
{
    c.a = a;
    return c;
}

} // namespace

// --- hit tip -----------------------------------------------------------------------------------------

void HitTip::InitComponent()
{
    UIRoot::InitComponent();
    _show = GetGameObject()->Find("Show");
    _over = GetGameObject()->Find("Over");
}

void HitTip::HideTip()
{
    GetGameObject()->SetActive(false);
}

// Switches the whole tip on and leaves exactly one of its two children visible, so HideTip is the
// way to show neither.
void HitTip::ChangeState(bool isShow)
{
    GetGameObject()->SetActive(true);
    if (_show) _show->SetActive(isShow);
    if (_over) _over->SetActive(!isShow);
}

// --- hole --------------------------------------------------------------------------------------------

void DragonArea::Init()
{
    // A missing icon is only logged: ShowSprite and Draw check their pointers and skip the
    // picture, while the hole itself goes on playing in the game object.
    Engine::GameObject* icon = GetGameObject()->Find("Mask/Icon");
    _imgIcon = icon ? icon->GetComponent<Engine::Image>() : nullptr;
    _iconTrans = RectOf(icon);
    _hitTip = GetGameObject()->Find("Mask/Icon/HitTip");
    if (Engine::GameObject* red = GetGameObject()->Find("Mask/Icon/RedTip")) {
        _redTip = Varnholt::UIFormRoot::GetOrAddComponect<HitTip>(red);
        _redTip->InitComponent();
    }
    if (icon == nullptr) Engine::Log::Error("DragonArea: no Mask/Icon under " + GetGameObject()->Name());
}

void DragonArea::ShowSprite(DragonAreaType type)
{
    if (_imgIcon == nullptr) return;
    // The size is taken from the sprite again after each change, since the sprites need not share
    // one size.
    _imgIcon->SetSprite(std::string("Dragon_") + DragonAreaName(type));
    _imgIcon->SetNativeSize();
}

// Copies the hole's state onto the widgets and keeps none of its own, so it can be called at any
// time, also for an empty hole after a reset.
void DragonArea::Draw(const DragonHole& hole)
{
    if (_iconTrans != nullptr) {
        _iconTrans->SetAnchoredPosition({0.f, hole.IconY()});
        float scale = 1.f;
        if (const float t = hole.ShakeTime(); t >= 0.f) {
            // p is the part of the shake that has passed. At t = 0.0075 s of 0.15 s, p is 0.05,
            // the sine is 1 and the scale is 1 + 0.35 * 0.95 = 1.3325; at p = 1 the factor (1 - p)
            // brings it back to 1. The clamp keeps a late frame from turning that factor negative.
            const float p = std::min(1.f, t / DragonHole::kShakeDura);
            scale += kShakeStrength * (1.f - p) * std::sin(p * static_cast<float>(kShakeVibrato) * std::numbers::pi_v<float>);
        }
        _iconTrans->SetLocalScale({scale, scale});
    }
    // Switches the object only when its state differs, as this runs every frame.
    if (_hitTip != nullptr && _hitTip->ActiveSelf() != hole.HitTipShown()) _hitTip->SetActive(hole.HitTipShown());
}

// Hides the pictures only. The hole keeps its own flag, so the next Draw shows the hit tip again
// if the hole still reports it.
void DragonArea::HideTip()
{
    if (_redTip) _redTip->HideTip();
    if (_hitTip) _hitTip->SetActive(false);
}

// The anchored position, or zero when the hole has no rect; OnInit stores it as the point that
// hits are measured from.
Engine::Vector2 DragonArea::Position() const
{
    const Engine::RectTransform* rect = GetGameObject()->GetComponent<Engine::RectTransform>();
    return rect ? rect->AnchoredPosition() : Engine::Vector2{};
}

// --- hammer ------------------------------------------------------------------------------------------

void Hammer::Init()
{
    _isHit = false;
    _curImg = GetGameObject()->GetComponent<Engine::Image>();
    _curAnimator = GetGameObject()->GetComponent<Engine::Animator>();
    _chargeFX = GetGameObject()->Find("ChargeFX");
}

// Starts a swing unless one is under way. _isHit stays set from here until the fade in Hide has
// finished, so taps in between are dropped rather than queued.
void Hammer::Show(Engine::Vector2 pos)
{
    if (_isHit) return;
    _isHit = true;
    _struck = false;
    if (_curImg) {
        // Stops whatever still tweens the image, or it would go on changing the alpha set below.
        Engine::Tween::Kill(_curImg);
        _curImg->SetColor({1.f, 1.f, 1.f, 0.f});
    }
    // The hammer must be in place before the strike, because Check sends this anchored position.
    // The hit is therefore tested at the tap plus kOffset, not at the tap itself.
    if (auto* rect = GetGameObject()->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({pos.x + kOffset.x, pos.y + kOffset.y});
    if (_curImg) _curImg->SetColor({1.f, 1.f, 1.f, 1.f});
    // The charge effect is applied once per swing, from the flag that holds at its start.
    if (_chargeFX) _chargeFX->SetActive(_hasChargeFX);
    // Without an animator no Check event can come, so the strike falls at once.
    if (_curAnimator == nullptr) {
        Check();
        return;
    }
    _curAnimator->Play("Hit");
}

void Hammer::OnAnimationEvent(const Engine::AnimationEvent& event)
{
    if (event.name == "Check") Check();
}

void Hammer::Update(float)
{
    // A clip that ends without its strike still strikes, so that the hammer never stays raised.
    if (_isHit && !_struck && _curAnimator != nullptr && _curAnimator->IsFinished()) {
        Engine::Log::Warning("Hammer: the Hit clip ended without its Check event");
        Check();
    }
}

// The strike of the swing, reached from the clip's event, from Update or directly from Show.
// _struck lets the first of them through and stops the others, so one swing sends one hit test.
void Hammer::Check()
{
    if (!_isHit || _struck) return;
    _struck = true;
    const auto* rect = GetGameObject()->GetComponent<Engine::RectTransform>();
    Logic::LogicContext::Send(HitDragonPanel::kCheckHit, rect ? rect->AnchoredPosition() : Engine::Vector2{});
    Hide();
}

// Ends the swing. The next one is possible only when the fade completes, or at once when there is
// no image to fade.
void Hammer::Hide()
{
    if (_chargeFX) _chargeFX->SetActive(false);
    if (_curImg == nullptr) {
        _isHit = false;
        return;
    }
    UI::FadeGraphic(_curImg, 0.f, kFadeDura, GetGameObject(), [this] { _isHit = false; });
}

// Returns the hammer to rest for a new game, whatever the swing was doing. The fade is killed
// along with its alpha, and the charge flag is cleared in case the last game stopped during fever.
void Hammer::ResetPara()
{
    _isHit = false;
    _struck = false;
    if (_curImg) {
        Engine::Tween::Kill(_curImg);
        _curImg->SetColor(WithAlpha(_curImg->GetColor(), 0.f));
    }
    if (_chargeFX) _chargeFX->SetActive(false);
    _hasChargeFX = false;
}

// --- item --------------------------------------------------------------------------------------------

void HitDraItemUi::InitComponent()
{
    UIRoot::InitComponent();
    _animator = GetGameObject()->GetComponent<Engine::Animator>();
    Engine::GameObject* icon = GetGameObject()->Find("Icon");
    _icon = icon ? icon->GetComponent<Engine::Image>() : GetGameObject()->GetComponent<Engine::Image>();
    if (auto* button = GetGameObject()->GetComponent<Engine::Button>()) button->OnClick().AddListener([this] { Click(); });
}

void HitDraItemUi::Init(const Config::HitDraItemData& data)
{
    // The widgets must be found first, as RefreshInfo hands _icon to the item logic and ShowAni
    // needs the animator.
    InitComponent();
    _itemLogic = std::make_shared<Logic::HitDraItemLogic>();
    _itemLogic->Init(data);
    RefreshInfo();
    ShowAni();
}

void HitDraItemUi::RefreshInfo()
{
    if (_itemLogic) _itemLogic->SetIconHelp(_icon);
}

// Pops the item in from scale 0. Until that is done _canClick stays false, so taps on a growing
// item do nothing, and the lifetime starts counting only afterwards.
void HitDraItemUi::ShowAni()
{
    auto* rect = GetGameObject()->GetComponent<Engine::RectTransform>();
    // The animator is off while the tween drives the scale, so that the two do not work on the
    // item together.
    if (_animator) _animator->SetEnabled(false);
    if (rect == nullptr) return;
    rect->SetLocalScale({0.f, 0.f});
    Engine::Tween::Create(rect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kShowDura)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete([this] {
            if (_animator) _animator->SetEnabled(true);
            _canClick = true;
            // Its lifetime: the item goes by itself unless it is picked first.
            Engine::Tween::Create(GetGameObject()).Interval(kLifeTime).Callback([this] { HideAni(); });
        });
}

// Takes the item once: the flag is cleared before the effect runs, so a second tap during the fade
// gives nothing. _extraAc is the panel's hook that adds to the item count of the reward.
void HitDraItemUi::Click()
{
    if (!_canClick) return;
    _canClick = false;
    if (_itemLogic) _itemLogic->TakeEffect(1);
    HideAni();
    if (_extraAc) _extraAc();
}

// Reached from a tap or from the end of the lifetime; _hiding makes sure that only one of them
// removes the item.
void HitDraItemUi::HideAni()
{
    if (isDestroy || _hiding) return;
    _hiding = true;
    _canClick = false;
    // The lifetime timer was created on the game object, so this cancels it when the item was
    // picked early.
    Engine::Tween::Kill(GetGameObject());
    if (_animator) _animator->SetEnabled(false);
    // The panel owns the list of items, so the item asks to be removed instead of destroying
    // itself. The receiver casts to exactly HitDraItemUi*, so the payload's type must stay that.
    auto finish = [this] { Logic::LogicContext::Send(HitDragonPanel::kRemoveItem, this); };
    if (_icon == nullptr) {
        finish();
        return;
    }
    UI::FadeGraphic(_icon, 0.f, kHideDura, GetGameObject(), finish);
}

// --- tap area ----------------------------------------------------------------------------------------

void HitDragonTapArea::OnPointerDown(Engine::PointerEventData&)
{
    // The message carries no position; OnShowHammerAniMsg reads the pointer from the event system
    // when it arrives.
    Varnholt::UIFormRoot::GetOrAddComponect<UI::SendMsgHelp>(GetGameObject())->SendMessageHelp(HitDragonPanel::kShowHammerAni);
}

// --- panel -------------------------------------------------------------------------------------------

HitDragonPanel::~HitDragonPanel() = default;

void HitDragonPanel::InstallField()
{
    _hpProcess = BindField<Engine::Image>("HpBkg/HpProcess");
    _hpInfo = BindField<Engine::Text>("HpBkg/HpInfo");
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        if (Engine::GameObject* hole = BindChild(kAreaPaths[i])) _areas[i] = GetOrAddComponect<DragonArea>(hole);
    }
    _morale = BindField<Engine::RectTransform>("MoraleBkg/Morale");
    if (Engine::GameObject* hammer = BindChild("AreaPart/Hammer")) _hammer = GetOrAddComponect<Hammer>(hammer);
    _time = BindField<Engine::Text>("TimeBkg/Time");
    _areaPart = BindField<Engine::RectTransform>("AreaPart");
    _dropArea = BindChild("AreaPart/DropArea");
    _rechargeInfo = BindField<Engine::Text>("RechargeBkg/RechargeInfo");
    _recProcess = BindField<Engine::Image>("RechargeBkg/RecProcess");
    _feverTip = BindChild("RechargeBkg/FeverTip");
    _warningFX = BindField<Engine::Image>("WarningFX");
    // Button and canvas group sit on the same node: one gates the click, the other carries the
    // fade.
    _overTip = BindField<Engine::Button>("OverTip");
    _overTipGroup = BindField<Engine::CanvasGroup>("OverTip");
    _endInfo = BindField<Engine::Text>("OverTip/TipRim/EndInfo");
}

void HitDragonPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    for (DragonArea* area : _areas) {
        if (area) area->Init();
    }
    // Hole positions are read once here and not again on opening, so a hole moved later would
    // still be hit at its old place.
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        if (_areas[i]) game_.Holes()[i].position = _areas[i]->Position();
    }
    if (_hammer) _hammer->Init();
    if (_areaPart) GetOrAddComponect<HitDragonTapArea>(_areaPart->GetGameObject());
    WireGame();
    RegisterUIMessageReceiver(kHitMonster, &HitDragonPanel::OnHitMonsterMsg);
    RegisterUIMessageReceiver(kShowHammerAni, &HitDragonPanel::OnShowHammerAniMsg);
    RegisterUIMessageReceiver(kHammerAni, &HitDragonPanel::OnHammerAniMsg);
    RegisterUIMessageReceiver(kCheckHit, &HitDragonPanel::OnCheckHitMsg);
    RegisterUIMessageReceiver(kRemoveItem, &HitDragonPanel::OnRemoveItemMsg);
    RegisterUIMessageReceiver(kSetCloseAction, &HitDragonPanel::OnSetCloseActionMsg);
    RegisterUIMessageReceiver(kShowWarningTip, &HitDragonPanel::OnShowWarningTipMsg);
    if (_overTip) _overTip->OnClick().AddListener([this] { OnOverTipClick(); });
}

// Connects the game's events to the widgets. The hooks capture this and live in game_, a member of
// the panel.
void HitDragonPanel::WireGame()
{
    HitDragonGame::Hooks& h = game_.hooks;
    // A counted hit leaves through the bus and comes back in OnHitMonsterMsg, which lowers the
    // dragon. With this hook set the game does not count the hit itself, so the receiver for
    // kHitMonster has to be registered.
    h.sendHit = [](DragonAreaType type) { Logic::LogicContext::Send(kHitMonster, type); };
    h.onShowMonster = [this](int hole) {
        if (DragonArea* area = _areas[static_cast<std::size_t>(hole)])
            area->ShowSprite(game_.Holes()[static_cast<std::size_t>(hole)].CurType());
    };
    h.onHp = [this](bool ani) { RefreshInfo(ani); };
    h.onMorale = [this](bool ani) { RefreshMoraleInfo(ani); };
    h.onRecharge = [this](bool ani) { RefreshRechargeInfo(ani); };
    h.onFeverStart = [this] {
        if (_hammer) _hammer->SetChargeFXState(true);
        SetActive(_feverTip, true);
        // During fever the recharge bar serves as its clock, draining to 0 over the 1.5 s that the
        // fever lasts.
        TweenFill(_recProcess, 0.f, HitDragonGame::kFeverDura);
    };
    h.onFeverEnd = [this] {
        SetActive(_feverTip, false);
        if (_hammer) _hammer->SetChargeFXState(false);
    };
    h.onWarning = [this] { ShowWarningTip(); };
    h.onTime = [this] { RefreshTime(); };
    h.onCreateItem = [this] { CreateItem(); };
    h.onOver = [this](bool isSuc) {
        frame_.End(isSuc);
        ShowEndInfo(isSuc);
    };
}

// Prepares a new game without starting it. The user data is tried first as a parameter that brings
// a close action, and otherwise read as the game type.
void HitDragonPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    std::function<void()> closeAction;
    if (frame_.ReadPara(userData, closeAction)) {
        SetCloseAction(std::move(closeAction));
    } else {
        frame_.ReadGameType(userData);
    }
    frame_.Reset();
    const Config::HitDragonConfig* config = Mgr::ConfigDataMgr::Instance().GetHitDragonConfig();
    // Without a configuration the game keeps the combo reward it already has, at first 5 per 10
    // head hits.
    if (config != nullptr) {
        game_.SetComboReward(config->RechargeReward, config->RechargeCount);
    }
    started_ = false;
    game_.ResetPara();
    SetActive(_feverTip, false);
    if (_hammer) _hammer->ResetPara();
    // Written out here, while RefreshRechargeInfo builds the same text from kRechargeLimit; a
    // change of the limit has to be made in both.
    SetText(_rechargeInfo, "0/5");
    if (_warningFX) {
        Engine::Tween::Kill(_warningFX);
        SetActive(_warningFX, false);
    }
    if (_overTipGroup) _overTipGroup->SetAlpha(0.f);
    if (_overTip) _overTip->SetInteractable(false);
    SetActive(_overTip, false);
    // Drawn after the game's reset, so no head of the last game is seen before the first update.
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        if (_areas[i]) _areas[i]->Draw(game_.Holes()[i]);
    }
    // The start may come much later, when the guide is done. The number is taken after the frame's
    // reset and compared then, so a start asked for by an earlier opening, or one whose frame is
    // already over, is dropped.
    const int generation = frame_.Generation();
    SmallGameFrame::StartAfterGuide(UI::GuideType::HitDragon, [this, generation] {
        if (generation == frame_.Generation() && !frame_.IsOver()) StartGame();
    });
}

void HitDragonPanel::StartGame()
{
    started_ = true;
    game_.StartGame();
}

// Advances the game first, so the holes are drawn as they stand in this frame and not one frame
// behind.
void HitDragonPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    game_.Update(Engine::Time::deltaTime());
    for (std::size_t i = 0; i < _areas.size(); ++i) {
        if (_areas[i]) _areas[i]->Draw(game_.Holes()[i]);
    }
}

// Clears tips and items, then stops the game. An item template still loading at this point finds
// the game not running and destroys its instance.
void HitDragonPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    ResetTip();
    ClearItem();
    // A closed panel runs no clock and ends no game; the next opening starts a new one.
    game_.Stop();
    frame_.End(false);
    SmallGameFrame::CountPlayed();
}

// i must be from 0 to kHoleCount - 1; the index is not checked.
Engine::Vector2 HitDragonPanel::HolePosition(int i) const
{
    return game_.Holes()[static_cast<std::size_t>(i)].position;
}

// --- displays ----------------------------------------------------------------------------------------

void HitDragonPanel::TweenFill(Engine::Image* image, float to, float dura)
{
    if (image == nullptr) return;
    Engine::Tween::Kill(image);
    Engine::Tween::Create(image)
        .To(&Engine::Image::FillAmount, &Engine::Image::SetFillAmount, to, dura)
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()));
}

// Shows the hit points as text and bar: 15 left gives "15/20" and a fill of 0.75. Both numbers are
// cast before dividing, as an integer division would give 0 for anything below full.
void HitDragonPanel::RefreshInfo(bool needAni)
{
    const int hp = game_.MonsterHp();
    SetText(_hpInfo, std::to_string(hp) + "/" + std::to_string(HitDragonGame::kMonsterHp));
    const float fill = static_cast<float>(hp) / static_cast<float>(HitDragonGame::kMonsterHp);
    if (needAni) {
        TweenFill(_hpProcess, fill, kBarDura);
    } else if (_hpProcess) {
        // A tween still running would overwrite the value set directly.
        Engine::Tween::Kill(_hpProcess);
        _hpProcess->SetFillAmount(fill);
    }
}

void HitDragonPanel::RefreshMoraleInfo(bool needAni)
{
    if (_morale == nullptr) return;
    // One unit of width per point of morale, so 3 points give a strip three units wide and one
    // high. A value below zero is drawn as none.
    const Engine::Vector2 size{kMoraleUnit * static_cast<float>(std::max(0, game_.Morale())), kMoraleUnit};
    Engine::Tween::Kill(_morale);
    if (!needAni) {
        _morale->SetSizeDelta(size);
        return;
    }
    Engine::Tween::Create(_morale)
        .To(&Engine::RectTransform::SizeDelta, &Engine::RectTransform::SetSizeDelta, size, kBarDura)
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()));
}

// At 3 head hits this gives "3/5" and a fill of 0.6. It replaces any tween on the bar, the fever's
// drain included.
void HitDragonPanel::RefreshRechargeInfo(bool needAni)
{
    const int value = game_.Recharge();
    SetText(_rechargeInfo, std::to_string(value) + "/" + std::to_string(HitDragonGame::kRechargeLimit));
    const float fill = static_cast<float>(value) / static_cast<float>(HitDragonGame::kRechargeLimit);
    if (needAni) {
        TweenFill(_recProcess, fill, kBarDura);
    } else if (_recProcess) {
        Engine::Tween::Kill(_recProcess);
        _recProcess->SetFillAmount(fill);
    }
}

void HitDragonPanel::RefreshTime()
{
    const int left = game_.Duration();
    // The last seconds are red from kRedFrom downward: 6 is still plain, 5 is the first in red.
    SetText(_time, left > HitDragonGame::kRedFrom ? std::to_string(left) : "<color=red>" + std::to_string(left) + "</color>");
}

// A warning during a warning starts the full time again; without the kill, the older timer would
// hide the new one early.
void HitDragonPanel::ShowWarningTip()
{
    if (_warningFX == nullptr) return;
    Engine::Tween::Kill(_warningFX);
    SetActive(_warningFX, true);
    Engine::Tween::Create(_warningFX)
        .Interval(kWarningDura)
        .Callback([this] { SetActive(_warningFX, false); })
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()));
}

void HitDragonPanel::ResetTip()
{
    if (_warningFX) {
        Engine::Tween::Kill(_warningFX);
        SetActive(_warningFX, false);
    }
    for (DragonArea* area : _areas) {
        if (area) area->HideTip();
    }
}

// --- items -------------------------------------------------------------------------------------------

void HitDragonPanel::CreateItem()
{
    Mgr::RandomSource& random = Mgr::GameRandom::Engine();
    const float x = random.Range(-kItemHalfWidth, kItemHalfWidth);
    const float y = random.Range(kItemLowest, 0.f);
    const Config::HitDraItemData* data = Mgr::ConfigDataMgr::Instance().GetRandHitDraItemData();
    if (data == nullptr || _dropArea == nullptr) return;
    // The lambda captures nothing on purpose of lifetime: its closure is gone when CreateItem
    // returns, while parameters are copied into the coroutine and survive the wait. The record is
    // passed as a pointer, so the configuration must still hold it after the load.
    auto make = [](HitDragonPanel* self, Engine::Vector2 pos, const Config::HitDraItemData* record, int gen) -> Engine::Task<> {
        Corvale::Framework::Runtime::HotFix::UI::TemplateInstance made =
            co_await Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate("HitDraItem", self->_dropArea);
        Engine::GameObject* item = made.Get();
        if (item == nullptr) co_return;
        // Made after the end of its game: never shown.
        if (gen != self->frame_.Generation() || !self->game_.IsRunning()) {
            Engine::GameObject::Destroy(item);
            co_return;
        }
        if (auto* rect = item->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(pos);
        HitDraItemUi* ui = GetOrAddComponect<HitDraItemUi>(item);
        // Set before Init, so the count is in place by the time the item can be tapped.
        ui->SetExtraAc([self] { self->game_.PickItem(); });
        ui->Init(*record);
        // Only listed items can be taken away by RemoveItem and ClearItem.
        self->_hitDraItemUis.emplace_back(item);
    };
    make(this, {x, y}, data, frame_.Generation()).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
}

// Looks the item up by its game object and does nothing if it is not listed, so a repeated request
// is harmless to the list.
void HitDragonPanel::RemoveItem(HitDraItemUi* ui)
{
    if (ui == nullptr) return;
    for (auto it = _hitDraItemUis.begin(); it != _hitDraItemUis.end(); ++it) {
        if (it->Get() == ui->GetGameObject()) {
            // Erasing invalidates the iterator, so the loop must be left right after it.
            _hitDraItemUis.erase(it);
            ui->DestroySelf();
            return;
        }
    }
}

void HitDragonPanel::ClearItem()
{
    for (auto it = _hitDraItemUis.rbegin(); it != _hitDraItemUis.rend(); ++it) {
        // An entry whose object is already gone gives null and is skipped.
        if (Engine::GameObject* go = it->Get()) Engine::GameObject::Destroy(go);
    }
    _hitDraItemUis.clear();
}

// --- end ---------------------------------------------------------------------------------------------

void HitDragonPanel::ShowEndInfo(bool isWin)
{
    SetText(_endInfo, isWin ? kWon : kLost);
    SetActive(_overTip, true);
    if (_overTip) _overTip->SetInteractable(false);
    if (_overTipGroup == nullptr) {
        if (_overTip) _overTip->SetInteractable(true);
        return;
    }
    _overTipGroup->SetAlpha(0.f);
    Engine::Tween::Create(_overTipGroup)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kEndFade)
        .Interval(kEndButtonWait)
        .Callback([this] {
            if (_overTip) _overTip->SetInteractable(true);
        })
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()));
}

// Leaves the finished game. Switching the button off at the first accepted click keeps the result
// from being sent or paid twice.
void HitDragonPanel::OnOverTipClick()
{
    if (_overTip == nullptr || !_overTip->Interactable() || !game_.IsOver()) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    _overTip->SetInteractable(false);
    // The result, and the reward below, are copied into the callbacks by value. They run during
    // the transition and capture no panel, so they do not depend on it being open.
    const bool isSuc = game_.IsSuc();
    // This kind of game reports its result and pays no money here; the main panel is opened before
    // this one closes.
    if (frame_.IsEveGame()) {
        SmallGameFrame::LeaveThroughTransition(
            [] {
            Logic::UIChannel::Current().OpenForm("MainPanel", {});
            if (auto* ui = CoreHotFix::UI()) ui->Close<HitDragonPanel>();
            },
            [isSuc] { SmallGameFrame::SendResult(isSuc); });
        return;
    }
    // Worked out now from the game's counters, and paid only after a win. Without a configuration
    // it stays 0.
    int reward = 0;
    if (const Config::HitDragonConfig* config = Mgr::ConfigDataMgr::Instance().GetHitDragonConfig())
        reward = game_.GetReward(config->BaseReward, config->GetItemReward, config->IntensifyAtkReward);
    SmallGameFrame::LeaveThroughTransition(
        [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<HitDragonPanel>();
        },
        [isSuc, reward] {
        if (!isSuc) return;
        if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player())
            player->AddConsumables(Logic::ConsumablesType::Money, reward);
    });
}

// --- bus keys ----------------------------------------------------------------------------------------

void HitDragonPanel::OnHitMonsterMsg(const std::any& payload)
{
    // The cast needs the exact type: a payload holding a plain int gives null and is ignored, as
    // in the other handlers here.
    if (const auto* type = std::any_cast<DragonAreaType>(&payload)) game_.HitMonster(*type);
}

void HitDragonPanel::OnShowHammerAniMsg(const std::any&)
{
    Engine::EventSystem* events = Engine::EventSystem::Current();
    if (events == nullptr || _areaPart == nullptr || _hammer == nullptr) return;
    // Turns the pointer's position into the space of AreaPart, the parent of the hammer and the
    // holes.
    _hammer->Show(_areaPart->CanvasToLocal(events->PointerPosition()));
}

// Swings at a place given by the sender, which must already be in AreaPart's space as no
// conversion is made.
void HitDragonPanel::OnHammerAniMsg(const std::any& payload)
{
    const auto* pos = std::any_cast<Engine::Vector2>(&payload);
    if (pos != nullptr && _hammer != nullptr) _hammer->Show(*pos);
}

void HitDragonPanel::OnCheckHitMsg(const std::any& payload)
{
    // The swing's result is not used; whatever the hit changes reaches the panel through the
    // hooks.
    if (const auto* pos = std::any_cast<Engine::Vector2>(&payload)) game_.CheckHit(*pos);
}

void HitDragonPanel::OnRemoveItemMsg(const std::any& payload)
{
    if (const auto* ui = std::any_cast<HitDraItemUi*>(&payload)) RemoveItem(*ui);
}

void HitDragonPanel::OnSetCloseActionMsg(const std::any& payload)
{
    if (const auto* action = std::any_cast<std::function<void()>>(&payload)) SetCloseAction(*action);
}

void HitDragonPanel::OnShowWarningTipMsg(const std::any&)
{
    ShowWarningTip();
}

} // namespace Halvek
