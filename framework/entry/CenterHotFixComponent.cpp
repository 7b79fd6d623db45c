/*
 * Runs the installed save loads and signals when they are over. Launcher starts LaunchAsync
 * without waiting for it; that goes through the loads in order, waits, sets the flag and runs the
 * installed action. An absent load is skipped and one that throws is logged, so neither stops the
 * signal.
 */
#include "framework/entry/CenterHotFixComponent.h"

#include "engine/core/Log.h"

#include <exception>

namespace Halvek::UI {

bool CenterHotFixComponent::s_loadOver = false;

CenterHotFixComponent::ProfileLoads& CenterHotFixComponent::Profile()
{
    static ProfileLoads loads;
    return loads;
}

std::function<void()>& CenterHotFixComponent::OnLoadOver()
{
    static std::function<void()> action;
    return action;
}

namespace {
// A save that cannot be read must not keep the title screen from opening.
void RunLoad(const std::function<void()>& load, const char* name)
{
    if (!load) return;
    try {
        load();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("读取存档失败 ") + name + ": " + e.what());
    } catch (...) {
        Engine::Log::Error(std::string("读取存档失败 ") + name);
    }
}
} // namespace

void CenterHotFixComponent::Launcher()
{
    CorvaleFrameworkHotFixComponent::Launcher();
    LaunchAsync().Forget();
}

Engine::Task<> CenterHotFixComponent::LaunchAsync()
{
    ProfileLoads& profile = Profile();
    RunLoad(profile.LoadAllPlayerLogic, "Player");
    RunLoad(profile.LoadGeneralInfo, "GeneralInfo");
    RunLoad(profile.LoadRouletteInfo, "RouletteInfo");
    co_await Engine::Delay(kLoadOverDelay);
    s_loadOver = true;
    // The flag is already set, so the action can read LoadOver() as true. It is looked up after
    // the wait, so one installed meanwhile still runs.
    if (OnLoadOver()) OnLoadOver()();
}

} // namespace Halvek::UI
