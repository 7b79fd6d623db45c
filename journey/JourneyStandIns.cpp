/*
 * Runs a panel that shows a title, a notice and up to three options, and carries out the action of
 * the one that is tapped. An open first asks PayloadFault; a fault closes the panel, otherwise
 * ParaFor picks the bag and Show stores it in para_ and paints it. OnOptionClick then reads the
 * same para_, and answered_ lets one Show lead to at most one action.
 */
#include "journey/JourneyStandIns.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr const char* kLater = "\n（这是一个临时的占位界面。）";

} // namespace

void OutcomeStandInPanel::InstallField()
{
    m_TitleText = BindField<Engine::Text>("Rim/Title");
    m_NoticeText = BindField<Engine::Text>("Rim/Notice");
    for (std::size_t i = 0; i < kMaxOutcomes; ++i) {
        const std::string path = "Rim/Options/Option" + std::to_string(i);
        m_Options[i] = BindField<Engine::Button>(path);
        m_OptionTexts[i] = BindField<Engine::Text>(path + "/Text");
    }
}

void OutcomeStandInPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    for (std::size_t i = 0; i < kMaxOutcomes; ++i)
        if (m_Options[i]) m_Options[i]->OnClick().AddListener([this, i] { OnOptionClick(i); });
}

void OutcomeStandInPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (const std::optional<std::string> fault = PayloadFault(userData)) {
        // Nothing of a bag that is not this panel's may run: no outcome is offered, the panel goes.
        Engine::Log::Error(*fault);
        para_ = {};
        answered_ = true;
        CloseSelf();
        return;
    }
    Show(ParaFor(userData));
}

void OutcomeStandInPanel::Show(OutcomePara para)
{
    para_ = std::move(para);
    answered_ = false;
    SetText(m_TitleText, para_.title + "（占位）");
    SetText(m_NoticeText, para_.notice + kLater);
    // With two outcomes, buttons 0 and 1 are shown and labelled and button 2 is hidden; a fourth
    // outcome would get no button.
    for (std::size_t i = 0; i < kMaxOutcomes; ++i) {
        const bool shown = i < para_.outcomes.size();
        SetActive(m_Options[i], shown);
        if (shown) SetText(m_OptionTexts[i], para_.outcomes[i].label);
    }
}

OutcomePara OutcomeStandInPanel::ParaFor(const std::any& userData) const
{
    const auto* given = std::any_cast<OutcomePara>(&userData);
    return given != nullptr ? *given : DefaultPara();
}

void OutcomeStandInPanel::OnOptionClick(std::size_t index)
{
    if (answered_ || index >= para_.outcomes.size()) return;
    answered_ = true;
    UI::PlayClick(LibSounds::SoundClickNormal);
    // The action is copied out before CloseSelf, so it can still run if closing leads to a new
    // Show that replaces para_. An empty action just closes the panel.
    std::function<void()> action = para_.outcomes[index].action;
    CloseSelf();
    if (action) action();
}

} // namespace Halvek
