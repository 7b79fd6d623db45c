/*
 * Turns a JSON document into a read-only set of clips, states, parameters and transitions for an
 * animator. LoadFile reads and parses the bytes, then hands the document to Parse, which can also
 * be called directly. Parse fills the set in order of dependency: states are checked against the
 * clips already stored, and transitions against stored states and parameters, so the sections
 * cannot be reordered. A Reader does the typed field access and reports each problem it finds,
 * either to the caller's list or to the log. A rejected entry is skipped while the rest goes on
 * loading.
 */
#include "engine/anim/AnimationSet.h"

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

using nlohmann::json;

// "clips[2].events[0].time" as a JSON pointer: "/clips/2/events/0/time"; "(top)" is the document.
std::string PointerOf(std::string field)
{
    // The marker is five characters long, so "(top).clips" is cut to ".clips" and comes out as
    // "/clips".
    if (field.rfind("(top)", 0) == 0) field.erase(0, 5);
    std::string out;
    for (char c : field) {
        // An opening bracket starts a new segment just as a dot does, and the closing one
        // vanishes: "clips[2].name" becomes "clips/2/name".
        if (c == '[' || c == '.') out += '/';
        else if (c != ']') out += c;
    }
    // Fields that begin with a list name have no separator in front yet, so the leading slash is
    // added here.
    if (!out.empty() && out.front() != '/') out.insert(out.begin(), '/');
    return out.empty() ? "/" : out;
}

// Typed access to the fields of a JSON object, with one contract for String, Number and Bool: true
// means the caller may go on, false means the problem has been reported. `out` is written only on
// a good value, so whatever the caller put there beforehand acts as the default.
class Reader {
public:
    Reader(std::string source, std::vector<DataError>* report) : source_(std::move(source)), report_(report) {}

    // The list receives the field as a JSON pointer, while the log line keeps the dotted form.
    void Error(const std::string& field, const std::string& what) const
    {
        if (report_) report_->push_back(DataError{source_, PointerOf(field), what});
        else Log::Error("animation file " + source_ + ": " + field + ": " + what);
    }

