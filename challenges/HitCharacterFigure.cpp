/*
 * Draws one fighter: a body with clips, health and action bars, a name, and tips for damage and
 * skills. The fight rules drive it through the view calls, and the moves and strikes answer
 * through callbacks the rules wait for. InitComponent binds the widgets, Init sets side and size,
 * then RefreshAni ties the figure to a fighter and loads its look in the background. Most changes
 * are tweens, and those on fills and tips kill the one before so that the latest value wins.
 * Update copies the running clip's picture to the body image.
 */
#include "challenges/HitCharacterFigure.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ResMgr.h"
#include "data/ui/FigureClips.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"

#include <cmath>

namespace Halvek {

namespace {

constexpr const char* kIdle = UI::FigureClip::kIdle;
constexpr const char* kWalk = UI::FigureClip::kWalk;
constexpr const char* kAttack = UI::FigureClip::kAttack;
constexpr const char* kDie = UI::FigureClip::kDie;

// Faces the two sides towards each other: a rate of 1.5 gives (1.5, 1.5) for a partner and (-1.5,
// 1.5) for an enemy.
Engine::Vector2 Mirrored(float rate, bool partner)
{
    return {partner ? rate : -rate, rate};
}

} // namespace

// --- the action bar ------------------------------------------------------------------------------------

void ActionBarAutoFill::InitComponent()
{
    // Binds only what is still missing, so Init can call this again without harm.
    if (fillImage == nullptr) fillImage = Engine::Bind<Engine::Image>(GetGameObject(), "ActionFill");
    UIRoot::InitComponent();
}

void ActionBarAutoFill::Init(Fight::HitCharacter* figure)
{
    curHitCharacter = figure;
    if (fillImage == nullptr) InitComponent();
    // With no fighter the bar is empty and takes the enemy side's direction.
    ShowFill(figure != nullptr ? figure->fill : 0.f);
    SetScale(figure != nullptr && figure->IsPartner());
}

void ActionBarAutoFill::ShowFill(float fill)
{
    if (fillImage != nullptr) fillImage->SetFillAmount(fill);
}

void ActionBarAutoFill::SetScale(bool isLeft)
{
    // The bar is a child of the body, which is itself mirrored for enemies. Mirroring it again
    // cancels that out, -1 times -1, so the bar fills the same way on both sides.
    if (Engine::RectTransform* rect = Transform()) rect->SetLocalScale(Mirrored(1.f, isLeft));
}

float ActionBarAutoFill::Fill() const
{
    return fillImage != nullptr ? fillImage->FillAmount() : 0.f;
}

// --- pure display rules --------------------------------------------------------------------------------

HitCharacterFigure::HpFills HitCharacterFigure::ComputeHpFills(int hp, int hpLimit, int defence)
{
    HpFills fills;
    // Each number is converted before adding, so large values cannot overflow an int.
    const float total = static_cast<float>(hp) + static_cast<float>(defence);
    // No limit draws an empty bar rather than a division by zero.
    const float limit = hpLimit > 0 ? static_cast<float>(hpLimit) : 0.f;
    const auto over = [limit](float v) { return limit > 0.f ? v / limit : 0.f; };
    // Without defence its bar must vanish immediately, not drain; defAtOnce tells RefreshHpInfo to
    // skip the tween.
    if (defence <= 0 || total <= 0.f) {
        fills.defAtOnce = true;
        fills.def = 0.f;
        fills.hp = over(static_cast<float>(hp));
    } else if (total > limit) {
        // More than fits the limit: the bar is rescaled to the total. With hp 80, defence 40 and
        // limit 100, hp fills 80 / 120, about 0.67, and defence fills to 1.
        fills.hp = static_cast<float>(hp) / total;
        fills.def = 1.f;
    } else {
        // The defence fill covers hp and defence together, so the stretch beyond hp is the
        // defence. With hp 50, defence 30 and limit 100, hp fills 0.5 and defence 0.8.
        fills.hp = over(static_cast<float>(hp));
        fills.def = over(total);
    }
    return fills;
}

std::string HitCharacterFigure::HurtText(float damage, bool isCrit)
{
    return Engine::Format(isCrit ? kCritFormat : kHurtFormat, damage);
}

std::string HitCharacterFigure::SkeletonKey(const Logic::CharacterLogic& c)
{
    // Players are told apart by type and skip the check below for an existing look.
    if (dynamic_cast<const Logic::PlayerLogic*>(&c) != nullptr) return "Player_" + std::to_string(c.Id());
    // A borrowed look too needs the character's own id to have one.
    if (!Logic::CharacterLogic::JudgeHasAni(c.Id(), true)) return {};
    // A character with id 12 that acts as partner 7 gives "Partner_7"; RecoverSkeleton later
    // returns it to "Partner_12".
    if (c.JudgeHasSpecialAttr(Config::SpecialFightAttr::ActPartner)) {
        return "Partner_" + std::to_string(c.ActPartnerId);
    }
    return "Partner_" + std::to_string(c.Id());
}

// --- set up --------------------------------------------------------------------------------------------

void HitCharacterFigure::InitComponent()
{
    // Runs once. A second pass would read nameHome_ again, possibly from a name that is already
    // lifted.
    if (IsInited()) return;
    Engine::GameObject* self = GetGameObject();
    if (Engine::GameObject* part = Engine::BindObject(self, "Character/HpPart")) {
        hpPart = part->Transform();
        defFill = Engine::Bind<Engine::Image>(part, "DefFill");
        hpFill = Engine::Bind<Engine::Image>(part, "HpFill");
    }
    nameText = Engine::Bind<Engine::RichLabel>(self, "Name");
    // The resting place is noted before any lift; SetNameLift and NameBoxAtHome both count from
    // it.
    if (nameText != nullptr && nameText->Transform() != nullptr) nameHome_ = nameText->Transform()->AnchoredPosition();
    if (Engine::GameObject* bar = Engine::BindObject(self, "Character/ActionBar")) {
        curBar = bar->GetComponent<ActionBarAutoFill>();
        // The template may come without these components, so they are added where missing, here
        // and for the skeleton.
        if (curBar == nullptr) curBar = bar->AddComponent<ActionBarAutoFill>();
    }
    if (Engine::GameObject* character = Engine::BindObject(self, "Character")) {
        body = character->Transform();
        bodyImage = character->GetComponent<Engine::Image>();
        skeleton = character->GetComponent<Engine::SkeletonFigure>();
        if (skeleton == nullptr) skeleton = character->AddComponent<Engine::SkeletonFigure>();
    }
    hurtTip = Engine::Bind<Engine::RichLabel>(self, "HurtTip");
    skillTip = Engine::Bind<Engine::RichLabel>(self, "SkillTip");
    // The skill tip stays invisible until ShowSkillInfo fades it in.
    if (skillTip != nullptr) skillTip->SetAlpha(0.f);
    UIRoot::InitComponent();
    if (curBar != nullptr) curBar->InitComponent();
}

void HitCharacterFigure::Init(bool partner, float bodyRate)
{
    isPartner = partner;
    _extraBodyRate = 1.f;
    if (body != nullptr) body->SetLocalScale(Mirrored(bodyRate, partner));
    // The health part sits inside the body as well, so for an enemy this second mirroring undoes
    // the first. It still grows with bodyRate.
    if (hpPart != nullptr) hpPart->SetLocalScale(Mirrored(1.f, partner));
}

void HitCharacterFigure::RefreshAni(Fight::HitCharacter& fighter)
{
    fighter_ = &fighter;
    // The link is made before the check for a character, so a fighter without one still has a
    // view.
    fighter.SetView(this);
    Logic::CharacterLogic* c = fighter.CurCharacter();
    isPartner = fighter.IsPartner();
    // The old clip stops here, as the new look may take a while to arrive.
    if (skeleton != nullptr) skeleton->ClearTrack(0);
    if (c == nullptr) return;
    const std::string key = SkeletonKey(*c);
    if (dynamic_cast<Logic::PlayerLogic*>(c) == nullptr)
        fighter._isBaseAni = !c->JudgeHasSpecialAttr(Config::SpecialFightAttr::ActPartner);
    if (key.empty()) {
        // Without a look of its own the figure keeps the skeleton it has and just stands idle.
        Idle();
    } else {
        LoadSkeleton(key);
    }
    if (nameText != nullptr) nameText->SetText(c->Name());
    RefreshHpInfo(c->CurFightHp, c->GetFightAttr(Logic::FightAttrType::HpLimit), c->curDefence);
    // Fall hides the health part and the action bar, so a figure used again after a fall needs
    // them switched back on.
    if (hpPart != nullptr) hpPart->GetGameObject()->SetActive(true);
    if (curBar != nullptr) {
        curBar->GetGameObject()->SetActive(true);
        curBar->Init(&fighter);
    }
}

void HitCharacterFigure::LoadSkeleton(const std::string& key)
{
    // Each request takes the next number. If RefreshAni asks as 1 and RecoverSkeleton as 2, a late
    // answer to 1 no longer matches and changes nothing.
    const int serial = ++loadSerial_;
    // All the coroutine needs is passed as parameters, copied into its frame; captures would be
    // lost with this temporary lambda, and key is only a reference to the caller's string.
    [](HitCharacterFigure* self, std::string name, int load) -> Engine::Task<> {
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // A look that arrives after a newer one was asked for is dropped; a failed load keeps the body.
        if (load != self->loadSerial_ || self->skeleton == nullptr) co_return;
        if (data != nullptr) {
            self->skeleton->SetSkeletonData(std::move(data), name);
            self->shownSkeleton_ = name;
        }
        // The idle clip starts after a failed load too, then on the old skeleton, since RefreshAni
        // has already cleared the track.
        self->skeleton->ClearTrack(0);
        self->skeleton->SetAnimation(0, kIdle, true);
    }(this, key, serial)
                                                                    .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                                                                    .Forget();
}

void HitCharacterFigure::RecoverSkeleton()
{
    if (fighter_ == nullptr || fighter_->CurCharacter() == nullptr) return;
    const int id = fighter_->CurCharacter()->Id();
    // Without a look under its own id there is nothing to return to, and the borrowed one stays.
    if (!Logic::CharacterLogic::JudgeHasAni(id, true)) return;
    LoadSkeleton("Partner_" + std::to_string(id));
}

// --- moves ---------------------------------------------------------------------------------------------

void HitCharacterFigure::SetPosition(Engine::Vector2 pos)
{
    if (Engine::RectTransform* rect = Transform()) rect->SetAnchoredPosition(pos);
}

void HitCharacterFigure::ApplyBodyScale(float rate)
{
    if (body != nullptr) body->SetLocalScale(Mirrored(rate, isPartner));
}

void HitCharacterFigure::RefreshExtraRate(float rate)
{
    // The rate becomes the body's whole scale and replaces the bodyRate given to Init: after 1.5
    // there, a rate of 1.2 shows 1.2, not 1.8. Facing is kept by Mirrored.
    _extraBodyRate = rate;
    ApplyBodyScale(rate);
}

// MoveBy, AtkAni and MoveBack all walk through here and differ only in target, time and easing.
void HitCharacterFigure::MoveTo(Engine::Vector2 to, float seconds, Engine::EaseFunction ease, std::function<void()> done)
{
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    // Moves are never cut short: the rules wait for every one of them.
    Engine::Tween tween = Engine::Tween::Create(rect);
    tween.To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, to, seconds).SetEase(ease);
    if (done) tween.OnComplete(std::move(done));
}

