#pragma once

namespace Corvale::Framework::Runtime {

// Teaches UI templates the localized widgets. Call once at start-up, before templates load; calling
// again is harmless. Fields (a missing one keeps its default):
//   "LocalizedText": the fields of "Text" (color, raycastTarget, text, fontSize, bold, alignment,
//     lineSpacing, horizontalOverflow, verticalOverflow, richText), plus enableText (bool),
//     localizationKey (string; empty or absent: the key is generated from the object's path when it
//     wakes), selectDisplayLanguage (a language name) and localizationData, a list of
//     {"language": "English", "enableFontSize": true, "fontSize": 22}.
//   "LocalizedImage" (beside an "Image"): enableImage, localizationKey, selectDisplayLanguage and
//     localizationData, a list of {"language": "English", "color": "#RRGGBBAA"}.
// A bad language name or record is reported with the file, the object path and the field, and left out.
void RegisterLocalizationTemplateComponents();

} // namespace Corvale::Framework::Runtime
