/*
 * Checks that streaming objects through NrbfStreamWriter yields the same bytes as building an
 * NrbfGraph and giving it to NrbfWriter. GraphBuilder turns linked nodes into graph values, while
 * Streamer emits the same nodes through callbacks that the writer runs later. Both take the member
 * order from NodeMembers and both give a node one object, so shared nodes and cycles become
 * references. A last test expects an error when nothing was streamed.
 */
#include "engine/serial/NrbfStreamWriter.h"

#include "engine/serial/NrbfGraph.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Engine::NrbfGraph;
using Engine::NrbfStreamLayout;
using Engine::NrbfStreamWriter;
using Engine::NrbfType;
using Engine::NrbfValue;

namespace {

// A small object model walked both ways: as an NrbfGraph for NrbfWriter, and streamed.
struct Node {
    int id = 0;
    std::string name;               // empty: null
    int kind = 0;                   // an enum, inline
    std::vector<std::string> tags;  // empty texts: null items
    std::vector<const Node*> links; // null entries allowed; the same node may appear twice
};

const NrbfType& NodeType()
{
    static const NrbfType t = NrbfType::Class("Test.Node");
    return t;
}
const NrbfType& KindType()
{
    static const NrbfType t = NrbfType::Enum("Test.Kind");
    return t;
}

// The order is a contract: Put fills the members by index 0 to 4 and WriteNode emits them in this
// sequence without names, so a change here has to be made in both.
std::vector<std::pair<std::string, NrbfType>> NodeMembers()
{
    return {{"id", NrbfType::Int32()},
            {"name", NrbfType::String()},
            {"kind", KindType()},
            {"tags", NrbfType::ListOf(NrbfType::String())},
            {"links", NrbfType::ListOf(NodeType())}};
}

// ---- The graph path ----

struct GraphBuilder {
    NrbfGraph& g;
    std::map<const Node*, NrbfValue> made;

    // Returns the one value that stands for n, building it and all it links to on the first call.
    // A null node gives a null value.
    NrbfValue Put(const Node* n)
    {
        if (!n) return NrbfValue();
        if (auto it = made.find(n); it != made.end()) return it->second;
        Engine::NrbfClass* c = g.NewClass(g.GameLayout("Test.Node", NodeMembers()));
        const NrbfValue v = NrbfValue::Object(c);
        // Has to come before the links are followed: root links to child and child back to root,
        // and the second visit must find this entry or the recursion would not end.
        made.emplace(n, v);
        c->At(0) = NrbfValue::Int32(n->id);
        c->At(1) = n->name.empty() ? NrbfValue() : NrbfValue::String(n->name);
        c->At(2) = g.Enum(KindType(), n->kind);
        std::vector<NrbfValue> tags;
        for (const std::string& t : n->tags) tags.push_back(t.empty() ? NrbfValue() : NrbfValue::String(t));
        c->At(3) = g.List(NrbfType::String(), std::move(tags));
        std::vector<NrbfValue> links;
        for (const Node* l : n->links) links.push_back(Put(l));
        c->At(4) = g.List(NodeType(), std::move(links));
        return v;
    }
};

// ---- The streamed path, following NrbfWriter's order ----

struct Streamer {
    NrbfStreamWriter& out;
    std::map<const Node*, std::int32_t> ids;

    // A function static, so each node hands the writer the same layout object.
    static const NrbfStreamLayout& NodeLayout()
    {
        static const NrbfStreamLayout l("Test.Node", std::string(Engine::kNrbfGameLibrary), NodeMembers());
        return l;
    }
    static const NrbfStreamLayout& KindLayout()
    {
        static const NrbfStreamLayout l("Test.Kind", std::string(Engine::kNrbfGameLibrary), {{"value__", NrbfType::Int32()}});
        return l;
    }
    // Knows two element types only: whatever is not a string gets the node layout, so a list of
    // another type needs a layout of its own.
    static const NrbfStreamLayout& ListLayout(const NrbfType& element)
    {
        static const NrbfStreamLayout strings(
            NrbfType::ListOf(NrbfType::String()).className, "",
            {{"_items", NrbfType::ArrayOf(NrbfType::String())}, {"_size", NrbfType::Int32()}, {"_version", NrbfType::Int32()}});
        static const NrbfStreamLayout nodes(
            NrbfType::ListOf(NodeType()).className, "",
            {{"_items", NrbfType::ArrayOf(NodeType())}, {"_size", NrbfType::Int32()}, {"_version", NrbfType::Int32()}});
        return element.binary == Engine::NrbfBinaryType::String ? strings : nodes;
    }

    // Joins neighbouring nulls into one NullRun call and passes the other items to write one by
    // one. For the root's links this gives an item, a run of 3, two items and a run of 256.
    template <class Items>
    static void NullRuns(NrbfStreamWriter& out, const Items& items, auto&& isNull, auto&& write)
    {
        std::size_t i = 0;
        while (i < items.size()) {
            if (isNull(items[i])) {
                std::size_t run = 1;
                while (i + run < items.size() && isNull(items[i + run])) ++run;
                out.NullRun(run);
                i += run;
            } else {
                write(items[i++]);
            }
        }
    }

