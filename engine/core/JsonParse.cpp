/*
 * Parses JSON by feeding nlohmann's SAX events through a thin handler into the library's own
 * document builder. The handler keeps one frame per open container, and that stack serves both as
 * the depth count and as the path to the current value. An event that returns false stops the
 * parse, which is how excess depth ends it, while a syntax error arrives as an exception.
 * ParseJson turns either into a JsonParseError.
 */
#include "engine/core/JsonParse.h"

#include <utility>
#include <vector>

namespace Engine {

namespace {

// Escapes a key for a JSON pointer, so that a slash inside it is not read as a new step: "a/b~c"
// becomes "/a~1b~0c".
std::string PointerStep(std::string_view key)
{
    std::string out = "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the document as nlohmann's own parser does, and stops at the first array or object nested
// deeper than kMaxJsonDepth, keeping the JSON pointer of that value.
template <class Json>
class DepthLimitedBuilder {
public:
    // The flag lets the inner builder throw on a syntax error, which ParseJson catches. The
    // builder writes straight into root, so root must outlive it.
    explicit DepthLimitedBuilder(Json& root) : dom_(root, true) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t& s)
    {
        return Value() && dom_.number_float(v, s);
    }
    bool string(typename Json::string_t& v) { return Value() && dom_.string(v); }
    bool binary(typename Json::binary_t& v) { return Value() && dom_.binary(v); }
    bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
    // Keys arrive only inside an open object, so there is a frame to hold this one. It is kept in
    // case the value turns out to be a container that needs a step.
    bool key(typename Json::string_t& k)
    {
        frames_.back().key = k;
        return dom_.key(k);
    }
    bool end_object() { return Close() && dom_.end_object(); }
    bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
    bool end_array() { return Close() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& e)
    {
        return dom_.parse_error(position, token, e);
    }

    bool TooDeep() const { return tooDeep_; }
    // The pointer of the value too deep: the steps of the open containers and its own.
    std::string Pointer() const
    {
        std::string out;
        for (const Frame& frame : frames_) out += frame.step;
        return out;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::string step; // this container's own step below its parent
    };

    // The step of the next value in the innermost open container.
    std::string NextStep()
    {
        if (frames_.empty()) return {};
        Frame& top = frames_.back();
        // Names the value by its index and counts it at once; plain values are counted in Value()
        // instead. In {"a":[1,[]]} the 1 moves the index to 1, so the inner array's pointer is
        // "/a/1".
        if (top.array) return "/" + std::to_string(top.index++);
        return PointerStep(top.key);
    }
    bool Value()
    {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
        return true;
    }
    bool Open(bool array)
    {
        Frame frame;
        frame.array = array;
        // Has to come before the push, because the step is read from the parent, which is still
        // the innermost frame.
        frame.step = NextStep();
        frames_.push_back(std::move(frame));
        // Checked after the push so that the refused container's step is part of Pointer(). With a
        // limit of 256, the 256th level passes and the 257th stops the parse before the document
        // builder sees it.
        if (frames_.size() > kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool Close()
    {
        frames_.pop_back();
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::vector<Frame> frames_; // frames_[0] is the root's
    bool tooDeep_ = false;
};

} // namespace

template <class Json>
Result<Json, JsonParseError> ParseJson(std::string_view text)
{
    Json root;
    try {
        DepthLimitedBuilder<Json> builder(root);
        const bool done = Json::sax_parse(text.begin(), text.end(), &builder);
        if (!done && builder.TooDeep()) {
            JsonParseError error;
            error.kind = JsonParseError::Kind::TooDeep;
            error.message = "nested too deeply (more than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects)";
            error.pointer = builder.Pointer();
            return Fail(std::move(error));
        }
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        const std::size_t detail = what.find(": ", what.find("parse error"));
        if (detail != std::string::npos) what = what.substr(detail + 2);
        JsonParseError error;
        error.byte = e.byte;
        error.message = std::move(what);
        return Fail(std::move(error));
    }
    return root;
}

// The template's body is in this source file, so only the document types instantiated here can be
// linked against; another one needs its own line here and in the header.
template Result<nlohmann::json, JsonParseError> ParseJson<nlohmann::json>(std::string_view text);
template Result<nlohmann::ordered_json, JsonParseError> ParseJson<nlohmann::ordered_json>(std::string_view text);

} // namespace Engine
