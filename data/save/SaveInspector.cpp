/*
 * Examines the bytes of a save file in three ways. Dump unpacks the container, reads the object
 * graph and prints it as JSON without mapping it to a game record. Check and Copy both go through
 * JudgeFile, which picks a record type from the file name, or failing that from the root class,
 * and lets JudgeAs run the game's own load on it. Copy also encodes the loaded record again and
 * wraps it in a new container. Each reports through an InspectResult, whose ok is set only once
 * the work has succeeded.
 */
#include "data/save/SaveInspector.h"

#include "data/save/SaveSchemas.h"
#include "engine/core/Format.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/SaveContainer.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <unordered_map>

namespace Halvek::Save {

namespace {

// Bounds the recursion between Value and Object. The root is at depth 0, so objects down to depth
// 63 are written out and those at 64 are cut.
constexpr int kMaxJsonDepth = 64;

// Turns one graph into JSON, in which shared objects and cycles appear as references. An instance
// serves a single graph, because its numbering is tied to the addresses of that graph's objects.
class JsonGraph {
public:
    // Passes depth on unchanged; Object adds one when it goes into its members or items.
    nlohmann::ordered_json Value(const Engine::NrbfValue& v, int depth)
    {
        using Kind = Engine::NrbfValue::Kind;
        switch (v.GetKind()) {
        case Kind::Null: return nullptr;
        case Kind::String: return std::string(*v.AsString());
        case Kind::Primitive: return Primitive(v);
        case Kind::Object: return Object(*v.AsObject(), depth);
        }
        return nullptr;
    }

private:
    static nlohmann::ordered_json Primitive(const Engine::NrbfValue& v)
    {
        using P = Engine::NrbfPrimitive;
        switch (v.Primitive()) {
        case P::Boolean: return *v.AsBoolean();
        case P::Single:
        case P::Double: {
            // JSON has no form for infinities or NaN, so they are written as strings instead of
            // being lost as null.
            const double d = v.Primitive() == P::Single ? static_cast<double>(*v.AsSingle()) : *v.AsDouble();
            if (std::isfinite(d)) return d;
            return std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
        }
        case P::Decimal: return std::string(*v.AsString());
        // Dates and time spans are wrapped in a tagged object so that a reader can tell them from
        // ordinary numbers.
        case P::DateTime: return nlohmann::ordered_json{{"$DateTime", *v.AsDateTime()}};
        case P::TimeSpan: return nlohmann::ordered_json{{"$TimeSpan", static_cast<std::int64_t>(v.Bits())}};
        // Kept unsigned, since values from 2^63 upwards do not fit a signed 64-bit integer.
        case P::UInt64: return static_cast<std::uint64_t>(v.Bits());
        default:
            if (const auto i = v.AsInteger()) return *i;
            return nullptr;
        }
    }

    nlohmann::ordered_json Object(const Engine::NrbfObject& object, int depth)
    {
        // An object met before, including one still being written further up, becomes a reference
        // to its number.
        if (auto it = ids_.find(&object); it != ids_.end()) return nlohmann::ordered_json{{"$ref", it->second}};
        const int id = static_cast<int>(ids_.size()) + 1;
        // Must happen before the members are visited, or an object that reaches itself would
        // recurse until the depth limit. Numbers start at 1 with the root and follow the order of
        // first meeting.
        ids_.emplace(&object, id);
        // A cut object keeps its number, so a later meeting gives a reference to the cut entry
        // even if it comes at a shallower depth.
        if (depth >= kMaxJsonDepth) return nlohmann::ordered_json{{"$id", id}, {"$cut", "nested too deeply"}};
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        out["$id"] = id;
        if (object.GetKind() == Engine::NrbfObject::Kind::Class) {
            const auto& cls = static_cast<const Engine::NrbfClass&>(object);
            out["$class"] = cls.Name();
            nlohmann::ordered_json members = nlohmann::ordered_json::object();
            for (std::size_t i = 0; i < cls.MemberCount(); ++i) {
                // Names and values are matched by index. Were a name to occur twice, the later
                // value would replace the earlier one.
                members[cls.Layout().memberNames[i]] = Value(cls.At(i), depth + 1);
            }
            out["members"] = std::move(members);
        } else {
            const auto& array = static_cast<const Engine::NrbfArray&>(object);
            out["$array"] = array.Element().TypeName();
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const Engine::NrbfValue& item : array.Items()) items.push_back(Value(item, depth + 1));
            out["items"] = std::move(items);
        }
        return out;
    }

