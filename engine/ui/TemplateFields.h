/*
 * One generic visitor per component type serves both directions: RegisterComponent wraps it in a
 * codec that runs it with a TemplateReader to fill a component from JSON and with a TemplateWriter
 * to turn one into JSON. Both classes offer the same Field and Enum calls, so a field named once
 * is read and written under the same key. Plain values go through the TemplateDecode and
 * TemplateEncode overloads. References are written as paths and, on reading, queued in the shared
 * TemplateContext to be assigned later. The context's current object and component name must be
 * set before the visitor runs.
 */
#pragma once

// The field visitors behind UiTemplate::RegisterComponent; included by UiTemplate.h.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/io/DataError.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Where a template is being read or written, for error messages and child references.
class TemplateContext {
public:
    std::string source;
    std::string objectPath;
    std::string component;
    std::string pointer; // the JSON pointer of what is being read: an object, its "rect" or one of its components
    GameObject* root = nullptr;
    // Reference paths are relative to this object: the reader stores it as the owner of a pending
    // reference and the writer hands it to PathFrom.
    GameObject* current = nullptr;
    int errors = 0;
    // When set, errors are collected here (file, JSON pointer, message) instead of logged.
    std::vector<DataError>* report = nullptr;

    void Error(std::string_view field, std::string_view message);
    // An error at an explicit JSON pointer rather than at `pointer` + field.
    void ErrorAt(std::string_view at, std::string_view field, std::string_view message);
    void Warning(std::string_view field, std::string_view message);
    // `pointer` + "/" + field, with the JSON pointer escapes.
    std::string FieldPointer(std::string_view field) const;

    struct PendingReference {
        GameObject* owner;
        std::string path;
        std::string where;   // "<object path>: <component>.<field>"
        std::string pointer; // the field's JSON pointer
        // Stores the reference and returns false when the object has no target of the wanted type,
        // in which case the field ends up null.
        std::function<bool(GameObject*)> assign;
    };
    // The queued closures keep raw pointers to component fields, so those components must stay
    // alive and in place until the queue has been worked through.
    std::vector<PendingReference> pending;

    // A reference path: "." the owner, "a/b" below it, "../a" from its parent, "/a/b" from the root.
    GameObject* Resolve(GameObject* owner, std::string_view path) const;
    // The path that Resolve turns back into `target`; empty when the target is outside the tree.
    std::string PathFrom(const GameObject* owner, const GameObject* target) const;
    // Call this once the objects that the queued paths may name exist, since a field can refer to
    // an object that is read after its owner.
    void ResolvePending();
};

// --- value codecs: false when the JSON value has the wrong shape
bool TemplateDecode(const nlohmann::json& j, bool& v);
bool TemplateDecode(const nlohmann::json& j, int& v);
bool TemplateDecode(const nlohmann::json& j, float& v);
bool TemplateDecode(const nlohmann::json& j, std::string& v);
bool TemplateDecode(const nlohmann::json& j, std::vector<std::string>& v);
bool TemplateDecode(const nlohmann::json& j, Vector2& v);
bool TemplateDecode(const nlohmann::json& j, Color& v);
bool TemplateDecode(const nlohmann::json& j, SpriteBorder& v);
bool TemplateDecode(const nlohmann::json& j, RectOffset& v);
bool TemplateDecode(const nlohmann::json& j, ColorBlock& v);
nlohmann::ordered_json TemplateEncode(bool v);
nlohmann::ordered_json TemplateEncode(int v);
nlohmann::ordered_json TemplateEncode(float v);
nlohmann::ordered_json TemplateEncode(const std::string& v);
nlohmann::ordered_json TemplateEncode(const std::vector<std::string>& v);
nlohmann::ordered_json TemplateEncode(Vector2 v);
nlohmann::ordered_json TemplateEncode(Color v);
nlohmann::ordered_json TemplateEncode(SpriteBorder v);
nlohmann::ordered_json TemplateEncode(RectOffset v);
nlohmann::ordered_json TemplateEncode(const ColorBlock& v);

