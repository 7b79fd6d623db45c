/*
 * Shows one character as an animated figure with a speech bubble, a level-up tip and a tap that
 * opens its info panel. Init binds the child objects and has to come first; RefreshAni then sets
 * the character, sizes the figure and loads its skeleton asynchronously. The bubble is driven by
 * one tween, _wordsAni, with _isShowWords telling whether words are up and not yet due to be
 * hidden. Update passes the running clip's frame to the image.
 */
#include "journey/CharacterUI.h"

#include "data/ui/FigureClips.h"
#include "framework/ui/UIFormRoot.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

namespace {

constexpr const char* kCatchTrigger = "Catch";
constexpr const char* kIdle = UI::FigureClip::kIdle;

// Both idles, walk and sad repeat; any other clip started through ChangePartnerAni plays once.
bool Loops(const std::string& ani)
{
    return ani == UI::FigureClip::kIdle || ani == UI::FigureClip::kIdleAlt || ani == UI::FigureClip::kWalk ||
        ani == UI::FigureClip::kSad;
}

} // namespace

// The player is tested first, so a player and a partner with the same id get different keys: id 5
// gives "Player_5" or "Partner_5". A character without an animation of its own shares the fallback
// skeleton.
std::string CharacterUI::SkeletonKey(const Logic::CharacterLogic& c)
{
    if (dynamic_cast<const Logic::PlayerLogic*>(&c) != nullptr) return "Player_" + std::to_string(c.Id());
    if (Logic::CharacterLogic::JudgeHasAni(c.Id(), true)) return "Partner_" + std::to_string(c.Id());
    return kFallbackSkeleton;
}

// Gives null once a character held by a shared_ptr has been destroyed. One that was never shared
// cannot be tracked: its raw pointer is returned as it is, and whoever owns it must keep it alive
// while it is set here.
Logic::CharacterLogic* CharacterUI::CurLogic() const
{
    return curLogicShared_ && curLogicLife_.expired() ? nullptr : curLogic;
}

void CharacterUI::SetCurLogic(Logic::CharacterLogic* logic)
{
    curLogic = logic;
    // For an object no shared_ptr owns, weak_from_this gives an empty pointer that counts as
    // expired from the start. The flag below records which case this is, so that CurLogic does not
    // take "never shared" for "destroyed".
    curLogicLife_ = logic != nullptr ? logic->weak_from_this() : std::weak_ptr<Logic::CharacterLogic>();
    curLogicShared_ = !curLogicLife_.expired();
}

void CharacterUI::Init()
{
    // A second pass would add the click listener again, and one tap would open the panel twice.
    if (IsInited()) return;
    Engine::GameObject* self = GetGameObject();
    if (Engine::GameObject* skeleton = Engine::BindObject(self, "Skeleton")) {
        _skeletonAni = Varnholt::UIFormRoot::GetOrAddComponect<Engine::SkeletonFigure>(skeleton);
        _skeletonImage = skeleton->GetComponent<Engine::Image>();
        _skeletonCanvas = Varnholt::UIFormRoot::GetOrAddComponect<Engine::Canvas>(skeleton);
        // The figure and the bubble need sorting of their own for the orders set in
        // SetDialogSortOrder to apply.
        _skeletonCanvas->SetOverrideSorting(true);
    }
    _dialogRim = Engine::BindObject(self, "DialogRim");
    if (_dialogRim != nullptr) {
        _dialogCanvas = Varnholt::UIFormRoot::GetOrAddComponect<Engine::Canvas>(_dialogRim);
        _dialogCanvas->SetOverrideSorting(true);
    }
    _txtInfo = Engine::Bind<Engine::Text>(self, "DialogRim/DialogInfo");
    _upgradeTip = Engine::BindObject(self, "UpgradeTip");
    if (_upgradeTip != nullptr) _upgradeTipCanvas = _upgradeTip->GetComponent<Engine::Canvas>();
    _upgradeFX = Engine::BindObject(self, "UpgradeFX");
    if (_upgradeFX != nullptr) _upgradeParticles = _upgradeFX->GetComponent<Engine::ParticleSystem>();
    _btnClick = self->GetComponent<Engine::Button>();
    _animator = self->GetComponent<Engine::Animator>();
    _layout = self->GetComponent<Engine::LayoutElement>();
    if (_btnClick != nullptr) {
        _btnClick->OnClick().AddListener([this] {
            // The character is looked up at the tap, not captured at Init, so the panel gets the
            // one set last.
            Logic::UIChannel::Current().OpenForm("PartnerInfo", Logic::PartnerInfoPara{}.SetLogic(CurLogic()));
            if (!_isShowWords) return;
            // The hint that asked for this tap has done its work.
            _wordsAni.Kill();
            _isShowWords = false;
            if (_dialogRim != nullptr) {
                _dialogRim->Transform()->SetLocalScale({0.f, 0.f});
                _dialogRim->SetActive(false);
            }
            if (Logic::GeneralInfo::HasInstance()) Logic::GeneralInfo::Instance().AddFinishGuide(UI::GuideType::PartnerInfo);
        });
    }
    if (_dialogRim != nullptr) _dialogRim->SetActive(false);
    // A rate may have been set before the tip was bound; applying the scale again gives the tip
    // its counter-scale.
    ApplyScale();
    InitComponent();
}

