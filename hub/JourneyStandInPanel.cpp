/*
 * Shows a text summary of the current life and offers one button that ends it. OnOpen fills the
 * text, fills it again one frame later, and marks the event replay as over. The button starts
 * EndLife, a free coroutine that outlives the panel because it closes and releases every panel,
 * this one included.
 */
#include "hub/JourneyStandInPanel.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "events/graph/EventReplay.h"
#include "events/ui/PanelFades.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "framework/utility/RuntimeUtilities.h"

namespace Halvek {

namespace {

// After the tap's frame: the tapped panel is among those released.
Engine::Task<> EndLife()
{
    co_await Engine::NextFrame();
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) {
        ui->CloseAll();
        ui->ReleaseAll();
    }
    // The save goes before the hub opens, so the hub finds no life to continue. The hub opens
    // last, or CloseAll and ReleaseAll would take it away too.
    Mgr::ProfileMgr::Get().DeleteSave();
    Logic::UIChannel::Current().OpenForm("BeginSecondPage", {});
}

} // namespace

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
    ending_ = false;
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    SetText(m_NoticeText, kNotice);
    RefreshLife();
    // A new life gets its wheel treasures and its title right after this panel opens, in the same step.
    [](JourneyStandInPanel* panel) -> Engine::Task<> {
        // The panel comes in as a parameter because a coroutine keeps its parameters in its frame,
        // while a lambda's captures would die with the temporary lambda. Binding to the lifetime
        // object ties the wait to the panel.
        co_await Engine::NextFrame();
        panel->RefreshLife();
    }(this).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    // Whoever waits for the replay of the saved event (the loading panel) must not wait for ever.
    if (player != nullptr && !player->curEventGuid.empty() && !Event::EventReplay::RevertEventOver())
        Engine::Log::Warning(kNotReplayed);
    // Must follow the check above: set earlier, the flag would already read as over and the
    // warning could never be logged.
    Event::EventReplay::SetRevertEventOver(true);
}

void JourneyStandInPanel::RefreshLife()
{
    SetText(m_LifeText, LifeInfo(Mgr::GameMgr::Instance().Player()));
}

std::string JourneyStandInPanel::LifeInfo(const Logic::PlayerLogic* player)
{
    if (player == nullptr) return kNoLife;
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    const Config::CharacterTempData* role = config.GetCharTempDataById(player->Id());
    std::string text = "角色：" + (role != nullptr ? role->Name : std::string("无名"));

    std::string talents;
    for (const auto& talent : player->talents) {
        // Null talents are skipped before the separator is added, so they leave no stray mark. A
        // talent without a record shows its id: if 3 is named and 7 is unknown, the text is the
        // name of 3, the separator and then 7.
        if (talent == nullptr) continue;
        const Config::TalentData* data = config.GetTalentById(talent->id);
        if (!talents.empty()) talents += "、";
        talents += data != nullptr ? data->Name : std::to_string(talent->id);
    }
    text += "\n天赋：" + (talents.empty() ? std::string("无") : talents);

    using Logic::AttrType;
    auto attr = [player](AttrType type) { return Logic::PlayerLogic::GetAttrTypeName(type) + " " + std::to_string(player->GetAttr(type)); };
    // Fatigue is written against its limit: 30 with a limit of 100 reads as 30/100.
    text += "\n" + attr(AttrType::Wish) + "　" + attr(AttrType::Luck) + "　" + attr(AttrType::Willpower) + "　" +
            attr(AttrType::Fatigue) + "/" + std::to_string(player->GetAttr(AttrType::FatigueLimit));
    using Logic::FightAttrType;
    auto fight = [player](FightAttrType type) {
        return Logic::PlayerLogic::GetFightAttrTypeName(type) + " " + std::to_string(player->GetFightAttr(type));
    };
    text += "\n" + fight(FightAttrType::HpLimit) + "　" + fight(FightAttrType::Atk) + "　" + fight(FightAttrType::Defence);
    text += "\n时日：" + player->GetMonthInfo() + "　剩余路程：" + std::to_string(player->distance) + "里";
    return text;
}

void JourneyStandInPanel::OnBackClick()
{
    // The flag stays set until the next OnOpen, so further taps before the panel is released start
    // no second EndLife.
    if (ending_) return;
    ending_ = true;
    UI::PlayClick(LibSounds::SoundClickClose);
    // Not bound to this panel's lifetime, unlike the refresh in OnOpen: the routine releases the
    // panel halfway and must still delete the save and open the hub.
    Corvale::Framework::Runtime::RuntimeUtilities::Coroutine::Run(kEndLifeRoutine, EndLife()).Forget();
}

} // namespace Halvek
