/*
 * Runs a short dodging game: a countdown tip, then stones spawned in pairs while the player drags
 * a figure aside, until the survival clock runs out or the second hit lands. Opening the panel
 * starts the tip, and the end of the tip's fade starts the clock and the spawner as two separate
 * tasks. Contacts come back to the panel through HitAction, spent stones through the message bus.
 * Both endings meet in OverStone, which fades, closes the panel and then sends the result. The
 * game's tasks carry the generation they were started with and compare it after waiting, so that
 * one left over from a closed game cannot act on the next.
 */
#include "arcade/StoneFallPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/FigureClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"
#include "journey/PlayerUI.h"

#include <string>
#include <utility>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// Keeps the stones' layer apart from every other one, once per physics world.
void SeparateStoneLayer()
{
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Get();
    for (int layer = 0; layer < Engine::PhysicsWorld::kLayerCount; ++layer) {
        // The stones' own layer is skipped, because ignoring it as well would end the contacts
        // between stones and figure from which the hits are counted.
        if (layer != kStoneFallLayer) world.IgnoreLayerCollision(kStoneFallLayer, layer);
    }
}

} // namespace

// --- stone -------------------------------------------------------------------------------------------

void StoneUI::Init()
{
    isWaitDestroy = false;
    const std::string sprite = "Stone_" + std::to_string(Mgr::GameRandom::Engine().Range(0, StoneFallGame::kStoneLooks));
    ShowLook(sprite).BindTo(Engine::Ref<Engine::Object>(GetGameObject())).Forget();
}

Engine::Task<> StoneUI::ShowLook(std::string sprite)
{
    // A picture that does not load leaves the template's; the stone falls either way.
    if (auto* image = GetGameObject()->GetComponent<Engine::Image>())
        co_await Mgr::ResMgr::Instance().SetSpriteHelp(image, sprite);
    // Activated only after the wait, so that a stone from an inactive template first appears with
    // its own picture.
    GetGameObject()->SetActive(true);
}

void StoneUI::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    // isHit lets one stone hurt a PlayerUI figure once at most, however often the contact is
    // reported. Outside the RollStone state the contact changes nothing on the stone.
    if (!collision.CompareTag(kPlayerTag) || isHit) return;
    if (Mgr::GameMgr::Instance().GetPlayerState() != Mgr::PlayerState::RollStone) return;
    Engine::GameObject* self = GetGameObject();
    if (auto* body = self->GetComponent<Engine::Rigidbody2D>()) {
        body->SetVelocity({body->Velocity().x, jumpforce * Engine::Time::deltaTime()});
    }
    // With the circle off, the stone drops past the figure instead of touching it again, while its
    // body goes on moving and can still fall to kGoneY.
    if (auto* circle = self->GetComponent<Engine::CircleCollider2D>()) circle->SetEnabled(false);
    // Hurt is reached only through a PlayerUI; the panel's own figure counts its hits in
    // StoneFallPlayer::OnCollisionEnter2D.
    PlayerUI* figure = collision.gameObject != nullptr ? collision.gameObject->GetComponent<PlayerUI>() : nullptr;
    if (figure == nullptr) return;
    isHit = true;
    figure->Hurt(1);
}

void StoneUI::FixedUpdate(float)
{
    // Only a stone that has hurt a figure is watched on its way out. isWaitDestroy keeps the
    // removal request to a single message, even if further physics steps come before the stone is
    // gone.
    if (!isHit || isWaitDestroy) return;
    const Engine::RectTransform* rect = Transform();
    if (rect == nullptr || rect->AnchoredPosition().y >= StoneFallGame::kGoneY) return;
    isWaitDestroy = true;
    if (auto* body = GetGameObject()->GetComponent<Engine::Rigidbody2D>()) {
        body->SetVelocity({});
        body->SetAngularVelocity(0.f);
    }
    // The payload has to arrive as exactly StoneUI*, the type OnRemoveStoneMsg casts to. The
    // receiver destroys this stone's object, so nothing that touches the stone may follow.
    Logic::LogicContext::Send(StoneFallPanel::kRemoveStone, this);
}

// --- figure ------------------------------------------------------------------------------------------

void StoneFallPlayer::InitComponent()
{
    Engine::GameObject* self = GetGameObject();
    _hitTip = Engine::BindObject(self, "HitTip");
    _hitTipAni = _hitTip != nullptr ? _hitTip->GetComponent<Engine::Animator>() : nullptr;
    // SetIcon needs the SkeletonFigure, so one is added when the template has none. A missing
    // image is left null, and Update then draws nothing.
    if (Engine::GameObject* skeleton = Engine::BindObject(self, "Skeleton")) {
        _skeletonAni = skeleton->GetComponent<Engine::SkeletonFigure>();
        if (_skeletonAni == nullptr) _skeletonAni = skeleton->AddComponent<Engine::SkeletonFigure>();
        _skeletonImage = skeleton->GetComponent<Engine::Image>();
    }
    UIRoot::InitComponent();
}

