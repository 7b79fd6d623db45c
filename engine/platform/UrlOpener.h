#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Opens web pages in the desktop browser (store, forum, privacy and download pages). Only absolute
// http and https addresses are opened; anything else is refused. Addresses may come from settings or
// from a server, so they are never logged. Headless runs and tests record instead of opening.
class UrlOpener {
public:
    enum class Mode { System, Record };

    explicit UrlOpener(Mode mode = Mode::System) : mode_(mode) {}

    // True when the page was handed to the browser (or recorded).
    bool Open(std::string_view url);

    const std::vector<std::string>& Opened() const { return opened_; }
    Mode GetMode() const { return mode_; }

private:
    Mode mode_;
    std::vector<std::string> opened_;
};

} // namespace Engine
