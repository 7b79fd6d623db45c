#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class TemplateContext;

// A UI widget tree described in JSON (the format is in content/FORMAT.md, "UI templates"). Loading builds
// the tree once, inactive and kept across scene loads; each instance is a deep clone of it. Bad content
// (an unknown component, a field of the wrong kind, a reference to a missing child) is logged with the
// file, the object path and the field, and skipped; the rest of the tree is still built.
class UiTemplate {
public:
    // From parsed JSON; `source` names it in error messages. Null only when the root is not an object.
    static std::unique_ptr<UiTemplate> FromJson(const nlohmann::json& json, std::string source = "template");
    // From the text of a template file; null with `error` set when it is not JSON or is nested too deeply
    // to be walked safely (null with `error` empty, and a logged error, as FromJson).
    static std::unique_ptr<UiTemplate> FromText(std::string_view text, const std::string& source, std::string& error);
    // From "<contentRoot>/<relativePath>"; null (and a logged error) when the file is missing, outside the
    // content root or not JSON.
    static std::unique_ptr<UiTemplate> Load(const std::filesystem::path& contentRoot, std::string_view relativePath);

    ~UiTemplate();
    UiTemplate(const UiTemplate&) = delete;
    UiTemplate& operator=(const UiTemplate&) = delete;

    // A new instance under `parent` (or as a root of the active scene), active as the template's root says.
    GameObject* Instantiate(GameObject* parent = nullptr) const;
    GameObject* Prototype() const { return prototype_.Get(); }
    const std::string& Source() const { return source_; }
    int ErrorCount() const { return errors_; }

    // Builds a tree from JSON once, without keeping a prototype.
    static GameObject* Build(const nlohmann::json& json, GameObject* parent, const std::string& source,
                             int* errorCount = nullptr);
    // The template's errors (an unknown component, a field of the wrong kind, a reference to a child that
    // is not there), each with `source` as the file and the JSON pointer of the fault; the tree is built
    // asleep (in a world of its own when there is none), handed to `inspect` when given, and thrown away.
    static std::vector<DataError> Check(const nlohmann::json& json, const std::string& source,
                                        const std::function<void(GameObject*)>& inspect = {});
    // Describes a tree in the template format (fields at their defaults are left out).
    static nlohmann::ordered_json ToJson(const GameObject& root);

    // --- component kinds. `visit` is called with a field visitor `f` and lists the fields:
    //   f.Field("name", &Class::member)  f.Enum("name", &Class::member, {{"Name", value}, ...})
    // Members of kinds bool, int, float, string, list of strings, Vector2, Color, SpriteBorder,
    // RectOffset, ColorBlock and Ref<T> (a child path) are understood.
    template <class T, class Visit>
    static void RegisterComponent(std::string type, Visit visit);

    struct Codec {
        std::string type;
        std::function<bool(const Component&)> matches;
        std::function<Component*(GameObject&)> add;
        std::function<void(Component&, const nlohmann::json&, TemplateContext&)> read;
        std::function<void(const Component&, nlohmann::ordered_json&, TemplateContext&)> write;
    };
    static void RegisterCodec(Codec codec);

private:
    UiTemplate() = default;

    Ref<GameObject> prototype_;
    bool rootActive_ = true;
    std::string source_;
    int errors_ = 0;
};

// Finds the child at a path below `root` ("" or "." for the root itself) and its component, as panels
// bind their widgets. A missing child or component is logged as an error naming the root, the path and
// the type, and gives null.
GameObject* BindObject(GameObject* root, std::string_view path);
void LogBindFailure(const GameObject* root, std::string_view path, std::string_view what);

// A binding that failed: the object bound under (its Path(), empty when there was none), the child path
// and, when the child is there but lacks it, the component's type.
struct BindFailure {
    std::string rootPath;
    std::string path;
    std::string component;
};

// Records every binding that fails on this thread while it is alive (the content check binds panels to
// their templates this way); the failures are still logged.
class BindFailureCapture {
public:
    BindFailureCapture();
    ~BindFailureCapture();
    BindFailureCapture(const BindFailureCapture&) = delete;
    BindFailureCapture& operator=(const BindFailureCapture&) = delete;

    const std::vector<BindFailure>& Failures() const { return failures_; }

private:
    friend void LogBindFailure(const GameObject*, std::string_view, std::string_view);
    friend GameObject* BindObject(GameObject*, std::string_view);
    BindFailureCapture* previous_;
    std::vector<BindFailure> failures_;
};

// Every sprite the components of a built tree name (an Image's, a particle system's, a rich label's
// inline ones), with the object's path from the root ("TitleScene/Bkg") and the component kind ("Image").
void ForEachNamedSprite(GameObject* root,
                        const std::function<void(GameObject* object, const std::string& objectPath, const char* kind,
                                                 const std::string& sprite)>& visit);

// "<objectPath>: <kind> sprite "<sprite>" names no picture <file>", how a template's sprite without a
// picture is reported by the content check and logged when the template loads.
std::string MissingSpriteMessage(const std::string& objectPath, const char* kind, const std::string& sprite);

template <class T>
T* Bind(GameObject* root, std::string_view path)
{
    GameObject* o = BindObject(root, path);
    if (!o) return nullptr;
    T* c = o->GetComponent<T>();
    if (!c) LogBindFailure(root, path, typeid(T).name());
    return c;
}

} // namespace Engine

#include "engine/ui/TemplateFields.h"
