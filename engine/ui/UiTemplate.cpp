/*
 * Turns JSON templates into trees of game objects and writes such trees back as JSON. A table of
 * codecs, keyed by component type name, does the work for each component in both directions;
 * BuildNode and WriteNode walk the tree and look the codecs up. A TemplateContext travels along,
 * holding the place now being handled for messages and the references that wait until the whole
 * tree exists. Trees are built with an inactive root, and a loaded template keeps one such tree as
 * the prototype its copies are made from. The last part finds the sprites a tree names and looks
 * up children by path, with failures recorded for any capture open on the thread.
 */
#include "engine/ui/UiTemplate.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonFile.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VertexEffect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace Engine {

using nlohmann::json;
using nlohmann::ordered_json;

// --- context

void TemplateContext::Error(std::string_view field, std::string_view message)
{
    // An empty field blames the object or component as a whole, so the pointer stays as it is;
    // otherwise the field is appended to it.
    ErrorAt(field.empty() ? pointer : FieldPointer(field), field, message);
}

// Builds the place from whatever is known: with objectPath "/Menu/Play", component "Button" and
// field "colors" it reads "/Menu/Play: Button.colors", and without a component "/Menu/Play:
// colors". The pointer is passed on its own because a fault can lie deeper in the JSON than the
// field that is named.
void TemplateContext::ErrorAt(std::string_view at, std::string_view field, std::string_view message)
{
    // Counted whether the fault is listed or logged, since Build hands this number to its caller.
    ++errors;
    std::string where = objectPath.empty() ? "/" : objectPath;
    if (!component.empty()) where += ": " + component;
    if (!field.empty()) where += std::string(component.empty() ? ": " : ".") + std::string(field);
    // With a report list the fault is collected and nothing is logged; Check works this way.
    if (report) {
        report->push_back(DataError{source, at.empty() ? "/" : std::string(at), where + " " + std::string(message)});
        return;
    }
    Log::Error(source + ": " + where + " " + std::string(message));
}

