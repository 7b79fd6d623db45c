/*
 * Turns serialized bytes into an object graph that stands on its own. NrbfReader::Read first has
 * an NrbfView parse the bytes, and a parse error goes back to the caller before a graph is made.
 * GraphOfView then copies the view's layouts, creates an empty object for each one in the view,
 * and only then fills in members and items, because a value may refer to an object that comes
 * later. Each thread keeps one view for reuse, guarded by a flag, so the graph must be finished
 * before that flag is released.
 */
#include "engine/serial/NrbfReader.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

namespace Engine {

namespace {

// Reinterprets stored bits as a floating-point value through memcpy, which avoids the undefined
// behaviour of a pointer cast. On a little-endian machine a float takes the low four bytes, so
// 0x3F800000 gives 1.0.
template <class T>
T FromBits(std::uint64_t bits)
{
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Copies the names into strings of the type's own, so that the result does not depend on the view.
// The flavor is not set here and stays at its default.
NrbfType TypeOf(const NrbfView::MemberType& t)
{
    NrbfType type;
    type.binary = t.binary;
    type.primitive = t.primitive;
    type.className = std::string(t.className);
    type.library = std::string(t.library);
    return type;
}

// Builds the graph of a view: every object in stream order, every string record one shared text.
class GraphOfView {
public:
    // Holds the view by reference, so the view must outlive the builder and stay unchanged until
    // Build returns.
    explicit GraphOfView(const NrbfView& view) : view_(view), graph_(std::make_unique<NrbfGraph>()) {}

    std::unique_ptr<NrbfGraph> Build()
    {
        const std::span<const NrbfView::Layout> layouts = view_.Layouts();
        // Objects lie in one contiguous block, so an object's distance from the first one is its
        // index in objects_ too.
        const NrbfView::Object* first = view_.Objects().data();
        for (const NrbfView::Layout& l : layouts) {
            auto made = std::make_shared<NrbfLayout>();
            made->name = std::string(l.name);
            made->library = std::string(l.library);
            made->memberNames.assign(l.memberNames.begin(), l.memberNames.end());
            made->memberTypes.reserve(l.memberTypes.size());
            for (const NrbfView::MemberType& t : l.memberTypes) {
                // When the stream gave no member types, each member is declared as a plain object;
                // typesKnown is copied below so that users of the layout can tell the difference.
                made->memberTypes.push_back(l.typesKnown ? TypeOf(t) : NrbfType::Object());
            }
            made->typesKnown = l.typesKnown;
            // Keyed by the address of the view's layout, which is what GetLayout refers to when
            // the objects are created; objects with the same layout thus share one copy.
            layouts_.emplace(&l, std::move(made));
        }
        texts_.resize(view_.StringCount());
        objects_.reserve(view_.Objects().size());
        // First pass: create the objects without content, in the order of the view, so that the
        // second pass can resolve a reference in either direction, including cycles.
        for (const NrbfView::Object& o : view_.Objects()) {
            NrbfObject* made = nullptr;
            if (o.IsClass()) made = graph_->Adopt(std::make_unique<NrbfClass>(layouts_.at(&o.GetLayout())));
            else made = graph_->Adopt(std::make_unique<NrbfArray>(TypeOf(o.Element())));
            made->SetStreamId(o.StreamId());
            objects_.push_back(made);
        }
        for (const NrbfView::Object& o : view_.Objects()) {
            NrbfObject* made = objects_[static_cast<std::size_t>(&o - first)];
            if (o.IsClass()) {
                auto* cls = static_cast<NrbfClass*>(made);
                for (std::size_t i = 0; i < o.MemberCount(); ++i) cls->At(i) = Convert(o.At(i));
            } else {
                auto& items = static_cast<NrbfArray*>(made)->Items();
                items.reserve(o.Items().size());
                for (const NrbfView::Value& v : o.Items()) items.push_back(Convert(v));
            }
        }
        // The root is converted last, since it may refer to an object and needs objects_ to be
        // complete.
        graph_->SetRoot(Convert(view_.Root()));
        // The move is spelled out because graph_ is a member, not a local variable; it leaves the
        // builder empty, so Build can be called only once.
        return std::move(graph_);
    }

private:
    NrbfValue Convert(const NrbfView::Value& v)
    {
        switch (v.GetKind()) {
        case NrbfView::Value::Kind::Null: return NrbfValue();
        case NrbfView::Value::Kind::String: {
            std::shared_ptr<const std::string>& text = texts_[v.StringIndex()];
            // The text is made at its first use, and later values with the same string index share
            // it.
            if (!text) text = std::make_shared<const std::string>(*v.AsString());
            return NrbfValue::String(text);
        }
        case NrbfView::Value::Kind::Object:
            return NrbfValue::Object(objects_[static_cast<std::size_t>(v.AsObject() - view_.Objects().data())]);
        case NrbfView::Value::Kind::Primitive: break;
        }
        // Primitives arrive as 64 raw bits, and the casts below keep the low part and give it its
        // sign: 0xFF becomes 255 as a Byte and -1 as an SByte.
        const std::uint64_t b = v.Bits();
        switch (v.Primitive()) {
        case NrbfPrimitive::Boolean: return NrbfValue::Boolean(b != 0);
        case NrbfPrimitive::Byte: return NrbfValue::Byte(static_cast<std::uint8_t>(b));
        case NrbfPrimitive::SByte: return NrbfValue::SByte(static_cast<std::int8_t>(b));
        case NrbfPrimitive::Char: return NrbfValue::Char(static_cast<char32_t>(b));
        case NrbfPrimitive::Int16: return NrbfValue::Int16(static_cast<std::int16_t>(b));
        case NrbfPrimitive::UInt16: return NrbfValue::UInt16(static_cast<std::uint16_t>(b));
        case NrbfPrimitive::Int32: return NrbfValue::Int32(static_cast<std::int32_t>(b));
        case NrbfPrimitive::UInt32: return NrbfValue::UInt32(static_cast<std::uint32_t>(b));
        case NrbfPrimitive::Int64: return NrbfValue::Int64(static_cast<std::int64_t>(b));
        case NrbfPrimitive::UInt64: return NrbfValue::UInt64(b);
        case NrbfPrimitive::Single: return NrbfValue::Single(FromBits<float>(b));
        case NrbfPrimitive::Double: return NrbfValue::Double(FromBits<double>(b));
        case NrbfPrimitive::DateTime: return NrbfValue::DateTime(b);
        case NrbfPrimitive::TimeSpan: return NrbfValue::TimeSpan(static_cast<std::int64_t>(b));
        // A decimal is carried as text instead of bits, and each value gets its own copy.
        case NrbfPrimitive::Decimal: return NrbfValue::Decimal(std::string(*v.AsString()));
        default: return NrbfValue();
        }
    }

    const NrbfView& view_;
    std::unique_ptr<NrbfGraph> graph_;
    std::unordered_map<const NrbfView::Layout*, std::shared_ptr<const NrbfLayout>> layouts_;
    std::vector<NrbfObject*> objects_;
    std::vector<std::shared_ptr<const std::string>> texts_; // by string record
};

} // namespace

Result<std::unique_ptr<NrbfGraph>, NrbfReadError> NrbfReader::Read(std::span<const std::uint8_t> bytes, const NrbfLimits& limits)
{
    // The view of this thread, kept for its tables; a nested read gets its own.
    static thread_local NrbfView shared;
    static thread_local bool busy = false;
    std::unique_ptr<NrbfView> own;
    // Reading into the shared view while an outer read on this thread still uses it would
    // overwrite the tables that the outer read is working from.
    if (busy) own = std::make_unique<NrbfView>();
    NrbfView& view = own ? *own : shared;
    // Clears the flag on every way out, exceptions included; otherwise one failed read would leave
    // the thread's view marked as busy for good. A read with its own view holds null here and
    // leaves the outer read's flag alone.
    struct Release {
        bool* busy;
        ~Release()
        {
            if (busy) *busy = false;
        }
    } release{own ? nullptr : &busy};
    if (!own) busy = true;
    Result<void, NrbfReadError> read = view.Read(bytes, limits);
    if (!read.ok()) return Engine::Fail(read.error());
    // The graph is complete before release is destroyed, so the shared view stays reserved while
    // it is being copied.
    return GraphOfView(view).Build();
}

} // namespace Engine