    // The string at `key`; `fallback` when absent; an error when present and not a string.
    bool String(const json& object, const char* key, const std::string& field, std::string& out, bool required) const
    {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(field + "." + key, "missing");
            // An absent optional key is a success that leaves `out` alone; only an absent required
            // key fails.
            return !required;
        }
        if (!it->is_string()) {
            Error(field + "." + key, "must be a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    bool Number(const json& object, const char* key, const std::string& field, float& out, bool required) const
    {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(field + "." + key, "missing");
            return !required;
        }
        // Integers pass as well as fractions, so a length of 1 is as good as 1.0.
        if (!it->is_number()) {
            Error(field + "." + key, "must be a number");
            return false;
        }
        out = it->get<float>();
        return true;
    }
    bool Bool(const json& object, const char* key, const std::string& field, bool& out) const
    {
        auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_boolean()) {
            Error(field + "." + key, "must be true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }
    // The array at `key` of the object at `field` (absent is empty); null when it is not an array.
    const json* Array(const json& object, const char* key, const std::string& field = "(top)") const
    {
        // Static because its address is returned: an absent list then loops zero times, and
        // callers need to test only for the null that marks a wrong type.
        static const json empty = json::array();
        auto it = object.find(key);
        if (it == object.end()) return &empty;
        // A key that is present with the value null is not treated as absent; it is reported like
        // any other wrong type.
        if (!it->is_array()) {
            Error(field + "." + key, "must be an array");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string source_;
    // Not owned, so the list must outlive the reader. Null sends errors to the log.
    std::vector<DataError>* report_;
};

std::string At(const char* list, std::size_t i)
{
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// The property names as files spell them. The error text in ReadCurve repeats this list by hand,
// so a new entry has to be added in both places.
constexpr std::pair<const char*, CurveProperty> kCurveProperties[] = {
    {"alpha", CurveProperty::Alpha},   {"scaleX", CurveProperty::ScaleX}, {"scaleY", CurveProperty::ScaleY},
    {"scale", CurveProperty::Scale},   {"posX", CurveProperty::PosX},     {"posY", CurveProperty::PosY},
    {"active", CurveProperty::Active},
};

// One entry of a clip's "curves"; false (reported) when it is to be left out.
bool ReadCurve(const Reader& r, const json& c, const std::string& field, AnimationCurve& curve)
{
    if (!c.is_object()) {
        r.Error(field, "must be an object");
        return false;
    }
    std::string property;
    // The path is optional: an empty one makes Animator::ApplyCurves write to the animator's own
    // object.
    if (!r.String(c, "path", field, curve.path, false) || !r.String(c, "property", field, property, true)) return false;
    bool known = false;
    for (const auto& [name, value] : kCurveProperties) {
        if (property == name) {
            curve.property = value;
            known = true;
        }
    }
    if (!known) {
        r.Error(field + ".property",
                "unknown property \"" + property + "\" (known: alpha, scaleX, scaleY, scale, posX, posY, active)");
        return false;
    }
    auto keys = c.find("keys");
    // A curve without keys is refused, so every curve that Parse stores has at least one key.
    if (keys == c.end() || !keys->is_array() || keys->empty()) {
        r.Error(field + ".keys", keys == c.end() ? "missing" : "must be a non-empty array of [time, value] pairs");
        return false;
    }
    for (std::size_t k = 0; k < keys->size(); ++k) {
        const json& key = (*keys)[k];
        const std::string keyField = field + "." + At("keys", k);
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            r.Error(keyField, "must be a [time, value] pair of numbers");
            return false;
        }
        // Finiteness is tested on the converted floats, since a number such as 1e39 is valid JSON
        // but lies beyond the range of a float.
        const CurveKey read{key[0].get<float>(), key[1].get<float>()};
        if (!std::isfinite(read.time) || !std::isfinite(read.value)) {
            r.Error(keyField, "must be finite numbers");
            return false;
        }
        // Only a step back in time is refused. Keys at 0.5 and 0.5 pass, while 0.5 followed by 0.4
        // rejects the whole curve, leaving `curve` partly filled for the caller to discard.
        if (!curve.keys.empty() && read.time < curve.keys.back().time) {
            r.Error(keyField, "keys must be in time order");
            return false;
        }
        curve.keys.push_back(read);
    }
    return true;
}

} // namespace

// Returns null, after logging, when the file cannot be read or parsed. Bad entries inside a
// readable document go to the log too, because the two-argument Parse is used.
std::shared_ptr<const AnimationSet> AnimationSet::LoadFile(const std::filesystem::path& path)
{
    const auto read = AtomicFile::Read(path, JsonFile::kMaxBytes);
    if (!read.ok()) {
        Log::Error("animation file " + path.string() + ": cannot be read (" + read.error().reason + ")");
        return nullptr;
    }
    const auto& bytes = read.value();
    // The view borrows the bytes held by `read`, which therefore has to stay alive until parsing
    // is done.
    auto document = ParseJson<json>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!document.ok()) {
        const JsonParseError& e = document.error();
        // Only the too-deep error is logged with its position and message; the other kinds share
        // one general text.
        Log::Error("animation file " + path.string() + ": " +
                   (e.kind == JsonParseError::Kind::TooDeep ? e.pointer + ": " + e.message : "not valid JSON"));
        return nullptr;
    }
    return Parse(document.value(), path.string());
}

std::shared_ptr<const AnimationSet> AnimationSet::Parse(const json& document, const std::string& source)
{
    // The null list is what makes the Reader log instead of collecting.
    return Parse(document, source, nullptr);
}

std::shared_ptr<const AnimationSet> AnimationSet::Parse(const json& document, const std::string& source,
                                                        std::vector<DataError>* errors)
{
    const Reader r(source, errors);
    if (!document.is_object()) {
        r.Error("(top)", "must be an object");
        return nullptr;
    }
    auto set = std::make_shared<AnimationSet>();
    set->source_ = source;
    // The result is ignored on purpose of loading on: a sprite of the wrong type is reported, the
    // name stays empty and the rest of the document is still read.
    r.String(document, "sprite", "(top)", set->sprite_, false);

    if (const json* clips = r.Array(document, "clips")) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const json& c = (*clips)[i];
            const std::string field = At("clips", i);
            if (!c.is_object()) {
                r.Error(field, "must be an object");
                continue;
            }
            AnimationClip clip;
            // The chain stops at the first bad field, so these four reads give at most one error
            // per clip. An absent "loop" or "frameRate" keeps the default of AnimationClip.
            bool ok = r.String(c, "name", field, clip.name, true) && r.Number(c, "length", field, clip.length, true) &&
                r.Bool(c, "loop", field, clip.loop) && r.Number(c, "frameRate", field, clip.frameRate, false);
            // Written as a negation so that NaN is refused along with zero and negatives.
            // Animator::NormalizedTime divides by the length and relies on it being positive.
            if (ok && !(clip.length > 0.f)) {
                r.Error(field + ".length", "must be above 0");
                ok = false;
            }
            if (ok && !(clip.frameRate > 0.f)) {
                r.Error(field + ".frameRate", "must be above 0");
                ok = false;
            }
            // Only clips already accepted are searched: the first good clip keeps the name, and
            // one that was rejected earlier does not block it.
            if (ok && set->FindClip(clip.name)) {
                r.Error(field + ".name", "clip \"" + clip.name + "\" is defined twice");
                ok = false;
            }
            if (!ok) continue;
            const json* events = r.Array(c, "events", field);
            // A list of the wrong type gives null here, and the clip is kept without events.
            for (std::size_t j = 0; events && j < events->size(); ++j) {
                const json& e = (*events)[j];
                const std::string eventField = field + "." + At("events", j);
                if (!e.is_object()) {
                    r.Error(eventField, "must be an object");
                    continue;
                }
                AnimationEvent event;
                bool eventOk = r.Number(e, "time", eventField, event.time, true) &&
                    r.String(e, "name", eventField, event.name, false) &&
                    r.String(e, "parameter", eventField, event.parameter, false) &&
                    r.String(e, "message", eventField, event.message, false);
                // Both ends are allowed. In a clip of length 0.6, events at 0 and 0.6 are kept and
                // one at 0.7 is dropped.
                if (eventOk && (event.time < 0.f || event.time > clip.length)) {
                    r.Error(eventField + ".time", "must lie within the clip (0 to its length)");
                    eventOk = false;
                }
                // Animator::Fire delivers by message or by name, so an event with only a parameter
                // would reach nobody.
                if (eventOk && event.name.empty() && event.message.empty()) {
                    r.Error(eventField, "needs a name or a message");
                    eventOk = false;
                }
                if (eventOk) clip.events.push_back(std::move(event));
            }
            // Files may list events in any order. The stable sort keeps events that share a time
            // in the order of the file.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            const json* curves = r.Array(c, "curves", field);
            for (std::size_t j = 0; curves && j < curves->size(); ++j) {
                AnimationCurve curve;
                // A bad curve is dropped alone; the clip and its other curves remain.
                if (ReadCurve(r, (*curves)[j], field + "." + At("curves", j), curve)) clip.curves.push_back(std::move(curve));
            }
            set->clips_.push_back(std::move(clip));
        }
    }

    if (const json* states = r.Array(document, "states")) {
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string field = At("states", i);
            if (!s.is_object()) {
                r.Error(field, "must be an object");
                continue;
            }
            AnimatorState state;
            if (!r.String(s, "name", field, state.name, true)) continue;
            // The state's own name is the default clip, so a state with just the name "Walk" plays
            // the clip "Walk".
            state.clip = state.name;
            if (!r.String(s, "clip", field, state.clip, false) || !r.Number(s, "speed", field, state.speed, false)) continue;
            // Animator::Enter uses the clip of a state without a null check, so no state may be
            // stored whose clip does not exist.
            if (!set->FindClip(state.clip)) {
                r.Error(field + ".clip", "no clip named \"" + state.clip + "\"");
                continue;
            }
            set->states_.push_back(std::move(state));
        }
    }
    // Without states, every clip is a state of its own name.
    if (set->states_.empty()) {
        // This also applies when states were listed but each of them was rejected.
        for (const AnimationClip& clip : set->clips_) set->states_.push_back({clip.name, clip.name, 1.f});
    }
    // An absent default falls through to the first state without an error. A name that matches no
    // state is reported first. A value of the wrong type was already reported by String and leaves
    // the name empty, so it gets no second error.
    if (!r.String(document, "defaultState", "(top)", set->defaultState_, false) || !set->FindState(set->defaultState_)) {
        if (!set->defaultState_.empty()) r.Error("defaultState", "no state named \"" + set->defaultState_ + "\"");
        // With no states at all the default stays empty.
        set->defaultState_ = set->states_.empty() ? std::string() : set->states_.front().name;
    }

