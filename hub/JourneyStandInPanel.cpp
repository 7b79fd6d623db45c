#include "hub/JourneyStandInPanel.h"

#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "events/graph/EventReplay.h"
#include "events/ui/PanelFades.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

void JourneyStandInPanel::InstallField()
{
    m_NoticeText = BindField<Engine::Text>("Rim/Notice");
    m_LifeText = BindField<Engine::Text>("Rim/Life");
    m_BackButton = BindField<Engine::Button>("Rim/Back");
}

void JourneyStandInPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_BackButton) m_BackButton->OnClick().AddListener([this] { OnBackClick(); });
}

void JourneyStandInPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    SetText(m_NoticeText, kNotice);
    SetText(m_LifeText, LifeInfo(player));
    // Whoever waits for the replay of the saved event (the loading panel) must not wait for ever.
    if (player != nullptr && !player->curEventGuid.empty() && !Event::EventReplay::RevertEventOver())
        Engine::Log::Warning(kNotReplayed);
    Event::EventReplay::SetRevertEventOver(true);
}

std::string JourneyStandInPanel::LifeInfo(const Logic::PlayerLogic* player)
{
    if (player == nullptr) return kNoLife;
    const std::string name = player->Name().empty() ? "无名" : player->Name();
    return "角色：" + name + "\n时日：" + player->GetMonthInfo() + "　剩余路程：" + std::to_string(player->distance) + "里";
}

void JourneyStandInPanel::OnBackClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    Logic::UIChannel::Current().OpenForm("BeginSecondPage", {});
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<JourneyStandInPanel>();
}

} // namespace Halvek