void HitCharacterFigure::MoveBy(float dx, float seconds, std::function<void()> done)
{
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    // The target is fixed at the start of the move. From x 100 a dx of 50 aims at 150; a second
    // call made at x 120 aims at 170, not at 200.
    const Engine::Vector2 from = rect->AnchoredPosition();
    MoveTo({from.x + dx, from.y}, seconds, Engine::Ease::Linear, std::move(done));
}

// Walks to the target with a looping walk clip, then plays the attack clip once and passes its
// events on. Every way out after the walk has to reach onComplete, or the rules would wait for a
// strike that never ends.
void HitCharacterFigure::AtkAni(Engine::Vector2 pos, std::function<void(const std::string&)> onEvent,
                                std::function<void()> onComplete)
{
    if (skeleton != nullptr) {
        skeleton->ClearTrack(0);
        skeleton->SetAnimation(0, kWalk, true);
    }
    MoveTo(pos, kAtkMoveDura, Engine::Ease::Linear, [this, onEvent = std::move(onEvent), onComplete = std::move(onComplete)] {
        // No skeleton means no clip to wait for, so the strike is over on arrival and no event is
        // sent.
        if (skeleton == nullptr) {
            if (onComplete) onComplete();
            return;
        }
        skeleton->ClearTrack(0);
        std::shared_ptr<Engine::TrackEntry> entry = skeleton->SetAnimation(0, kAttack, false);
        // The same when the attack clip could not be started.
        if (!entry) {
            if (onComplete) onComplete();
            return;
        }
        entry->onEvent = [onEvent](Engine::TrackEntry&, const Engine::AnimationEvent& e) {
            if (onEvent) onEvent(e.name);
        };
        // Once: a clip that holds at its end reports its end a single time, but the rules must hear it once.
        auto fired = std::make_shared<bool>(false);
        // The flag is shared because copies of this callback must all see the same value; a bool
        // captured by value would be separate in each copy. It is set before the call, so a repeat
        // from inside onComplete is ignored too.
        entry->onComplete = [onComplete, fired](Engine::TrackEntry&) {
            if (*fired) return;
            *fired = true;
            if (onComplete) onComplete();
        };
    });
}

