/*
 * Runs the leaf-catching game on its panel and hands the result back to the event. The figure
 * follows the pointer and touches a leaf; the leaf reports its worth over the message bus, and the
 * panel passes it to game_, which decides when the round is won. The clock loop decides when it is
 * lost. An opening goes through fade-in, countdown, play and result, then a retry or the closing
 * fade, with FinishTrial last. The coroutines and fades of a round carry the generation of frame_
 * they began under, so that what finishes late cannot touch a newer round.
 */
#include "town/ApprenticePanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/ConfirmPara.h"
#include "data/ui/FigureClips.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"
#include "services/ADMgr.h"

#include <memory>
#include <string>
#include <utility>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

// Keeps the leaves' layer apart from every other one.
void SeparateApprenticeLayer()
{
    // The layer's pair with itself is left alone, so whatever takes part in the game must be put
    // on kApprenticeLayer: OnInit does it for the figure and the walls, SpawnLeaf for the leaves.
    Engine::PhysicsWorld& world = Engine::PhysicsWorld::Get();
    for (int layer = 0; layer < Engine::PhysicsWorld::kLayerCount; ++layer) {
        if (layer != kApprenticeLayer) world.IgnoreLayerCollision(kApprenticeLayer, layer);
    }
}

void SetLayerDeep(Engine::GameObject* go, int layer)
{
    if (go == nullptr) return;
    go->SetLayer(layer);
    for (Engine::GameObject* child : go->Children()) SetLayerDeep(child, layer);
}

// After the panel has closed: the partner joins and is named, and the naming goes on with the event;
// without a partner joining the event goes on at once. Either way one mini-game was played.
void FinishTrial(bool won, int partnerId)
{
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(partnerId);
    // A win alone is not enough: the life must be loaded, the record known and the partner not yet
    // in the party. When one of these fails the else branch has to send the key itself, as no
    // naming will do it.
    if (won && player != nullptr && !player->JudgeHasAimPartner(partnerId) && record != nullptr) {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        partner->Init(*record, true);
        player->AddPartner(
            partner, [] { Logic::LogicContext::Send(SmallGameFrame::kContinueKey, std::any()); }, true);
    } else {
        Logic::LogicContext::Send(SmallGameFrame::kContinueKey, std::any());
    }
    SmallGameFrame::CountPlayed();
}

} // namespace

// --- leaf --------------------------------------------------------------------------------------------

Engine::RectTransform* LeafUI::Icon() const
{
    return _imgIcon != nullptr ? _imgIcon->GetGameObject()->Transform() : nullptr;
}

// Sets a fresh leaf up from its template's children, looked up by name. A child that is missing
// leaves a null pointer, which the later steps check for.
void LeafUI::Init(bool isNormal, int x)
{
    Engine::GameObject* self = GetGameObject();
    _hasDone = false;
    _isHide = false;
    if (Engine::GameObject* icon = Engine::BindObject(self, "Icon")) _imgIcon = icon->GetComponent<Engine::Image>();
    _goldenFX = Engine::BindObject(self, "Icon/GoldenFX");
    _gatherFX = Engine::BindObject(self, "Icon/GatherFX");
    _curAnimator = self->GetComponent<Engine::Animator>();
    _isNormalLeaf = isNormal;
    if (_goldenFX != nullptr) _goldenFX->SetActive(!isNormal);
    if (_gatherFX != nullptr) _gatherFX->SetActive(false);
    // Held at the top until the picture is there.
    if (_curAnimator != nullptr) _curAnimator->SetEnabled(false);
    // A leaf's place is its root's position plus its icon's, as ClickLeaf adds them, so both are
    // set here. With x = 100 the leaf starts at (100, 735).
    if (Engine::RectTransform* icon = Icon()) icon->SetAnchoredPosition({0.f, 0.f});
    if (_imgIcon != nullptr) _imgIcon->SetAlpha(0.f);
    if (Engine::RectTransform* rect = Transform()) rect->SetAnchoredPosition({static_cast<float>(x), LeafSchedule::kStartY});
    // The load is bound to the leaf's own object because the leaf can be destroyed while the
    // sprite is still on its way.
    ShowLook(isNormal ? "Leaf_1" : "Leaf_0", isNormal).BindTo(Engine::Ref<Engine::Object>(self)).Forget();
}