void StoneFallPlayer::SetIcon()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const int id = player != nullptr ? player->Id() : 0;
    // Two calls in quick succession get 1 and 2. From the second call on loadSerial_ is 2, so load
    // 1 fails the comparison whichever of them finishes first.
    const int serial = ++loadSerial_;
    // The values go in as parameters, not captures: a coroutine copies its parameters into its own
    // frame, while captures live in this temporary lambda, which is gone once the statement ends
    // and the load may still be waiting.
    [](StoneFallPlayer* self, int roleId, int load) -> Engine::Task<> {
        const std::string name = "Player_" + std::to_string(roleId);
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // An older load that arrives after a newer one is dropped.
        if (data == nullptr || load != self->loadSerial_ || self->_skeletonAni == nullptr) co_return;
        self->_skeletonAni->SetSkeletonData(std::move(data), name);
        self->_skeletonAni->SetAnimation(0, UI::FigureClip::kIdle, true);
        self->_skeletonAni->SetEnabled(true);
    }(this, id, serial)
                                                           .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                                                           .Forget();
}

bool StoneFallPlayer::PointerInParent(const Engine::PointerEventData& data, Engine::Vector2& point) const
{
    // AnchoredPosition is measured within the parent, so the pointer has to be in that same frame
    // before the two can be subtracted. On false, point is left as it was.
    const Engine::GameObject* parent = GetGameObject()->Parent();
    const Engine::RectTransform* frame = parent != nullptr ? parent->Transform() : nullptr;
    if (frame == nullptr) return false;
    point = frame->CanvasToLocal(data.position);
    return true;
}

void StoneFallPlayer::OnBeginDrag(Engine::PointerEventData& data)
{
    Engine::Vector2 p;
    if (!canDrag || !PointerInParent(data, p) || Transform() == nullptr) return;
    // Keeps the grip, so the figure does not jump to the pointer. Pointer (50, -420) with the
    // figure at (30, -450) gives (20, 30); a pointer at (420, -380) then asks for (400, -410),
    // which ClampDrag turns into (370, -410).
    offset = p - Transform()->AnchoredPosition();
}

void StoneFallPlayer::OnDrag(Engine::PointerEventData& data)
{
    Engine::Vector2 p;
    if (!canDrag || !PointerInParent(data, p) || Transform() == nullptr) return;
    // The offset stays that of the drag's start, so a pointer that leaves the limits and comes
    // back finds the figure under the same grip.
    Transform()->SetAnchoredPosition(StoneFallGame::ClampDrag(p - offset));
}

void StoneFallPlayer::OnEndDrag(Engine::PointerEventData&) {}

void StoneFallPlayer::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    // HitPlayer clears canDrag at the knock-out, so stones that land afterwards neither show the
    // tip nor count.
    if (!canDrag || !collision.CompareTag(kStoneTag)) return;
    if (_hitTip != nullptr) {
        _hitTip->SetActive(true);
        if (_hitTipAni != nullptr) _hitTipAni->Play(kHitShow);
    }
    if (HitAction) HitAction();
}

void StoneFallPlayer::Update(float)
{
    if (_skeletonAni == nullptr || _skeletonImage == nullptr) return;
    frames_.Show(*_skeletonAni, *_skeletonImage);
}

// --- panel -------------------------------------------------------------------------------------------

StoneFallPanel::~StoneFallPanel() = default;

void StoneFallPanel::InstallField()
{
    _firstHp = BindChild("Rim/HealthInfo/Scroll View/Viewport/Content/FirstHp");
    _secondHp = BindChild("Rim/HealthInfo/Scroll View/Viewport/Content/SecondHp");
    _timeInfo = BindField<Engine::Text>("Rim/TimeInfoRim/TimeInfo");
    _dropArea = BindField<Engine::RectTransform>("Rim/DropArea");
    _tip = BindChild("Tip");
    // The start tip's button only keeps taps from the journey below; it does nothing itself.
    BindField<Engine::Button>("Tip");
    _tipGroup = BindField<Engine::CanvasGroup>("Tip");
    _tipDuration = BindField<Engine::Text>("Tip/TipDuration");
    if (Engine::GameObject* player = BindChild("Rim/Player"))
        m_PlayerStoneFallPlayer = GetOrAddComponect<StoneFallPlayer>(player);
    _overTip = BindChild("OverTip");
    _overTipGroup = BindField<Engine::CanvasGroup>("OverTip");
    _panelGroup = OwnCanvasGroup();
}

void StoneFallPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    SeparateStoneLayer();
    if (m_PlayerStoneFallPlayer != nullptr) {
        m_PlayerStoneFallPlayer->InitComponent();
        // The figure must share the stones' layer, since SeparateStoneLayer cuts that layer off
        // from the others.
        m_PlayerStoneFallPlayer->GetGameObject()->SetLayer(kStoneFallLayer);
    }
    RegisterUIMessageReceiver(kRemoveStone, &StoneFallPanel::OnRemoveStoneMsg);
    RegisterUIMessageReceiver(kOverStone, &StoneFallPanel::OnOverStoneMsg);
}

void StoneFallPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (_panelGroup != nullptr) _panelGroup->SetAlpha(0.f);
    ShowFadeAni(true, _panelGroup, kFadeDura);
    // Comes before ShowTip below, which is handed the generation of the game starting here.
    frame_.Reset();
    game_.NewGame();
    RefreshHpInfo();
    playing_ = false;
    if (m_PlayerStoneFallPlayer != nullptr) {
        m_PlayerStoneFallPlayer->canDrag = true;
        m_PlayerStoneFallPlayer->HitAction = [this] { HitPlayer(); };
        m_PlayerStoneFallPlayer->SetIcon();
    }
    ShowTip(frame_.Generation()).BindTo(Lifetime()).Forget();
}

void StoneFallPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Whatever still runs of this game stops here; a closed panel hands nothing back.
    frame_.End(false);
    // A SpawnStone still waiting for its template sees this and destroys the late stone, which
    // ClearStone could not find in the list yet.
    playing_ = false;
    ClearStone();
    // Hidden and back at alpha 0, so that the next OverStone fades it in from nothing.
    SetActive(_overTip, false);
    if (_overTipGroup != nullptr) _overTipGroup->SetAlpha(0.f);
}

Engine::Task<> StoneFallPanel::ShowTip(int generation)
{
    // Five waits of one second take the text from 5 to 0; the stones begin only after the fade
    // that follows, about 5.2 seconds after the tip appeared.
    int counter = StoneFallGame::kTipFrom;
    SetText(_tipDuration, counter);
    SetActive(_tip, true);
    if (_tipGroup != nullptr) {
        // The fade of a tip closed halfway does not run on into this one.
        Engine::Tween::Kill(_tipGroup);
        _tipGroup->SetAlpha(1.f);
    }
    while (counter > 0) {
        co_await Engine::Delay(1.f);
        if (!frame_.Running(generation)) co_return;
        --counter;
        SetText(_tipDuration, counter);
    }
    UI::FadeGroup(_tipGroup, 0.f, kFadeDura, Lifetime(), [this, generation] {
        if (!frame_.Running(generation)) return;
        SetActive(_tip, false);
        // Set before the spawner starts, because SpawnStone throws away its stones while this is
        // false.
        playing_ = true;
        AutoRefreshTime(generation).BindTo(Lifetime()).Forget();
        AutoSpawnStone(generation).BindTo(Lifetime()).Forget();
    });
}

Engine::Task<> StoneFallPanel::AutoRefreshTime(int generation)
{
    // Restarted for each game, as the clock is a member and keeps its last count. From 15, the
    // fifteenth tick shows 0 and the sixteenth brings the count to -1, which reports survival
    // while the text stays at 0.
    clock_.Start();
    SetText(_timeInfo, clock_.Shown());
    if (_timeInfo != nullptr) {
        _timeInfo->SetAlpha(0.f);
        UI::FadeGraphic(_timeInfo, 1.f, kFadeDura, Lifetime());
    }
    while (frame_.Running(generation)) {
        co_await Engine::Delay(1.f);
        if (!frame_.Running(generation)) co_return;
        const bool survived = clock_.Tick();
        SetText(_timeInfo, clock_.Shown());
        if (survived) OverStone(false);
    }
}

Engine::Task<> StoneFallPanel::AutoSpawnStone(int generation)
{
    float interval = StoneFallGame::kFirstInterval;
    while (frame_.Running(generation)) {
        // Not awaited, so the time a pair takes to load and appear does not lengthen the wait
        // between pairs.
        SpawnStone(StoneFallGame::kStonesPerDrop, generation).BindTo(Lifetime()).Forget();
        // Shrunk before it is used: the first pair comes at once, the next after 1.35 seconds,
        // then 1.215, and from the sixteenth wait on the floor of 0.3 holds.
        interval = StoneFallGame::NextInterval(interval);
        co_await Engine::Delay(interval);
    }
}