// Name, scale and width change at once; the skeleton and pivot follow when the load succeeds. ac
// runs only then: not for a null logic, a failed load or one that a later call has replaced.
void CharacterUI::RefreshAni(Logic::CharacterLogic* logic, std::function<void()> ac, bool showTip)
{
    SetCurLogic(logic);
    RefreshName();
    if (logic == nullptr) return;
    const std::string key = SkeletonKey(*logic);
    SetBodyRate(logic->BodyRate);
    SetWidth(logic->BodyRate * kWidthPerBody);
    // Each load remembers its number. If load 1 is still waiting when another refresh raises the
    // serial to 2, load 1 resumes, finds 1 != 2 and leaves the figure alone.
    const int serial = ++loadSerial_;
    // The coroutine takes all it needs as parameters, which are copied into its frame. Captures
    // would live in the temporary lambda, which is gone at the end of this statement while the
    // load may still be waiting.
    [](CharacterUI* self, std::string name, int load, int id, std::function<void()> done,
       bool tip) -> Engine::Task<> {
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // A later load for another character replaced this one.
        if (load != self->loadSerial_) co_return;
        if (data == nullptr) {
            Engine::Log::Warning("伙伴骨骼加载失败，保留原样: " + name);
        } else if (self->_skeletonAni != nullptr) {
            self->_skeletonAni->SetSkeletonData(std::move(data), name);
            self->_skeletonAni->SetAnimation(0, kIdle, true);
            self->_skeletonAni->SetEnabled(true);
            if (Engine::RectTransform* rect = self->Transform()) {
                // A pivot y of 0 puts the figure's bottom edge at its position, so it scales
                // upward from there. Ids 5 and 52 have pivots of their own.
                const Engine::Vector2 pivot = rect->Pivot();
                if (id == 5) {
                    rect->SetPivot({pivot.x, 0.3f});
                } else if (id == 52) {
                    rect->SetPivot({0.6f, 0.f});
                } else {
                    rect->SetPivot({pivot.x, 0.f});
                }
            }
            if (done) done();
        }
        if (!tip) co_return;
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        // The hint appears only while the player has exactly one partner and the guide is
        // unfinished. It does not hide by itself; without a GeneralInfo instance it is not shown.
        const bool guideOpen =
            Logic::GeneralInfo::HasInstance() && !Logic::GeneralInfo::Instance().JudgeGuideFinished(UI::GuideType::PartnerInfo);
        if (player != nullptr && player->partners.size() == 1 && guideOpen) self->ShowWords(kGuideWords, false);
    }(this, key, serial, logic->Id(), std::move(ac), showTip)
                        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                        .Forget();
}

// Returns false, with the running clip untouched, when there is no skeleton or it lacks the clip.
bool CharacterUI::ChangePartnerAni(const std::string& ani)
{
    if (_skeletonAni == nullptr) return false;
    if (!_skeletonAni->HasAnimation(ani)) {
        const std::string name = _skeletonAni->SkeletonName().empty() ? std::string("默认") : _skeletonAni->SkeletonName();
        Engine::Log::Error("伙伴骨骼 " + name + " 没有动画 " + ani + "，继续播放原来的动画");
        return false;
    }
    _skeletonAni->SetAnimation(0, ani, Loops(ani));
    return true;
}

void CharacterUI::CatchAni(std::function<void()>)
{
    if (_animator != nullptr) _animator->SetTrigger(kCatchTrigger);
}

// Affects the skeleton's clips only; the bubble's tweens and the Animator's catch trigger keep
// their own pace.
void CharacterUI::ChangeAniSpeed(float rate)
{
    if (_skeletonAni != nullptr) _skeletonAni->SetTimeScale(rate);
}

// The tip stays on after this call, while the sparks are switched off again after kUpgradeFxStay.
void CharacterUI::ShowUpgradeTip()
{
    if (_upgradeTip != nullptr) _upgradeTip->SetActive(true);
    if (_upgradeFX == nullptr) return;
    _upgradeFX->SetActive(true);
    if (_upgradeParticles != nullptr) _upgradeParticles->Play();
    // The coroutine touches nothing but the effect object, so it is bound to that object and not
    // to the whole figure.
    [](Engine::GameObject* fx) -> Engine::Task<> {
        co_await Engine::Delay(kUpgradeFxStay);
        fx->SetActive(false);
    }(_upgradeFX)
                                      .BindTo(Engine::Ref<Engine::Object>(_upgradeFX))
                                      .Forget();
}

void CharacterUI::DisableBtn()
{
    if (_btnClick != nullptr) _btnClick->SetInteractable(false);
}