Engine::Task<> LeafUI::ShowLook(std::string sprite, bool isNormal)
{
    if (_imgIcon != nullptr) {
        co_await Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, sprite);
        // A plain leaf is forced to a fixed square, while a golden one takes the size of its
        // sprite. This has to follow the load, since the native size is that of the new sprite.
        if (isNormal) {
            if (Engine::RectTransform* icon = Icon()) icon->SetSizeDelta({kPlainSize, kPlainSize});
        } else {
            _imgIcon->SetNativeSize();
        }
    }
    // Init switched the animator off, so it is enabled before the fall is played. A slow load
    // therefore delays the whole fall instead of showing a leaf halfway down.
    if (_curAnimator != nullptr) {
        _curAnimator->SetEnabled(true);
        _curAnimator->Play(kFallState);
    }
    UI::FadeGraphic(_imgIcon, 1.f, kFadeIn, GetGameObject());
    _isHide = false;
}

void LeafUI::ClickLeaf()
{
    if (!_isNormalLeaf) UI::PlayClick(LibSounds::SoundGetLeaf);
    if (_hasDone) return;
    // Set before anything is sent, so that one leaf counts once however often the figure touches
    // it.
    _hasDone = true;
    Logic::LogicContext::Send(ApprenticePanel::kAddCatchGoldLeaf, _isNormalLeaf ? -1 : 1);
    // Stops the fall where the leaf was touched, so the sparkle sent below appears at the spot
    // where the leaf rests.
    if (_curAnimator != nullptr) _curAnimator->SetSpeed(0.f);
    HideLeaf(true);
    // Root and icon offsets are summed: a root at (100, 735) with its icon at (0, -900) puts the
    // sparkle at (100, -165).
    Engine::Vector2 at = Transform() != nullptr ? Transform()->AnchoredPosition() : Engine::Vector2{};
    if (Engine::RectTransform* icon = Icon()) at = at + icon->AnchoredPosition();
    Logic::LogicContext::Send(ApprenticePanel::kShowStarParticle, at);
}

void LeafUI::HideLeaf(bool withEffect)
{
    if (_isHide) return;
    _isHide = true;
    // The leaf does not destroy itself. When the fade ends it sends its own pointer, and
    // OnRemoveLeafMsg takes it off the panel's list and destroys the object.
    UI::FadeGraphic(_imgIcon, 0.f, kHideDura, GetGameObject(),
                    [this] { Logic::LogicContext::Send(ApprenticePanel::kRemoveLeaf, this); });
    if (_isNormalLeaf || !withEffect) return;
    if (_goldenFX != nullptr) _goldenFX->SetActive(false);
    if (_gatherFX != nullptr) _gatherFX->SetActive(true);
    // A caught golden leaf gives way to its gather effect at once. The fade started above still
    // decides when the leaf is removed, which gives the effect that time to show.
    if (_imgIcon != nullptr) _imgIcon->SetAlpha(0.f);
}

// --- progress mark -----------------------------------------------------------------------------------

void ProcessLeaf::InitComponent()
{
    _imgIcon = GetGameObject()->GetComponent<Engine::Image>();
    UIRoot::InitComponent();
}

void ProcessLeaf::SetFinished(bool finished)
{
    // _shown lets the first call through even when the wanted state equals the field's starting
    // value; after that only a change loads a sprite.
    if (_shown && finished == _isFinished) return;
    _shown = true;
    _isFinished = finished;
    if (_imgIcon != nullptr)
        Mgr::ResMgr::Instance()
            .SetSpriteHelp(_imgIcon, finished ? kFinished : kUnfinished)
            .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
            .Forget();
}

// --- figure ------------------------------------------------------------------------------------------

