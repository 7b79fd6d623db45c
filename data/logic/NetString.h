#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Halvek::Logic {

// A text member of a saved record. It is a std::string in every use, and also keeps apart the two
// things .NET keeps apart: no text at all (null, what a member holds until it is first given a text)
// and an empty text. Any assignment of a text makes it non-null; SetNull() makes it null again. Only a
// null that is still empty counts as null, so text added to a null member is never lost.
class NetString : public std::string {
public:
    NetString() = default;
    NetString(const std::string& text) : std::string(text), null_(false) {}
    NetString(std::string&& text) : std::string(std::move(text)), null_(false) {}
    NetString(const char* text) : std::string(text), null_(false) {}
    explicit NetString(std::string_view text) : std::string(text), null_(false) {}

    static NetString Null() { return NetString(); }
    bool IsNull() const { return null_ && empty(); }
    void SetNull()
    {
        clear();
        null_ = true;
    }

private:
    bool null_ = true;
};

} // namespace Halvek::Logic