Engine::Task<> StoneFallPanel::SpawnStone(int count, int generation)
{
    for (int i = 0; i < count; ++i) {
        // The gap comes before each stone, the first included, so a pair appears about 0.1 and 0.2
        // seconds after its call, plus loading time.
        co_await Engine::Delay(StoneFallGame::kStoneGap);
        Engine::GameObject* parent = _dropArea != nullptr ? _dropArea->GetGameObject() : nullptr;
        Engine::GameObject* go = (co_await InstantiateTemplate(StoneUI::kTemplate, parent)).Get();
        // A stone of a game that was closed meanwhile does not fall into the next one.
        if (generation != frame_.Generation() || !playing_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        if (go == nullptr) continue;
        go->SetLayer(kStoneFallLayer);
        StoneUI* stone = GetOrAddComponect<StoneUI>(go);
        stone->Init();
        Mgr::RandomSource& random = Mgr::GameRandom::Engine();
        if (auto* rect = go->Transform()) {
            const float x = random.Range(-StoneFallGame::kSpawnHalfWidth, StoneFallGame::kSpawnHalfWidth);
            rect->SetAnchoredPosition({x, StoneFallGame::kSpawnY});
        }
        const float drift = random.Range(-StoneFallGame::kSpawnDrift, StoneFallGame::kSpawnDrift);
        if (auto* body = go->GetComponent<Engine::Rigidbody2D>()) {
            body->SetVelocity({drift, 0.f});
            body->SetAngularVelocity(StoneFallGame::kStoneSpin);
        }
        // Listed only after the check above; from here on RemoveStone or ClearStone is what
        // destroys the stone.
        stoneGos.emplace_back(go);
    }
}

void StoneFallPanel::HitPlayer()
{
    // With two points, the first hit leaves one and only darkens the second image; the second hit
    // returns true and ends the game. The images are refreshed in either case.
    if (game_.Hit()) {
        OverStone(true);
        if (m_PlayerStoneFallPlayer != nullptr) m_PlayerStoneFallPlayer->canDrag = false;
    }
    RefreshHpInfo();
}

void StoneFallPanel::RefreshHpInfo()
{
    SetActive(_firstHp, game_.FirstHpShown());
    SetActive(_secondHp, game_.SecondHpShown());
}

void StoneFallPanel::OverStone(bool isHit)
{
    // Time running out and a knock-out can both arrive here. When End answers false, the call
    // leaves before any tip, closing or result.
    if (!frame_.End(!isHit)) return;
    SetActive(_overTip, true);
    const int generation = frame_.Generation();
    // The two fades run one after the other, 0.5 and then 0.2 seconds. Each callback compares the
    // generation again, since the panel may have been closed and reopened in the meantime.
    UI::FadeGroup(_overTipGroup, 1.f, kOverTipDura, Lifetime(), [this, generation, isHit] {
        if (generation != frame_.Generation()) return;
        UI::FadeGroup(_panelGroup, 0.f, kFadeDura, Lifetime(), [this, generation, isHit] {
            if (generation != frame_.Generation()) return;
            // Closed before the journey hears of it, so that a roll-stone node right after this one
            // finds the panel free to open again.
            if (auto* ui = CoreHotFix::UI()) ui->Close<StoneFallPanel>();
            SmallGameFrame::SendResult(!isHit);
        });
    }).SetEase(Engine::Ease::OutQuad);
}

void StoneFallPanel::RemoveStone(StoneUI* stone)
{
    // The list holds objects while the message names a component, hence the lookup through each
    // object. Entries whose object is already gone are passed over, and an unknown stone changes
    // nothing.
    for (auto it = stoneGos.begin(); it != stoneGos.end(); ++it) {
        Engine::GameObject* go = it->Get();
        if (go == nullptr || go->GetComponent<StoneUI>() != stone) continue;
        // The erase invalidates the iterator, so the object was fetched beforehand and the loop is
        // left right after the destroy.
        stoneGos.erase(it);
        Engine::GameObject::Destroy(go);
        return;
    }
}

void StoneFallPanel::ClearStone()
{
    // Only reads the list while destroying, newest stone first, and empties it afterwards in one
    // go.
    for (auto it = stoneGos.rbegin(); it != stoneGos.rend(); ++it) {
        if (Engine::GameObject* go = it->Get()) Engine::GameObject::Destroy(go);
    }
    stoneGos.clear();
}

// --- bus keys ----------------------------------------------------------------------------------------

void StoneFallPanel::OnRemoveStoneMsg(const std::any& payload)
{
    // The pointer form of any_cast yields null for a payload of another type instead of throwing,
    // so such a message is ignored.
    if (auto* const* stone = std::any_cast<StoneUI*>(&payload)) RemoveStone(*stone);
}

void StoneFallPanel::OnOverStoneMsg(const std::any& payload)
{
    // True stands for a knock-out, false for a figure that lasted.
    if (const bool* isHit = std::any_cast<bool>(&payload)) OverStone(*isHit);
}

} // namespace Halvek
