/*
 * Registers five developer test widgets with the UI template system, each under a name string and
 * with a callback that maps field names to members. Registration starts during this unit's static
 * initialisation and can also be requested by an explicit call.
 */
#include "services/devtools/DevWidgetTemplates.h"

#include "challenges/SpellDebugPara.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiTemplate.h"
#include "services/devtools/TestBtn.h"
#include "services/devtools/TestEventTree.h"
#include "services/devtools/TestOccurEvent.h"
#include "services/devtools/TestRotate.h"

namespace Halvek::UI {

namespace {
const bool kRegistered = (RegisterDevWidgetTemplates(), true);
} // namespace

void RegisterDevWidgetTemplates()
{
    // Constant-initialised, so it already holds false when kRegistered's initialiser calls in
    // during static initialisation; whichever call comes first registers, and a later one returns
    // at once.
    static bool done = false;
    if (done) return;
    done = true;
    using Engine::UiTemplate;
    UiTemplate::RegisterComponent<SpellDebugPara>("SpellDebugPara", [](auto& f) {
        f.Field("DurationNeed", &SpellDebugPara::DurationNeed);
        f.Field("Speed", &SpellDebugPara::Speed);
    });
    UiTemplate::RegisterComponent<TestBtn>("TestBtn", [](auto& f) { f.Field("ControlCamera", &TestBtn::ControlCamera); });
    // No fields are exposed, so a template can place this widget but set nothing on it.
    UiTemplate::RegisterComponent<TestEventTree>("TestEventTree", [](auto&) {});
    UiTemplate::RegisterComponent<TestOccurEvent>("TestOccurEvent", [](auto& f) {
        f.Field("AimEve", &TestOccurEvent::AimEve);
        f.Field("isNormal", &TestOccurEvent::isNormal);
    });
    UiTemplate::RegisterComponent<TestRotate>("TestRotate", [](auto& f) {
        f.Field("Speed", &TestRotate::Speed);
        f.Field("updownFloat", &TestRotate::updownFloat);
        f.Field("area", &TestRotate::area);
    });
}

} // namespace Halvek::UI