    // The keys are plain addresses, so the graph has to outlive this object.
    std::unordered_map<const Engine::NrbfObject*, int> ids_;
};

// An empty error means that every step succeeded and graph is set; otherwise graph stays null.
struct Decoded {
    Engine::SaveContainerDecode container;
    std::unique_ptr<Engine::NrbfGraph> graph;
    std::string error;
};

Decoded Decode(std::span<const std::uint8_t> file)
{
    Decoded d;
    // Checked first, so an oversized file is turned away before any unpacking.
    if (file.size() > Engine::SaveContainer::kMaxFileBytes) {
        d.error = Engine::Format("the file is larger than {0} bytes", Engine::SaveContainer::kMaxFileBytes);
        return d;
    }
    d.container = Engine::SaveContainer::DecodeAny(file);
    if (!d.container.Ok()) {
        d.error = "container: " + d.container.error;
        return d;
    }
    auto read = Engine::NrbfReader::Read(d.container.payload);
    if (!read.ok()) {
        // The offset counts from the start of the unpacked payload, not of the file.
        d.error = Engine::Format("graph: {0} (offset {1})", read.error().message, read.error().offset);
        return d;
    }
    d.graph = std::move(read).value();
    return d;
}

nlohmann::ordered_json Header(const Engine::SaveContainerDecode& c)
{
    // A container without a header shows up as a null header in the dump rather than as invented
    // versions.
    if (!c.hasHeader) return nullptr;
    return {{"signatureOk", c.signatureOk}, {"mainVersion", c.mainVersion}, {"subVersion", c.subVersion}};
}

} // namespace

InspectResult SaveInspector::Dump(std::span<const std::uint8_t> file)
{
    InspectResult result;
    Decoded d = Decode(file);
    if (!d.error.empty()) {
        result.error = d.error;
        return result;
    }
    nlohmann::ordered_json out;
    out["header"] = Header(d.container);
    out["objects"] = d.graph->ObjectCount();
    JsonGraph json;
    out["root"] = json.Value(d.graph->Root(), 0);
    // Text that is not valid UTF-8 gets replacement characters; the library's default would throw
    // instead.
    result.text = out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    result.ok = true;
    return result;
}

