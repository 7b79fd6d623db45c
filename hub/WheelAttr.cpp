/*
 * Drives one attribute item of the wheel, from selection to purchase. Selecting it fades the
 * checkmark in over the item, swaps the icon for the name, announces the attribute type and opens
 * the purchase question straight away; a tap on the checkmark asks again. A confirmed purchase
 * upgrades the attribute in RouletteInfo, saves, and then tells the rest of the wheel to refresh.
 * CancelClickState undoes the selection. Selecting and cancelling share one checkmark fade, so
 * each stops the other's before starting its own.
 */
#include "hub/WheelAttr.h"

#include "hub/RouletteJPWheelPanelUIGroup.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ProfileMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void WheelAttr::Init(Logic::AttrType type)
{
    _curType = type;
    Engine::GameObject* root = GetGameObject();
    _txtInfo = Engine::Bind<Engine::Text>(root, "Label");
    _txtName = Engine::Bind<Engine::Text>(root, "Checkmark/Name");
    _imgIcon = Engine::Bind<Engine::Image>(root, "Background/Icon");
    BtnBackGround = Engine::Bind<Engine::Button>(root, "Background");
    BtnCheckMark = Engine::Bind<Engine::Button>(root, "Checkmark");
    _canvasGroupCheckMark = Engine::Bind<Engine::CanvasGroup>(root, "Checkmark");
    // Comes after the bindings, since it writes into the label and name just found.
    RefreshInfo();
    if (BtnBackGround != nullptr) {
        // Keeps a repeated Init from stacking listeners, which would open the purchase question
        // more than once per tap.
        BtnBackGround->OnClick().RemoveAllListeners();
        BtnBackGround->OnClick().AddListener([this] { OnBackGroundClick(); });
    }
    if (BtnCheckMark != nullptr) {
        BtnCheckMark->OnClick().RemoveAllListeners();
        BtnCheckMark->OnClick().AddListener([this] { OnCheckMarkClick(); });
    }
    InitComponent();
}

void WheelAttr::RefreshInfo()
{
    // The number is read from RouletteInfo each time and not kept here, so this has to be called
    // again after the value changes.
    if (_txtInfo != nullptr)
        _txtInfo->SetText(Logic::FormatText("{0}", {Logic::RouletteInfo::Instance().GetSoulAttrByType(_curType)}));
    if (_txtName != nullptr) _txtName->SetText(Logic::FormatText("{0}", {Logic::PlayerLogic::GetAttrTypeName(_curType)}));
}

void WheelAttr::OnBackGroundClick()
{
    StopCheckMarkFade();
    choosed_ = true;
    // The checkmark lies over the item while it is selected; the item itself waits for the deselection.
    if (BtnBackGround != nullptr) BtnBackGround->SetInteractable(false);
    if (_canvasGroupCheckMark != nullptr) {
        // A finished deselection leaves the checkmark inactive, so it has to be switched on before
        // its fade can be seen.
        _canvasGroupCheckMark->GetGameObject()->SetActive(true);
        // No taps on the checkmark until it is fully shown; the fade's completion turns them on
        // again.
        if (BtnCheckMark != nullptr) BtnCheckMark->SetInteractable(false);
        UI::FadeGroup(_canvasGroupCheckMark, 1.f, kCheckMarkFadeDura, GetGameObject(), [this] {
            if (BtnCheckMark != nullptr) BtnCheckMark->SetInteractable(true);
        }).SetEase(Engine::Ease::OutQuad);
    }
    SetLabelColor(kChoosedColor);
    ShowIcon(false);

    // The selection is announced before the question opens, so listeners already know the
    // attribute when the dialog appears.
    Logic::LogicContext::Send(RouletteJPWheelPanelUIGroup::kSetChooseAttrtypeKey, _curType);
    if (BtnCheckMark != nullptr) {
        // Goes through the button's listeners, so whatever else is hooked to the checkmark runs as
        // well; without a button the question is opened directly.
        BtnCheckMark->OnClick().Invoke();
    } else {
        OnCheckMarkClick();
    }
}

void WheelAttr::OnCheckMarkClick()
{
    // The price only fills the question. Buy is not handed it, and UpgradeSoulAttr decides on the
    // state at the time of the confirmation.
    const int price = Logic::RouletteInfo::Instance().GetNextLimitSoulScore();
    const std::string ask = Logic::FormatText(kBuyAsk, {price, Logic::PlayerLogic::GetAttrTypeName(_curType)});
    // The dialog may outlive the wheel (the panels are released at the end of a life).
    const Engine::Ref<Engine::GameObject> item(GetGameObject());
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(ask).SetConfirmAction([this, item] {
        if (item.Get() != nullptr) Buy();
    }));
}

