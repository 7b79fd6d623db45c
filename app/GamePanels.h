#pragma once

#include "arcade/CatapultPanel.h"
#include "arcade/EscapePanel.h"
#include "arcade/FootlogPanel.h"
#include "arcade/HitDragonPanel.h"
#include "arcade/PharmacyPanel.h"
#include "arcade/PlankPanel.h"
#include "arcade/StoneFallPanel.h"
#include "challenges/AstrologyPanel.h"
#include "challenges/BottleSpacePanel.h"
#include "challenges/DicePanel.h"
#include "challenges/FightPanel.h"
#include "challenges/ReasoningPanel.h"
#include "challenges/SpellPanel.h"
#include "engine/core/BuildFlavor.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/DialogPanel.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/MissionPanel.h"
#include "events/ui/ProcessPanel.h"
#include "events/ui/RewardPanel.h"
#include "events/ui/TipPanel.h"
#include "hub/AchievePanel.h"
#include "hub/AchieveRewardInfo.h"
#include "hub/BeginPage.h"
#include "hub/BeginSecondPage.h"
#include "hub/LoadingPanel.h"
#include "hub/ManualPanel.h"
#include "hub/RouletteEquipInfo.h"
#include "hub/RoulettePanel.h"
#include "hub/RouletteWheelPanel.h"
#include "hub/SoulRewardInfo.h"
#include "hub/TalentPanel.h"
#include "journey/BuddhaPanel.h"
#include "journey/EndInfoPanel.h"
#include "journey/EndPartPanel.h"
#include "journey/GiveNamePanel.h"
#include "journey/MainPanel.h"
#include "journey/PartnerInfo.h"
#include "journey/PartnerUpgradeInfo.h"
#include "journey/PlayerInfoPanel.h"
#include "journey/StageSumPanel.h"
#include "journey/TravelPanel.h"
#include "services/DebugPanelNew.h"
#include "services/devtools/LogPanel.h"
#include "services/mail/MailPanel.h"
#include "services/recommend/GoodGameRec.h"
#include "services/report/ReportBugPanel.h"
#include "services/settings/ContanctUSPanel.h"
#include "services/settings/SettingPanel.h"
#include "town/ApprenticePanel.h"
#include "town/BabelTreePanel.h"
#include "town/BagPanel.h"
#include "town/DealPanel.h"
#include "town/FolkHousePanel.h"
#include "town/FurnacePanel.h"
#include "town/InnPanel.h"
#include "town/ItemInfo.h"
#include "town/RestPanel.h"
#include "town/ShopPanel.h"
#include "town/WorkshopPanel.h"

