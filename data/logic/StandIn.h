#pragma once

namespace Halvek::Logic {

// The neutral stand-ins behind each seam (UIChannel, CombatScreens, JourneyScreen, PlatformServices)
// answer "nothing happens" so that a layer runs and tests on its own. In the shipped game such an answer
// means a service was never wired: the composition root switches reporting on, and every stand-in
// method then logs one warning naming itself the first time it is reached. Tests leave it off.
class StandIn {
public:
    static void SetReporting(bool on);
    static bool Reporting();
    // `method` names the seam and the call, e.g. "CombatScreens::FightEnemyCount".
    static void Reached(const char* method);
    // The same for a step of a screen that comes in a later version (a labelled stand-in panel, or
    // nothing, stands for it): one warning per step in the shipped game.
    static void NotBuiltYet(const char* method);
    // Forgets which methods were reported (a fresh start in tests).
    static void ResetReported();

    static constexpr const char* kWarningPrefix = "neutral stand-in reached: ";
    static constexpr const char* kNotBuiltPrefix = "not built yet: ";
};

// What every seam has: the installed implementation, or the seam class itself (default-built) as its
// neutral stand-in. A seam derives from Seam<itself>.
template <typename Service>
class Seam {
public:
    static Service& Current() { return *Slot(); }
    // nullptr restores the neutral stand-in. The caller keeps ownership.
    static void Install(Service* service) { Slot() = service != nullptr ? service : &Neutral(); }

private:
    static Service& Neutral()
    {
        static Service neutral;
        return neutral;
    }
    static Service*& Slot()
    {
        static Service* current = &Neutral();
        return current;
    }
};

} // namespace Halvek::Logic