void HitCharacterFigure::MoveBack(Engine::Vector2 home, std::function<void()> done)
{
    // Only the position changes; the clip goes on until Idle or another call replaces it.
    MoveTo(home, kBackMoveDura, Engine::Ease::OutCirc, std::move(done));
}

void HitCharacterFigure::HurtAni(Engine::Vector2 from, Engine::Vector2 home, float shownDamage, bool isCrit)
{
    UI::PlayClick(kHurtSound);
    if (Engine::RectTransform* rect = Transform()) {
        const Engine::Vector2 at = rect->AnchoredPosition();
        Engine::Vector2 dir = at - from;
        const float length = dir.Magnitude();
        // Pushed straight away from the attacker: one at (40, 0) pushes a figure at (100, 0) along
        // (1, 0). When both stand on the same spot there is no direction, and the zero vector
        // avoids a division by zero.
        dir = length > 0.f ? dir / length : Engine::Vector2::Zero();
        Engine::Tween tween = Engine::Tween::Create(rect);
        tween
            .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, at + dir * kHurtPush,
                kHurtPushDura)
            .SetEase(Engine::Ease::OutCirc);
        // The way back ends at home, not at the spot where the hit landed, so a figure struck off
        // its place still returns to it.
        tween.To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, home, kHurtBackDura);
    }
    if (hurtTip != nullptr) {
        hurtTip->SetText(HurtText(shownDamage, isCrit));
        // Setting the colour outright also brings the number back, as the previous fade took its
        // alpha down to 0.
        hurtTip->SetColor(isCrit ? Engine::Color{1.f, 0.f, 0.f, 1.f} : Engine::Color::White());
        // Off and on again, so that the number's own animation starts over.
        hurtTip->GetGameObject()->SetActive(false);
        hurtTip->GetGameObject()->SetActive(true);
        // A fade left over from the previous hit would soon hide the new number.
        Engine::Tween::Kill(hurtTip);
        Engine::RichLabel* tip = hurtTip;
        Engine::Tween fade = Engine::Tween::Create(tip);
        fade.Interval(kHurtTipStay);
        fade.To([tip] { return tip->GetColor().a; }, [tip](const float& a) { tip->SetAlpha(a); }, 0.f, kHurtTipFade);
    }
}

