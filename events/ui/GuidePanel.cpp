/*
 * Walks the player through one guide at a time, held as a list of steps in curGuideTrans with
 * curStep as the position. Opening the panel fills the list for the requested type; after that a
 * Continue button or a tap on the mask's target leads to NextStep, which hides the current box,
 * runs that step's action and shows the next box. The static IsInGuide tells ProfileMgr that a
 * guide is on, so the ways out of a guide have to clear it. Taps and waits can report late, so
 * their callbacks test running_ and run_ before acting.
 */
#include "events/ui/GuidePanel.h"

#include "events/ui/PanelFades.h"

#include "data/logic/GeneralInfo.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/GuideWheelScreens.h"
#include "events/ui/UIGuideMask.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using UI::GuideType;

namespace {

// A missing child or Button is passed over silently, so a path that no longer matches the widget
// leaves its button as it was.
void SetButtonEnabled(Engine::RectTransform* widget, const char* path, bool enabled)
{
    if (!widget) return;
    if (Engine::GameObject* child = widget->GetGameObject()->Find(path)) {
        if (auto* button = child->GetComponent<Engine::Button>()) button->SetEnabled(enabled);
    }
}

} // namespace

void GuidePanel::InstallSaveGate()
{
    // The hook reads the flag at each call, so it can be installed before a panel exists.
    Mgr::ProfileMgr::Hooks().IsInGuide = [] { return GuidePanel::IsInGuide; };
}

GuidePanel::~GuidePanel()
{
    // The listener captures this, so it must not outlive the panel. A zero id means that it has
    // already fired or was never added.
    if (destroyListener_ != 0) {
        if (Engine::GameObject* o = SceneObject()) o->RemoveDestroyedListener(destroyListener_);
    }
    // Only a panel with a guide in progress clears the shared flag; an idle one must not end a
    // guide that another instance is running.
    if (running_) IsInGuide = false;
}

// Fields are found by their path in the template, so a renamed or moved child needs its path
// changed here too. OnInit uses the mask behaviour and both Continue buttons without a null check,
// so those must exist.
void GuidePanel::InstallField()
{
    m_RouletteRectTransform = BindField<Engine::RectTransform>("Roulette");
    m_GuideMaskRectTransform = BindField<Engine::RectTransform>("GuideMask");
    m_Roulette1RectTransform = BindField<Engine::RectTransform>("Roulette/Roulette1");
    m_Roulette3RectTransform = BindField<Engine::RectTransform>("Roulette/Roulette3");
    m_Roulette2RectTransform = BindField<Engine::RectTransform>("Roulette/Roulette2");
    m_Roulette4RectTransform = BindField<Engine::RectTransform>("Roulette/Roulette4");
    m_Roulette5RectTransform = BindField<Engine::RectTransform>("Roulette/Roulette5");
    m_CatapultContinueButton = BindField<Engine::Button>("Catapult/CatapultContinue");
    m_CatapultContinueInfoRichLabel = BindField<Engine::RichLabel>("Catapult/CatapultContinue/CatapultContinueInfo");
    m_Catapult1RectTransform = BindField<Engine::RectTransform>("Catapult/Catapult1");
    m_Catapult2RectTransform = BindField<Engine::RectTransform>("Catapult/Catapult2");
    m_Catapult3RectTransform = BindField<Engine::RectTransform>("Catapult/Catapult3");
    m_Catapult4RectTransform = BindField<Engine::RectTransform>("Catapult/Catapult4");
    m_Catapult5RectTransform = BindField<Engine::RectTransform>("Catapult/Catapult5");
    m_CatapultRectTransform = BindField<Engine::RectTransform>("Catapult");
    m_HitDragonRectTransform = BindField<Engine::RectTransform>("HitDragon");
    // The mask behaviour comes with the panel's code, not with the template.
    if (Engine::GameObject* mask = BindChild("GuideMask")) m_GuideMaskUIGuideMask = GetOrAddComponect<UI::UIGuideMask>(mask);
    m_HitDragon1RectTransform = BindField<Engine::RectTransform>("HitDragon/HitDragon1");
    m_HitDragon2RectTransform = BindField<Engine::RectTransform>("HitDragon/HitDragon2");
    m_HitDragon3RectTransform = BindField<Engine::RectTransform>("HitDragon/HitDragon3");
    m_HitDragon4RectTransform = BindField<Engine::RectTransform>("HitDragon/HitDragon4");
    m_HitDragonContinueButton = BindField<Engine::Button>("HitDragon/HitDragonContinue");
    m_HitDragonContinueInfoRichLabel = BindField<Engine::RichLabel>("HitDragon/HitDragonContinue/HitDragonContinueInfo");
    m_GuideMaskImage = BindField<Engine::Image>("GuideMask");
}

void GuidePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Keeps the mask's own material before a guide can replace it: the first wheel step sets it to
    // null and the third puts this one back.
    guideMaskMaterial = m_GuideMaskUIGuideMask->ImageMaterial();
    m_CatapultContinueButton->OnClick().AddListener([this] { OnContinue(); });
    m_HitDragonContinueButton->OnClick().AddListener([this] { OnContinue(); });
    if (Engine::GameObject* o = SceneObject()) {
        // Covers the scene object being destroyed without OnClose. The id is zeroed so that the
        // destructor does not remove a listener that has already fired.
        destroyListener_ = o->AddDestroyedListener([this](Engine::GameObject&) {
            destroyListener_ = 0;
            if (running_) IsInGuide = false;
            running_ = false;
        });
    }
}

void GuidePanel::OnOpen(const std::any& userData)
{
    IsInGuide = true;
    curStep = 0;
    finishAc = nullptr;
    running_ = true;
    // Gives this opening its own number. A callback made in opening 3 that arrives during opening
    // 4 sees a different run_ and does nothing, although running_ is true again.
    ++run_;
    UIFormRoot::OnOpen(userData);
    // The pointer form of any_cast yields null for empty data or another type instead of throwing,
    // which leads to the warning and the close below.
    if (const auto* para = std::any_cast<UI::GuidePara>(&userData)) {
        finishAc = para->Finish;
        ShowGuide(para->Type);
    } else {
        Engine::Log::Warning("新手引导没有引导参数，已关闭");
        CloseSelf();
    }
}

void GuidePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    ClosePanelByType();
    running_ = false;
    // After a normal end NextStep has already taken finishAc, so this runs it only for a guide
    // closed early; whoever waits is called then too, but the guide is not recorded as finished.
    // It is moved out first so that it cannot run twice.
    if (finishAc) {
        std::function<void()> finish = std::move(finishAc);
        finishAc = nullptr;
        finish();
    }
    IsInGuide = false;
    // Copies of a guide left half-way would otherwise show up in the next one.
    for (const Engine::Ref<Engine::GameObject>& copy : copies_) {
        // Copies already destroyed after their tap give null here and are skipped.
        if (Engine::GameObject* o = copy.Get()) Engine::GameObject::Destroy(o);
    }
    copies_.clear();
    curTarget = nullptr;
}

void GuidePanel::OnRelease()
{
    UIFormRoot::OnRelease();
    // Released mid-guide (a scene change): the guide is over, and whoever waited for its end is going too.
    if (running_) IsInGuide = false;
    running_ = false;
    finishAc = nullptr;
}

void GuidePanel::OnContinue()
{
    UI::PlayClick();
    NextStep(CurGuideType);
}

void GuidePanel::ShowGuide(GuideType type)
{
    CurGuideType = type;
    SetStepTrans(type);
    // Catapult and HitDragon only switch on their group and wait for the Continue button. Roulette
    // has no such button, so it takes the first NextStep itself, whose action puts up the first
    // highlight.
    switch (type) {
    case GuideType::Catapult: SetActive(m_CatapultRectTransform, true); break;
    case GuideType::HitDragon: SetActive(m_HitDragonRectTransform, true); break;
    case GuideType::Roulette:
        if (!UI::GuideWheelScreens::Current()) {
            FailGuide("转盘界面不存在");
            return;
        }
        SetActive(m_RouletteRectTransform, true);
        NextStep(type);
        break;
    case GuideType::PartnerInfo: break;
    }
    // PartnerInfo has no steps and ends here. The running_ test avoids a second close when the
    // first wheel step has already failed and closed the panel.
    if (running_ && curGuideTrans.empty()) {
        Engine::Log::Warning("该新手引导没有步骤，已关闭");
        CloseSelf();
    }
}