void CharacterUI::ShowWords(const std::string& info, bool autoHide)
{
    if (_txtInfo != nullptr) _txtInfo->SetText(info);
    if (_dialogRim == nullptr) return;
    _dialogRim->SetActive(true);
    // A hide may still be waiting out its delay; left alive, it would shrink the new words and
    // switch the bubble off.
    _wordsAni.Kill();
    _isShowWords = true;
    // The bubble inherits the figure's scale, so dividing by it keeps the bubble's size the same
    // for each character: at a scale of 0.5 the bubble gets twice kWordsRate, which shows as
    // kWordsRate. A scale of zero is not divided by.
    const float product = GetRealRate();
    const float r = product != 0.f ? kWordsRate / product : kWordsRate;
    // The bubble's art points at the figure from the other side: it is mirrored on x.
    _wordsAni = Engine::Tween::Create(_dialogRim->Transform());
    _wordsAni.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{-r, r}, kWordsDura)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([this, autoHide] {
            if (autoHide) HideWords(kWordsStay);
        });
}

void CharacterUI::ShowRandWords()
{
    // Only a partner has travel lines; for the player, or when no character is set, nothing is
    // shown.
    const auto* partner = dynamic_cast<const Logic::PartnerLogic*>(CurLogic());
    if (partner == nullptr) return;
    std::string line = partner->GetRandTravelDialog();
    if (line.empty()) line = kEmptyWords;
    ShowWords(line, true);
}

void CharacterUI::HideWords(float delay)
{
    if (!_isShowWords || _dialogRim == nullptr) return;
    // Cleared when the hide is scheduled, not when it ends, so a second call during the delay does
    // not restart it. A tap in that time still opens the panel but leaves the bubble to its tween.
    _isShowWords = false;
    _wordsAni.Kill();
    Engine::GameObject* rim = _dialogRim;
    _wordsAni = Engine::Tween::Create(rim->Transform());
    _wordsAni.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{0.f, 0.f}, kWordsDura)
        .SetDelay(delay)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .OnComplete([rim] { rim->SetActive(false); });
}

const std::string& CharacterUI::WordsText() const
{
    // The result is a reference, so the empty text needs an object that outlives the call.
    static const std::string kNone;
    return _txtInfo != nullptr ? _txtInfo->GetText() : kNone;
}

void CharacterUI::SetDialogSortOrder(int order)
{
    // With an order of 10 the figure draws at 10 and the bubble, tip and sparks at 11.
    if (_dialogCanvas != nullptr) _dialogCanvas->SetSortingOrder(order + 1);
    if (_skeletonCanvas != nullptr) _skeletonCanvas->SetSortingOrder(order);
    // The level-up tip and its sparks sit above the figure, with the bubble.
    if (_upgradeTipCanvas != nullptr) {
        // Init turns this on for the figure's and bubble's canvases but not for the tip's, so it
        // is done here.
        _upgradeTipCanvas->SetOverrideSorting(true);
        _upgradeTipCanvas->SetSortingOrder(order + 1);
    }
    if (_upgradeParticles != nullptr) _upgradeParticles->SetSortingOrder(order + 1);
}

void CharacterUI::SetBodyRate(float rate)
{
    _bodyRate = rate;
    ApplyScale();
}

void CharacterUI::SetExtraRate(float rate)
{
    _extraRate = rate;
    ApplyScale();
}

void CharacterUI::ApplyScale()
{
    const float scale = GetRealRate();
    if (Engine::RectTransform* rect = Transform()) rect->SetLocalScale({scale, scale});
    // Dividing by the figure's scale cancels it: at 0.5 the tip gets twice kTipRate and shows at
    // kTipRate. At zero the tip keeps its last scale.
    if (_upgradeTip != nullptr && scale != 0.f) _upgradeTip->Transform()->SetLocalScale({kTipRate / scale, kTipRate / scale});
}

void CharacterUI::SetWidth(float width)
{
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    rect->SetSizeDelta({width, rect->SizeDelta().y});
    // The layout element is told the same width, so a layout that reads it reserves as much room
    // as the rect takes.
    if (_layout != nullptr) _layout->preferredWidth = width;
}

// The width after scaling: a rect 200 wide at a scale of 0.5 gives 100, so it differs from what
// SetWidth was given unless the scale is 1.
float CharacterUI::GetWidth() const
{
    const Engine::RectTransform* rect = Transform();
    return rect != nullptr ? rect->SizeDelta().x * rect->LocalScale().x : 0.f;
}

void CharacterUI::DestroySelf()
{
    // The tween goes first, because the completion callback of ShowWords uses this object.
    _wordsAni.Kill();
    UIRoot::DestroySelf();
}

// The figure is a list of frame pictures: the image shows the one the running clip is at.
void CharacterUI::Update(float)
{
    if (_skeletonAni == nullptr || _skeletonImage == nullptr) return;
    frames_.Show(*_skeletonAni, *_skeletonImage);
}

} // namespace Halvek