void HitCharacterFigure::Fall(bool playDie)
{
    if (curBar != nullptr) curBar->ShowFill(0.f);
    if (skeleton != nullptr && playDie) {
        skeleton->ClearTrack(0);
        // Played once, without looping back to the start.
        skeleton->SetAnimation(0, kDie, false);
    }
    if (hpPart != nullptr) hpPart->GetGameObject()->SetActive(false);
    if (curBar != nullptr) curBar->GetGameObject()->SetActive(false);
    // The first sibling also comes first on its side when KeepNamesApart breaks a tie by sibling
    // index. With its bars hidden, the fallen figure no longer pushes names up.
    GetGameObject()->SetAsFirstSibling();
}

void HitCharacterFigure::Idle()
{
    if (skeleton == nullptr) return;
    skeleton->ClearTrack(0);
    skeleton->SetAnimation(0, kIdle, true);
}

// --- bars and tips -------------------------------------------------------------------------------------

void HitCharacterFigure::TweenFill(Engine::Image* image, float to)
{
    if (image == nullptr) return;
    // The new tween starts from the fill shown at this moment, so quick hits in a row run on
    // smoothly without two tweens fighting over one image.
    Engine::Tween::Kill(image);
    Engine::Tween::Create(image).To(&Engine::Image::FillAmount, &Engine::Image::SetFillAmount, to, kHpFillDura);
}

