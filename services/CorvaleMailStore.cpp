/*
 * Converts the mail store to and from its binary object-graph form: EncodeMailStore builds a typed
 * graph and writes it, DecodeMailStore parses bytes and rebuilds the map of mailboxes. The writer
 * names classes, generic collections and members exactly as the reader looks them up, so a name
 * changed on one side must change on the other. The reader treats the bytes as unproven: type
 * names, counts, text lengths, repeated references and enum ranges are checked before data is
 * kept. Its first failure ends the decoding and becomes the result's error, and no partly read
 * store is returned. Each call makes its own writer or reader, because both gather state while
 * they work.
 */
#include "services/CorvaleMailStore.h"

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfView.h"
#include "engine/serial/NrbfWriter.h"

#include <limits>
#include <unordered_set>

namespace CorvaleMail::Runtime::Data {

namespace {

using Engine::NrbfType;
using Engine::NrbfValue;
using Engine::NrbfView;

// Built on the first call and handed out by reference afterwards, like the three type functions
// below. The member declarations and the collections filled later take the same object, so a
// list's declared and actual element types cannot drift apart.
const NrbfType& MailInfoType()
{
    static const NrbfType type = NrbfType::Class(std::string(kMailInfoClass), std::string(kMailLibrary));
    return type;
}
const NrbfType& ClientType()
{
    static const NrbfType type = NrbfType::Class(std::string(kClientMailDataClass), std::string(kMailLibrary));
    return type;
}
const NrbfType& StateType()
{
    static const NrbfType type = NrbfType::Enum(std::string(kMailReadStateEnum), std::string(kMailLibrary));
    return type;
}
const NrbfType& VersionType()
{
    static const NrbfType type = NrbfType::SystemClass("System.Version");
    return type;
}

// Turns one store into nodes of its own graph. The returned values refer to objects made by that
// graph, so the writer must stay alive until the graph has been written. Layouts are made on first
// use and then shared by all objects of their class.
class StoreWriter {
public:
    NrbfValue Store(const MailStore& store)
    {
        std::vector<std::pair<NrbfValue, NrbfValue>> pairs;
        for (const auto& [id, box] : store) {
            // A null mailbox pointer is written as a null value. It does not come back as null:
            // the reader puts a default mailbox under that id.
            pairs.emplace_back(NrbfValue::String(id), box ? Client(*box) : NrbfValue());
        }
        return graph.Dictionary(NrbfType::String(), ClientType(), std::move(pairs));
    }

    Engine::NrbfGraph graph;

private:
    NrbfValue Client(const ClientMailData& box)
    {
        // The order of the names here fixes the slots used with At below: 0 is LastReceivedId, 1
        // ReceivedMails, 2 MailStates. Moving a name without moving its index would store a value
        // under the wrong member.
        if (!clientLayout) {
            clientLayout = graph.Layout(std::string(kClientMailDataClass), std::string(kMailLibrary),
                                        {{"LastReceivedId", NrbfType::Int64()},
                                         {"ReceivedMails", NrbfType::ListOf(MailInfoType())},
                                         {"MailStates", NrbfType::DictionaryOf(NrbfType::Int64(), StateType())}});
        }
        std::vector<NrbfValue> mails;
        mails.reserve(box.ReceivedMails.size());
        for (const MailInfo& mail : box.ReceivedMails) mails.push_back(Mail(mail));
        std::vector<std::pair<NrbfValue, NrbfValue>> states;
        for (const auto& [id, state] : box.MailStates) {
            // The state is stored as its number, so renumbering the enumerators would change the
            // meaning of stores already written.
            states.emplace_back(NrbfValue::Int64(id), graph.Enum(StateType(), static_cast<std::int32_t>(state)));
        }
        Engine::NrbfClass* c = graph.NewClass(clientLayout);
        c->At(0) = NrbfValue::Int64(box.LastReceivedId);
        c->At(1) = graph.List(MailInfoType(), std::move(mails));
        c->At(2) = graph.Dictionary(NrbfType::Int64(), StateType(), std::move(states));
        return NrbfValue::Object(c);
    }

