#pragma once

// What the benches that play whole lives by taps answer on the screens between two cards, as a player
// who always takes the first choice would. One copy, so that a screen taught to one bench is known to all.

#include <string>

namespace LifeScreens {

inline const std::string kRoot = "/UIRoot/Root/";
inline const std::string kRestart = kRoot + "MainPanel/InfoSView/Restart";
inline const std::string kAreaTip = kRoot + "TipPanel/AreaTip";
inline const std::string kFight = kRoot + "FightPanel/";
inline const std::string kSummary = kRoot + "EndPartPanel/EndTip/";
inline const std::string kBuddha = kRoot + "BuddhaPanel/";
inline const std::string kChronicle = kRoot + "EndInfoPanel/";
inline const std::string kConfirmButton = kRoot + "ConfirmPanel/Rim/Options/Confirm";

// Answers the screen between two cards that asks something, or leaves one that plays itself out alone.
// `player` has Shown(path), Tap(path) and Seconds(s), which lets the game run that long. False when
// none of these screens is shown.
template <class Player>
bool AnswerBetweenCards(Player& player)
{
    auto shown = [&](const std::string& path) { return player.Shown(path); };
    auto tap = [&](const std::string& path) { return player.Tap(path); };
    if (shown(kAreaTip)) {
        player.Seconds(1.5f);
        tap(kAreaTip);
        return true;
    }
    // The naming: the first stone offered, then its confirm. The level-up popup: tapped until it closes.
    if (shown(kRoot + "GiveNamePanel")) {
        if (!tap(kRoot + "GiveNamePanel/Bkg/InfoPart/Confirm"))
            for (const char* stone : {"FirstStone", "SecondStone", "ThirdStone"})
                if (tap(kRoot + "GiveNamePanel/Bkg/InfoPart/RollNamePart/" + stone)) break;
        return true;
    }
    if (shown(kRoot + "PartnerUpgradeInfo")) {
        tap(kRoot + "PartnerUpgradeInfo/Bkg");
        return true;
    }
    // The bag, when a tap met its button, is closed again by its return button.
    if (shown(kRoot + "BagPanel/Rim/Return")) {
        player.Seconds(0.3f);
        tap(kRoot + "BagPanel/Rim/Return");
        return true;
    }
    // The settings page, opened by a tap that met its button, is left again.
    if (shown(kRoot + "SettingPanel/Rim/Return")) {
        player.Seconds(0.3f);
        tap(kRoot + "SettingPanel/Rim/Return");
        return true;
    }
    // The workshop is closed without refining: its challenge goes on by the failed branch.
    if (shown(kRoot + "WorkshopPanel/Close")) {
        player.Seconds(0.3f);
        tap(kRoot + "WorkshopPanel/Close");
        return true;
    }
    if (shown(kRoot + "WorkshopPanel")) return true;
    // The rest stop, should a tap meet its button on the road, is left the way it came.
    if (shown(kRoot + "RestPanel/Go")) {
        tap(kRoot + "RestPanel/Go");
        return true;
    }
    // A partner's detail, opened by a tap that met a figure, is closed again.
    if (shown(kRoot + "PartnerInfo/Rim/Close")) {
        player.Seconds(0.3f);
        tap(kRoot + "PartnerInfo/Rim/Close");
        return true;
    }
    // The word duel is left to the bottle, which wins it, and its end confirmed.
    if (shown(kRoot + "BottleSpacePanel")) {
        if (shown(kConfirmButton)) tap(kConfirmButton);
        return true;
    }
    // The dragon whack's guide is read through and its clock left to run out.
    for (const std::string& path : {kRoot + "GuidePanel/HitDragon/HitDragonContinue", kRoot + "HitDragonPanel/OverTip"}) {
        if (shown(path)) {
            tap(path);
            return true;
        }
    }
    // The pot escape: flight is taken and its story text tapped; the pot boils by itself.
    if (shown(kRoot + "EscapePanel")) {
        if (shown(kRoot + "EscapePanel/Rim/ChooseItems/Escape")) tap(kRoot + "EscapePanel/Rim/ChooseItems/Escape");
        if (shown(kRoot + "EscapePanel/Rim/InfoRim/ClickTip")) tap(kRoot + "EscapePanel/Rim/InfoRim");
        return true;
    }
    // The leaf game runs out with the figure left standing; its result is tapped and the retry declined.
    if (shown(kRoot + "ApprenticePanel/Rim/OverTip")) {
        if (!tap(kRoot + "ConfirmPanel/Rim/Options/Cancel")) tap(kRoot + "ApprenticePanel/Rim");
        return true;
    }
    if (shown(kRoot + "ApprenticePanel")) return true;
    // Games that end by themselves: the maze runs out of time, the walker on the log bridge falls off or
    // gets across, the stones run out, the whack's clock runs out, the paddle's ball meets the spike wall.
    for (const char* game : {"PharmacyPanel", "FootlogPanel", "StoneFallPanel", "HitDragonPanel", "PlankPanel"})
        if (shown(kRoot + game)) return true;
    for (const std::string& path :
         {kRoot + "SpellPanel/OverTip", kRoot + "ReasoningPanel/LeavePart/Rim/ConfirmLeave",
          kRoot + "ReasoningPanel/RoomPart/Continue", kFight + "EndTipPart", kRoot + "DicePanel/Confirm", kRestart,
          kChronicle + "Bkg", kChronicle + "InfoBkg", kBuddha + "Bkg", kSummary + "Confirm"}) {
        if (!shown(path)) continue;
        player.Seconds(0.5f);
        // The end of a life stacks its screens: what lies under the top one waits.
        if (tap(path)) return true;
    }
    return false;
}

} // namespace LifeScreens