void HitCharacterFigure::RefreshHpInfo(int hp, int hpLimit, int defence)
{
    const HpFills fills = ComputeHpFills(hp, hpLimit, defence);
    if (fills.defAtOnce) {
        if (defFill != nullptr) {
            // A running tween has to go first, or it would fill the emptied bar again.
            Engine::Tween::Kill(defFill);
            defFill->SetFillAmount(0.f);
        }
    } else {
        TweenFill(defFill, fills.def);
    }
    TweenFill(hpFill, fills.hp);
}

void HitCharacterFigure::RefreshBar(float fill)
{
    if (curBar != nullptr) curBar->ShowFill(fill);
}

void HitCharacterFigure::ShowSkillInfo(const std::string& info)
{
    if (skillTip == nullptr) return;
    skillTip->SetText(info);
    // Cuts off an earlier tip at whatever stage it is, so that its fade-out does not hide the new
    // text.
    Engine::Tween::Kill(skillTip);
    Engine::RichLabel* tip = skillTip;
    // The way out is built only once the fade-in has ended: the tip stays for a while, then fades
    // to 0.
    UI::FadeGraphic(tip, 1.f, kSkillTipIn, GetGameObject(), [tip] {
        Engine::Tween out = Engine::Tween::Create(tip);
        out.Interval(kSkillTipStay);
        out.To([tip] { return tip->GetColor().a; }, [tip](const float& a) { tip->SetAlpha(a); }, 0.f, kSkillTipOut);
    });
}

void HitCharacterFigure::SetNameLift(float lift)
{
    // Stored as an absolute distance from nameHome_, not added to the last one, so 0 puts the name
    // back exactly.
    nameLift_ = lift;
    if (nameText != nullptr && nameText->Transform() != nullptr)
        nameText->Transform()->SetAnchoredPosition({nameHome_.x, nameHome_.y + lift});
}

Engine::Rect HitCharacterFigure::NameBoxAtHome() const
{
    // An empty box tells KeepNamesApart that there is no visible name to keep clear.
    if (nameText == nullptr || nameText->Transform() == nullptr || nameText->GetText().empty()) return {};
    if (!nameText->GetGameObject()->ActiveInHierarchy()) return {};
    Engine::Rect box = nameText->Transform()->WorldBounds();
    // Takes out the lift in force, which gives the box as it would be at rest.
    box.y -= nameLift_;
    // The box is wider than most names; only the text itself has to keep clear of its neighbours.
    const float text = nameText->PreferredWidth() + kNamePad;
    // Narrowed around its middle: a box 200 wide with text and padding of 120 moves 40 to the
    // right and becomes 120 wide. Text of no width, or wider than the box, leaves it unchanged.
    if (text > kNamePad && text < box.width) {
        box.x += (box.width - text) / 2.f;
        box.width = text;
    }
    return box;
}

void HitCharacterFigure::DestroySelf()
{
    // With the fighter forgotten, a RecoverSkeleton that still comes in does nothing.
    fighter_ = nullptr;
    UIRoot::DestroySelf();
}

// The body is a list of frame pictures: the image shows the one the running clip is at.
void HitCharacterFigure::Update(float)
{
    // Without a look of its own the body keeps the template's picture.
    if (skeleton == nullptr || bodyImage == nullptr || skeleton->SkeletonData() == nullptr) return;
    bodyFrames_.Show(*skeleton, *bodyImage);
}

} // namespace Halvek
