#pragma once

namespace Halvek::UI {

// Teaches the UI templates the developer's test widgets (SpellDebugPara, TestBtn, TestEventTree,
// TestOccurEvent, TestRotate) with the fields a template may set; graphs and the event database are
// set by code. Once per process; later calls do nothing.
void RegisterDevWidgetTemplates();

} // namespace Halvek::UI