// A material by its effect's name ("grayscale"); null for none.
inline bool TemplateDecode(const nlohmann::json& j, std::shared_ptr<const Material>& v)
{
    // An explicit JSON null clears the material, unlike a missing key, for which the reader never
    // calls a decoder.
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    // A value that is not a string and a name that gives no effect both end as an empty optional,
    // so one test refuses both and leaves `v` as it was.
    const std::optional<MaterialEffect> effect = j.is_string() ? Material::ParseEffect(j.get<std::string>()) : std::nullopt;
    if (!effect) return false;
    v = Material::OfEffect(*effect);
    return true;
}
inline nlohmann::ordered_json TemplateEncode(const std::shared_ptr<const Material>& v)
{
    // No material is written as JSON null, which the decoder above accepts.
    return v ? nlohmann::ordered_json(Material::EffectName(v->Effect())) : nlohmann::ordered_json();
}

// Lets Field choose between reference and plain value at compile time; `Target` exists only for
// the Ref specialisation.
template <class T>
struct IsRef : std::false_type {
};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// The object a reference of type Ref<T> takes from a resolved game object.
template <class T>
T* ReferenceTarget(GameObject* o)
{
    // Only the GameObject case tolerates a null `o`; the other two dereference it.
    if constexpr (std::is_same_v<T, GameObject>) return o;
    else if constexpr (std::is_same_v<T, RectTransform>) return o->Transform();
    else return o->GetComponent<T>();
}

// Reads one component. It holds references to the object, the JSON and the context, so it must not
// outlive them, and `used_` gathers the keys asked for until ReportUnknown compares them with the
// keys present.
template <class T>
class TemplateReader {
public:
    TemplateReader(T& object, const nlohmann::json& json, TemplateContext& context)
        : object_(object), json_(json), context_(context)
    {
    }

    // `C` is deduced apart from `T` because a pointer to an inherited member has the base's type:
    // `&Text::fontSize` is an `int TextGraphic::*`, yet it must work with a TemplateReader<Text>.
    template <class M, class C>
    void Field(const char* name, M C::*member)
    {
        static_assert(std::is_base_of_v<C, T>);
        // Noted before any early return, so that a field with a bad value gets its error but is
        // not reported as unknown as well.
        used_.insert(name);
        auto it = json_.find(name);
        // A missing key keeps the value the component already has; this matches the writer, which
        // leaves out values equal to the defaults.
        if (it == json_.end()) return;
        M& target = object_.*member;
        if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            if (!it->is_string()) {
                context_.Error(name, "expected a child path");
                return;
            }
            // The closure runs after this reader is gone, so it captures the field's address and
            // nothing of the reader itself.
            M* slot = &target;
            // The location texts are built now because the context will have moved on to other
            // objects by the time the reference is resolved.
            context_.pending.push_back({context_.current, it->template get<std::string>(),
                                        context_.objectPath + ": " + context_.component + "." + name, context_.FieldPointer(name),
                                        [slot](GameObject* o) {
                Target* t = ReferenceTarget<Target>(o);
                *slot = t;
                return t != nullptr;
                                        }});
        } else {
            // Decoding into a copy keeps the member untouched when a decoder fails after filling
            // part of the value.
            M value = target;
            if (!TemplateDecode(*it, value)) {
                context_.Error(name, "has the wrong kind of value");
                return;
            }
            target = value;
        }
    }

    template <class E, class C>
    void Enum(const char* name, E C::*member, std::initializer_list<std::pair<const char*, E>> names)
    {
        static_assert(std::is_base_of_v<C, T>);
        used_.insert(name);
        auto it = json_.find(name);
        if (it == json_.end()) return;
        // A value that is not a string falls through to the same error as an unlisted name, and
        // the member keeps its value. The comparison is exact, including case.
        if (it->is_string()) {
            for (const auto& [text, value] : names) {
                if (*it == text) {
                    object_.*member = value;
                    return;
                }
            }
        }
        // With the names Wrap and Overflow the message becomes "is not one of Wrap, Overflow".
        std::string known;
        for (const auto& [text, value] : names) known += (known.empty() ? "" : ", ") + std::string(text);
        context_.Error(name, "is not one of " + known);
    }

    void ReportUnknown()
    {
        // This must follow the visitor, or fields not yet visited would be warned about. The
        // "type" key is exempt because no Field or Enum call needs to claim it.
        for (auto it = json_.begin(); it != json_.end(); ++it) {
            if (it.key() != "type" && !used_.count(it.key()))
                context_.Warning(it.key(), "is not a field of " + context_.component + "; ignored");
        }
    }

