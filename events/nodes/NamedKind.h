#pragma once

#include <algorithm>
#include <cstddef>

namespace Halvek::Event {

// A node kind's content name, as a template argument.
template <std::size_t N>
struct KindLabel {
    // Implicit, so that a kind is named by its string literal.
    constexpr KindLabel(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// A kind that is its base under another content name: nothing but the class (which the journey screen
// dispatches on) and the name set it apart.
template <class Base, KindLabel Name>
class NamedKind : public Base {
public:
    const char* KindName() const override { return Name.text; }
};

} // namespace Halvek::Event
