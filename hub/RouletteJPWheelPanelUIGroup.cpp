/*
 * Shows the price of the next attribute point and the soul score held, tracks which of the four
 * rim widgets is selected, and carries out the reset of the points bought. Selections and refresh
 * requests arrive as UI messages; the amounts are read from the shared wheel record, so the texts
 * change only when a refresh is run. Opening clears the selection before it refreshes and
 * subscribes to the record. Closing undoes the subscription and the selection, and its fade ends
 * by closing the whole wheel panel. A reset works out the refund first, because clearing the
 * points removes the number it is based on.
 */
#include "hub/RouletteJPWheelPanelUIGroup.h"

#include "hub/RouletteWheelPanel.h"
#include "hub/WheelAttr.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ProfileMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/UIFormRoot.h"

#include <string>

namespace Halvek {

namespace {

using Logic::AttrType;

constexpr const char* kUpAttr = "Rim/AttrItems/UpAttr";
constexpr const char* kDownAttr = "Rim/AttrItems/DownAttr";
constexpr const char* kLeftAttr = "Rim/AttrItems/LeftAttr";
constexpr const char* kRightAttr = "Rim/AttrItems/RightAttr";

// Adds the points of all attributes together, because the price rises with the total and not per
// attribute: 2 points in one and 1 in another are refunded as 3.
int PointsTotal()
{
    int total = 0;
    for (const auto& e : Logic::RouletteInfo::Instance().SoulAttr()) total += e.value;
    return total;
}

} // namespace

RouletteJPWheelPanelUIGroup::~RouletteJPWheelPanelUIGroup() = default;

std::int64_t RouletteJPWheelPanelUIGroup::ResetRefund(std::int64_t points)
{
    // a(5a + 25) is even for every a. A negative total (a damaged record) gives nothing back rather than
    // taking soul score away.
    if (points <= 0) return 0;
    // For 3 points the prices were 15, 20 and 25, and 3 * (15 + 25) / 2 gives the same 60. The
    // 64-bit type keeps the product from overflowing, which an int would do from about 20,700
    // points.
    return points * (5 * points + 25) / 2;
}

void RouletteJPWheelPanelUIGroup::InstallField()
{
    // A child that is not found leaves a null widget, so the code below tests each widget before
    // using it.
    auto widget = [this](const char* path) -> WheelAttr* {
        Engine::GameObject* item = BindChild(path);
        return item != nullptr ? Varnholt::UIFormRoot::GetOrAddComponect<WheelAttr>(item) : nullptr;
    };
    m_UpAttrWheelAttr = widget(kUpAttr);
    m_DownAttrWheelAttr = widget(kDownAttr);
    m_LeftAttrWheelAttr = widget(kLeftAttr);
    m_RightAttrWheelAttr = widget(kRightAttr);
    m_ResetAttrButton = BindField<Engine::Button>("ResetAttr");
    m_RouletteJPWheelPanelCanvasGroup = OwnCanvasGroup();
    m_UpGradeTipRect = BindField<Engine::RectTransform>("UpGradeTip");
    m_UpGradeNeedCountInfoText = BindField<Engine::Text>("UpGradeTip/UpGradeNeedCount/UpGradeNeedCountInfo");
    m_AllSoulScoreCountInfoText = BindField<Engine::Text>("UpGradeTip/AllSoulScoreCount/AllSoulScoreCountInfo");
    m_UpGradeNeedCountRect = BindField<Engine::RectTransform>("UpGradeTip/UpGradeNeedCount");
}

void RouletteJPWheelPanelUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    RegisterUIMessageReceiver(kRefreshSoulCountKey, &RouletteJPWheelPanelUIGroup::OnRefreshSoulCountMsg);
    RegisterUIMessageReceiver(kSetChooseAttrtypeKey, &RouletteJPWheelPanelUIGroup::OnSetChooseAttrtypeMsg);

