/*
 * Keeps one process-wide pointer to the active services; it starts on the do-nothing defaults and
 * falls back to them on null.
 */
#include "events/graph/EventServices.h"

namespace Halvek::Event {

namespace {
EventServices defaultServices;
EventServices* current = &defaultServices;
} // namespace

void EventServices::AddSoulScore(int) {}
void EventServices::CloseForm(const std::string&) {}

EventServices& EventServices::Current()
{
    return *current;
}

void EventServices::Install(EventServices* services)
{
    current = services != nullptr ? services : &defaultServices;
}

} // namespace Halvek::Event