void GuidePanel::SetStepTrans(GuideType type)
{
    curGuideTrans.clear();
    switch (type) {
    case GuideType::HitDragon:
        curGuideTrans.push_back(GetStepPara(m_HitDragon1RectTransform, {}));
        curGuideTrans.push_back(GetStepPara(m_HitDragon2RectTransform, {}));
        // The action runs when its box is left, so the third tap changes the button's label just
        // as HitDragon4 appears, and the fourth tap ends the guide. Catapult does the same one box
        // later.
        curGuideTrans.push_back(
            GetStepPara(m_HitDragon3RectTransform, [this] { SetLabel(m_HitDragonContinueInfoRichLabel, kUnderstoodInfo); }));
        curGuideTrans.push_back(GetStepPara(m_HitDragon4RectTransform, {}));
        m_GuideMaskUIGuideMask->SetEnabled(false);
        break;
    case GuideType::Catapult:
        curGuideTrans.push_back(GetStepPara(m_Catapult1RectTransform, {}));
        curGuideTrans.push_back(GetStepPara(m_Catapult2RectTransform, {}));
        curGuideTrans.push_back(GetStepPara(m_Catapult3RectTransform, {}));
        curGuideTrans.push_back(
            GetStepPara(m_Catapult4RectTransform, [this] { SetLabel(m_CatapultContinueInfoRichLabel, kUnderstoodInfo); }));
        curGuideTrans.push_back(GetStepPara(m_Catapult5RectTransform, {}));
        break;
    case GuideType::Roulette:
        // A dragon guide shown earlier on this pooled panel left the tap check switched off.
        m_GuideMaskUIGuideMask->SetEnabled(true);
        SetWheelSteps();
        break;
    case GuideType::PartnerInfo: break;
    }
}

// Advances from step k to k + 1, or ends the guide from the last entry: with four steps, indexes 0
// to 2 advance and index 3 finishes. Actions must leave advancing to a later callback, because
// curStep is still k while one runs and a nested NextStep would repeat the same step.
void GuidePanel::NextStep(GuideType type)
{
    if (!running_) return;
    const int n = static_cast<int>(curGuideTrans.size());
    const int k = curStep;
    if (k >= n - 1) {
        if (k >= 0 && k < n) {
            // Called through a copy, so the action stays alive even if the list is refilled while
            // it runs.
            if (std::function<void()> last = curGuideTrans[k].Finish) last();
            if (!running_) return;
        }
        ClosePanelByType();
        // Taken out before the call, so that OnClose, reached through SetFinshGuide, finds nothing
        // left to run. The callback comes before the save, so changes it makes at once are already
        // in place by then.
        if (finishAc) {
            std::function<void()> finish = std::move(finishAc);
            finishAc = nullptr;
            finish();
        }
        SetFinshGuide(type, true);
        return;
    }
    SetActive(curGuideTrans[k].Trans.Get(), false);
    if (std::function<void()> leave = curGuideTrans[k].Finish) leave();
    // The step's action may have ended the guide (a screen of the hub was missing).
    if (!running_) return;
    curStep = k + 1;
    SetActive(curGuideTrans[curStep].Trans.Get(), true);
    // The arrow comes after the leave action, which may have just pointed the mask at a new
    // target.
    if (CurGuideType == GuideType::Roulette) PointArrowAtHighlight(curGuideTrans[curStep].Trans.Get());
}