ApprenticePlayer::Pull ApprenticePlayer::PullToward(float x, float targetX, float speed, Pull current)
{
    // Within kStopDistance of the target the figure stops and keeps its facing. Without this band
    // it would step over the pointer and turn round again and again.
    const float dx = x - targetX;
    if (dx > -kStopDistance && dx < kStopDistance) return {0.f, current.scaleX};
    if (x < targetX && x < kBound) return {speed, kScale};
    if (x > targetX && x > -kBound) return {-speed, -kScale};
    // Reached when the pointer lies further out than a bound the figure is already at or past. The
    // velocity and facing stay as they are, and the walls do the holding. Turning back works,
    // because each bound blocks only the outward direction.
    return current;
}

void ApprenticePlayer::InitComponent()
{
    Engine::GameObject* self = GetGameObject();
    _curTrans = Transform();
    _rigidbody = self->GetComponent<Engine::Rigidbody2D>();
    if (_rigidbody == nullptr) _rigidbody = self->AddComponent<Engine::Rigidbody2D>();
    _rigidbody->SetGravityScale(0.f);
    // With gravity off and height and rotation frozen, the body can only slide along x, which is
    // the one component Move sets.
    _rigidbody->SetConstraints(Engine::kFreezePositionY | Engine::kFreezeRotation);
    if (Engine::GameObject* skeleton = Engine::BindObject(self, "Skeleton")) {
        _skeleton = skeleton->GetComponent<Engine::SkeletonFigure>();
        if (_skeleton == nullptr) _skeleton = skeleton->AddComponent<Engine::SkeletonFigure>();
        _skeletonImage = skeleton->GetComponent<Engine::Image>();
    }
    UIRoot::InitComponent();
}

void ApprenticePlayer::SetIcon()
{
    _canMove = false;
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const int id = player != nullptr ? player->Id() : 0;
    const int serial = ++loadSerial_;
    // The lambda captures nothing on purpose of lifetime: it is a temporary that is gone once the
    // statement ends, while the coroutine keeps its parameters across the co_await.
    [](ApprenticePlayer* self, int roleId, int load) -> Engine::Task<> {
        const std::string name = "Player_" + std::to_string(roleId);
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // An older load that arrives after a newer one is dropped; a failed one keeps the template's look.
        if (data == nullptr || load != self->loadSerial_ || self->_skeleton == nullptr) co_return;
        self->_skeleton->SetSkeletonData(std::move(data), name);
        self->_skeleton->SetAnimation(0, UI::FigureClip::kIdle, true);
        self->_skeleton->SetEnabled(true);
    }(this, id, serial)
                                                            .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                                                            .Forget();
}

// Called when the panel opens for a partner, not on a retry: there the figure starts the new round
// where the last one left it. The velocities are cleared so that no old motion carries it off the
// start.
void ApprenticePlayer::ResetPlace()
{
    if (_curTrans != nullptr) {
        _curTrans->SetAnchoredPosition({0.f, kStartY});
        _curTrans->SetLocalRotation(0.f);
    }
    if (_rigidbody != nullptr) {
        _rigidbody->SetVelocity({});
        _rigidbody->SetAngularVelocity(0.f);
    }
}

void ApprenticePlayer::SetGaming(bool gaming)
{
    // Starting only raises the flag. The figure stays still until a new press in Update sets
    // _canMove, so a pointer already held down during the countdown does not move it.
    IsGaming = gaming;
    if (gaming) return;
    // A figure let go of at the end stands where it is instead of running on into the wall.
    if (_canMove) Play(UI::FigureClip::kIdle);
    _canMove = false;
    if (_rigidbody != nullptr) _rigidbody->SetVelocity({});
}

void ApprenticePlayer::Play(const char* clip)
{
    if (_skeleton != nullptr) _skeleton->SetAnimation(0, clip, true);
}

void ApprenticePlayer::OnTriggerEnter2D(const Engine::Trigger2D& trigger)
{
    // The tag sits on the leaf's collider object and the LeafUI on that object's parent, so both
    // are checked before the leaf is told of the catch.
    if (!trigger.CompareTag(LeafUI::kTag) || trigger.gameObject == nullptr) return;
    Engine::GameObject* parent = trigger.gameObject->Parent();
    if (LeafUI* leaf = parent != nullptr ? parent->GetComponent<LeafUI>() : nullptr) leaf->ClickLeaf();
}