    if (m_UpAttrWheelAttr) m_UpAttrWheelAttr->Init(AttrType::Fatigue);
    if (m_RightAttrWheelAttr) m_RightAttrWheelAttr->Init(AttrType::Willpower);
    if (m_DownAttrWheelAttr) m_DownAttrWheelAttr->Init(AttrType::Luck);
    if (m_LeftAttrWheelAttr) m_LeftAttrWheelAttr->Init(AttrType::Wish);
    // The index of a widget is the value of its attribute.
    attrList = {m_LeftAttrWheelAttr, m_DownAttrWheelAttr, m_UpAttrWheelAttr, m_RightAttrWheelAttr};

    if (m_ResetAttrButton) m_ResetAttrButton->OnClick().AddListener([this] { OnResetAttrClick(); });
}

void RouletteJPWheelPanelUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    // A closing fade still running would close the panel just opened.
    hideFade_.Kill();
    // Starting from 0 gives the same fade on each opening, wherever a killed closing fade had left
    // the alpha.
    if (m_RouletteJPWheelPanelCanvasGroup) m_RouletteJPWheelPanelCanvasGroup->SetAlpha(0.f);
    showFade_ = UI::FadeGroup(m_RouletteJPWheelPanelCanvasGroup, 1.f, kShowDura, Lifetime());

    // The tab opens with nothing selected, also when the panel was closed some other way than by its
    // return (which deselects).
    curChooseAttrType = AttrType::None;
    // Each widget is asked for its own state, since curChooseAttrType has just been cleared and
    // can no longer tell which one is still selected.
    for (WheelAttr* attr : attrList)
        if (attr && attr->IsChoosed()) attr->CancelClickState();
    RefreshSoulCount();
    RefreshAttrs();

    SubscribeAttrPoint();
    // Raises the event with the unchanged value, so that current listeners bring themselves up to
    // date. RoulettePanel's listener, while subscribed, shows or hides its attribute tip from it.
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    wheel.OnSoulAttrPoint.Invoke(wheel.SoulAttrPoint());
}

void RouletteJPWheelPanelUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
    UnsubscribeAttrPoint();
    // RoulettePanel answers by rereading its four attribute numbers, so points bought or reset
    // here show there.
    Logic::LogicContext::Send("RoulettePanelRefreshAttrPoint");
    SetChooseAttrtype(AttrType::None);

    // The base step has made the tab inactive already; the fade runs all the same, so the panel closes.
    showFade_.Kill();
    // A tab closed in the middle of its opening fade would otherwise fade out from a
    // half-transparent state.
    if (m_RouletteJPWheelPanelCanvasGroup) m_RouletteJPWheelPanelCanvasGroup->SetAlpha(1.f);
    if (m_RouletteJPWheelPanelCanvasGroup) {
        hideFade_ = UI::FadeGroup(m_RouletteJPWheelPanelCanvasGroup, 0.f, kHideDura, Lifetime(),
                                  [] { RouletteWheelPanel::ClosePanel(); });
    } else {
        // With no canvas group there is no fade whose end could close the panel, so it is closed
        // directly.
        RouletteWheelPanel::ClosePanel();
    }
}

void RouletteJPWheelPanelUIGroup::OnRelease()
{
    // The listener captures a bare this, so the subscription must also end when the release comes
    // without a close.
    UnsubscribeAttrPoint();
    UIGroupBase::OnRelease();
}

void RouletteJPWheelPanelUIGroup::SetChooseAttrtype(AttrType tmpType)
{
    // The old widget is deselected before the new type is recorded, because AttrOf finds it
    // through the old value. Passing the type already selected deselects its widget too.
    if (curChooseAttrType != AttrType::None) {
        if (WheelAttr* chosen = AttrOf(curChooseAttrType)) chosen->CancelClickState();
    }
    curChooseAttrType = tmpType;
    RefreshSoulCount();
}

void RouletteJPWheelPanelUIGroup::RefreshSoulCount()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    if (m_UpGradeNeedCountInfoText)
        m_UpGradeNeedCountInfoText->SetText(kNeedCountPrefix + std::to_string(wheel.GetNextLimitSoulScore()));
    if (m_AllSoulScoreCountInfoText) m_AllSoulScoreCountInfoText->SetText(kAllCountPrefix + Logic::FloatText(wheel.SoulScore()));
}