// Appends the field as one JSON Pointer step, in which "~" and "/" have to be escaped: "a/b~c"
// becomes "a~1b~0c". Going character by character means that an inserted "~" is not escaped a
// second time.
std::string TemplateContext::FieldPointer(std::string_view field) const
{
    std::string out = pointer + "/";
    for (char c : field) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Goes to the log alone: a warning neither raises the error count nor enters the report list, so
// Check does not return it.
void TemplateContext::Warning(std::string_view field, std::string_view message)
{
    std::string where = source + ": " + (objectPath.empty() ? "/" : objectPath);
    if (!component.empty()) where += ": " + component;
    if (!field.empty()) where += std::string(component.empty() ? ": " : ".") + std::string(field);
    Log::Warning(where + " " + std::string(message));
}

// Walks the path one step at a time from the owner, or from the template's root when it starts
// with "/". The root's own name is not part of such a path: "/Panel/Play" means the child Panel of
// the root, then its child Play. An empty path gives the owner and "/" gives the root. Null comes
// back as soon as a step finds nothing.
GameObject* TemplateContext::Resolve(GameObject* owner, std::string_view path) const
{
    GameObject* at = owner;
    if (!path.empty() && path.front() == '/') {
        at = root;
        path.remove_prefix(1);
    }
    while (at && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        // On the last step there is no slash: substr has already taken the whole rest, and the
        // path becomes empty, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            // Going up stops at the root, so a path cannot reach objects outside the template even
            // when the tree has been built under a parent.
            at = at == root ? nullptr : at->Parent();
            continue;
        }
        GameObject* next = nullptr;
        // Among siblings of the same name the first one wins.
        for (GameObject* c : at->Children()) {
            if (c->Name() == step) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return at;
}

// The inverse of Resolve: "." for the owner itself, "A/B" for something below it, "/A/B" counted
// from the root for anything else in the template. The root seen from a deeper owner gives "/",
// which Resolve reads back as the root. An empty result means that the target lies outside the
// template.
std::string TemplateContext::PathFrom(const GameObject* owner, const GameObject* target) const
{
    // Climbs from the object to the ancestor and collects what it passes, the ancestor itself left
    // out. The chain runs from the leaf upwards, so the names are joined in reverse.
    auto below = [](const GameObject* ancestor, const GameObject* o, std::string& out) {
        std::vector<const GameObject*> chain;
        for (; o; o = o->Parent()) {
            if (o == ancestor) {
                out.clear();
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += (out.empty() ? "" : "/") + (*it)->Name();
                return true;
            }
            chain.push_back(o);
        }
        return false;
    };
    std::string path;
    if (target == owner) return ".";
    if (below(owner, target, path)) return path;
    if (below(root, target, path)) return "/" + path;
    return {};
}

// Must run after the last object is built, because a reference may name an object that comes later
// in the JSON. A reference that cannot be resolved is counted and its assign function is not
// called with a null target. The list is emptied at the end, so a second call does nothing.
void TemplateContext::ResolvePending()
{
    for (const PendingReference& p : pending) {
        GameObject* target = Resolve(p.owner, p.path);
        std::string fault;
        if (!target) fault = p.where + " names \"" + p.path + "\", which is not in the template";
        else if (!p.assign(target)) fault = p.where + " names \"" + p.path + "\", which lacks the component it needs";
        if (fault.empty()) continue;
        ++errors;
        // Uses the pointer stored with the reference, as the context has long moved on from the
        // place where the reference was read.
        if (report) report->push_back(DataError{source, p.pointer, fault});
        else Log::Error(source + ": " + fault);
    }
    pending.clear();
}

// --- value codecs

bool TemplateDecode(const json& j, bool& v)
{
    // The decoders return false on the wrong kind of value and leave v as it was, so a field that
    // fails to decode keeps the value it had. Those that read several parts fill a local first for
    // this reason.
    if (!j.is_boolean()) return false;
    v = j.get<bool>();
    return true;
}
bool TemplateDecode(const json& j, int& v)
{
    // Only numbers written as integers pass: 3 is accepted, while 3.0 is a floating-point number
    // to the JSON library and is refused.
    if (!j.is_number_integer()) return false;
    v = j.get<int>();
    return true;
}
bool TemplateDecode(const json& j, float& v)
{
    // Accepts integers as well, so a float field may be written as 1 instead of 1.0.
    if (!j.is_number()) return false;
    v = j.get<float>();
    return true;
}
bool TemplateDecode(const json& j, std::string& v)
{
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
}
bool TemplateDecode(const json& j, std::vector<std::string>& v)
{
    if (!j.is_array()) return false;
    std::vector<std::string> out;
    for (const json& e : j) {
        if (!e.is_string()) return false;
        out.push_back(e.get<std::string>());
    }
    v = std::move(out);
    return true;
}
bool TemplateDecode(const json& j, Vector2& v)
{
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    v = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
bool TemplateDecode(const json& j, Color& v)
{
    // A colour is either an HTML colour string or a list of three or four numbers.
    if (j.is_string()) {
        auto c = ParseHtmlColor(j.get<std::string>());
        if (!c) return false;
        v = *c;
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Alpha starts at 1, so the list [1, 0, 0] gives opaque red (1, 0, 0, 1).
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    v = {c[0], c[1], c[2], c[3]};
    return true;
}
namespace {
// On failure out may be partly filled: [1, 2, "x", 4] has stored two values before it returns
// false. The callers therefore look at the array only after a true result.
bool FourFloats(const json& j, float out[4])
{
    if (!j.is_array() || j.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
} // namespace
bool TemplateDecode(const json& j, SpriteBorder& v)
{
    float f[4];
    if (!FourFloats(j, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool TemplateDecode(const json& j, RectOffset& v)
{
    float f[4];
    if (!FourFloats(j, f)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
bool TemplateDecode(const json& j, ColorBlock& v)
{
    if (!j.is_object()) return false;
    // Starts from the present value, so keys that are missing keep their colours and a bad one
    // leaves the whole block unchanged.
    ColorBlock out = v;
    const std::pair<const char*, Color*> colors[] = {{"normal", &out.normalColor},
                                                     {"highlighted", &out.highlightedColor},
                                                     {"pressed", &out.pressedColor},
                                                     {"disabled", &out.disabledColor}};
    for (const auto& [name, slot] : colors) {
        // The contains test has to come first, because indexing a const JSON object with a missing
        // key is not allowed.
        if (j.contains(name) && !TemplateDecode(j[name], *slot)) return false;
    }
    if (j.contains("multiplier") && !TemplateDecode(j["multiplier"], out.colorMultiplier)) return false;
    v = out;
    return true;
}

ordered_json TemplateEncode(bool v)
{
    return v;
}
ordered_json TemplateEncode(int v)
{
    return v;
}
ordered_json TemplateEncode(float v)
{
    return v;
}
ordered_json TemplateEncode(const std::string& v)
{
    return v;
}
ordered_json TemplateEncode(const std::vector<std::string>& v)
{
    return v;
}
ordered_json TemplateEncode(Vector2 v)
{
    return ordered_json::array({v.x, v.y});
}
ordered_json TemplateEncode(Color v)
{
    return ToHtmlColor(v);
}
ordered_json TemplateEncode(SpriteBorder v)
{
    // The order is left, bottom, right, top, unlike RectOffset below with left, right, top,
    // bottom. The decoders pass the four numbers on in list order, so changing the order here
    // would swap sides in templates that are already written.
    return ordered_json::array({v.left, v.bottom, v.right, v.top});
}
ordered_json TemplateEncode(RectOffset v)
{
    return ordered_json::array({v.left, v.right, v.top, v.bottom});
}
ordered_json TemplateEncode(const ColorBlock& v)
{
    // Writes only what differs from a default block, so an unchanged block becomes {}. That reads
    // back correctly because the decoder keeps the present value for missing keys.
    const ColorBlock d;
    ordered_json j = ordered_json::object();
    if (!(v.normalColor == d.normalColor)) j["normal"] = ToHtmlColor(v.normalColor);
    if (!(v.highlightedColor == d.highlightedColor)) j["highlighted"] = ToHtmlColor(v.highlightedColor);
    if (!(v.pressedColor == d.pressedColor)) j["pressed"] = ToHtmlColor(v.pressedColor);
    if (!(v.disabledColor == d.disabledColor)) j["disabled"] = ToHtmlColor(v.disabledColor);
    if (v.colorMultiplier != d.colorMultiplier) j["multiplier"] = v.colorMultiplier;
    return j;
}

bool TemplateDecode(const json& j, std::vector<Dropdown::OptionData>& v)
{
    if (!j.is_array()) return false;
    // An option is a plain string such as "Easy", or an object such as {"text": "Easy", "sprite":
    // "star"}; both forms may be mixed in one list. One bad entry rejects the whole list and
    // leaves v unchanged.
    std::vector<Dropdown::OptionData> out;
    for (const json& e : j) {
        Dropdown::OptionData o;
        if (e.is_string()) {
            o.text = e.get<std::string>();
        } else if (e.is_object() && e.value("text", json("")).is_string() && e.value("sprite", json("")).is_string()) {
            // A missing key was replaced by an empty string in the test above, so {"sprite":
            // "star"} is accepted and has empty text.
            o.text = e.value("text", "");
            o.sprite = e.value("sprite", "");
        } else {
            return false;
        }
        out.push_back(o);
    }
    v = std::move(out);
    return true;
}
ordered_json TemplateEncode(const std::vector<Dropdown::OptionData>& v)
{
    ordered_json j = ordered_json::array();
    for (const auto& o : v) {
        // Options without a sprite take the short form, which the decoder reads as text alone.
        if (o.sprite.empty()) j.push_back(o.text);
        else j.push_back({{"text", o.text}, {"sprite", o.sprite}});
    }
    return j;
}

// --- the built-in components

namespace {

// The table lives inside a function so that it is constructed on first use, even when a codec is
// registered during static initialization in another source file.
std::vector<UiTemplate::Codec>& Codecs()
{
    static std::vector<UiTemplate::Codec> codecs;
    return codecs;
}

// Shared by text alignment and the child alignment of layout groups. The array behind a list at
// namespace scope lives as long as the list, so the codecs can go through it at any later time.
const std::initializer_list<std::pair<const char*, TextAnchor>> kAnchors = {
    {"UpperLeft", TextAnchor::UpperLeft},   {"UpperCenter", TextAnchor::UpperCenter},   {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},   {"LowerCenter", TextAnchor::LowerCenter},   {"LowerRight", TextAnchor::LowerRight}};

// These helpers list the fields of a base class once for the components that derive from it. F is
// left open, so a list works with any visitor that offers Field and Enum. The strings are the keys
// in the template files: renaming one changes the format, while renaming the C++ member does not.
template <class F>
void GraphicFields(F& f)
{
    f.Field("color", &Graphic::color);
    f.Field("raycastTarget", &Graphic::raycastTarget);
}

template <class F>
void SelectableFields(F& f)
{
    f.Field("interactable", &Selectable::interactable);
    f.Enum("transition", &Selectable::transition,
           {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    f.Field("targetGraphic", &Selectable::targetGraphic);
    f.Field("colors", &Selectable::colors);
}

// Common to Text and RichLabel; each adds its own fields after this.
template <class F>
void TextFields(F& f)
{
    GraphicFields(f);
    f.Field("text", &TextGraphic::text);
    f.Field("fontSize", &TextGraphic::fontSize);
    f.Field("bold", &TextGraphic::bold);
    f.Enum("alignment", &TextGraphic::alignment, kAnchors);
    f.Field("lineSpacing", &TextGraphic::lineSpacing);
    f.Enum("horizontalOverflow", &TextGraphic::horizontalOverflow,
           {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    f.Enum("verticalOverflow", &TextGraphic::verticalOverflow,
           {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
}

template <class F>
void LayoutGroupFields(F& f)
{
    f.Field("padding", &LayoutGroup::padding);
    f.Enum("childAlignment", &LayoutGroup::childAlignment, kAnchors);
}

// Horizontal and vertical groups have the same fields and differ only in the type they are
// registered for.
template <class F>
void HvFields(F& f)
{
    LayoutGroupFields(f);
    f.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

// Declared ahead because RegisterBuiltIns calls them, while their bodies use the setting helpers
// that are defined after it.
void RegisterPhysics();
void RegisterCircleCollider();

// Fills the table on first need. The lookups and RegisterCodec all call it, so no start-up call is
// required.
void RegisterBuiltIns()
{
    static bool done = false;
    if (done) return;
    // Set before anything is registered: RegisterCodec calls this function again, and with the
    // flag still false the two would call each other without end.
    done = true;
    UiTemplate::RegisterComponent<Canvas>("Canvas", [](auto& f) {
        f.Field("overrideSorting", &Canvas::overrideSorting);
        f.Field("sortingOrder", &Canvas::sortingOrder);
    });
    UiTemplate::RegisterComponent<CanvasGroup>("CanvasGroup", [](auto& f) {
        f.Field("alpha", &CanvasGroup::alpha);
        f.Field("interactable", &CanvasGroup::interactable);
        f.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        f.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    UiTemplate::RegisterComponent<Image>("Image", [](auto& f) {
        GraphicFields(f);
        f.Field("sprite", &Image::spriteName);
        // The key is "imageType" because "type" in a component entry already names the component
        // itself.
        f.Enum("imageType", &Image::type,
               {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}});
        f.Field("fillCenter", &Image::fillCenter);
        f.Enum("fillMethod", &Image::fillMethod,
               {{"Horizontal", Image::FillMethod::Horizontal},
                {"Vertical", Image::FillMethod::Vertical},
                {"Radial360", Image::FillMethod::Radial360}});
        f.Enum("fillOrigin", &Image::fillOrigin,
               {{"Left", Image::FillOrigin::Left},
                {"Right", Image::FillOrigin::Right},
                {"Bottom", Image::FillOrigin::Bottom},
                {"Top", Image::FillOrigin::Top}});
        f.Field("fillClockwise", &Image::fillClockwise);
        f.Field("fillAmount", &Image::fillAmount);
        f.Field("preserveAspect", &Image::preserveAspect);
        f.Field("border", &Image::border);
        f.Field("alphaHitTestMinimumThreshold", &Image::alphaHitTestMinimumThreshold);
        f.Field("material", &Image::material);
    });
    UiTemplate::RegisterComponent<Text>("Text", [](auto& f) {
        TextFields(f);
        f.Field("richText", &Text::richText);
    });
    UiTemplate::RegisterComponent<RichLabel>("RichLabel", [](auto& f) {
        TextFields(f);
        f.Field("sprites", &RichLabel::sprites);
    });
    UiTemplate::RegisterComponent<Outline>("Outline", [](auto& f) {
        f.Field("effectColor", &Outline::effectColor);
        f.Field("effectDistance", &Outline::effectDistance);
    });
    UiTemplate::RegisterComponent<Mask>("Mask", [](auto& f) { f.Field("showMaskGraphic", &Mask::showMaskGraphic); });
    // Particle systems and the sprite masks that clip them.
    UiTemplate::RegisterComponent<ParticleSystem>("ParticleSystem", [](auto& f) {
        f.Field("sprite", &ParticleSystem::sprite);
        f.Field("color", &ParticleSystem::color);
        f.Field("rate", &ParticleSystem::rate);
        f.Field("lifetime", &ParticleSystem::lifetime);
        f.Field("speed", &ParticleSystem::speed);
        f.Field("angle", &ParticleSystem::angle);
        f.Field("spread", &ParticleSystem::spread);
        f.Field("size", &ParticleSystem::size);
        f.Field("sizeRandom", &ParticleSystem::sizeRandom);
        f.Field("gravityY", &ParticleSystem::gravityY);
        f.Field("maxParticles", &ParticleSystem::maxParticles);
        f.Field("loop", &ParticleSystem::loop);
        f.Field("duration", &ParticleSystem::duration);
        f.Field("playOnAwake", &ParticleSystem::playOnAwake);
        f.Field("prewarm", &ParticleSystem::prewarm);
        f.Field("seed", &ParticleSystem::seed);
        f.Field("sortingOrder", &ParticleSystem::sortingOrder);
        // The words listed here are the accepted spellings in a template; an enumerator without a
        // pair has no spelling.
        f.Enum("maskInteraction", &ParticleSystem::maskInteraction,
               {{"None", ParticleSystem::MaskInteraction::None},
                {"VisibleInsideMask", ParticleSystem::MaskInteraction::VisibleInsideMask}});
    });
    UiTemplate::RegisterComponent<SpriteMask>("SpriteMask", [](auto& f) {
        f.Field("isCustomRangeActive", &SpriteMask::isCustomRangeActive);
        f.Field("frontSortingOrder", &SpriteMask::frontSortingOrder);
        f.Field("backSortingOrder", &SpriteMask::backSortingOrder);
    });
    UiTemplate::RegisterComponent<Button>("Button", [](auto& f) { SelectableFields(f); });
    UiTemplate::RegisterComponent<Toggle>("Toggle", [](auto& f) {
        SelectableFields(f);
        f.Field("isOn", &Toggle::isOn);
        f.Field("graphic", &Toggle::graphic);
        f.Field("group", &Toggle::group);
    });
    UiTemplate::RegisterComponent<ToggleGroup>("ToggleGroup",
                                               [](auto& f) { f.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); });
    UiTemplate::RegisterComponent<Slider>("Slider", [](auto& f) {
        SelectableFields(f);
        f.Field("minValue", &Slider::minValue);
        f.Field("maxValue", &Slider::maxValue);
        f.Field("wholeNumbers", &Slider::wholeNumbers);
        f.Field("value", &Slider::value);
        f.Enum("direction", &Slider::direction,
               {{"LeftToRight", Slider::Direction::LeftToRight},
                {"RightToLeft", Slider::Direction::RightToLeft},
                {"BottomToTop", Slider::Direction::BottomToTop},
                {"TopToBottom", Slider::Direction::TopToBottom}});
        f.Field("fillRect", &Slider::fillRect);
        f.Field("handleRect", &Slider::handleRect);
    });
    UiTemplate::RegisterComponent<Dropdown>("Dropdown", [](auto& f) {
        SelectableFields(f);
        f.Field("options", &Dropdown::options);
        f.Field("value", &Dropdown::value);
        f.Field("captionText", &Dropdown::captionText);
        f.Field("captionImage", &Dropdown::captionImage);
        // The key is "template" but the member is listTemplate, as template is a reserved word in
        // C++.
        f.Field("template", &Dropdown::listTemplate);
        f.Field("itemText", &Dropdown::itemText);
        f.Field("itemImage", &Dropdown::itemImage);
    });
    UiTemplate::RegisterComponent<InputField>("InputField", [](auto& f) {
        SelectableFields(f);
        f.Field("text", &InputField::text);
        f.Field("characterLimit", &InputField::characterLimit);
        f.Field("textComponent", &InputField::textComponent);
        f.Field("placeholder", &InputField::placeholder);
    });
    UiTemplate::RegisterComponent<ScrollRect>("ScrollRect", [](auto& f) {
        f.Field("content", &ScrollRect::content);
        f.Field("viewport", &ScrollRect::viewport);
        f.Field("horizontal", &ScrollRect::horizontal);
        f.Field("vertical", &ScrollRect::vertical);
        f.Enum("movementType", &ScrollRect::movementType,
               {{"Unrestricted", ScrollRect::MovementType::Unrestricted},
                {"Elastic", ScrollRect::MovementType::Elastic},
                {"Clamped", ScrollRect::MovementType::Clamped}});
        f.Field("elasticity", &ScrollRect::elasticity);
        f.Field("inertia", &ScrollRect::inertia);
        f.Field("decelerationRate", &ScrollRect::decelerationRate);
        f.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    });
    UiTemplate::RegisterComponent<RecyclingList>("RecyclingList", [](auto& f) {
        f.Field("itemTemplate", &RecyclingList::itemTemplate);
        f.Field("itemSize", &RecyclingList::itemSize);
        f.Field("spacing", &RecyclingList::spacing);
        f.Field("paddingHead", &RecyclingList::paddingHead);
        f.Field("paddingTail", &RecyclingList::paddingTail);
        f.Field("itemCount", &RecyclingList::itemCount);
    });
    UiTemplate::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup", [](auto& f) { HvFields(f); });
    UiTemplate::RegisterComponent<VerticalLayoutGroup>("VerticalLayoutGroup", [](auto& f) { HvFields(f); });
    UiTemplate::RegisterComponent<GridLayoutGroup>("GridLayoutGroup", [](auto& f) {
        LayoutGroupFields(f);
        f.Field("cellSize", &GridLayoutGroup::cellSize);
        f.Field("spacing", &GridLayoutGroup::spacing);
        f.Enum("constraint", &GridLayoutGroup::constraint,
               {{"Flexible", GridLayoutGroup::Constraint::Flexible},
                {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount}});
        f.Field("constraintCount", &GridLayoutGroup::constraintCount);
    });
    UiTemplate::RegisterComponent<ContentSizeFitter>("ContentSizeFitter", [](auto& f) {
        // One list serves both axes. It is local to the lambda, so f.Enum has to finish with it
        // before the lambda returns.
        const std::initializer_list<std::pair<const char*, ContentSizeFitter::FitMode>> modes = {
            {"Unconstrained", ContentSizeFitter::FitMode::Unconstrained},
            {"MinSize", ContentSizeFitter::FitMode::MinSize},
            {"PreferredSize", ContentSizeFitter::FitMode::PreferredSize}};
        f.Enum("horizontalFit", &ContentSizeFitter::horizontalFit, modes);
        f.Enum("verticalFit", &ContentSizeFitter::verticalFit, modes);
    });
    UiTemplate::RegisterComponent<LayoutElement>("LayoutElement", [](auto& f) {
        f.Field("ignoreLayout", &LayoutElement::ignoreLayout);
        f.Field("minWidth", &LayoutElement::minWidth);
        f.Field("minHeight", &LayoutElement::minHeight);
        f.Field("preferredWidth", &LayoutElement::preferredWidth);
        f.Field("preferredHeight", &LayoutElement::preferredHeight);
        f.Field("flexibleWidth", &LayoutElement::flexibleWidth);
        f.Field("flexibleHeight", &LayoutElement::flexibleHeight);
    });
    // Animation components: their files load from content/Anim/ when the object wakes.
    UiTemplate::RegisterComponent<Animator>("Animator", [](auto& f) { f.Field("controller", &Animator::controller); });
    UiTemplate::RegisterComponent<SkeletonFigure>("SkeletonFigure",
                                                  [](auto& f) { f.Field("skeleton", &SkeletonFigure::skeleton); });
    RegisterPhysics();
    RegisterCircleCollider();
}

// --- the 2D physics components, whose settings go through their setters

// Reads a value of the entry and hands it to the setter; a value of the wrong kind is an error.
template <class T, class C, class V>
void ReadSetting(T& c, const json& j, TemplateContext& context, const char* name, void (C::*set)(V))
{
    // With a missing key the setter is not called at all, so the component keeps its own default.
    auto it = j.find(name);
    if (it == j.end()) return;
    // The setter may take its argument by const reference; decay gives a plain type that can be
    // declared and decoded into.
    std::decay_t<V> value{};
    if (!TemplateDecode(*it, value)) {
        context.Error(name, "has the wrong kind of value");
        return;
    }
    (c.*set)(value);
}

// Writes a value unless it is the default.
template <class T, class C, class V>
void WriteSetting(const T& c, const T& defaults, ordered_json& j, const char* name, V (C::*get)() const)
{
    const V value = (c.*get)();
    // A value that is left out comes back when read, since a newly added component starts with
    // that default. The test is exact, so even a tiny difference is written.
    if (value == (defaults.*get)()) return;
    j[name] = TemplateEncode(value);
}

// The list of known names must be kept in step with the reads in the same codec: a name that is
// read but not listed would take effect and still be reported as ignored.
void ReportUnknownSettings(const json& j, TemplateContext& context, std::initializer_list<const char*> known)
{
    for (auto it = j.begin(); it != j.end(); ++it) {
        // This key selects the codec and is present in every entry that gets this far.
        if (it.key() == "type") continue;
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) context.Warning(it.key(), "is not a field of " + context.component + "; ignored");
    }
}

// Used in both directions: text to value when reading, value to text when writing.
const std::initializer_list<std::pair<const char*, RigidbodyType2D>> kBodyTypes = {
    {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic}, {"Static", RigidbodyType2D::Static}};

// These codecs are filled in by hand, as the fields are reached through setters and getters and
// not through member pointers.
void RegisterPhysics()
{
    UiTemplate::Codec box;
    box.type = "BoxCollider2D";
    // Compares the exact type. A class derived from BoxCollider2D does not match, so it is not
    // written under this name with its own fields lost.
    box.matches = [](const Component& c) { return typeid(c) == typeid(BoxCollider2D); };
    box.add = [](GameObject& o) -> Component* { return o.AddComponent<BoxCollider2D>(); };
    box.read = [](Component& component, const json& j, TemplateContext& context) {
        // The cast relies on the order of calls: read gets a component that this codec's add has
        // just made, and write gets one that its matches has accepted.
        auto& c = static_cast<BoxCollider2D&>(component);
        ReadSetting(c, j, context, "isTrigger", &Collider2D::SetIsTrigger);
        ReadSetting(c, j, context, "offset", &Collider2D::SetOffset);
        ReadSetting(c, j, context, "size", &BoxCollider2D::SetSize);
        ReportUnknownSettings(j, context, {"isTrigger", "offset", "size"});
    };
    box.write = [](const Component& component, ordered_json& j, TemplateContext&) {
        const auto& c = static_cast<const BoxCollider2D&>(component);
        // Attached to no object; it exists only to supply the default values to compare with.
        const BoxCollider2D defaults;
        WriteSetting(c, defaults, j, "isTrigger", &Collider2D::IsTrigger);
        WriteSetting(c, defaults, j, "offset", &Collider2D::Offset);
        WriteSetting(c, defaults, j, "size", &BoxCollider2D::Size);
    };
    UiTemplate::RegisterCodec(std::move(box));

    UiTemplate::Codec body;
    body.type = "Rigidbody2D";
    body.matches = [](const Component& c) { return typeid(c) == typeid(Rigidbody2D); };
    body.add = [](GameObject& o) -> Component* { return o.AddComponent<Rigidbody2D>(); };
    body.read = [](Component& component, const json& j, TemplateContext& context) {
        auto& c = static_cast<Rigidbody2D&>(component);
        if (auto it = j.find("bodyType"); it != j.end()) {
            // Stays false both for a word that is not in the table and for a value that is not a
            // string, so one message covers the two cases.
            bool found = false;
            for (const auto& [text, value] : kBodyTypes) {
                if (it->is_string() && *it == text) {
                    c.SetBodyType(value);
                    found = true;
                }
            }
            if (!found) context.Error("bodyType", "is not one of Dynamic, Kinematic, Static");
        }
        ReadSetting(c, j, context, "gravityScale", &Rigidbody2D::SetGravityScale);
        ReadSetting(c, j, context, "mass", &Rigidbody2D::SetMass);
        ReadSetting(c, j, context, "drag", &Rigidbody2D::SetDrag);
        ReadSetting(c, j, context, "continuous", &Rigidbody2D::SetContinuous);
        ReportUnknownSettings(j, context, {"bodyType", "gravityScale", "mass", "drag", "continuous"});
    };
    body.write = [](const Component& component, ordered_json& j, TemplateContext&) {
        const auto& c = static_cast<const Rigidbody2D&>(component);
        const Rigidbody2D defaults;
        if (c.BodyType() != defaults.BodyType()) {
            // Looks the table up backwards to find the word for the value; it runs only when the
            // type is not the default.
            for (const auto& [text, value] : kBodyTypes) {
                if (value == c.BodyType()) j["bodyType"] = text;
            }
        }
        WriteSetting(c, defaults, j, "gravityScale", &Rigidbody2D::GravityScale);
        WriteSetting(c, defaults, j, "mass", &Rigidbody2D::Mass);
        WriteSetting(c, defaults, j, "drag", &Rigidbody2D::Drag);
        WriteSetting(c, defaults, j, "continuous", &Rigidbody2D::Continuous);
    };
    UiTemplate::RegisterCodec(std::move(body));
}

// A circle with its surface: a bouncing ball is a circle that loses nothing to friction.
void RegisterCircleCollider()
{
    UiTemplate::Codec circle;
    circle.type = "CircleCollider2D";
    circle.matches = [](const Component& c) { return typeid(c) == typeid(CircleCollider2D); };
    circle.add = [](GameObject& o) -> Component* { return o.AddComponent<CircleCollider2D>(); };
    circle.read = [](Component& component, const json& j, TemplateContext& context) {
        auto& c = static_cast<CircleCollider2D&>(component);
        ReadSetting(c, j, context, "isTrigger", &Collider2D::SetIsTrigger);
        ReadSetting(c, j, context, "offset", &Collider2D::SetOffset);
        ReadSetting(c, j, context, "radius", &CircleCollider2D::SetRadius);
        // The surface is set as a whole, so reading starts from the present one: an entry that
        // gives only "friction" keeps the present bounciness.
        PhysicsMaterial2D material = c.Material();
        bool wrong = false;
        for (auto [name, field] :
             {std::pair{"friction", &PhysicsMaterial2D::friction}, std::pair{"bounciness", &PhysicsMaterial2D::bounciness}}) {
            auto it = j.find(name);
            if (it == j.end()) continue;
            if (!TemplateDecode(*it, material.*field)) {
                context.Error(name, "has the wrong kind of value");
                wrong = true;
            }
        }
        // If either value is of the wrong kind, neither is applied, and the collider keeps the
        // surface it had.
        if (!wrong) c.SetMaterial(material);
        ReportUnknownSettings(j, context, {"isTrigger", "offset", "radius", "friction", "bounciness"});
    };
    circle.write = [](const Component& component, ordered_json& j, TemplateContext&) {
        const auto& c = static_cast<const CircleCollider2D&>(component);
        const CircleCollider2D defaults;
        WriteSetting(c, defaults, j, "isTrigger", &Collider2D::IsTrigger);
        WriteSetting(c, defaults, j, "offset", &Collider2D::Offset);
        WriteSetting(c, defaults, j, "radius", &CircleCollider2D::Radius);
        // Both surface values are written beside "radius" and not in an object of their own, which
        // is where the reader looks for them.
        if (c.Material().friction != defaults.Material().friction) j["friction"] = c.Material().friction;
        if (c.Material().bounciness != defaults.Material().bounciness) j["bounciness"] = c.Material().bounciness;
    };
    UiTemplate::RegisterCodec(std::move(circle));
}

// The result points into the codec table. Registering a codec can move or replace entries, so the
// pointer must not be kept across a registration.
const UiTemplate::Codec* CodecByName(const std::string& type)
{
    RegisterBuiltIns();
    for (const auto& c : Codecs()) {
        if (c.type == type) return &c;
    }
    return nullptr;
}

// The first codec whose matches accepts the component wins, in order of registration. Null means
// that the component is not template data, which is no error.
const UiTemplate::Codec* CodecOf(const Component& component)
{
    RegisterBuiltIns();
    for (const auto& c : Codecs()) {
        if (c.matches(component)) return &c;
    }
    return nullptr;
}

void ReadRect(RectTransform& t, const json& j, TemplateContext& context)
{
    // Makes faults read like "/Menu: rect.pivot". Component and pointer are left changed on
    // return, and BuildNode puts them back.
    context.component = "rect";
    context.pointer += "/rect";
    if (!j.is_object()) {
        context.Error("", "must be an object");
        return;
    }
    TemplateReader<RectTransform> r(t, j, context);
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
    r.Field("scale", &RectTransform::localScale);
    r.Field("rotation", &RectTransform::localRotation);
    r.ReportUnknown();
}

// Collects the fields in an object of its own, so that a rect with nothing but defaults adds no
// "rect" key at all.
void WriteRect(const RectTransform& t, ordered_json& out, TemplateContext& context)
{
    const RectTransform defaults;
    ordered_json j = ordered_json::object();
    TemplateWriter<RectTransform> w(t, defaults, j, context);
    w.Field("anchorMin", &RectTransform::anchorMin);
    w.Field("anchorMax", &RectTransform::anchorMax);
    w.Field("pivot", &RectTransform::pivot);
    w.Field("anchoredPosition", &RectTransform::anchoredPosition);
    w.Field("sizeDelta", &RectTransform::sizeDelta);
    w.Field("scale", &RectTransform::localScale);
    w.Field("rotation", &RectTransform::localRotation);
    if (!j.empty()) out["rect"] = j;
}

// Fills an object that the caller has already created: first its own fields, then its components,
// then its children by recursion. The caller must have set objectPath and pointer to this object.
// A fault is recorded and the walk goes on, so one pass finds as many faults as possible.
void BuildNode(GameObject* o, const json& j, TemplateContext& context)
{
    context.current = o;
    context.component.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const std::set<std::string> kKeys = {"name", "active", "tag", "rect", "components", "children"};
        // An unknown key is only a warning. "name" is known but not used here, as the caller
        // needed it to create the object.
        if (!kKeys.count(it.key())) context.Warning(it.key(), "is not a field of an object; ignored");
    }
    if (j.contains("active")) {
        // Applies to objects below the root; BuildAsleep removes this key from the root, which has
        // to stay inactive during the build.
        if (j["active"].is_boolean()) o->SetActive(j["active"].get<bool>());
        else context.Error("active", "must be true or false");
    }
    if (j.contains("tag")) {
        if (j["tag"].is_string()) o->SetTag(j["tag"].get<std::string>());
        else context.Error("tag", "must be a string");
    }
    // Kept because reading the rect and the components moves context.pointer, and the children's
    // pointers are built from this one.
    const std::string objectPointer = context.pointer;
    if (j.contains("rect")) ReadRect(*o->Transform(), j["rect"], context);
    context.pointer = objectPointer;
    if (j.contains("components")) {
        const json& list = j["components"];
        if (!list.is_array()) {
            context.component.clear();
            context.Error("components", "must be a list");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const json& c = list[i];
                const std::string entry = objectPointer + "/components/" + std::to_string(i);
                // Cleared for each entry, or a fault in this one would carry the name of the
                // component before it.
                context.component.clear();
                context.pointer = objectPointer;
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    // The message blames the object's "components" field while the pointer goes to
                    // the entry: for the third one it ends in "/components/2". The entry is
                    // skipped and the rest are still built.
                    context.ErrorAt(entry, "components", "has an entry without a \"type\"");
                    continue;
                }
                const std::string type = c["type"].get<std::string>();
                const UiTemplate::Codec* codec = CodecByName(type);
                if (!codec) {
                    context.ErrorAt(entry + "/type", "components", "has an unknown component type \"" + type + "\"");
                    continue;
                }
                // From here on the codec's faults are reported under the component's name and at
                // its own entry.
                context.component = type;
                context.pointer = entry;
                Component* added = codec->add(*o);
                codec->read(*added, c, context);
            }
        }
    }
    context.component.clear();
    context.pointer = objectPointer;
    if (!j.contains("children")) return;
    if (!j["children"].is_array()) {
        context.Error("children", "must be a list");
        return;
    }
    const std::string path = context.objectPath;
    const json& children = j["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        const json& child = children[i];
        const std::string childPointer = objectPointer + "/children/" + std::to_string(i);
        if (!child.is_object()) {
            // The previous child has left the context at its own place, so it is set back to this
            // object before the fault is reported.
            context.objectPath = path;
            context.pointer = objectPointer;
            context.ErrorAt(childPointer, "children", "has an entry that is not an object");
            continue;
        }
        // A missing name, or one that is not a string, becomes "GameObject" without a message.
        const std::string name =
            child.contains("name") && child["name"].is_string() ? child["name"].get<std::string>() : "GameObject";
        GameObject* c = GameObject::Create(name, o);
        context.objectPath = path + "/" + name;
        context.pointer = childPointer;
        BuildNode(c, child, context);
    }
    // Leaves the context at this object again, because a fault reported after the children, such
    // as a bad "active" on the root, must not name the last child.
    context.objectPath = path;
    context.pointer = objectPointer;
}

// The mirror of BuildNode. Anything at its default is left out: an active object has no "active"
// key, and "Untagged" is not written. ordered_json keeps the order of insertion, so the keys come
// out as they are added here, with the name first and the children last.
ordered_json WriteNode(const GameObject& o, TemplateContext& context)
{
    ordered_json j = ordered_json::object();
    j["name"] = o.Name();
    if (!o.ActiveSelf()) j["active"] = false;
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    // The context holds a non-const pointer, but the object is only read here.
    context.current = const_cast<GameObject*>(&o);
    WriteRect(*o.Transform(), j, context);
    ordered_json components = ordered_json::array();
    // Starts at 1 and so passes over component 0; the transform has already been written as
    // "rect".
    for (std::size_t i = 1; i < o.ComponentCount(); ++i) {
        const Component* c = o.ComponentAt(i);
        // An empty slot is treated like a component without a codec and skipped.
        const UiTemplate::Codec* codec = c ? CodecOf(*c) : nullptr;
        if (!codec) continue; // behaviours of the game are not template data
        ordered_json cj = ordered_json::object();
        cj["type"] = codec->type;
        context.component = codec->type;
        codec->write(*c, cj, context);
        components.push_back(cj);
    }
    context.component.clear();
    if (!components.empty()) j["components"] = components;
    ordered_json children = ordered_json::array();
    for (GameObject* c : o.Children()) children.push_back(WriteNode(*c, context));
    if (!children.empty()) j["children"] = children;
    return j;
}

} // namespace

void UiTemplate::RegisterCodec(Codec codec)
{
    // The built-ins go in first, so a codec registered under a built-in name replaces it;
    // otherwise the built-in would come later and overwrite the caller's.
    RegisterBuiltIns();
    for (auto& c : Codecs()) {
        if (c.type == codec.type) {
            // Replaced in place, so there is one codec for each type name and the search order
            // stays the same.
            c = std::move(codec);
            return;
        }
    }
    Codecs().push_back(std::move(codec));
}

namespace {

// Builds the tree asleep, so that no component wakes before its fields and references are set; the
// caller wakes it. `active` is what the template's root asks for.
GameObject* BuildAsleep(const json& j, GameObject* parent, TemplateContext& context, bool& active)
{
    // Null is returned only in this case. Other faults are counted in the context, and the tree is
    // still returned.
    if (!j.is_object()) {
        context.Error("", "a template must be an object");
        return nullptr;
    }
    const std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
    GameObject* root = GameObject::Create(name, parent);
    root->SetActive(false);
    context.root = root;
    // Paths in messages include the root's name, as in "/Menu/Play", whereas a reference to the
    // same object is written "/Play".
    context.objectPath = "/" + name;
    context.pointer.clear();
    // Works on a copy without "active"; with the key left in, BuildNode would apply it and could
    // wake the root before its components are read.
    json body = j;
    body.erase("active");
    BuildNode(root, body, context);
    context.ResolvePending();
    active = true;
    // Checked here because the key was taken out of the copy. BuildNode has put the context back
    // at the root, so the fault reads "/Menu: active must be true or false". A bad or missing
    // value counts as active.
    if (j.contains("active")) {
        if (j["active"].is_boolean()) active = j["active"].get<bool>();
        else context.Error("active", "must be true or false");
    }
    return root;
}

} // namespace

// Returns the tree even when some fields had faults, so a caller that cares must look at
// errorCount. A JSON value that is not an object gives null and a count of 1.
GameObject* UiTemplate::Build(const json& j, GameObject* parent, const std::string& source, int* errorCount)
{
    TemplateContext context;
    context.source = source;
    bool active = true;
    GameObject* root = BuildAsleep(j, parent, context, active);
    // The first moment at which components may wake: their fields are set and the references
    // resolved.
    if (root) root->SetActive(active);
    if (errorCount) *errorCount = context.errors;
    return root;
}

// Builds the tree only to collect its faults and destroys it before returning. The root is not
// activated, so the components are examined without being woken.
std::vector<DataError> UiTemplate::Check(const json& j, const std::string& source,
                                         const std::function<void(GameObject*)>& inspect)
{
    // A world is made only when none is current, so the check can also run outside a running game.
    // It is destroyed when the function returns, after the tree.
    std::optional<World> own;
    if (!World::CurrentOrNull()) own.emplace();
    std::vector<DataError> found;
    TemplateContext context;
    context.source = source;
    context.report = &found;
    bool active = true;
    if (GameObject* root = BuildAsleep(j, nullptr, context, active)) {
        // The callback sees the finished tree with its references resolved. It must not keep the
        // pointer, as the tree is destroyed on the next line.
        if (inspect) inspect(root);
        GameObject::DestroyImmediate(root);
    }
    return found;
}

// The given object counts as the root, so references are written relative to it and its own
// parents play no part.
ordered_json UiTemplate::ToJson(const GameObject& root)
{
    TemplateContext context;
    context.source = root.Name();
    context.root = const_cast<GameObject*>(&root);
    return WriteNode(root, context);
}

std::unique_ptr<UiTemplate> UiTemplate::FromJson(const json& j, std::string source)
{
    // Tested before the copy below is changed, since setting a key on a JSON list or number
    // throws.
    if (!j.is_object()) {
        Log::Error(source + ": a template must be an object");
        return nullptr;
    }
    std::unique_ptr<UiTemplate> t(new UiTemplate());
    t->source_ = source;
    // Only a literal false makes copies start inactive; a missing value or one of another kind
    // counts as true.
    t->rootActive_ = !j.contains("active") || !j["active"].is_boolean() || j["active"].get<bool>();
    json body = j;
    // Forces the prototype to stay inactive after Build, whatever the template asks for. The real
    // wish is kept in rootActive_ and applied to each copy.
    body["active"] = false;
    // Faults in fields do not stop the load; their number is kept in errors_ and the template is
    // returned with whatever could be built.
    GameObject* root = Build(body, nullptr, source, &t->errors_);
    if (!root) return nullptr;
    GameObject::DontDestroyOnLoad(root);
    t->prototype_ = root;
    return t;
}

std::unique_ptr<UiTemplate> UiTemplate::Load(const std::filesystem::path& contentRoot, std::string_view relativePath)
{
    namespace fs = std::filesystem;
    const fs::path relative(relativePath);
    const std::string name(relativePath);
    // has_root_name is tested separately because on Windows a path such as "C:menu.json" has a
    // drive and still counts as relative.
    bool safe = !relative.empty() && relative.is_relative() && !relative.has_root_name();
    // Any ".." part is refused, even in "a/../b.json", which would end up inside the folder.
    for (const auto& part : relative) safe = safe && part != "..";
    if (!safe) {
        Log::Error("UI template \"" + name + "\" is not a path inside the content folder");
        return nullptr;
    }
    // Opened as binary so that the bytes reach the parser unchanged on every platform.
    std::ifstream in(contentRoot / relative, std::ios::binary);
    if (!in) {
        Log::Error("UI template not found: " + name);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::unique_ptr<UiTemplate> tpl = FromText(text.str(), name, error);
    // The error text is set only when parsing fails. If the root is not an object, FromJson has
    // already logged it, and the empty text avoids a second message.
    if (!tpl && !error.empty()) Log::Error(error);
    return tpl;
}

// A null result with an empty error means that the text was valid JSON but not an object. Faults
// in single fields set no error text here.
std::unique_ptr<UiTemplate> UiTemplate::FromText(std::string_view text, const std::string& source, std::string& error)
{
    // The depth-limited parse keeps a hostile file from overflowing the stack in the walks below.
    JsonFile file = JsonFile::Parse(text, source);
    if (!file.Ok()) {
        error = file.error->ToString();
        return nullptr;
    }
    return FromJson(json(file.root), source);
}

UiTemplate::~UiTemplate()
{
    // The prototype lives in a world, so without a current one there is nothing to destroy. It may
    // also have been destroyed earlier, in which case Get gives null.
    if (World::CurrentOrNull()) {
        if (GameObject* p = prototype_.Get()) GameObject::DestroyImmediate(p);
    }
}

GameObject* UiTemplate::Instantiate(GameObject* parent) const
{
    const GameObject* p = prototype_.Get();
    if (!p) {
        Log::Error(source_ + ": the template is gone");
        return nullptr;
    }
    GameObject* copy = GameObject::Instantiate(*p, parent);
    // The prototype is inactive, so this call gives the copy the state that the template's root
    // asked for, once it is in place under its parent.
    copy->SetActive(rootActive_);
    return copy;
}

// --- sprites a tree names

void ForEachNamedSprite(GameObject* root,
                        const std::function<void(GameObject* object, const std::string& objectPath, const char* kind,
                                                 const std::string& sprite)>& visit)
{
    // Uses a stack of its own instead of recursion. Children are pushed in order and taken from
    // the end, so the last child is visited first. Paths start with the root's name and have no
    // leading slash.
    std::vector<std::pair<GameObject*, std::string>> stack;
    if (root) stack.emplace_back(root, root->Name());
    while (!stack.empty()) {
        // Object and path are moved out into locals before the pop, as they would otherwise refer
        // to an element that is gone.
        auto [o, path] = std::move(stack.back());
        stack.pop_back();
        // The same sprite is reported once for each place that names it. The callback must not
        // destroy the object, because its children are read afterwards.
        for (const Image* i : o->GetComponents<Image>()) {
            if (!i->spriteName.empty()) visit(o, path, "Image", i->spriteName);
        }
        for (const ParticleSystem* p : o->GetComponents<ParticleSystem>()) {
            if (!p->sprite.empty()) visit(o, path, "ParticleSystem", p->sprite);
        }
        for (const RichLabel* r : o->GetComponents<RichLabel>()) {
            for (const std::string& sprite : r->sprites) {
                if (!sprite.empty()) visit(o, path, "RichLabel", sprite);
            }
        }
        for (GameObject* c : o->Children()) stack.emplace_back(c, path + "/" + c->Name());
    }
}

std::string MissingSpriteMessage(const std::string& objectPath, const char* kind, const std::string& sprite)
{
    // Adds the leading slash that paths from ForEachNamedSprite lack.
    return "/" + objectPath + ": " + kind + " sprite \"" + sprite + "\" names no picture " + SpriteLibrary::ExpectedFile(sprite);
}

// --- binding

namespace {
// The innermost open capture on this thread; previous_ links it to the ones around it. Failures on
// other threads are not seen.
thread_local BindFailureCapture* tCapture = nullptr;
} // namespace

BindFailureCapture::BindFailureCapture() : previous_(tCapture)
{
    // Captures form a stack through previous_, so they must be destroyed in the reverse order of
    // their creation and on the same thread, as local variables are.
    tCapture = this;
}

BindFailureCapture::~BindFailureCapture()
{
    tCapture = previous_;
}

GameObject* BindObject(GameObject* root, std::string_view path)
{
    if (!root) {
        // Inner and outer captures alike receive the failure, so a nested capture does not hide it
        // from the one around it.
        for (BindFailureCapture* c = tCapture; c; c = c->previous_) c->failures_.push_back({"", std::string(path), ""});
        Log::Error("UI binding: no object to bind \"" + std::string(path) + "\" under");
        return nullptr;
    }
    // An empty path or "." means the root itself, which lets a caller bind a component on the
    // root.
    if (path.empty() || path == ".") return root;
    GameObject* found = root->Find(path);
    // The empty third argument tells LogBindFailure that the child is missing, not a component on
    // it.
    if (!found) LogBindFailure(root, path, "");
    return found;
}

// Records and logs one failure. An empty what means that no object was found at the path;
// otherwise what is a type name, possibly mangled, that the object there lacks.
void LogBindFailure(const GameObject* root, std::string_view path, std::string_view what)
{
    const std::string rootPath = root ? root->Path() : std::string("?");
    std::string type(what);
    int status = 0;
    if (!type.empty()) {
        // Turns a mangled name into a readable one. The buffer comes from malloc and has to be
        // released with free. If the text is no mangled name, it is used as it stands.
        if (char* demangled = abi::__cxa_demangle(type.c_str(), nullptr, nullptr, &status); demangled && status == 0) {
            type = demangled;
            std::free(demangled);
        }
        // rfind at position 0 tests for a prefix, and 8 is the length of "Engine::", so
        // "Engine::Button" becomes "Button".
        if (type.rfind("Engine::", 0) == 0) type.erase(0, 8);
    }
    // A null root is recorded as an empty path, while the log shows "?".
    for (BindFailureCapture* c = tCapture; c; c = c->previous_)
        c->failures_.push_back({root ? rootPath : "", std::string(path), type});
    if (what.empty()) {
        Log::Error("UI binding: " + rootPath + " has no child \"" + std::string(path) + "\"");
        return;
    }
    // A path of "" or "." names the root, so nothing is appended and the message does not end in a
    // stray slash or dot.
    const std::string at = path.empty() || path == "." ? rootPath : rootPath + "/" + std::string(path);
    Log::Error("UI binding: " + at + " has no " + type);
}

} // namespace Engine