void GuidePanel::PointArrowAtHighlight(Engine::RectTransform* box)
{
    Engine::GameObject* arrowObject = box ? box->GetGameObject()->Find("Arrow") : nullptr;
    Engine::RectTransform* screen = SceneObject() ? SceneObject()->Transform() : nullptr;
    // Steps without a box or an arrow, and a mask without a target, need no placing.
    if (!arrowObject || !screen || !m_GuideMaskUIGuideMask->targetRect.Get()) return;
    Engine::RectTransform* arrow = arrowObject->Transform();
    const UI::ScreenClipMaterial& lit = *m_GuideMaskUIGuideMask->material;
    const Engine::Rect area = screen->WorldBounds();
    const Engine::Rect boxRect = box->WorldBounds();
    const Engine::Vector2 size = arrow->RectSize();
    const float half = size.y * 0.5f;
    // Centres the arrow on the lit rectangle but keeps it within the screen: with the left edge at
    // 0, an arrow 100 wide and a lit centre at 20, x becomes 50. The arrow must not be wider than
    // the screen, or the clamp bounds would cross.
    const float x = std::clamp((lit.left + lit.right) * 0.5f, area.x + size.x * 0.5f, area.XMax() - size.x * 0.5f);
    auto fits = [&](float centreY) {
        const float bottom = centreY - half, top = centreY + half;
        const bool onScreen = bottom >= area.y && top <= area.YMax();
        // Touching edges count as clear of the box, and being clear on one axis is enough.
        const bool offBox =
            top <= boxRect.y || bottom >= boxRect.YMax() || x + size.x * 0.5f <= boxRect.x || x - size.x * 0.5f >= boxRect.XMax();
        return onScreen && offBox;
    };
    const float above = lit.top + kArrowGap + half;
    const float below = lit.bottom - kArrowGap - half;
    // Above is preferred, then below. If neither fits, above is still taken as long as its top
    // edge is on the screen, even over the box; otherwise the arrow goes below.
    const bool useAbove = fits(above) || (!fits(below) && above + half <= area.YMax());
    arrow->SetPosition({x, useAbove ? above : below});
    // The picture points right: turned down when it stands above the rectangle, up when below.
    arrow->SetLocalRotation(useAbove ? -90.f : 90.f);
}

void GuidePanel::SetFinshGuide(GuideType type, bool isOver)
{
    curStep = 0;
    Logic::GeneralInfo::Instance().finishGuides.push_back(type);
    // Cleared before Save because the hook from InstallSaveGate reports this flag to ProfileMgr.
    IsInGuide = false;
    running_ = false;
    Mgr::ProfileMgr::Get().Save();
    if (isOver) {
        if (auto* ui = CoreHotFix::UI()) ui->Close<GuidePanel>();
    }
}

void GuidePanel::ClosePanelByType()
{
    // The group is null for PartnerInfo, and some wheel steps have a null box, so SetActive has to
    // accept null.
    SetActive(GetTransParentByType(CurGuideType), false);
}

Engine::RectTransform* GuidePanel::GetTransParentByType(GuideType type) const
{
    switch (type) {
    case GuideType::Roulette: return m_RouletteRectTransform;
    case GuideType::Catapult: return m_CatapultRectTransform;
    case GuideType::HitDragon: return m_HitDragonRectTransform;
    case GuideType::PartnerInfo: break;
    }
    return nullptr;
}

UI::GuideStepPara GuidePanel::GetStepPara(Engine::RectTransform* trans, std::function<void()> ac)
{
    UI::GuideStepPara para;
    para.SetTrans(trans).SetFinish(std::move(ac));
    return para;
}

// Points the mask at the target itself (useTarget) or at a copy placed above the mask, and runs
// callback on its tap. With needDestroy the shown object is destroyed after the callback, so
// combine it with useTarget only when the target is itself a copy, as the fourth wheel step does.
void GuidePanel::RefreshGuideMaskHelp(Engine::RectTransform* target, float expansionX, float expansionY, bool needDestroy,
                                      bool useTarget, std::function<void(Engine::RectTransform*)> placeAc,
                                      std::function<void(Engine::RectTransform*)> callback, float scale)
{
    // Callers pass on widget lookups and curTarget unchecked; a null among them ends the guide
    // here.
    if (!target || !target->GetGameObject()) {
        FailGuide("引导目标不存在");
        return;
    }
    Engine::RectTransform* shown = target;
    if (!useTarget) {
        // The copy lies under this panel, so it draws above the mask; the mask still takes its taps.
        Engine::GameObject* copy = Engine::GameObject::Instantiate(*target->GetGameObject(), SceneObject());
        GetOrAddComponect<Engine::CanvasGroup>(copy)->SetBlocksRaycasts(false);
        copies_.emplace_back(copy);
        shown = copy->Transform();
        shown->SetPosition(target->Position());
    }
    // Runs before Show, so a new position is in place when the mask receives the object.
    if (placeAc) placeAc(shown);
    Engine::Ref<Engine::RectTransform> shownRef(shown);
    const std::uint64_t run = run_;
    m_GuideMaskUIGuideMask->Show(
        shown,
        [this, shownRef, needDestroy, run, callback = std::move(callback)] {
        if (!running_ || run_ != run) return;
        Engine::RectTransform* object = shownRef.Get();
        if (callback) callback(object);
        if (needDestroy && object) Engine::GameObject::Destroy(object->GetGameObject());
        },
        expansionX, expansionY, scale);
}

