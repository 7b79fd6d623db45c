#pragma once

#include "engine/content/ContentCheck.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The checks of the engine's own content formats beyond syntax. Clips, pictures and sounds are
// registered with ContentCheck by the engine; UI templates need every component kind of the game
// registered first, so the game registers their check.

// Every file below "UI/" that `isTemplate` accepts (by its name, as errors name it) builds as a UI
// template: known component kinds, fields of the right kind, references to children that are there.
void CheckUiTemplates(const ContentContext& context, std::vector<DataError>& errors,
                      const std::function<bool(const std::string& name)>& isTemplate);
// Every file below "Anim/" reads as clips, states, parameters and transitions: no clip without length.
void CheckAnimationFiles(const ContentContext& context, std::vector<DataError>& errors);
// Every picture (.png, .jpg, .bmp) and sound (.wav, .ogg, .mp3) decodes as the game would decode it.
void CheckPicturesAndSounds(const ContentContext& context, std::vector<DataError>& errors);

// The JSON pointer, in a UI template, of the object at `objectPath` ("/Root/Rim/Icon": the root's name,
// then child names). When only a part of the path is there, `found` is false and the pointer is that of
// the "children" list that lacks the next step.
std::string TemplateObjectPointer(const nlohmann::json& root, std::string_view objectPath, bool& found);

} // namespace Engine
