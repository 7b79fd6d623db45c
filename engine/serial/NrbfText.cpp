/*
 * Prints a value graph as indented text by recursive descent from the root. Nulls, strings and
 * primitives print in place, while classes and arrays get a number on first sight and recurse into
 * their members or items. The number table lasts for one run and is what stops cycles and repeated
 * output.
 */
#include "engine/serial/NrbfText.h"

#include <cstring>
#include <sstream>
#include <unordered_map>

namespace Engine {

namespace {

constexpr int kMaxDepth = 48;

class Printer {
public:
    std::string Run(const NrbfValue& root)
    {
        Value(root, 0);
        return out_.str();
    }

private:
    void Indent(int depth)
    {
        for (int i = 0; i < depth; ++i) out_ << "  ";
    }

    void Primitive(const NrbfValue& v)
    {
        const std::uint64_t bits = v.Bits();
        switch (v.Primitive()) {
        case NrbfPrimitive::Boolean: out_ << (bits ? "true" : "false"); break;
        case NrbfPrimitive::Single: out_ << *v.AsSingle() << "f"; break;
        case NrbfPrimitive::Double: out_ << *v.AsDouble(); break;
        case NrbfPrimitive::Decimal: out_ << *v.AsString() << "m"; break;
        case NrbfPrimitive::DateTime:
            // The low 62 bits hold the ticks and the top two the kind: 0x4000000000000005 prints
            // as "DateTime(5, kind 1)".
            out_ << "DateTime(" << (bits & 0x3FFFFFFFFFFFFFFFull) << ", kind " << (bits >> 62) << ")";
            break;
        case NrbfPrimitive::TimeSpan: out_ << "TimeSpan(" << static_cast<std::int64_t>(bits) << ")"; break;
        case NrbfPrimitive::UInt64: out_ << bits; break;
        default: out_ << v.AsInteger().value_or(0); break;
        }
        // Dropping the 7 characters of "System." leaves the short name, as in "5 : Int32".
        out_ << " : " << NrbfPrimitiveTypeName(v.Primitive()).substr(7);
    }

    void Value(const NrbfValue& v, int depth)
    {
        switch (v.GetKind()) {
        case NrbfValue::Kind::Null: out_ << "null"; return;
        case NrbfValue::Kind::String: out_ << '"' << *v.AsString() << '"'; return;
        case NrbfValue::Kind::Primitive: Primitive(v); return;
        case NrbfValue::Kind::Object: break;
        }
        // Chains of references can be as long as the graph; deeper levels are elided, not recursed.
        if (depth >= kMaxDepth) {
            out_ << "...";
            return;
        }
        // Numbering comes before the children are printed, so an object that contains itself
        // prints "@1" inside its own braces. It comes after the depth check, so an elided object
        // uses no number and can still print in full where it is met at a shallower level.
        auto [it, added] = numbers_.try_emplace(v.AsObject(), static_cast<int>(numbers_.size()) + 1);
        if (!added) {
            out_ << "@" << it->second;
            return;
        }
        if (const NrbfClass* c = v.AsClass()) {
            out_ << c->Name() << " #" << it->second << " {\n";
            for (std::size_t i = 0; i < c->MemberCount(); ++i) {
                Indent(depth + 1);
                out_ << c->Layout().memberNames[i] << " = ";
                Value(c->At(i), depth + 1);
                out_ << "\n";
            }
            Indent(depth);
            out_ << "}";
            return;
        }
        const NrbfArray* a = v.AsArray();
        // Three ints numbered 2 open as "System.Int32[3] #2 [".
        out_ << a->Element().TypeName() << "[" << a->Items().size() << "] #" << it->second << " [\n";
        for (const NrbfValue& item : a->Items()) {
            Indent(depth + 1);
            Value(item, depth + 1);
            out_ << "\n";
        }
        Indent(depth);
        out_ << "]";
    }

    std::ostringstream out_;
    std::unordered_map<const NrbfObject*, int> numbers_;
};

} // namespace

std::string NrbfToText(const NrbfValue& root)
{
    return Printer().Run(root);
}

} // namespace Engine