namespace Halvek {

// The panels the game opens by name, each once: the UI channel registers every one under its name and
// the content check binds every one to its template. A screen of a later subsystem joins here.
// `visit` is called as visit.template operator()<Panel>(name).
template <class Visit>
void ForEachGamePanel(Visit&& visit)
{
    // The panels of the narrative UI.
    visit.template operator()<ConfirmPanel>("ConfirmPanel");
    visit.template operator()<DialogPanel>("DialogPanel");
    visit.template operator()<GuidePanel>("GuidePanel");
    visit.template operator()<MissionPanel>("MissionPanel");
    visit.template operator()<ProcessPanel>("ProcessPanel");
    visit.template operator()<RewardPanel>("RewardPanel");
    visit.template operator()<TipPanel>("TipPanel");
    visit.template operator()<BeginPage>("BeginPage");
    visit.template operator()<BeginSecondPage>("BeginSecondPage");
    visit.template operator()<TalentPanel>("TalentPanel");
    visit.template operator()<LoadingPanel>("LoadingPanel");
    visit.template operator()<RouletteWheelPanel>("RouletteWheelPanel");
    visit.template operator()<RouletteEquipInfo>("RouletteEquipInfo");
    // The earlier single wheel screen: nothing in play opens it.
    visit.template operator()<RoulettePanel>("RoulettePanel");
    // The hub's achievements with their two reward popups, and the collection.
    visit.template operator()<AchievePanel>("AchievePanel");
    visit.template operator()<AchieveRewardInfo>("AchieveRewardInfo");
    visit.template operator()<SoulRewardInfo>("SoulRewardInfo");
    visit.template operator()<ManualPanel>("ManualPanel");
    visit.template operator()<MainPanel>("MainPanel");
    visit.template operator()<FightPanel>("FightPanel");
    visit.template operator()<DicePanel>("DicePanel");
    visit.template operator()<AstrologyPanel>("AstrologyPanel");
    visit.template operator()<BottleSpacePanel>("BottleSpacePanel");
    visit.template operator()<SpellPanel>("SpellPanel");
    visit.template operator()<PharmacyPanel>("PharmacyPanel");
    visit.template operator()<StoneFallPanel>("StoneFallPanel");
    visit.template operator()<FootlogPanel>("FootlogPanel");
    visit.template operator()<HitDragonPanel>("HitDragonPanel");
    visit.template operator()<EscapePanel>("EscapePanel");
    visit.template operator()<PlankPanel>("PlankPanel");
    // The pinball: only a developer key of the journey screen opens it.
    visit.template operator()<CatapultPanel>("CatapultPanel");
    visit.template operator()<ReasoningPanel>("ReasoningPanel");
    // The end of a life: the summary, the canonization, the chronicle of a won life; and two screens of
    // the journey that only the developer keys open.
    visit.template operator()<EndPartPanel>("EndPartPanel");
    visit.template operator()<BuddhaPanel>("BuddhaPanel");
    visit.template operator()<EndInfoPanel>("EndInfoPanel");
    visit.template operator()<StageSumPanel>("StageSumPanel");
    visit.template operator()<TravelPanel>("TravelPanel");
    // The journey's character sheet.
    visit.template operator()<PlayerInfoPanel>("PlayerInfoPanel");
    // The journey's settings page and the contact page it leads to.
    visit.template operator()<SettingPanel>("SettingPanel");
    visit.template operator()<ContanctUSPanel>("ContanctUSPanel");
    // The bag, from the travel panel, the rest stop and the fight screen, and its item detail.
    visit.template operator()<BagPanel>("BagPanel");
    visit.template operator()<ItemInfo>("ItemInfo");
    // The mail list, from the settings' mail entry.
    visit.template operator()<MailPanel>("MailPanel");
    // The settings' bug report and cross-promotion page.
    visit.template operator()<ReportBugPanel>("ReportBugPanel");
    visit.template operator()<GoodGameRec>("GoodGameRec");
    // The partner detail, from the party figures and the character sheet; the naming of a partner who
    // joined and the popup of a partner's new stage.
    visit.template operator()<PartnerInfo>("PartnerInfo");
    visit.template operator()<GiveNamePanel>("GiveNamePanel");
    visit.template operator()<PartnerUpgradeInfo>("PartnerUpgradeInfo");
    // The apprentice's leaf game, from apprentice nodes.
    visit.template operator()<ApprenticePanel>("ApprenticePanel");
    // The workshop, from workshop nodes.
    visit.template operator()<WorkshopPanel>("WorkshopPanel");
    // The rest stop's furnace.
    visit.template operator()<FurnacePanel>("FurnacePanel");
    // The rest stop between two legs, reached from the journey screen's rest button while walking.
    visit.template operator()<RestPanel>("RestPanel");
    // The fight log, a developer tool: a player's build has no such panel.
    if (Engine::Build::IsDeveloper()) visit.template operator()<LogPanel>("LogPanel");
    // The developer panel: a player's build has none (the launcher's --developer turns a release into a
    // developer build before anything is registered).
    if (Engine::Build::IsDeveloper()) visit.template operator()<DebugPanelNew>("DebugPanelNew");
    // The town's shop and inn, from the buildings of a town area.
    visit.template operator()<ShopPanel>("ShopPanel");
    visit.template operator()<InnPanel>("InnPanel");
    // The town's folk house, trade stop and delivery stop, opened by their buildings.
    visit.template operator()<FolkHousePanel>("FolkHousePanel");
    visit.template operator()<DealPanel>("DealPanel");
    visit.template operator()<DeliveryPanel>("DeliveryPanel");
    // The babel shop, a town stop: the great tree of a town opens it.
    visit.template operator()<BabelTreePanel>("BabelTreePanel");
}

} // namespace Halvek
