/*
 * Keeps one static set of borrowed service pointers that Install replaces as a whole, and hands
 * each out through Checked, which may return null, so callers must test the result.
 */
#include "hub/FrontDoorServices.h"

#include "engine/core/Log.h"

#include <set>
#include <string>
#include <utility>

namespace Halvek {

namespace {

FrontDoorServices::Set& Held()
{
    static FrontDoorServices::Set set;
    return set;
}

std::set<std::string>& Reported()
{
    static std::set<std::string> reported;
    return reported;
}

// The insert succeeds only for a name not yet reported, so a second request for the same absent
// service returns null without logging. Install clears the names, after which the warning can
// appear once more.
template <class T>
T* Checked(T* service, const char* name)
{
    if (service == nullptr && Reported().insert(name).second)
        Engine::Log::Warning(std::string("front door: no ") + name + " was handed over; what needs it does nothing");
    return service;
}

} // namespace

void FrontDoorServices::Install(Set services)
{
    Held() = std::move(services);
    Reported().clear();
}

Engine::PublisherSdk* FrontDoorServices::Publisher()
{
    return Checked(Held().publisher, "publisher SDK");
}
Engine::UrlOpener* FrontDoorServices::Urls()
{
    return Checked(Held().urls, "URL opener");
}
Config::CorvaleVersionRuntime* FrontDoorServices::Version()
{
    return Checked(Held().version, "version check");
}
Engine::Preferences* FrontDoorServices::Preferences()
{
    return Checked(Held().preferences, "preference store");
}
const Engine::Settings* FrontDoorServices::Settings()
{
    return Checked(Held().settings, "local settings");
}

} // namespace Halvek