    static void WriteTags(void*, NrbfStreamWriter& out, const void* object, std::int32_t id)
    {
        const auto& tags = *static_cast<const std::vector<std::string>*>(object);
        out.StringArray(id, tags.size());
        NullRuns(
            out, tags, [](const std::string& t) { return t.empty(); }, [&](const std::string& t) { out.String(t); });
    }
    // The self pointer is the one given to Finish, here the Streamer, whose Ref turns each link
    // into an id. The array length counts the nulls too.
    static void WriteLinks(void* self, NrbfStreamWriter& out, const void* object, std::int32_t id)
    {
        const auto& links = *static_cast<const std::vector<const Node*>*>(object);
        out.BinaryArray(id, links.size(), NodeType());
        NullRuns(
            out, links, [](const Node* n) { return n == nullptr; },
            [&](const Node* n) { out.Reference(static_cast<Streamer*>(self)->Ref(n)); });
    }
    // Writes the three fields of a List in layout order: a reference to the items, _size and
    // _version. The size serves for _version as well, and the byte comparison holds only while the
    // graph's lists do the same.
    template <NrbfStreamWriter::WriteFn Items>
    static void WriteList(void*, NrbfStreamWriter& out, const void* object, std::int32_t id, const NrbfType& element,
                          std::size_t size)
    {
        out.ClassHeader(ListLayout(element), id);
        // The items array is written later under its own id. It is deferred with the same address
        // as the list, which does not clash because only Ref registers an address as shared.
        out.Reference(out.Defer(object, Items));
        out.Int32(static_cast<std::int32_t>(size));
        out.Int32(static_cast<std::int32_t>(size));
    }
    static void WriteNode(void*, NrbfStreamWriter& out, const void* object, std::int32_t id)
    {
        const Node& n = *static_cast<const Node*>(object);
        out.ClassHeader(NodeLayout(), id);
        out.Int32(n.id);
        if (n.name.empty()) out.Null();
        else out.String(n.name);
        // The enum is written in place as a small class with a single Int32, so it takes an inline
        // id and is not deferred.
        out.ClassHeader(KindLayout(), out.InlineId());
        out.Int32(n.kind);
        // The lambda captures nothing, as it has to convert to a plain function pointer; it gets
        // the vector back from the object pointer, which must stay valid until Finish.
        out.Reference(out.Defer(&n.tags, [](void* s, NrbfStreamWriter& o, const void* obj, std::int32_t i) {
            WriteList<&WriteTags>(s, o, obj, i, NrbfType::String(), static_cast<const std::vector<std::string>*>(obj)->size());
        }));
        out.Reference(out.Defer(&n.links, [](void* s, NrbfStreamWriter& o, const void* obj, std::int32_t i) {
            WriteList<&WriteLinks>(s, o, obj, i, NodeType(), static_cast<const std::vector<const Node*>*>(obj)->size());
        }));
    }
    // Gives a node its id, and defers its body on the first request only. SharedId yields 0 for an
    // unknown node. The id is registered before the body is written, so a link back to a node
    // still in progress finds it.
    std::int32_t Ref(const Node* n)
    {
        if (const std::int32_t known = out.SharedId(n)) return known;
        const std::int32_t id = out.Defer(n, &WriteNode);
        out.SetShared(n, id);
        return id;
    }
};

std::vector<std::uint8_t> ByGraph(const Node& root)
{
    NrbfGraph g;
    GraphBuilder b{g, {}};
    g.SetRoot(b.Put(&root));
    const Engine::Result<std::vector<std::uint8_t>> written = Engine::NrbfWriter::Write(g);
    EXPECT_TRUE(written.ok()) << written.error();
    return written.value();
}

// The root is referenced first, and Finish then runs the deferred callbacks with s as their self
// pointer, so s and the nodes must live until it returns.
Engine::Result<std::vector<std::uint8_t>> Streamed(NrbfStreamWriter& out, const Node& root)
{
    Streamer s{out, {}};
    out.Begin(0);
    s.Ref(&root);
    return out.Finish(&s);
}

} // namespace

TEST(NrbfStreamWriter, WritesWhatNrbfWriterWritesForTheSameObjects)
{
    // Shared nodes, a cycle back to the root, repeated texts, and null runs of one, a few and many.
    Node root{1, "root", 2, {"a", "", "b", "a"}, {}};
    Node child{2, "", 0, {}, {}};
    Node leaf{3, "leaf", 5, std::vector<std::string>(300, ""), {}};
    leaf.tags.push_back("root");
    // Links hold addresses, so they are set once all three nodes exist.
    child.links = {&leaf, nullptr, &root};
    root.links = {&child, nullptr, nullptr, nullptr, &leaf, &child};
    // NRBF has a null-run record with a one-byte count, and 256 is the first length that does not
    // fit it.
    root.links.insert(root.links.end(), 256, nullptr);
    const std::vector<std::uint8_t> expected = ByGraph(root);

    NrbfStreamWriter out;
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass reuses the writer: its tables start clean.
        SCOPED_TRACE(pass);
        const Engine::Result<std::vector<std::uint8_t>> streamed = Streamed(out, root);
        ASSERT_TRUE(streamed.ok()) << streamed.error();
        EXPECT_EQ(streamed.value(), expected);
        // Equal bytes could share one mistake, so the stream is also read back and its root class
        // checked.
        const auto read = Engine::NrbfReader::Read(streamed.value());
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(read.value()->Root().AsClass()->Name(), "Test.Node");
    }
}

TEST(NrbfStreamWriter, AStreamWithoutARootIsAnError)
{
    NrbfStreamWriter out;
    out.Begin(0);
    // No callback was deferred, so there is no self pointer to pass.
    const Engine::Result<std::vector<std::uint8_t>> result = out.Finish(nullptr);
    EXPECT_FALSE(result.ok());
}