private:
    T& object_;
    const nlohmann::json& json_;
    TemplateContext& context_;
    std::set<std::string> used_;
};

// Writes one component, leaving out what a default-constructed `T` already has. Adding a visited
// field therefore leaves the output of components that keep its default unchanged.
template <class T>
class TemplateWriter {
public:
    TemplateWriter(const T& object, const T& defaults, nlohmann::ordered_json& json, TemplateContext& context)
        : object_(object), defaults_(defaults), json_(json), context_(context)
    {
    }

    template <class M, class C>
    void Field(const char* name, M C::*member)
    {
        const M& value = object_.*member;
        if constexpr (IsRef<M>::value) {
            auto* target = value.Get();
            if (!target) return;
            const GameObject* o = nullptr;
            // A component reference is written as the path of its game object. The component type
            // is not recorded, because the reader takes it from the field's own Ref type.
            if constexpr (std::is_same_v<typename IsRef<M>::Target, GameObject>) o = target;
            else o = target->GetGameObject();
            const std::string path = context_.PathFrom(context_.current, o);
            if (path.empty()) context_.Warning(name, "points outside the tree; left out");
            else json_[name] = path;
        } else {
            // The comparison uses the field type's own ==, so materials compare by shared pointer
            // and not by effect.
            if (value == defaults_.*member) return;
            json_[name] = TemplateEncode(value);
        }
    }

    template <class E, class C>
    void Enum(const char* name, E C::*member, std::initializer_list<std::pair<const char*, E>> names)
    {
        if (object_.*member == defaults_.*member) return;
        // There is no early exit: if two names share a value the last one listed is written, while
        // the reader accepts either.
        for (const auto& [text, value] : names) {
            if (value == object_.*member) json_[name] = text;
        }
    }

private:
    const T& object_;
    const T& defaults_;
    nlohmann::ordered_json& json_;
    TemplateContext& context_;
};

// `visit` must accept both a TemplateReader<T>& and a TemplateWriter<T>&, which a generic lambda
// does. It is copied into two closures, so whatever it captures must outlive the registered codec.
template <class T, class Visit>
void UiTemplate::RegisterComponent(std::string type, Visit visit)
{
    Codec codec;
    codec.type = std::move(type);
    // An exact type match, so a component derived from `T` is not written with the codec of `T`
    // and stripped of its own fields.
    codec.matches = [](const Component& c) { return typeid(c) == typeid(T); };
    codec.add = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
    // The static_cast has no runtime check; callers must pass a component that `matches` accepts
    // or `add` made.
    codec.read = [visit](Component& c, const nlohmann::json& j, TemplateContext& context) {
        TemplateReader<T> reader(static_cast<T&>(c), j, context);
        visit(reader);
        reader.ReportUnknown();
    };
    codec.write = [visit](const Component& c, nlohmann::ordered_json& j, TemplateContext& context) {
        // The defaults come from the type's constructor, not just its member initialisers: Text
        // sets its colour to 50/255 grey there, so a label in that grey counts as unchanged.
        const T defaults;
        TemplateWriter<T> writer(static_cast<const T&>(c), defaults, j, context);
        visit(writer);
    };
    RegisterCodec(std::move(codec));
}

} // namespace Engine
