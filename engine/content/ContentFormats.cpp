/*
 * Checks the contents of UI templates, animation files, pictures and sounds by putting them
 * through the engine's own loaders and turning failures into DataErrors. The JSON checks pick
 * files by the folder their name begins with and skip those that do not parse. The template check
 * also walks the objects built from a template to find controllers, skeletons and sprites whose
 * files are absent. It then uses TemplateObjectPointer to translate an object's path back into a
 * place in the JSON document.
 */
#include "engine/content/ContentFormats.h"

#include "engine/anim/AnimationSet.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFile.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/UiTemplate.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <utility>

namespace Engine {

namespace {

// Looks for the prefix at position 0 only. The slash in `folder` matters: "UI/" does not match
// "UIExtra/a.json".
bool Below(const std::string& name, const char* folder)
{
    return name.rfind(folder, 0) == 0;
}

// Takes each character as unsigned because std::tolower is undefined for negative values, which a
// non-ASCII byte can be in a plain char.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// The document of a JSON file as the engine's loaders take it; nullopt when it does not parse (the
// syntax check reports that).
std::optional<nlohmann::json> ReadJson(const std::filesystem::path& path, const std::string& name)
{
    JsonFile file = JsonFile::Load(path, name);
    if (!file.Ok()) return std::nullopt;
    // The loaders read unordered documents; the depth is bounded by the parse, so the copy is safe.
    return nlohmann::json::parse(file.root.dump());
}

} // namespace

void CheckUiTemplates(const ContentContext& context, std::vector<DataError>& errors,
                      const std::function<bool(const std::string& name)>& isTemplate)
{
    for (const auto& path : context.FilesWithExtension(".json")) {
        const std::string name = context.Name(path);
        // An empty `isTemplate` accepts every file below UI/.
        if (!Below(name, "UI/") || (isTemplate && !isTemplate(name))) continue;
        const std::optional<nlohmann::json> document = ReadJson(path, name);
        if (!document) continue;
        // Animators and figures name their files under Anim/; one that is not there leaves them empty. A
        // sprite that names no picture draws nothing.
        std::vector<DataError> missing;
        // The callback works on the object tree built from the document and fills `missing`, which
        // is kept apart so that the findings of the build itself are listed first.
        std::vector<DataError> found = UiTemplate::Check(*document, name, [&](GameObject* root) {
            struct Named {
                GameObject* object;
                std::string what; // "Animator controller"
                std::string file;
            };
            std::vector<Named> named;
            // An explicit stack visits the root and all its descendants. The last child is popped
            // first, so siblings are visited in reverse order.
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                for (const Animator* a : o->GetComponents<Animator>()) {
                    if (!a->controller.empty()) named.push_back({o, "Animator controller", a->controller});
                }
                for (const SkeletonFigure* f : o->GetComponents<SkeletonFigure>()) {
                    if (!f->skeleton.empty()) named.push_back({o, "SkeletonFigure skeleton", f->skeleton});
                }
                for (GameObject* c : o->Children()) stack.push_back(c);
            }
            for (const auto& [object, what, file] : named) {
                // The name must be a bare file name, because it is joined onto Anim/ and a
                // separator could lead out of that folder. "Hero" is looked up as Anim/Hero.json,
                // while "../Hero" is reported even if such a file exists.
                const bool plain = file.find_first_of("/\\") == std::string::npos && file != "." && file != "..";
                if (plain && std::filesystem::is_regular_file(context.contentDir / "Anim" / (file + ".json"))) continue;
                std::string objectPath;
                // Builds the path from the object upwards, putting each name in front: "Icon",
                // "Rim/Icon", "Root/Rim/Icon". It stops at `root`, so a parent above it never
                // enters the path.
                for (const GameObject* at = object; at; at = at == root ? nullptr : at->Parent()) {
                    objectPath = at->Name() + (objectPath.empty() ? "" : "/" + objectPath);
                }
                bool inTemplate = false;
                // For an object written in the document the error points at its "components" list.
                // Otherwise the pointer is left at the deepest "children" list that was reached,
                // or is empty when not even the root's name matched, which the error shows as "/".
                std::string pointer = TemplateObjectPointer(*document, objectPath, inTemplate);
                if (inTemplate) pointer += "/components";
                missing.push_back(
                    DataError{name, pointer.empty() ? "/" : pointer,
                              "/" + objectPath + ": " + what + " \"" + file + "\" names no file Anim/" + file + ".json"});
            }
            ForEachNamedSprite(root,
                               [&](GameObject*, const std::string& objectPath, const char* kind, const std::string& sprite) {
                // An empty answer means that no picture was found for the sprite. The location is
                // worked out in the same way as for controllers above.
                if (!SpriteLibrary::FileOf(context.contentDir, sprite).empty()) return;
                bool inTemplate = false;
                std::string pointer = TemplateObjectPointer(*document, objectPath, inTemplate);
                if (inTemplate) pointer += "/components";
                missing.push_back(
                    DataError{name, pointer.empty() ? "/" : pointer, MissingSpriteMessage(objectPath, kind, sprite)});
            });
        });
        for (DataError& e : found) errors.push_back(std::move(e));
        for (DataError& e : missing) errors.push_back(std::move(e));
    }
}