void GuidePanel::SetLabel(Engine::RichLabel* label, const char* info)
{
    if (!IsDestroyed() && label) label->SetText(info);
}

void GuidePanel::FailGuide(const char* why)
{
    Engine::Log::Error(std::string("新手引导无法继续: ") + why);
    CloseSelf();
}

void GuidePanel::CloseSelf()
{
    // Dropped first, so that NextStep and ShowGuide, which test it after calls that can fail, stop
    // as soon as control returns to them.
    running_ = false;
    if (auto* ui = CoreHotFix::UI()) ui->Close<GuidePanel>();
    // Not open after all (or no form manager): the closing handler did not run.
    IsInGuide = false;
}

// Looks the screens up afresh for each use. A null result means the guide has already been closed,
// so callers only need to return.
UI::GuideWheelScreens* GuidePanel::WheelScreens()
{
    UI::GuideWheelScreens* screens = UI::GuideWheelScreens::Current();
    if (!screens) FailGuide("转盘界面不存在");
    return screens;
}

std::function<void()> GuidePanel::OnceWhileRunning(std::function<void()> action)
{
    const std::uint64_t run = run_;
    std::weak_ptr<const void> life = LifeToken();
    auto done = std::make_shared<bool>(false);
    return [this, life, run, done, action = std::move(action)] {
        // The life token is tested before running_ and run_, since those are members of a panel
        // that may be gone. The done flag is shared, so copies of the returned function still act
        // only once between them.
        if (*done || life.expired() || !running_ || run_ != run) return;
        *done = true;
        action();
    };
}

// The run number is passed by value when the wait starts, so a guide closed and reopened meanwhile
// is not advanced by the old wait.
Engine::Task<> GuidePanel::NextStepAfter(float seconds, GuideType type, std::uint64_t run)
{
    co_await Engine::Delay(seconds);
    if (running_ && run_ == run) NextStep(type);
}