    NrbfValue Mail(const MailInfo& mail)
    {
        // Eleven members, filled by position as slots 0 to 10 below. The reader finds them by
        // name, so a renamed member would be taken as absent and keep its start value.
        if (!mailLayout) {
            const NrbfType text = NrbfType::String();
            mailLayout = graph.Layout(std::string(kMailInfoClass), std::string(kMailLibrary),
                                      {{"Id", NrbfType::Int64()},
                                       {"Title", text},
                                       {"CreateTime", NrbfType::Int64()},
                                       {"Content", text},
                                       {"InvalidTime", NrbfType::Int64()},
                                       {"ExtraInfo", text},
                                       {"From", text},
                                       {"To", text},
                                       {"Version", text},
                                       {"Channel", text},
                                       {"_version", VersionType()}});
        }
        Engine::NrbfClass* c = graph.NewClass(mailLayout);
        c->At(0) = NrbfValue::Int64(mail.Id);
        c->At(1) = NrbfValue::String(mail.Title);
        c->At(2) = NrbfValue::Int64(mail.CreateTime);
        c->At(3) = NrbfValue::String(mail.Content);
        c->At(4) = NrbfValue::Int64(mail.InvalidTime);
        c->At(5) = NrbfValue::String(mail.ExtraInfo);
        c->At(6) = NrbfValue::String(mail.From);
        c->At(7) = NrbfValue::String(mail.To);
        c->At(8) = NrbfValue::String(mail.Version);
        c->At(9) = NrbfValue::String(mail.Channel);
        // Slot 10 is assigned only when the mail has a parsed version; the reader takes an absent
        // or null member as no version.
        if (mail._version) c->At(10) = Version(*mail._version);
        return NrbfValue::Object(c);
    }

    // Fills all four components whatever the length of v: {1, 2} becomes 1, 2, -1, -1, which the
    // reader turns back into {1, 2}. Components after the fourth would not be stored.
    NrbfValue Version(const MailVersionValue& v)
    {
        if (!versionLayout) {
            versionLayout = graph.Layout("System.Version", "",
                                         {{"_Major", NrbfType::Int32()},
                                          {"_Minor", NrbfType::Int32()},
                                          {"_Build", NrbfType::Int32()},
                                          {"_Revision", NrbfType::Int32()}});
        }
        Engine::NrbfClass* c = graph.NewClass(versionLayout);
        // System.Version keeps -1 for a component the text did not have.
        for (std::size_t i = 0; i < 4; ++i) c->At(i) = NrbfValue::Int32(i < v.size() ? v[i] : -1);
        return NrbfValue::Object(c);
    }

    std::shared_ptr<const Engine::NrbfLayout> clientLayout, mailLayout, versionLayout;
};

// The type arguments' names of a generic type name, without their libraries:
// "List`1[[A.B, Lib, Version=...]]" gives {"A.B"}.
std::vector<std::string_view> GenericArguments(std::string_view name)
{
    // The results are views into name and are valid only as long as its characters are.
    std::vector<std::string_view> args;
    const std::size_t open = name.find('[');
    // An empty name has no '[', so the first test ends the condition before back() is called on
    // it.
    if (open == std::string_view::npos || name.back() != ']') return args;
    std::string_view rest = name.substr(open + 1, name.size() - open - 2);
    while (!rest.empty()) {
        if (rest.front() == ',') rest.remove_prefix(1);
        if (rest.size() < 2 || rest.front() != '[') return {};
        // An argument ends at the first ']'. One that is itself generic therefore breaks the scan:
        // "[A`1[[B, L]], M]" leaves "], M]" after the first step, which does not start with '[',
        // so the result is empty and matches no expected list.
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos) return {};
        const std::string_view arg = rest.substr(1, close - 1);
        args.push_back(arg.substr(0, arg.find(',')));
        rest.remove_prefix(close + 1);
    }
    return args;
}

// Reads one store from a parsed view. Methods that return false have recorded an error, and what
// they were filling may be half done and must be dropped. The visited objects and the text total
// add up over the whole store, so a reader must not be reused for a second one.
class StoreReader {
public:
    explicit StoreReader(const MailStoreLimits& limits) : limits_(limits) {}