void RouletteJPWheelPanelUIGroup::ResetSoulAttrs(bool)
{
    Logic::RouletteInfo::Instance()._soulAttr.Clear();
}

void RouletteJPWheelPanelUIGroup::OnAttrPointChanged(int) {}

void RouletteJPWheelPanelUIGroup::OnRefreshSoulCountMsg(const std::any&)
{
    RefreshSoulCount();
}

void RouletteJPWheelPanelUIGroup::OnSetChooseAttrtypeMsg(const std::any& payload)
{
    // any_cast matches the exact type only, so an enum and a plain int need separate attempts. An
    // int outside the widget list is still recorded, but AttrOf then finds no widget for it.
    if (const AttrType* type = std::any_cast<AttrType>(&payload)) {
        SetChooseAttrtype(*type);
    } else if (const int* value = std::any_cast<int>(&payload)) {
        SetChooseAttrtype(static_cast<AttrType>(*value));
    } else {
        Engine::Log::Warning(std::string(kSetChooseAttrtypeKey) + ": the payload is no attribute type; ignored");
    }
}

void RouletteJPWheelPanelUIGroup::OnResetAttrClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // The question may be answered after the tab is gone; the token is tested before this is
    // touched.
    const std::weak_ptr<const void> life = LifeToken();
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kResetAsk).SetConfirmAction([this, life] {
        if (!life.expired()) ConfirmReset();
    }));
}

void RouletteJPWheelPanelUIGroup::ConfirmReset()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Must run before ResetSoulAttrs, which empties the points counted here. With 4 points and a
    // score of 10, the refund is 4 * 45 / 2 = 90 and the score becomes 100.
    const std::int64_t refund = ResetRefund(PointsTotal());
    wheel.SetSoulScore(wheel.SoulScore() + static_cast<float>(refund));
    ResetSoulAttrs(false);
    // The refund and the cleared points reach the disk together, or not at all.
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
    RefreshAttrs();
    RefreshSoulCount();
    if (curChooseAttrType == AttrType::None) return;
    if (WheelAttr* chosen = AttrOf(curChooseAttrType)) {
        const std::weak_ptr<const void> life = LifeToken();
        // The selection is cleared in the callback, once the widget reports its deselection done.
        // The tab may have been released by then, hence the second life check.
        chosen->CancelClickState([this, life] {
            if (life.expired()) return;
            curChooseAttrType = AttrType::None;
            RefreshSoulCount();
        });
    } else {
        curChooseAttrType = AttrType::None;
    }
}

void RouletteJPWheelPanelUIGroup::RefreshAttrs()
{
    for (WheelAttr* attr : {m_UpAttrWheelAttr, m_RightAttrWheelAttr, m_DownAttrWheelAttr, m_LeftAttrWheelAttr})
        if (attr) attr->RefreshInfo();
}

WheelAttr* RouletteJPWheelPanelUIGroup::AttrOf(AttrType type) const
{
    // A negative value turns into a very large size_t, so the single comparison below rejects
    // values at both ends of the list.
    const auto index = static_cast<std::size_t>(type);
    return index < attrList.size() ? attrList[index] : nullptr;
}

void RouletteJPWheelPanelUIGroup::SubscribeAttrPoint()
{
    // Dropping the old subscription first keeps a repeated call from leaving two, and moves the
    // listener over if the record instance has been replaced.
    UnsubscribeAttrPoint();
    std::shared_ptr<Logic::RouletteInfo> wheel = Logic::RouletteInfo::InstancePtr();
    if (!wheel) return;
    attrPointSubscription_ = wheel->OnSoulAttrPoint.Subscribe([this](int value) { OnAttrPointChanged(value); });
}

void RouletteJPWheelPanelUIGroup::UnsubscribeAttrPoint()
{
    attrPointSubscription_.Reset();
}

} // namespace Halvek