// Parsing is done for its errors alone, and the resulting set is discarded.
void CheckAnimationFiles(const ContentContext& context, std::vector<DataError>& errors)
{
    for (const auto& path : context.FilesWithExtension(".json")) {
        const std::string name = context.Name(path);
        if (!Below(name, "Anim/")) continue;
        const std::optional<nlohmann::json> document = ReadJson(path, name);
        if (!document) continue;
        (void)AnimationSet::Parse(*document, name, &errors);
    }
}

// Goes over all files instead of using FilesWithExtension, since the extension is compared in
// lower case here: "a.PNG" is checked as well.
void CheckPicturesAndSounds(const ContentContext& context, std::vector<DataError>& errors)
{
    for (const auto& path : context.files) {
        const std::string ext = LowerExtension(path);
        const std::string name = context.Name(path);
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp") {
            SDL_Surface* surface = IMG_Load(path.string().c_str());
            if (!surface) {
                // The error text is read at once because a later SDL call may replace it.
                errors.push_back(DataError{name, "", std::string("cannot be decoded as a picture: ") + IMG_GetError()});
                continue;
            }
            // Only whether it decodes matters, so the surface is freed before the next file and a
            // large folder does not pile up in memory.
            SDL_FreeSurface(surface);
        } else if (ext == ".wav" || ext == ".ogg" || ext == ".mp3") {
            if (!AudioClip::LoadFile(path))
                errors.push_back(DataError{name, "", std::string("cannot be decoded as a sound: ") + SDL_GetError()});
        }
    }
}

std::string TemplateObjectPointer(const nlohmann::json& root, std::string_view objectPath, bool& found)
{
    // An object without a string "name" goes by "GameObject", so a path can still match it by that
    // name.
    auto nameOf = [](const nlohmann::json& o) {
        auto it = o.find("name");
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string("GameObject");
    };
    std::vector<std::string> steps;
    // Empty and "." steps are dropped: "/Root/./Rim/" gives "Root" and "Rim". Without a further
    // slash, `substr` takes all that is left and the loop ends.
    while (!objectPath.empty()) {
        const std::size_t slash = objectPath.find('/');
        const std::string_view step = objectPath.substr(0, slash);
        if (!step.empty() && step != ".") steps.emplace_back(step);
        objectPath = slash == std::string_view::npos ? std::string_view{} : objectPath.substr(slash + 1);
    }
    found = false;
    // The first step must be the root's own name; otherwise the pointer is empty and `found` stays
    // false.
    if (!root.is_object() || steps.empty() || nameOf(root) != steps.front()) return "";
    const nlohmann::json* at = &root;
    std::string pointer;
    // Starts at 1 because the root is already matched. With "Rim" third among the root's children
    // and "Icon" first in it, "/Root/Rim/Icon" gives "/children/2/children/0".
    for (std::size_t s = 1; s < steps.size(); ++s) {
        auto children = at->find("children");
        const nlohmann::json* next = nullptr;
        if (children != at->end() && children->is_array()) {
            for (std::size_t i = 0; i < children->size(); ++i) {
                const nlohmann::json& child = (*children)[i];
                // The first child of that name wins when siblings share one. Entries that are not
                // objects are passed over but still count in the index, as a JSON pointer
                // requires.
                if (child.is_object() && nameOf(child) == steps[s]) {
                    next = &child;
                    pointer += "/children/" + std::to_string(i);
                    break;
                }
            }
        }
        // With "Icon" absent in that example, the result is "/children/2/children".
        if (!next) return pointer + "/children";
        at = next;
    }
    // A path of the root alone arrives here with an empty pointer, which in JSON means the whole
    // document; `found` tells it apart from a failed match.
    found = true;
    return pointer;
}

} // namespace Engine
