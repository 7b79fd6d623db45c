#pragma once

namespace Halvek::UI {

// Teaches the UI templates the small shared widgets, the bus relay and the binding markers, so that
// templates can carry them. Safe to call more than once.
void RegisterWidgetTemplates();

} // namespace Halvek::UI
