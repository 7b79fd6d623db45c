/*
 * Drives the screen between two legs: a gate slides in, and tapping it leads on to the main panel.
 * OnOpen calls ShowGate, which first sends off a gate left from the last visit while
 * RefreshDistance counts the distance up, then brings in a new one. OnGateClick covers the screen
 * with a transition, swaps the panels in its middle and sends the follow-up message at its end.
 * Two flags carry state between visits: isShowGate for a gate in place and isFirst for the first
 * passage.
 */
#include "journey/TravelPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

#include <memory>

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;

void WriteText(Engine::TextGraphic* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
} // namespace

void TravelPanel::InstallField()
{
    m_GateButton = BindField<Engine::Button>("Gate");
    // The same object as the button: one handle takes the taps, the other moves the gate. The mark
    // is its child and travels along.
    m_GateRectTransform = BindField<Engine::RectTransform>("Gate");
    m_GateMark = BindChild("Gate/Mark");
    m_DistanceInfoText = BindField<Engine::TextGraphic>("DistanceBkg/DistanceInfo");
    m_BagButton = BindField<Engine::Button>("Bag");
}

void TravelPanel::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
}

void TravelPanel::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
}

void TravelPanel::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
}

void TravelPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("TravelPanelResetFirstState", &TravelPanel::OnResetFirstStateMsg);
    if (m_GateButton) m_GateButton->OnClick().AddListener([this] { OnGateClick(); });
    if (m_BagButton) m_BagButton->OnClick().AddListener([this] { OnBagClick(); });
    isShowGate = false;
    isFirst = true;
}

void TravelPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
}

void TravelPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // With no gate from a last visit nothing is counted: the plate shows the distance as it stands
    // rather than whatever it held before.
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (!isShowGate && player != nullptr) WriteText(m_DistanceInfoText, Engine::Format(kDistanceFormat, player->distance));
    ShowGate();
}

void TravelPanel::OnResetFirstStateMsg(const std::any&)
{
    // Makes the next passage through the gate count as a first one again; the gate's own state is
    // left alone.
    isFirst = true;
}

void TravelPanel::ShowGate()
{
    if (!m_GateRectTransform) return;
    // One tween at a time may drive the gate's x; a slide still running would pull against the new
    // one.
    gateTween_.Kill();
    Engine::Tween tween = Engine::Tween::Create(m_GateRectTransform);
    auto getX = [rect = m_GateRectTransform] { return rect->AnchoredPosition().x; };
    // Writes x and reads y back from the gate, so the slide never changes its height.
    auto setX = [rect = m_GateRectTransform](const float& x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); };
    if (isShowGate) {
        // The gate of the last visit still stands: count the leg while it leaves, then bring a new one.
        RefreshDistance();
        tween.To(getX, setX, kGateOutX, kGateSlide).BindTo(Engine::Ref<Engine::Object>(Lifetime())).OnComplete([this] {
            // Cleared before the call below, which therefore takes the other branch and slides the
            // gate in; left true, it would count another leg and slide out again.
            isShowGate = false;
            // The gate jumps from the exit position to the entry position before it comes in.
            if (m_GateRectTransform) m_GateRectTransform->SetAnchoredPosition({kGateInX, kGateY});
            ShowGate();
        });
    } else {
        // Only a gate in its place can be tapped.
        if (m_GateButton) m_GateButton->SetEnabled(false);
        SetActive(m_GateMark, false);
        tween.To(getX, setX, 0.f, kGateSlide).BindTo(Engine::Ref<Engine::Object>(Lifetime())).OnComplete([this] {
            // Set only when the gate has arrived. Tapping does not clear it, so the next opening
            // finds the gate standing and counts the leg.
            isShowGate = true;
            SetActive(m_GateMark, true);
            if (m_GateButton) m_GateButton->SetEnabled(true);
        });
    }
    gateTween_ = tween;
}

void TravelPanel::RefreshDistance()
{
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player == nullptr) return;
    const float start = static_cast<float>(player->distance);
    // The player's distance changes at once; the tween only animates the display, and stopping it
    // loses no progress.
    player->ChangeDistance(kLegDistance);
    // Read back from the player instead of adding kLegDistance to the start, so the count ends on
    // the value the player really holds.
    const int end = player->distance;
    countTween_.Kill();
    // Checked after the change of distance, so a panel without the text still advances the player.
    if (!m_DistanceInfoText) return;
    Engine::TextGraphic* text = m_DistanceInfoText;
    countTween_ = Engine::Tween::Create(text);
    countTween_
        .FromTo([text](const float& value) { text->SetText(Engine::Format(kCountingFormat, value)); }, start,
                static_cast<float>(end), kCountDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([text, end] { text->SetText(Engine::Format(kDistanceFormat, end)); });
}

void TravelPanel::OnGateClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // A second tap during the transition would open another one; the button is enabled again when
    // a new gate has slid in.
    if (m_GateButton) m_GateButton->SetEnabled(false);
    SetActive(m_GateMark, false);
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    // The panel may be released while the screen is covered (a restart of the life): then its part ends.
    const std::weak_ptr<const void> life = LifeToken();
    ui->Open<TransitionPanel>(OpenMode::Cover,
                              UI::TransPara()
                                  .SetMidAc([this, life] {
                                      if (life.expired()) return;
                                      Logic::UIChannel::Current().OpenForm("MainPanel", {});
                                      if (auto* manager = CoreHotFix::UI()) manager->Close<TravelPanel>();
                                      // Closing the panel may have ended its life, so the token is
                                      // tested again before isFirst, a member, is read.
                                      if (!life.expired() && !isFirst) Logic::LogicContext::Send("MainPanelResetInfoInTravel");
                                  })
                                  .SetEndAc([this, life] {
                                      if (life.expired()) return;
                                      if (isFirst) {
                                          // Cleared only here, at the end of the transition,
                                          // because the middle part above still has to see the
                                          // first passage as such. Later passages reset the main
                                          // panel while the screen is covered and ask for the next
                                          // event once it is open.
                                          isFirst = false;
                                          Logic::LogicContext::Send("MainPanelResetInfo");
                                      } else {
                                          Logic::LogicContext::Send("MainPanelCreateNextEvent");
                                      }
                                  }));
}

void TravelPanel::OnBagClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Nothing is closed here: the travel panel and its gate stay as they are while the bag is
    // opened.
    Logic::UIChannel::Current().OpenForm("BagPanel", {});
}

} // namespace Halvek
