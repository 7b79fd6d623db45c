/*
 * Expands "[name]" spans in a copy of the statement, scanning from left to right, and leaves the
 * original untouched.
 */
#include "events/graph/Statement.h"

#include "events/graph/Blackboard.h"

namespace Halvek::Event {

Statement Statement::BlackboardReplace(const Blackboard* bb) const
{
    Statement copy = *this;
    std::string& text = copy._text;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find('[', from);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = text.find(']', open + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string span = text.substr(open, close - open + 1);
        const std::string name = span.substr(1, span.size() - 2);
        const BlackboardValue* value = bb != nullptr ? bb->Resolve(name) : nullptr;
        // Tried only when Resolve gave nothing. The board is the part before the first slash and
        // the variable the part after the last, so "A/b/c" asks board A for c.
        if (value == nullptr && name.find('/') != std::string::npos) {
            if (const Blackboard* global = Blackboard::FindGlobal(name.substr(0, name.find('/')))) {
                value = global->Get(name.substr(name.rfind('/') + 1));
            }
        }
        const std::string replacement = value != nullptr ? ToText(*value) : name;
        // Every identical span goes at once; the text after the replacement is searched next.
        std::size_t at = open;
        // In "Hi [name]" with the value "Al" the span opens at 3 and the search resumes at 5, so a
        // "[" inside that inserted value is not expanded.
        std::size_t resumeAt = open + replacement.size();
        bool first = true;
        while ((at = text.find(span, at)) != std::string::npos) {
            text.replace(at, span.size(), replacement);
            if (first) {
                resumeAt = at + replacement.size();
                first = false;
            }
            at += replacement.size();
        }
        from = resumeAt;
    }
    return copy;
}

} // namespace Halvek::Event
