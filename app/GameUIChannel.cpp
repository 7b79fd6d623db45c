#include "app/GameUIChannel.h"

#include "challenges/DicePanel.h"
#include "challenges/FightPanel.h"
#include "engine/core/Log.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/DialogPanel.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/MissionPanel.h"
#include "events/ui/ProcessPanel.h"
#include "events/ui/RewardPanel.h"
#include "events/ui/TipPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "hub/BeginPage.h"
#include "hub/BeginSecondPage.h"
#include "hub/LoadingPanel.h"
#include "hub/RouletteEquipInfo.h"
#include "hub/RoulettePanel.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/ScreenStandIns.h"
#include "hub/TalentPanel.h"
#include "journey/BuddhaPanel.h"
#include "journey/EndInfoPanel.h"
#include "journey/EndPartPanel.h"
#include "journey/JourneyStandIns.h"
#include "journey/MainPanel.h"
#include "journey/NodeStandIns.h"
#include "journey/StageSumPanel.h"
#include "journey/TravelPanel.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

GameUIChannel::GameUIChannel()
{
    // The panels of the narrative UI; the screens of later subsystems add theirs here as they arrive.
    Know<ConfirmPanel>("ConfirmPanel");
    Know<DialogPanel>("DialogPanel");
    Know<GuidePanel>("GuidePanel");
    Know<MissionPanel>("MissionPanel");
    Know<ProcessPanel>("ProcessPanel");
    Know<RewardPanel>("RewardPanel");
    Know<TipPanel>("TipPanel");
    Know<BeginPage>("BeginPage");
    Know<BeginSecondPage>("BeginSecondPage");
    Know<TalentPanel>("TalentPanel");
    Know<LoadingPanel>("LoadingPanel");
    Know<RouletteWheelPanel>("RouletteWheelPanel");
    Know<RouletteEquipInfo>("RouletteEquipInfo");
    // The earlier single wheel screen: nothing in play opens it.
    Know<RoulettePanel>("RoulettePanel");
    // The hub's achievements and collection come later; until then stand-ins answer to their names.
    Know<AchieveStandInPanel>("AchievePanel");
    Know<ManualStandInPanel>("ManualPanel");
    Know<MainPanel>("MainPanel");
    Know<FightPanel>("FightPanel");
    Know<DicePanel>("DicePanel");
    // The end of a life: the summary, the canonization, the chronicle of a won life; and two screens of
    // the journey that only the developer keys open.
    Know<EndPartPanel>("EndPartPanel");
    Know<BuddhaPanel>("BuddhaPanel");
    Know<EndInfoPanel>("EndInfoPanel");
    Know<StageSumPanel>("StageSumPanel");
    Know<TravelPanel>("TravelPanel");
    // The journey's character sheet, settings and bag come later; until then stand-ins answer to their
    // names.
    Know<PlayerInfoStandInPanel>("PlayerInfoPanel");
    Know<SettingStandInPanel>("SettingPanel");
    Know<BagStandInPanel>("BagPanel");
    // The naming of a partner who joined and the partner sheet come later too.
    Know<GiveNameStandInPanel>("GiveNamePanel");
    Know<PartnerInfoStandInPanel>("PartnerInfo");
    Know<PartnerUpgradeStandInPanel>("PartnerUpgradeInfo");
    // The other forms that event nodes open come later: story challenges, mini-games, town forms.
    Know<EscapeStandInPanel>("EscapePanel");
    Know<SpellStandInPanel>("SpellPanel");
    Know<StoneFallStandInPanel>("StoneFallPanel");
    Know<ApprenticeStandInPanel>("ApprenticePanel");
    Know<ReasoningStandInPanel>("ReasoningPanel");
    Know<BottleSpaceStandInPanel>("BottleSpacePanel");
    Know<PlankStandInPanel>("PlankPanel");
    Know<FootlogStandInPanel>("FootlogPanel");
    Know<HitDragonStandInPanel>("HitDragonPanel");
    Know<PharmacyStandInPanel>("PharmacyPanel");
    Know<WorkshopStandInPanel>("WorkshopPanel");
    Know<AstrologyStandInPanel>("AstrologyPanel");
}

template <class T>
void GameUIChannel::Know(const std::string& formClass)
{
    panels_[formClass] = Panel{
        [](const std::any& para) {
            if (auto* ui = CoreHotFix::UI()) ui->Open<T>(OpenMode::Cover, para);
        },
        [] {
            if (auto* ui = CoreHotFix::UI()) ui->Close<T>();
        }};
}

void GameUIChannel::Send(const std::string& key, std::any payload)
{
    // Before the form manager exists nothing can receive, which is the bus's own "no receiver" case.
    if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage(key, payload);
}

void GameUIChannel::OpenForm(const std::string& formClass, std::any para)
{
    const auto it = panels_.find(formClass);
    if (it == panels_.end()) {
        Unknown(formClass);
        return;
    }
    if (!CoreHotFix::UI()) {
        Engine::Log::Error("界面管理器尚未启动，无法打开" + formClass);
        return;
    }
    it->second.open(para);
}

void GameUIChannel::CloseForm(const std::string& formClass)
{
    const auto it = panels_.find(formClass);
    if (it == panels_.end()) {
        Unknown(formClass);
        return;
    }
    it->second.close();
}

void GameUIChannel::Unknown(const std::string& formClass)
{
    if (reportedUnknown_.insert(formClass).second)
        Engine::Log::Warning("no panel " + formClass + " in this build: it is not opened or closed");
}

} // namespace Halvek