void ApprenticePlayer::Update(float)
{
    // Drawn before the IsGaming check, so the figure stays animated during the countdown and the
    // result too.
    if (_skeleton != nullptr && _skeletonImage != nullptr) frames_.Show(*_skeleton, *_skeletonImage);
    if (!IsGaming) return;
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    if (input == nullptr) return;
    if (input->PointerDownThisFrame()) {
        _mousePos = input->PointerPosition();
        _canMove = true;
        Play(UI::FigureClip::kWalk);
    }
    // Checked after the press, so a press and release within one frame end with the figure idle
    // and stopped.
    if (input->PointerUpThisFrame()) {
        _canMove = false;
        Play(UI::FigureClip::kIdle);
        if (_rigidbody != nullptr) _rigidbody->SetVelocity({});
    }
}

void ApprenticePlayer::FixedUpdate(float)
{
    // The pull is set anew before every physics step, so that a slow frame with two steps in it cannot
    // carry the figure past the pointer and back for ever.
    if (!IsGaming || !_canMove) return;
    // Reads the pointer afresh rather than the place of the press, so dragging steers the figure
    // while it is held.
    if (const Engine::EventSystem* input = Engine::EventSystem::Current()) Move(input->PointerPosition());
}

void ApprenticePlayer::Move(Engine::Vector2 canvasPoint)
{
    const Engine::GameObject* parent = GetGameObject()->Parent();
    const Engine::RectTransform* frame = parent != nullptr ? parent->Transform() : nullptr;
    if (frame == nullptr || _curTrans == nullptr || _rigidbody == nullptr) return;
    // The target is brought into the parent's space, the one the figure's anchored position is
    // compared in. Comparing the raw canvas point would shift the target by the parent's own
    // offset.
    const Engine::Vector2 target = frame->CanvasToLocal(canvasPoint);
    const Engine::Vector2 scale = _curTrans->LocalScale();
    // The present velocity and facing go in because PullToward may hand them back unchanged.
    const Pull now{_rigidbody->Velocity().x, scale.x};
    const Pull next = PullToward(_curTrans->AnchoredPosition().x, target.x, _speed, now);
    _rigidbody->SetVelocity({next.velocityX, 0.f});
    // The sign of the x scale is the facing, with kScale towards the right and -kScale mirrored;
    // it is written only when the figure turns.
    if (next.scaleX != now.scaleX) _curTrans->SetLocalScale({next.scaleX, kScale});
}

// --- panel -------------------------------------------------------------------------------------------

ApprenticePanel::~ApprenticePanel() = default;

// Binds the widgets by their paths in the panel's template, so renaming or moving a node there
// needs the same change here. The later code checks the widgets for null before it uses them.
void ApprenticePanel::InstallField()
{
    m_ApprenticePanelCanvasGroup = OwnCanvasGroup();
    m_RimButton = BindField<Engine::Button>("Rim");
    m_LeafPartRect = BindField<Engine::RectTransform>("Rim/LeafPart");
    m_StarRect = BindField<Engine::RectTransform>("Rim/LeafPart/Star");
    m_PickupStarParticleSystem = BindField<Engine::ParticleSystem>("Rim/LeafPart/Star/PickupStar");
    if (Engine::GameObject* player = BindChild("Rim/OperationArea/Player"))
        m_PlayerApprenticePlayer = GetOrAddComponect<ApprenticePlayer>(player);
    m_CatchCountText = BindField<Engine::Text>("Rim/ProcessPart/CatchCount");
    m_LeftTimeText = BindField<Engine::Text>("Rim/ProcessPart/LeftTime");
    m_ProcessImage = BindField<Engine::Image>("Rim/ProcessPart/ProcessBkg/Process");
    m_ProIconPartRect = BindField<Engine::RectTransform>("Rim/ProcessPart/ProcessBkg/ProIconPart");
    m_OverTip = BindChild("Rim/OverTip");
    m_OverTipCanvasGroup = BindField<Engine::CanvasGroup>("Rim/OverTip");
    m_OvertipInfoText = BindField<Engine::Text>("Rim/OverTip/OvertipInfo");
    m_Tip = BindChild("Tip");
    m_TipCanvasGroup = BindField<Engine::CanvasGroup>("Tip");
    m_TipDurationText = BindField<Engine::Text>("Tip/TipDuration");
}

void ApprenticePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    SeparateApprenticeLayer();
    // The listeners, receivers and marks are added to lists, so they belong here and not in
    // OnOpen, where a second opening would add them twice.
    if (m_RimButton != nullptr) m_RimButton->OnClick().AddListener([this] { OnRimClick(); });
    RegisterUIMessageReceiver(kAddCatchGoldLeaf, &ApprenticePanel::OnAddCatchGoldLeafMsg);
    RegisterUIMessageReceiver(kShowStarParticle, &ApprenticePanel::OnShowStarParticleMsg);
    RegisterUIMessageReceiver(kRemoveLeaf, &ApprenticePanel::OnRemoveLeafMsg);
    RegisterUIMessageReceiver(kApprenticeOver, &ApprenticePanel::OnApprenticeOverMsg);
    RegisterUIMessageReceiver(kRefreshCatchCount, &ApprenticePanel::OnRefreshCatchCountMsg);
    if (m_PlayerApprenticePlayer != nullptr) {
        m_PlayerApprenticePlayer->InitComponent();
        SetLayerDeep(m_PlayerApprenticePlayer->GetGameObject(), kApprenticeLayer);
    }
    // The walls of the play area hold the figure where its own bounds do not.
    if (Engine::GameObject* area = BindChild("Rim/OperationArea")) {
        for (Engine::GameObject* child : area->Children())
            if (child->Tag() == "Wall") child->SetLayer(kApprenticeLayer);
    }
    // Mark i is the i-th from the end of the children.
    if (m_ProIconPartRect != nullptr) {
        const std::vector<Engine::GameObject*> children = m_ProIconPartRect->GetGameObject()->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            ProcessLeaf* mark = GetOrAddComponect<ProcessLeaf>(*it);
            // Finds the mark's image, which has to happen before ResetPlay first calls SetFinished
            // on it; without the image no sprite would be set.
            mark->InitComponent();
            _processLeaves.push_back(mark);
        }
    }
}

void ApprenticePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    _isOpen = true;
    _closing = false;
    // Gives the retry back. ResetPlay leaves it alone, as it also runs for the retry itself and
    // would otherwise offer one without end.
    game_.Open();
    // The payload is the id of the partner to be won. With any other payload the id, the figure's
    // look and its place stay as they were.
    if (const int* partnerId = std::any_cast<int>(&userData)) {
        _curPartnerId = *partnerId;
        if (m_PlayerApprenticePlayer != nullptr) {
            m_PlayerApprenticePlayer->SetIcon();
            m_PlayerApprenticePlayer->ResetPlace();
        }
    }
    ResetPlay();
    ResetResult();
    if (m_ApprenticePanelCanvasGroup != nullptr) m_ApprenticePanelCanvasGroup->SetAlpha(0.f);
    FadeInAndCountDown();
}

void ApprenticePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // Whatever still runs of this round stops here: a closed panel neither counts nor drops leaves.
    frame_.End(false);
    if (m_PlayerApprenticePlayer != nullptr) m_PlayerApprenticePlayer->SetGaming(false);
    ClearLeaves();
    _isOpen = false;
}

// True from the end of the countdown until Over or OnClose, as it reads the flag those steps set
// on the figure.
bool ApprenticePanel::IsPlaying() const
{
    return m_PlayerApprenticePlayer != nullptr && m_PlayerApprenticePlayer->IsGaming;
}

void ApprenticePanel::ResetPlay()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const int begin = player != nullptr ? player->beginLeafCount : 0;
    // Comes before the countdown is started, since FadeInAndCountDown takes the generation that
    // its later checks compare with.
    frame_.Reset();
    game_.Reset(begin);
    SetText(m_LeftTimeText, game_.SecondsLeft());
    ClearLeaves();
    // The text and the bar start from nothing; the marks show the head start. The first catch brings
    // them in line.
    SetText(m_CatchCountText, "0/" + std::to_string(ApprenticeGame::kGoal));
    if (m_ProcessImage != nullptr) {
        // A bar tween left from the last round would go on filling the bar after it is emptied
        // here.
        Engine::Tween::Kill(m_ProcessImage);
        m_ProcessImage->SetFillAmount(0.f);
    }
    // With a head start of 2 the text reads 0/7 and the bar is empty while two marks are finished.
    // The first golden leaf then makes it 3/7, half a bar and three marks.
    for (std::size_t i = 0; i < _processLeaves.size(); ++i) _processLeaves[i]->SetFinished(static_cast<int>(i) < begin);
}