    if (const json* parameters = r.Array(document, "parameters")) {
        for (std::size_t i = 0; i < parameters->size(); ++i) {
            const json& p = (*parameters)[i];
            const std::string field = At("parameters", i);
            if (!p.is_object()) {
                r.Error(field, "must be an object");
                continue;
            }
            AnimatorParameter parameter;
            // A parameter without a "type" is a bool.
            std::string type = "bool";
            if (!r.String(p, "name", field, parameter.name, true) || !r.String(p, "type", field, type, false) ||
                !r.Bool(p, "default", field, parameter.defaultValue)) {
                continue;
            }
            if (type == "bool") {
                parameter.type = AnimatorParameterType::Bool;
            } else if (type == "trigger") {
                // A "default" given for a trigger is stored, but Animator::ResetParameters starts
                // triggers unset whatever it says.
                parameter.type = AnimatorParameterType::Trigger;
            } else {
                r.Error(field + ".type", "must be \"bool\" or \"trigger\"");
                continue;
            }
            set->parameters_.push_back(std::move(parameter));
        }
    }

    if (const json* transitions = r.Array(document, "transitions")) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string field = At("transitions", i);
            if (!t.is_object()) {
                r.Error(field, "must be an object");
                continue;
            }
            AnimatorTransition transition;
            if (!r.String(t, "from", field, transition.from, false) || !r.String(t, "to", field, transition.to, true) ||
                !r.Bool(t, "exitTime", field, transition.exitTime)) {
                continue;
            }
            // "Any" and an absent "from" both end up empty, which Animator::FindTransition reads
            // as a move from any state.
            if (transition.from == "Any") transition.from.clear();
            if (!transition.from.empty() && !set->FindState(transition.from)) {
                r.Error(field + ".from", "no state named \"" + transition.from + "\"");
                continue;
            }
            if (!set->FindState(transition.to)) {
                r.Error(field + ".to", "no state named \"" + transition.to + "\"");
                continue;
            }
            // One bad condition drops the whole transition. Leaving out just the condition would
            // let the move happen on fewer demands than the file makes.
            bool ok = true;
            const json* conditions = r.Array(t, "conditions", field);
            for (std::size_t j = 0; ok && conditions && j < conditions->size(); ++j) {
                const json& c = (*conditions)[j];
                const std::string conditionField = field + "." + At("conditions", j);
                AnimatorCondition condition;
                ok = c.is_object() && r.String(c, "parameter", conditionField, condition.parameter, true) &&
                    r.Bool(c, "value", conditionField, condition.value);
                // Short-circuits on `ok`, so the name is looked up only after the condition was
                // read in full.
                const bool known = ok &&
                    std::any_of(set->parameters_.begin(), set->parameters_.end(),
                                [&](const AnimatorParameter& p) { return p.name == condition.parameter; });
                if (ok && !known) {
                    r.Error(conditionField + ".parameter", "no parameter named \"" + condition.parameter + "\"");
                    ok = false;
                }
                if (ok) transition.conditions.push_back(std::move(condition));
            }
            // The order of the file is kept and matters: Animator::FindTransition takes the first
            // transition that holds.
            if (ok) set->transitions_.push_back(std::move(transition));
        }
    }
    return set;
}

