/*
 * Keeps one function-local Set, built on first use, which Install replaces whole and Held returns
 * by const reference.
 */
#include "services/settings/SettingServices.h"

#include <utility>

namespace Halvek {

namespace {

SettingServices::Set& Slot()
{
    static SettingServices::Set set;
    return set;
}

} // namespace

void SettingServices::Install(Set services)
{
    Slot() = std::move(services);
}

const SettingServices::Set& SettingServices::Held()
{
    return Slot();
}

} // namespace Halvek
