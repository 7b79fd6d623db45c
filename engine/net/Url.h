#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// The parts of an absolute URL the network layer decides on.
struct UrlParts {
    std::string scheme; // lower case
    std::string host;   // without brackets for IPv6
    int port = 0;       // 0 when the URL names none
};

// Parses an absolute URL; nothing for a relative or malformed one, or one with control characters.
std::optional<UrlParts> ParseUrl(std::string_view url);

// Percent-encodes everything but the unreserved characters (letters, digits, - . _ ~), so the result
// is safe as one path segment or one query value.
std::string EscapeUrlPart(std::string_view text);
// Reverses EscapeUrlPart ('+' stays '+'); nothing for a broken escape.
std::optional<std::string> UnescapeUrlPart(std::string_view text);

// name=value pairs joined by '&', each side escaped: a form body or a query string.
std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);

// 127.0.0.0/8, ::1 and "localhost". Only exact literals count: a name that merely resolves to a
// loopback address does not.
bool IsLoopbackHost(std::string_view host);

} // namespace Engine