    bool Store(const NrbfView::Value& root, MailStore& out)
    {
        const auto pairs = Dictionary(root, "System.String", kClientMailDataClass, "the store");
        if (!pairs) return false;
        if (pairs->size() > limits_.maxClients) return Fail("the store holds more mailboxes than allowed");
        for (const auto& [key, value] : *pairs) {
            std::string id;
            // The IsString test is needed besides Text, because Text accepts null as an empty text
            // and a null key would otherwise become the client id "".
            if (!key.IsString() || !Text(key, id)) return Fail("a mailbox's key is not a text");
            auto box = std::make_shared<ClientMailData>();
            // The box exists before the null test, so a decoded store holds no null pointers.
            if (!value.IsNull() && !Client(value, *box)) return false;
            if (!out.emplace(std::move(id), std::move(box)).second) return Fail("a client id appears twice");
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string message)
    {
        // The first message wins. Callers can add a general failure on the way out, such as the
        // one for a mail's members, without hiding the precise cause found deeper down.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Each object of a store is written once, where it is used: one met again is a shared or circular
    // reference of a file no client wrote, and would let a small file expand without bound.
    bool FirstVisit(const NrbfView::Object& object)
    {
        if (seen_.insert(object.Index()).second) return true;
        return Fail("an object of the store is referred to twice");
    }

    // Returns the object only if it has the expected class name and was not met before. Calling it
    // twice for the same value fails the second time, so each object must be looked up once and
    // the pointer kept.
    const NrbfView::Object* ClassNamed(const NrbfView::Value& value, std::string_view name, std::string_view what)
    {
        const NrbfView::Object* c = value.AsClass();
        if (!c || c->Name() != name) {
            Fail(std::string(what) + " is not a " + std::string(name));
            return nullptr;
        }
        return FirstVisit(*c) ? c : nullptr;
    }

    bool Generic(const NrbfView::Value& value, std::string_view generic, std::vector<std::string_view> args,
                 std::string_view what)
    {
        const NrbfView::Object* c = value.AsClass();
        // The arguments must match in number and order, but GenericArguments has dropped their
        // libraries, so a different library version in the name is accepted.
        if (!c || !Engine::NrbfShapes::IsGeneric(c->Name(), generic) || GenericArguments(c->Name()) != args) {
            return Fail(std::string(what) + " is not the expected " + std::string(generic));
        }
        if (!FirstVisit(*c)) return false;
        // The list's array and the dictionary's pair array are objects of their own.
        for (const char* inner : {"_items", "KeyValuePairs"}) {
            const NrbfView::Value* member = c->Member(inner);
            // A List has no KeyValuePairs and a Dictionary no _items, so a missing member is
            // normal here. Whether the collection can be read at all is decided later by ListItems
            // or DictionaryPairs.
            if (member && member->AsArray() && !FirstVisit(*member->AsArray())) return false;
        }
        return true;
    }

    // Checks the type before it reads the pairs. An empty optional comes with a recorded error, so
    // callers only pass the failure on.
    std::optional<std::vector<std::pair<NrbfView::Value, NrbfView::Value>>> Dictionary(const NrbfView::Value& value,
                                                                                       std::string_view key,
                                                                                       std::string_view item,
                                                                                       std::string_view what)
    {
        if (!Generic(value, "System.Collections.Generic.Dictionary`2", {key, item}, what)) return std::nullopt;
        auto pairs = NrbfView::DictionaryPairs(value);
        if (!pairs) Fail(std::string(what) + " is not a readable Dictionary");
        return pairs;
    }

    // Copies a text out of the view, with null read as empty. Lengths are in bytes and are checked
    // before the copy; the total covers client ids as well as the mails' texts.
    bool Text(const NrbfView::Value& value, std::string& out)
    {
        if (value.IsNull()) {
            out.clear();
            return true;
        }
        const std::optional<std::string_view> text = value.AsString();
        if (!value.IsString() || !text) return Fail("expected a text");
        if (text->size() > limits_.maxStringBytes) return Fail("a text is longer than allowed");
        totalText_ += text->size();
        if (totalText_ > limits_.maxTotalStringBytes) return Fail("the store's texts are longer than allowed");
        out.assign(*text);
        return true;
    }

    bool Integer(const NrbfView::Value* value, std::int64_t& out, std::string_view what)
    {
        if (!value) return true; // a member the file lacks keeps its start value
        const std::optional<std::int64_t> i = value->AsInteger();
        if (!i) return Fail(std::string(what) + " is not an integer");
        out = *i;
        return true;
    }

    // Missing or null collections leave the mailbox's own empty ones. For those present, the type
    // is checked first, then the count, then the entries.
    bool Client(const NrbfView::Value& value, ClientMailData& box)
    {
        const NrbfView::Object* c = ClassNamed(value, kClientMailDataClass, "a mailbox");
        if (!c) return false;
        if (!Integer(c->Member("LastReceivedId"), box.LastReceivedId, "LastReceivedId")) return false;
        if (const NrbfView::Value* list = c->Member("ReceivedMails"); list && !list->IsNull()) {
            if (!Generic(*list, "System.Collections.Generic.List`1", {kMailInfoClass}, "ReceivedMails")) return false;
            const auto items = NrbfView::ListItems(*list);
            if (!items) return Fail("ReceivedMails is not a readable List");
            // Must come before the reserve, which would otherwise allocate for whatever count the
            // file claims.
            if (items->size() > limits_.maxMailsPerClient) return Fail("a mailbox holds more mails than allowed");
            box.ReceivedMails.reserve(items->size());
            for (const NrbfView::Value& item : *items) {
                if (item.IsNull()) return Fail("a mail of ReceivedMails is null");
                MailInfo& mail = box.ReceivedMails.emplace_back();
                if (!Mail(item, mail)) return false;
            }
        }
        if (const NrbfView::Value* states = c->Member("MailStates"); states && !states->IsNull()) {
            const auto pairs = Dictionary(*states, "System.Int64", kMailReadStateEnum, "MailStates");
            if (!pairs) return false;
            if (pairs->size() > limits_.maxStatesPerClient) return Fail("a mailbox holds more states than allowed");
            for (const auto& [key, state] : *pairs) {
                const std::optional<std::int64_t> id = key.AsInt64();
                if (!id) return Fail("a key of MailStates is not an Int64");
                // A state may come as an enum object or as another value. An object must carry the
                // enum's name and be new; anything else is left to EnumValue below. If FirstVisit
                // was what failed, its message about the double reference is the one kept.
                if (const NrbfView::Object* e = state.AsClass(); e && (e->Name() != kMailReadStateEnum || !FirstVisit(*e))) {
                    return Fail("a value of MailStates is not an EnumMailReadState");
                }
                const std::optional<std::int64_t> v = NrbfView::EnumValue(state);
                // The range check makes the cast below valid and takes VersionMismatch as the
                // highest state. A state added after it would be written but refused on reading
                // until this bound is moved.
                if (!v || *v < 0 || *v > static_cast<std::int64_t>(EnumMailReadState::VersionMismatch)) {
                    return Fail("a value of MailStates is not a read state");
                }
                if (!box.MailStates.emplace(*id, static_cast<EnumMailReadState>(*v)).second) {
                    return Fail("a mail id appears twice in MailStates");
                }
            }
        }
        return true;
    }

    bool Mail(const NrbfView::Value& value, MailInfo& mail)
    {
        const NrbfView::Object* c = ClassNamed(value, kMailInfoClass, "a mail");
        if (!c) return false;
        // An absent member keeps its start value, while one stored as null becomes an empty text.
        const auto text = [&](const char* name, std::string& out) {
            const NrbfView::Value* member = c->Member(name);
            return !member || Text(*member, out);
        };
        if (!Integer(c->Member("Id"), mail.Id, "Id") || !text("Title", mail.Title) ||
            !Integer(c->Member("CreateTime"), mail.CreateTime, "CreateTime") || !text("Content", mail.Content) ||
            !Integer(c->Member("InvalidTime"), mail.InvalidTime, "InvalidTime") || !text("ExtraInfo", mail.ExtraInfo) ||
            !text("From", mail.From) || !text("To", mail.To) || !text("Version", mail.Version) ||
            !text("Channel", mail.Channel)) {
            return Fail("a mail's members are not readable");
        }
        if (const NrbfView::Value* version = c->Member("_version"); version && !version->IsNull()) {
            const NrbfView::Object* v = ClassNamed(*version, "System.Version", "a mail's _version");
            if (!v) return false;
            MailVersionValue parts;
            bool ended = false;
            // Unlike a mail's other members, all four components must be present. 1, 2, -1, -1
            // gives {1, 2}; 1, -1, -1, -1 is refused because a version needs at least two numbers;
            // 1, 2, -1, 4 is refused because a number follows a gap.
            for (const char* name : {"_Major", "_Minor", "_Build", "_Revision"}) {
                const NrbfView::Value* part = v->Member(name);
                const std::optional<std::int32_t> n = part ? part->AsInt32() : std::nullopt;
                if (!n) return Fail("a mail's _version lacks " + std::string(name));
                // System.Version keeps -1 for the components its text lacked, which only ever trail.
                if (*n < 0) {
                    if (parts.size() < 2) return Fail("a mail's _version is not a version");
                    ended = true;
                } else if (ended) {
                    return Fail("a mail's _version is not a version");
                } else {
                    parts.push_back(*n);
                }
            }
            mail._version = std::move(parts);
        }
        return true;
    }

    // Held by reference, so the limits must outlive the reader.
    const MailStoreLimits& limits_;
    std::unordered_set<std::size_t> seen_;
    std::size_t totalText_ = 0;
    std::string error_;
};

} // namespace

// The root has to be set before the graph is written. No MailStoreLimits apply here; they are
// checked when the bytes are decoded.
Engine::Result<std::vector<std::uint8_t>> EncodeMailStore(const MailStore& store)
{
    StoreWriter writer;
    writer.graph.SetRoot(writer.Store(store));
    return Engine::NrbfWriter::Write(writer.graph);
}

// Works in two stages: the view parses the bytes under general caps, then StoreReader checks the
// shape and the exact limits. The texts are copied, so the result does not depend on the view or
// on bytes.
Engine::Result<MailStore> DecodeMailStore(std::span<const std::uint8_t> bytes, const MailStoreLimits& limits)
{
    if (bytes.size() > limits.maxFileBytes) return Engine::Fail("the file is larger than a mail store may be");
    Engine::NrbfLimits caps;
    // These caps bound the parser before any mailbox can be counted. With limits of 10 clients,
    // 100 mails and 50 states they give 40 + 1200 + 100 = 1340 records, 5360 values and arrays of
    // up to 200 entries. The per-client limits enter once and are not multiplied by the clients,
    // so the record cap is one budget for the whole file.
    caps.maxRecords = limits.maxClients * 4 + limits.maxMailsPerClient * 12 + limits.maxStatesPerClient * 2;
    caps.maxValues = caps.maxRecords * 4;
    caps.maxArrayLength = std::max({limits.maxClients, limits.maxMailsPerClient, limits.maxStatesPerClient}) * 2;
    caps.maxStringBytes = limits.maxStringBytes;
    caps.maxDepth = 16;
    NrbfView view;
    const auto read = view.Read(bytes, caps);
    if (!read.ok()) return Engine::Fail(read.error().message);
    StoreReader reader(limits);
    MailStore store;
    // The store filled so far is discarded on failure, so a caller gets either a complete store or
    // an error.
    if (!reader.Store(view.Root(), store)) return Engine::Fail(reader.Error());
    return store;
}

} // namespace CorvaleMail::Runtime::Data