std::shared_ptr<const AnimationSet> AnimationSet::DefaultFigure()
{
    // Built on the first call and shared by all later ones; the language makes this initialisation
    // happen once even with several threads.
    static const std::shared_ptr<const AnimationSet> figure = [] {
        auto set = std::make_shared<AnimationSet>();
        set->source_ = "(default figure)";
        // These clips bypass the checks of Parse, so an edit must keep lengths positive, names
        // unique and event times within the clip. The values are positional and depend on the
        // member order of AnimationClip and AnimationEvent.
        set->clips_ = {
            {"Idle_1", 1.f, true, 30.f, {}, {}},
            {"Walk", 0.8f, true, 30.f, {}, {}},
            {"Attack", 0.6f, false, 30.f, {{0.3f, "attack", "", ""}}, {}},
            {"Die", 0.8f, false, 30.f, {}, {}},
        };
        for (const AnimationClip& clip : set->clips_) set->states_.push_back({clip.name, clip.name, 1.f});
        set->defaultState_ = "Idle_1";
        return set;
    }();
    return figure;
}

// The pointer leads into `clips_` and is good only while the set lives. Parse, which is still
// growing that vector, tests it for null and does not keep it.
const AnimationClip* AnimationSet::FindClip(const std::string& name) const
{
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

// A linear search in which the first match wins. As with FindClip, the result must not outlive the
// set.
const AnimatorState* AnimationSet::FindState(const std::string& name) const
{
    for (const AnimatorState& state : states_) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

} // namespace Engine