// A box belongs to the highlight set up by the entry before it, because NextStep runs the action
// of entry k and then shows the box of entry k + 1. Leaving the third entry, for example,
// highlights the Confirm button while Roulette2, listed with the fourth, is on screen.
void GuidePanel::SetWheelSteps()
{
    constexpr GuideType kWheel = GuideType::Roulette;

    // W1: a copy of the hub's wheel-entry button over plain dimming; its tap opens the wheel panel.
    curGuideTrans.push_back(GetStepPara(nullptr, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        m_GuideMaskUIGuideMask->SetImageMaterial(nullptr);
        RefreshGuideMaskHelp(screens->RouletteEntryButton(), 0.f, 0.f, true, false, {}, [this](Engine::RectTransform*) {
            // Advancing waits for OpenWheelPanel to call back, because the next action looks for
            // the left attribute widget.
            if (UI::GuideWheelScreens* s = WheelScreens()) s->OpenWheelPanel(OnceWhileRunning([this] { NextStep(kWheel); }));
        });
    }));

    // W2: a copy of the left attribute widget, kept for later steps; its tap buys a point of Wish through
    // the confirm dialog, which is highlighted once it has opened.
    curGuideTrans.push_back(GetStepPara(nullptr, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        RefreshGuideMaskHelp(
            screens->LeftAttrWidget(), 0.f, 0.f, false, false, [this](Engine::RectTransform* copy) { curTarget = copy; },
            [this](Engine::RectTransform* copy) {
            UI::GuideWheelScreens* s = WheelScreens();
            if (!s || !copy) return;
            s->InitAttrWidget(copy->GetGameObject(), Logic::AttrType::Wish);
            s->ClickAttrBackground(copy->GetGameObject());
            SetButtonEnabled(copy, "Background", false);
            // Without a handler, further taps during the wait cannot repeat the purchase click or
            // start a second wait.
            m_GuideMaskUIGuideMask->OnClickTargetRect = nullptr;
            copy->GetGameObject()->SetActive(false);
            NextStepAfter(kConfirmWait, kWheel, run_).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
            });
    }));

    // W3: the hole around the real Confirm button of the open confirm dialog.
    curGuideTrans.push_back(GetStepPara(m_Roulette1RectTransform, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        // Brings back the material replaced in the first step: the target is now a real button
        // under the mask, not a copy drawn above it.
        m_GuideMaskUIGuideMask->SetImageMaterial(guideMaskMaterial);
        Engine::Button* confirm = screens->ConfirmDialogButton();
        if (!confirm) {
            FailGuide("确认框不存在");
            return;
        }
        Engine::Ref<Engine::Button> confirmRef(confirm);
        RefreshGuideMaskHelp(confirm->Transform(), 20.f, 20.f, false, true, {}, [this, confirmRef](Engine::RectTransform*) {
            // The copy hidden during the wait must be visible again before NextStep, whose next
            // action highlights it. Its own buttons stay off, so that only the mask reacts to the
            // tap.
            if (Engine::RectTransform* copy = curTarget.Get()) {
                copy->GetGameObject()->SetActive(true);
                SetButtonEnabled(copy, "Background", false);
                SetButtonEnabled(copy, "Checkmark", false);
            }
            // The mask takes the tap, so the button's click is raised by hand.
            if (Engine::Button* button = confirmRef.Get()) button->OnClick().Invoke();
            NextStep(kWheel);
        });
    }));

    // W4: the attribute copy itself; its tap refreshes the real widget's value.
    curGuideTrans.push_back(GetStepPara(m_Roulette2RectTransform, [this] {
        // curTarget is already a copy, so it is used directly and destroyed after the tap.
        RefreshGuideMaskHelp(curTarget.Get(), 0.f, 0.f, true, true, {}, [this](Engine::RectTransform*) {
            curTarget = nullptr;
            UI::GuideWheelScreens* s = WheelScreens();
            if (!s) return;
            s->RefreshLeftAttr();
            NextStep(kWheel);
        });
    }));

    // W5: the real toggle of the equipment tab.
    curGuideTrans.push_back(GetStepPara(m_Roulette3RectTransform, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        RefreshGuideMaskHelp(screens->EquipTabToggle(), 10.f, 10.f, false, true, {}, [this](Engine::RectTransform*) {
            UI::GuideWheelScreens* s = WheelScreens();
            if (!s) return;
            s->SwitchOnEquipTab();
            NextStep(kWheel);
        });
    }));

    // W6: a copy of the first slot's equipment widget at its place in the equipment tab; its tap opens the
    // equipment info panel, whose opening advances.
    curGuideTrans.push_back(GetStepPara(nullptr, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        RefreshGuideMaskHelp(
            screens->FirstSlotEquipWidget(), 0.f, 0.f, true, false,
            [](Engine::RectTransform* copy) {
            // Replaces the position taken from the original with one measured from the panel's
            // bottom centre: on a panel 1080 wide the copy's centre lies at 540 - 361 = 179 from
            // the left and 707.5 above the bottom edge.
            copy->SetAnchorMin({0.5f, 0.f});
            copy->SetAnchorMax({0.5f, 0.f});
            copy->SetPivot({0.5f, 0.5f});
            copy->SetAnchoredPosition({-361.f, 707.5f});
            },
            [this](Engine::RectTransform*) {
            if (UI::GuideWheelScreens* s = WheelScreens())
                s->OpenFirstSlotEquipInfo(OnceWhileRunning([this] { NextStep(kWheel); }));
        });
    }));

    // W7: the info panel's real Use button; then the attribute chosen for buying goes back to None.
    curGuideTrans.push_back(GetStepPara(m_Roulette4RectTransform, [this] {
        UI::GuideWheelScreens* screens = WheelScreens();
        if (!screens) return;
        Engine::Button* use = screens->EquipInfoUseButton();
        if (!use) {
            FailGuide("法宝信息界面不存在");
            return;
        }
        Engine::Ref<Engine::Button> useRef(use);
        RefreshGuideMaskHelp(use->Transform(), 0.f, 0.f, false, true, {}, [this, useRef](Engine::RectTransform*) {
            if (Engine::Button* button = useRef.Get()) button->OnClick().Invoke();
            UI::GuideWheelScreens* s = WheelScreens();
            if (!s) return;
            s->ResetChosenAttr();
            NextStep(kWheel);
        });
    }));

    // An empty closing entry, index 7 of 8, which is current while the Use button is highlighted,
    // so its tap ends the guide. Without it the seventh entry would be the last, and NextStep
    // would set up that highlight and finish at once, before the player could tap.
    curGuideTrans.push_back(GetStepPara(nullptr, {}));
}

} // namespace Halvek