void WheelAttr::Buy()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // A refused upgrade ends here, with no save, no sound and no refresh messages.
    if (!wheel.UpgradeSoulAttr(_curType)) return;
    // What was paid for is on the disk before anything else can happen.
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    UI::PlayClick(LibSounds::SoundAttrAdd);
    RefreshInfo();
    // Sent after the upgrade and the save, so listeners that read RouletteInfo see the new state.
    Logic::LogicContext::Send(RouletteJPWheelPanelUIGroup::kRefreshSoulCountKey);
    Logic::LogicContext::Send("BeginSecondPageRefreshRouletteTip");
}

// Returns the item to its unselected look. The colour and icon change at once, while cb waits for
// the checkmark to fade out.
void WheelAttr::CancelClickState(std::function<void()> cb)
{
    StopCheckMarkFade();
    choosed_ = false;
    SetLabelColor(kNormalColor);
    // Stops the fading checkmark from opening another purchase question.
    if (BtnCheckMark != nullptr) BtnCheckMark->SetInteractable(false);
    // The item takes taps again only after the checkmark is hidden, and cb comes last so that it
    // finds the item ready to be selected.
    auto done = [this, cb = std::move(cb)] {
        if (_canvasGroupCheckMark != nullptr) _canvasGroupCheckMark->GetGameObject()->SetActive(false);
        if (BtnBackGround != nullptr) BtnBackGround->SetInteractable(true);
        if (cb) cb();
    };
    if (_canvasGroupCheckMark != nullptr) {
        UI::FadeGroup(_canvasGroupCheckMark, 0.f, kCheckMarkFadeDura, GetGameObject(), std::move(done))
            .SetEase(Engine::Ease::OutQuad);
    } else {
        // Without a checkmark group there is no fade to wait for, so cb runs right here, before
        // the icon is shown again below.
        done();
    }
    ShowIcon(true);
}

void WheelAttr::DestroySelf()
{
    if (isDestroy) return;
    // Both fades have completions that use this item, so they are stopped before it is destroyed.
    StopCheckMarkFade();
    UI::UIRoot::DestroySelf();
}

std::string WheelAttr::Info() const
{
    return _txtInfo != nullptr ? _txtInfo->GetText() : std::string();
}

std::string WheelAttr::Name() const
{
    return _txtName != nullptr ? _txtName->GetText() : std::string();
}

Engine::Color WheelAttr::LabelColor() const
{
    // A missing label gives the clear colour, which differs from a failed lookup only if the label
    // itself is never set to clear.
    return _txtInfo != nullptr ? _txtInfo->GetColor() : Engine::Color::Clear();
}

bool WheelAttr::IconShown() const
{
    return _imgIcon != nullptr && _imgIcon->GetGameObject()->ActiveSelf();
}

bool WheelAttr::NameShown() const
{
    return _txtName != nullptr && _txtName->GetGameObject()->ActiveSelf();
}

float WheelAttr::CheckMarkAlpha() const
{
    // An inactive checkmark counts as 0 whatever alpha its group still holds; during a fade the
    // value lies in between.
    if (_canvasGroupCheckMark == nullptr || !_canvasGroupCheckMark->GetGameObject()->ActiveSelf()) return 0.f;
    return _canvasGroupCheckMark->Alpha();
}

void WheelAttr::StopCheckMarkFade()
{
    // A selection cut short by a deselection (or the other way round) must not finish afterwards.
    if (_canvasGroupCheckMark != nullptr) Engine::Tween::Kill(_canvasGroupCheckMark);
}

void WheelAttr::SetLabelColor(const Engine::Color& color)
{
    if (_txtInfo != nullptr) _txtInfo->SetColor(color);
}

// Icon and name exclude each other: true shows the icon and hides the name, false does the
// reverse.
void WheelAttr::ShowIcon(bool showIcon)
{
    if (_imgIcon != nullptr) _imgIcon->GetGameObject()->SetActive(showIcon);
    if (_txtName != nullptr) _txtName->GetGameObject()->SetActive(!showIcon);
}

} // namespace Halvek