namespace {

using Corvale::Framework::Runtime::SaveComponent;
using Corvale::Framework::Runtime::SaveFileVerdict;

enum class Record { None, Player, General, Roulette };

// Only the part after the last slash counts and it must match exactly: saves/Player is a player
// record, while Player.old is None and leaves the choice to the root class.
Record RecordOfName(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    if (base == "Player") return Record::Player;
    if (base == "GeneralInfo") return Record::General;
    if (base == "RouletteInfo") return Record::Roulette;
    return Record::None;
}

// The record a root class names, for a file whose name is none of the game's.
Record RecordOfRoot(std::span<const std::uint8_t> graph, std::string* rootName)
{
    const auto read = Engine::NrbfReader::Read(graph);
    if (!read.ok()) return Record::None;
    // Null when the root is not a class instance, for example an array. rootName then stays empty,
    // which JudgeFile uses to choose its message.
    const Engine::NrbfClass* root = read.value()->Root().AsClass();
    if (!root) return Record::None;
    *rootName = root->Name();
    if (root->Name() == SaveClass<Logic::PlayerLogic>::name) return Record::Player;
    if (root->Name() == SaveClass<Logic::GeneralInfo>::name) return Record::General;
    if (root->Name() == SaveClass<Logic::RouletteInfo>::name) return Record::Roulette;
    return Record::None;
}

// What the game decides, and the record's graph bytes written again by the game's encoder.
struct Judged {
    // Filled even when the load fails, as Refusal needs its kind.
    SaveFileVerdict file;
    std::string record; // the class read
    bool loads = false;
    std::string error;
    // Empty unless re-encoding was asked for and worked.
    std::vector<std::uint8_t> reencoded;
};

template <class C>
void JudgeAs(Judged& out, std::span<const std::uint8_t> bytes, bool reencode)
{
    // Starts from the whole file rather than an unpacked graph, so the container is judged here
    // even if JudgeFile has already done so to find the type.
    LoadVerdict<C> verdict = JudgeLoad<C>(bytes, SaveComponent::kDefaultSignature, SaveComponent::kDefaultMainVersion);
    out.file = std::move(verdict.file);
    out.record = SaveClass<C>::name;
    out.loads = verdict.record != nullptr;
    out.error = verdict.error;
    if (!out.loads || !reencode) return;
    Engine::Result<std::vector<std::uint8_t>> written = Encode(*verdict.record);
    if (!written.ok()) {
        // A record that loads but cannot be written back counts as a failure, so Copy never goes
        // on with empty bytes.
        out.loads = false;
        out.error = "the game cannot write the record back: " + written.error();
        return;
    }
    out.reencoded = std::move(written).value();
}

Judged JudgeFile(std::string_view fileName, std::span<const std::uint8_t> bytes, bool reencode)
{
    Judged out;
    // A known name decides the type whatever the file holds, so a file named Player is always
    // judged as a PlayerLogic.
    Record record = RecordOfName(fileName);
    if (record == Record::None) {
        // No name of the game's: the container first, then the record its root names.
        out.file = SaveComponent::Judge(bytes, SaveComponent::kDefaultSignature, SaveComponent::kDefaultMainVersion);
        if (out.file.kind != SaveFileVerdict::Kind::Good) {
            out.error = out.file.error;
            return out;
        }
        std::string rootName;
        record = RecordOfRoot(out.file.graph, &rootName);
        if (record == Record::None) {
            out.error = rootName.empty() ? "the graph has no object root the game reads"
                                         : "the root class " + rootName + " is no save of the game";
            return out;
        }
    }
    switch (record) {
    case Record::Player: JudgeAs<Logic::PlayerLogic>(out, bytes, reencode); break;
    case Record::General: JudgeAs<Logic::GeneralInfo>(out, bytes, reencode); break;
    case Record::Roulette: JudgeAs<Logic::RouletteInfo>(out, bytes, reencode); break;
    case Record::None: break;
    }
    return out;
}

// Meant for a Judged whose loads is false. A Good container falls through to the last message,
// since the trouble then lies in the record and not in its wrapping.
std::string Refusal(const Judged& j)
{
    switch (j.file.kind) {
    case SaveFileVerdict::Kind::TooOld: return "refused: " + j.error + " (the game keeps a copy as .old and starts afresh)";
    case SaveFileVerdict::Kind::Damaged: return "damaged: " + j.error + " (the game keeps it aside as .damaged)";
    case SaveFileVerdict::Kind::Good: break;
    }
    return "damaged: the graph does not read as " + j.record + ": " + j.error + " (the game keeps it aside as .damaged)";
}

} // namespace

// Stops after the load, with no re-encoding. An older sub version or a wrong signature only adds a
// remark to the text and does not make the check fail.
InspectResult SaveInspector::Check(std::string_view fileName, std::span<const std::uint8_t> file)
{
    InspectResult result;
    const Judged judged = JudgeFile(fileName, file, false);
    if (!judged.loads) {
        result.error = Refusal(judged);
        return result;
    }
    result.ok = true;
    result.text = Engine::Format("loads as {0}, main version {1}, sub version {2}", judged.record, judged.file.mainVersion,
                                 judged.file.subVersion);
    if (judged.file.subVersion < SaveComponent::kDefaultSubVersion) result.text += " (upgraded when read)";
    if (!judged.file.signatureOk) result.text += "; the signature is wrong (logged, still loaded)";
    return result;
}

InspectResult SaveInspector::Copy(std::string_view fileName, std::span<const std::uint8_t> file)
{
    InspectResult result;
    const Judged judged = JudgeFile(fileName, file, true);
    if (!judged.loads) {
        result.error = Refusal(judged);
        return result;
    }
    // The new header takes the game's default signature but the main and sub version found in the
    // source file.
    Engine::Result<std::vector<std::uint8_t>> written = SaveComponent::EncodeFile(
        SaveComponent::kDefaultSignature, judged.file.mainVersion, judged.file.subVersion, judged.reencoded);
    if (!written.ok()) {
        result.error = written.error();
        return result;
    }
    result.ok = true;
    result.bytes = std::move(written).value();
    // Reads the size from result.bytes because written has just been moved from; it is the size of
    // the whole new file, container included.
    result.text = Engine::Format("{0}, {1} bytes", judged.record, result.bytes.size());
    return result;
}

} // namespace Halvek::Save
