#pragma once

namespace Corvale::Framework::Runtime {

// Teaches UI templates the localized widgets "LocalizedText" and "LocalizedImage" (fields in
// content/FORMAT.md, "UI templates"). Call once at start-up, before templates load; calling again is
// harmless.
void RegisterLocalizationTemplateComponents();

} // namespace Corvale::Framework::Runtime
