/*
 * Splits URLs with libcurl's URL parser, escapes and unescapes text for them, and recognises
 * loopback hosts. ParseUrl gives the host in the form IsLoopbackHost expects, and EncodeForm
 * builds on EscapeUrlPart. The functions share no state, and malformed input gives an empty
 * optional instead of an exception.
 */
#include "engine/net/Url.h"

#include <curl/curl.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

namespace Engine {

namespace {

struct CurlUrl {
    // May be null when memory runs out, so ParseUrl tests it before use.
    CURLU* handle = curl_url();
    ~CurlUrl() { curl_url_cleanup(handle); }
};

std::optional<std::string> Part(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    // libcurl allocated the text, so it is copied and then released with curl_free.
    std::string value(text);
    curl_free(text);
    return value;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<UrlParts> ParseUrl(std::string_view url)
{
    // This also refuses an embedded NUL, at which the C string handed to libcurl below would end
    // early.
    if (url.empty() || std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f || c == ' '; }))
        return std::nullopt;
    CurlUrl parsed;
    if (!parsed.handle) return std::nullopt;
    const std::string text(url);
    // The flag admits schemes this libcurl cannot transfer, since the URL is only parsed here. No
    // default scheme is requested, so a URL without one fails.
    if (curl_url_set(parsed.handle, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    UrlParts parts;
    auto scheme = Part(parsed.handle, CURLUPART_SCHEME);
    auto host = Part(parsed.handle, CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    parts.scheme = *scheme;
    std::transform(parts.scheme.begin(), parts.scheme.end(), parts.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    parts.host = *host;
    // inet_pton does not accept brackets, so IsLoopbackHost needs the bare IPv6 address.
    if (parts.host.size() >= 2 && parts.host.front() == '[' && parts.host.back() == ']')
        parts.host = parts.host.substr(1, parts.host.size() - 2);
    // No default port is requested either: an https URL without a port leaves 0, not 443.
    if (auto port = Part(parsed.handle, CURLUPART_PORT)) {
        std::from_chars(port->data(), port->data() + port->size(), parts.port);
    }
    return parts;
}

std::string EscapeUrlPart(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // Works byte by byte: a space, 0x20, becomes %20, and a two-byte UTF-8 character
            // becomes two escapes.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::optional<std::string> UnescapeUrlPart(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist: "%4" stops here as 0 + 2 >= 2, while "%41" goes on to 4 * 16 + 1
        // = 65, the letter A.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least '=', so the separator is right even after a pair with empty name
        // and value.
        if (!out.empty()) out.push_back('&');
        out += EscapeUrlPart(name);
        out.push_back('=');
        out += EscapeUrlPart(value);
    }
    return out;
}

bool IsLoopbackHost(std::string_view host)
{
    std::string text(host);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "localhost") return true;
    in_addr v4{};
    // The top byte in host order is the first number of the address. inet_pton wants all four
    // numbers, so "127.1" does not count.
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // Comparing the binary form also accepts longer spellings of ::1.
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

} // namespace Engine