void ApprenticePanel::ResetResult()
{
    // Taps are let through before play, but OnRimClick does no more than sound the click until the
    // round is over.
    SetTapEnabled(true);
    if (m_OverTipCanvasGroup != nullptr) {
        // Kills a fade still under way, which would otherwise raise the alpha of the tip again.
        Engine::Tween::Kill(m_OverTipCanvasGroup);
        m_OverTipCanvasGroup->SetAlpha(0.f);
    }
    SetActive(m_OverTip, false);
}

void ApprenticePanel::FadeInAndCountDown()
{
    const int generation = frame_.Generation();
    UI::FadeGroup(m_ApprenticePanelCanvasGroup, 1.f, kFadeDura, Lifetime(), [this, generation] {
        // The fade may end after the panel was closed or a new round began; the countdown then
        // must not start.
        if (generation != frame_.Generation() || frame_.IsOver()) return;
        CountDown(generation).BindTo(Lifetime()).Forget();
    });
}

Engine::Task<> ApprenticePanel::CountDown(int generation)
{
    int counter = ApprenticeGame::kCountdownFrom;
    SetText(m_TipDurationText, counter);
    SetActive(m_Tip, true);
    if (m_TipCanvasGroup != nullptr) {
        Engine::Tween::Kill(m_TipCanvasGroup);
        // The tip was faded to nothing at the end of the last countdown, so a retry has to make it
        // visible again.
        m_TipCanvasGroup->SetAlpha(1.f);
    }
    // Shows 3, 2, 1 and 0 a second apart, then fades the tip out. The round is checked after each
    // wait, because it can end during one.
    while (counter > 0) {
        co_await Engine::Delay(1.f);
        if (!frame_.Running(generation)) co_return;
        --counter;
        SetText(m_TipDurationText, counter);
    }
    UI::FadeGroup(m_TipCanvasGroup, 0.f, kFadeDura, Lifetime(), [this, generation] {
        if (!frame_.Running(generation)) return;
        SetActive(m_Tip, false);
        // During play the pointer steers the figure, so the rim button is switched off until
        // Over's tip has faded in.
        SetTapEnabled(false);
        AutoSpawnLeaves(generation).BindTo(Lifetime()).Forget();
        AutoRefreshTime(generation).BindTo(Lifetime()).Forget();
        if (m_PlayerApprenticePlayer != nullptr) m_PlayerApprenticePlayer->SetGaming(true);
    });
}

Engine::Task<> ApprenticePanel::AutoSpawnLeaves(int generation)
{
    // The schedule belongs to this round alone, so a retry draws its runs anew and again begins
    // with a golden leaf.
    LeafSchedule schedule(Mgr::GameRandom::Engine());
    // The generation, not only the end: a round played again within a second of the last one's end
    // must not get this round's leaves as well.
    while (frame_.Running(generation) && game_.LeavesGoOn()) {
        // Not awaited: a template that loads slowly must not hold up the next leaf. The first leaf
        // comes at once, and none is started when 3 seconds or fewer are left.
        SpawnLeaf(schedule.NextIsPlain(), generation).BindTo(Lifetime()).Forget();
        co_await Engine::Delay(1.f);
    }
}

