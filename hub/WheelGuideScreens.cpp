/*
 * Lets the wheel guide point at, open and operate the wheel screens without knowing their classes.
 * No pointer is kept between calls: the lookups start afresh from the UI service and walk down
 * from panel to tab to widget, testing each step for null, while the two attribute calls that take
 * a game object work on the one handed in. Opening a screen reports back through a callback, and
 * the lookups on that screen are of use from then on.
 */
#include "hub/WheelGuideScreens.h"

#include "hub/BeginSecondPage.h"
#include "hub/RouletteEquipInfo.h"
#include "hub/RouletteFBWheelPanelUIGroup.h"
#include "hub/RouletteJPWheelPanelUIGroup.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/SoulEquipUI.h"
#include "hub/WheelAttr.h"

#include "data/logic/RunStateParas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// Folds two cases into one null: no UI service, and a screen of type T that is not open. Callers
// therefore need a single check.
template <class T>
T* Shown()
{
    auto* ui = CoreHotFix::UI();
    return ui ? ui->Get<T>() : nullptr;
}

} // namespace

RouletteWheelPanel* WheelGuideScreens::Wheel()
{
    return Shown<RouletteWheelPanel>();
}

Engine::RectTransform* WheelGuideScreens::RouletteEntryButton()
{
    BeginSecondPage* hub = Shown<BeginSecondPage>();
    return hub ? hub->MBtnRouletteEntryRect() : nullptr;
}

void WheelGuideScreens::OpenWheelPanel(std::function<void()> onOpened)
{
    // Without a UI service nothing opens and onOpened is not run.
    auto* ui = CoreHotFix::UI();
    if (!ui) return;
    ui->Open<RouletteWheelPanel>(OpenMode::Cover, {}, [onOpened = std::move(onOpened)](RouletteWheelPanel*) {
        // The guide may pass no callback, and calling an empty std::function throws, hence the
        // test.
        if (onOpened) onOpened();
    });
}

Engine::RectTransform* WheelGuideScreens::LeftAttrWidget()
{
    RouletteWheelPanel* wheel = Wheel();
    RouletteJPWheelPanelUIGroup* tab = wheel ? wheel->MRouletteJpWheelPanelUIGroup() : nullptr;
    WheelAttr* attr = tab ? tab->LeftAttrWheelAttr() : nullptr;
    return attr ? attr->Transform() : nullptr;
}

void WheelGuideScreens::InitAttrWidget(Engine::GameObject* widget, Logic::AttrType type)
{
    // Init hooks the widget's button handlers, so it has to run before ClickAttrBackground can
    // have any effect on the same widget.
    if (WheelAttr* attr = widget ? widget->GetComponent<WheelAttr>() : nullptr) attr->Init(type);
}

void WheelGuideScreens::ClickAttrBackground(Engine::GameObject* widget)
{
    Engine::GameObject* background = widget ? widget->Find("Background") : nullptr;
    // Raises the button's click event from code, so the handler hooked by WheelAttr::Init runs as
    // it would after a tap: the item is selected and the purchase question follows.
    if (Engine::Button* button = background ? background->GetComponent<Engine::Button>() : nullptr) button->OnClick().Invoke();
}

void WheelGuideScreens::RefreshLeftAttr()
{
    RouletteWheelPanel* wheel = Wheel();
    RouletteJPWheelPanelUIGroup* tab = wheel ? wheel->MRouletteJpWheelPanelUIGroup() : nullptr;
    if (WheelAttr* attr = tab ? tab->LeftAttrWheelAttr() : nullptr) attr->RefreshInfo();
}

Engine::RectTransform* WheelGuideScreens::EquipTabToggle()
{
    RouletteWheelPanel* wheel = Wheel();
    Engine::Toggle* toggle = wheel ? wheel->MTogFbToggle() : nullptr;
    return toggle ? toggle->Transform() : nullptr;
}

void WheelGuideScreens::SwitchOnEquipTab()
{
    RouletteWheelPanel* wheel = Wheel();
    // The toggle's handler opens the treasure tab when it shows it.
    if (Engine::Toggle* toggle = wheel ? wheel->MTogFbToggle() : nullptr) toggle->SetIsOn(true);
}

Engine::RectTransform* WheelGuideScreens::FirstSlotEquipWidget()
{
    RouletteWheelPanel* wheel = Wheel();
    RouletteFBWheelPanelUIGroup* tab = wheel ? wheel->MRouletteFbWheelPanelUIGroup() : nullptr;
    SoulEquipUI* card = tab ? tab->FirstSlotSoulEquipUI() : nullptr;
    return card ? card->Transform() : nullptr;
}

void WheelGuideScreens::OpenFirstSlotEquipInfo(std::function<void()> onOpened)
{
    RouletteWheelPanel* wheel = Wheel();
    RouletteFBWheelPanelUIGroup* tab = wheel ? wheel->MRouletteFbWheelPanelUIGroup() : nullptr;
    SoulEquipUI* card = tab ? tab->FirstSlotSoulEquipUI() : nullptr;
    auto* ui = CoreHotFix::UI();
    // The detail is filled from the card's treasure, so without a card there is nothing to open;
    // onOpened is then not run either.
    if (!card || !ui) return;
    // Unlike the opening in WheelSlotUI::OnIconClick, this one carries the in-guide flag. The
    // treasure is read from the card now, not when the panel appears.
    ui->Open<RouletteEquipInfo>(
        OpenMode::Cover, Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(card->CurEquip()).SetIsEquip(false).SetIsInGuide(true),
        [onOpened = std::move(onOpened)](RouletteEquipInfo*) {
        if (onOpened) onOpened();
        });
}

// Gives null until the treasure detail is up, so it belongs after OpenFirstSlotEquipInfo has
// reported back.
Engine::Button* WheelGuideScreens::EquipInfoUseButton()
{
    RouletteEquipInfo* info = Shown<RouletteEquipInfo>();
    return info ? info->UseButton() : nullptr;
}

void WheelGuideScreens::ResetChosenAttr()
{
    RouletteWheelPanel* wheel = Wheel();
    if (RouletteJPWheelPanelUIGroup* tab = wheel ? wheel->MRouletteJpWheelPanelUIGroup() : nullptr)
        tab->SetCurChooseAttrType(Logic::AttrType::None);
}

} // namespace Halvek
