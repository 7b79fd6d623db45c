#pragma once

#include <string>

namespace Halvek::Event {

class Blackboard;

// The text of a node or a choice. Audio and icon are asset addresses.
class Statement {
public:
    Statement() = default;
    explicit Statement(std::string text, std::string audio = {}, std::string meta = {}, std::string icon = {})
        : _text(std::move(text)), _audio(std::move(audio)), _meta(std::move(meta)), _icon(std::move(icon))
    {
    }

    const std::string& text() const { return _text; }
    void SetText(std::string value) { _text = std::move(value); }
    const std::string& audio() const { return _audio; }
    const std::string& meta() const { return _meta; }
    const std::string& icon() const { return _icon; }
    std::string ToString() const { return _text; }

    // A copy whose "[name]" spans are replaced by the text of the variable `name` (a "Global/var" name
    // reads that global blackboard first); an unknown name leaves the bare name. A "[" without a closing
    // "]" is kept as written.
    Statement BlackboardReplace(const Blackboard* bb) const;

private:
    std::string _text;
    std::string _audio;
    std::string _meta;
    std::string _icon;
};

} // namespace Halvek::Event