Engine::Task<> ApprenticePanel::SpawnLeaf(bool isNormal, int generation)
{
    const int x = LeafSchedule::DrawX(Mgr::GameRandom::Engine());
    Engine::GameObject* parent = m_LeafPartRect != nullptr ? m_LeafPartRect->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(LeafUI::kTemplate, parent)).Get();
    if (go == nullptr) co_return;
    // The template may arrive after a retry has begun or the closing fade has started. The new
    // object is not in _leafs yet, so ClearLeaves could not find it and it is destroyed here.
    if (generation != frame_.Generation() || _closing) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    SetLayerDeep(go, kApprenticeLayer);
    // The sparkle stays above the leaves.
    if (m_StarRect != nullptr) m_StarRect->GetGameObject()->SetAsLastSibling();
    GetOrAddComponect<LeafUI>(go)->Init(isNormal, x);
    // Listed so that ClearLeaves and OnRemoveLeafMsg can find it; a leaf left out would stay on
    // the panel.
    _leafs.emplace_back(go);
}

Engine::Task<> ApprenticePanel::AutoRefreshTime(int generation)
{
    // Waits before it counts, so the first second is a full one. The tick from 1 to 0 reports the
    // loss; the text shows 0 before Over is called, and the loop then ends by its own condition.
    while (game_.SecondsLeft() > 0) {
        co_await Engine::Delay(1.f);
        if (!frame_.Running(generation)) co_return;
        const bool lost = game_.Tick();
        SetText(m_LeftTimeText, game_.SecondsLeft());
        if (lost) Over(false);
    }
}

void ApprenticePanel::ChangeCount(int n)
{
    const bool won = game_.Catch(n);
    // Redrawn before Over, so the winning catch is seen as 7/7. A leaf touched after the end still
    // changes the count on show, but Catch then returns false and the result stands.
    RefreshCatchCount();
    if (won) Over(true);
}

void ApprenticePanel::RefreshCatchCount()
{
    SetText(m_CatchCountText, game_.CountText());
    if (m_ProcessImage != nullptr) {
        Engine::Image* bar = m_ProcessImage;
        // One tween at a time: a second catch within kFadeDura takes over from the fill reached so
        // far. At a count of 3 the bar heads for 3/6, and at 6 it is full though the win needs 7.
        Engine::Tween::Kill(bar);
        Engine::Tween tween = Engine::Tween::Create(bar);
        tween.To([bar] { return bar->FillAmount(); }, [bar](const float& f) { bar->SetFillAmount(f); }, game_.BarFill(),
                 kFadeDura);
        tween.BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    }
    for (std::size_t i = 0; i < _processLeaves.size(); ++i)
        _processLeaves[i]->SetFinished(game_.MarkFinished(static_cast<int>(i)));
}

void ApprenticePanel::Over(bool suc)
{
    // The last catch, the clock and the kApprenticeOver message can each ask for the end. Only the
    // first passes, so the tip and the event's result cannot contradict each other.
    if (!game_.End(suc)) return;
    frame_.End(suc);
    SetText(m_OvertipInfoText, suc ? kWonText : kLostText);
    SetActive(m_OverTip, true);
    const int generation = frame_.Generation();
    UI::FadeGroup(m_OverTipCanvasGroup, 1.f, kFadeDura, Lifetime(), [this, generation] {
        // Taps return only once the tip is fully shown, so a touch meant for the game does not
        // skip the result.
        if (generation == frame_.Generation() && !_closing) SetTapEnabled(true);
    });
    // Set at the end of each round, so a retry's result replaces that of the lost round.
    Mgr::EventMgr::Instance().SetCurResult(suc ? Mgr::ActionResult::Success : Mgr::ActionResult::Failed);
    if (m_PlayerApprenticePlayer != nullptr) m_PlayerApprenticePlayer->SetGaming(false);
}

void ApprenticePanel::SetTapEnabled(bool enabled)
{
    _tapEnabled = enabled;
    if (m_RimButton != nullptr) m_RimButton->SetInteractable(enabled);
}

void ApprenticePanel::OnRimClick()
{
    if (!_tapEnabled) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (!game_.IsOver() || _closing) return;
    if (game_.OffersRetry()) {
        AskRetry();
    } else {
        FadeOutAndClose();
    }
}

