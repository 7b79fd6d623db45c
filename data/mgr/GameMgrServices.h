#pragma once

#include "data/ui/ConfirmPara.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace Halvek::Logic {
class PlayerLogic;
}

namespace Halvek::Mgr {

// Argument bag of the loading panel the game manager opens. The UI's own bag takes its place once the
// panel exists; the fields are those the panel reads.
struct LoadingPara {
    std::string Info;
    float Duration = 0;
    // Called by the loading panel when its fade-in ends.
    std::function<void()> OnOpenAction;
};

// Everything the game manager reaches outside the data layer: the form manager, the save files, the
// network clock, the tutorial, the preference store, the dice challenge and quitting. Those live in
// subsystems built elsewhere; the game installs one implementation, tests install fakes. The defaults
// open nothing, have no saved player, report the network as up and never quit.
class GameMgrServices {
public:
    virtual ~GameMgrServices() = default;

    // Form manager, mode Cover.
    virtual void OpenForm(const std::string& formClass, std::any para);

    // Save files: the player read from the "Player" save (null when there is none), and saving all three
    // files (which skips itself while a life is being created or the tutorial runs).
    virtual std::shared_ptr<Logic::PlayerLogic> PlayerSave();
    virtual void Save();
    // Loads the cross-life record if it is not loaded yet.
    virtual void TouchGeneralInfo();

    // Network clock: state filled by its background query; RefreshTime starts a new query.
    virtual bool HasInternet() const;
    virtual void RefreshTime();
    // The local hour (0-23) of the clock's current time.
    virtual int GetCurrentHour() const;

    virtual bool IsInGuide() const;
    virtual int GetPreferenceInt(const std::string& key, int defaultValue) const;
    // When the dice challenge is open and has a background action, runs it with the panel's total.
    virtual void DiceOnBackground();
    virtual void Quit();
};

} // namespace Halvek::Mgr