void ApprenticePanel::AskRetry()
{
    // The dialog and the ad can outlast the panel. The callbacks hold a bare this, so each checks
    // this reference before it touches a member.
    const Engine::Ref<Engine::Object> life(Lifetime());
    const int generation = frame_.Generation();
    ConfirmPanel::Show(UI::ConfirmPara()
                           .SetDesc(kRetryAsk)
                           .SetConfirmAction([this, life, generation] {
                               if (life.Get() == nullptr) return;
                               // No record of its own: the retry is not one of the counted ad rewards.
                               Mgr::ADMgr::WatchRewardedAd({std::nullopt}, [this, life, generation] {
                                   if (life.Get() != nullptr) Retry(generation);
                               });
                           })
                           .SetCancelAction([this, life, generation] {
                               // Declining leaves the game as lost, unless a newer round has begun
                               // since the dialog was shown.
                               if (life.Get() != nullptr && generation == frame_.Generation()) FadeOutAndClose();
                           }));
}

void ApprenticePanel::Retry(int generation)
{
    // One retry for the round the dialog was asked for: a late or second reward starts nothing.
    if (generation != frame_.Generation() || !game_.OffersRetry() || _closing || !_isOpen) return;
    // Leaves 0 retries, so a tap after a second loss closes the panel instead of asking again.
    game_.SpendRetry();
    ResetPlay();
    ResetResult();
    FadeInAndCountDown();
}

void ApprenticePanel::FadeOutAndClose()
{
    if (_closing) return;
    _closing = true;
    SetTapEnabled(false);
    // Copied out now, so that the callback needs no this: it closes the panel first and must not
    // read its members afterwards.
    const bool won = game_.IsWon();
    const int partnerId = _curPartnerId;
    UI::FadeGroup(m_ApprenticePanelCanvasGroup, 0.f, kFadeDura, Lifetime(), [won, partnerId] {
        // Closed before the journey hears of it, so that an apprentice node right after this one finds
        // the panel free to open again.
        if (auto* ui = CoreHotFix::UI()) ui->Close<ApprenticePanel>();
        FinishTrial(won, partnerId);
    });
}

void ApprenticePanel::ClearLeaves()
{
    for (auto it = _leafs.rbegin(); it != _leafs.rend(); ++it) {
        // An entry whose object is already gone reads as null and is skipped.
        if (Engine::GameObject* go = it->Get()) Engine::GameObject::Destroy(go);
    }
    _leafs.clear();
}

// --- bus keys ----------------------------------------------------------------------------------------

void ApprenticePanel::OnAddCatchGoldLeafMsg(const std::any& payload)
{
    // A payload of another type is ignored, so senders must pass a plain int, as ClickLeaf does
    // with 1 or -1.
    if (const int* n = std::any_cast<int>(&payload)) ChangeCount(*n);
}

void ApprenticePanel::OnShowStarParticleMsg(const std::any& payload)
{
    const auto* at = std::any_cast<Engine::Vector2>(&payload);
    if (at == nullptr) return;
    // The star and the leaves share LeafPart as parent, so the leaf's summed position is used
    // without conversion.
    if (m_StarRect != nullptr) m_StarRect->SetAnchoredPosition(*at);
    if (m_PickupStarParticleSystem != nullptr) m_PickupStarParticleSystem->Play();
}

void ApprenticePanel::OnRemoveLeafMsg(const std::any& payload)
{
    // The cast matches only the exact pointer type LeafUI*, which is what HideLeaf sends.
    auto* const* leaf = std::any_cast<LeafUI*>(&payload);
    if (leaf == nullptr) return;
    for (auto it = _leafs.begin(); it != _leafs.end(); ++it) {
        Engine::GameObject* go = it->Get();
        // The pointer is compared, not followed, so a message about a leaf already cleared away
        // finds no match and does nothing.
        if (go == nullptr || go->GetComponent<LeafUI>() != *leaf) continue;
        // Erasing ends the use of the iterator, which is why the object was fetched beforehand and
        // the method returns right after.
        _leafs.erase(it);
        Engine::GameObject::Destroy(go);
        return;
    }
}

void ApprenticePanel::OnApprenticeOverMsg(const std::any& payload)
{
    // Lets a sender on the bus end the round with a given result; once the round is over, Over
    // ignores it.
    if (const bool* suc = std::any_cast<bool>(&payload)) Over(*suc);
}

void ApprenticePanel::OnRefreshCatchCountMsg(const std::any&)
{
    RefreshCatchCount();
}

} // namespace Halvek
