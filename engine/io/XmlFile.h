#pragma once

#include "engine/io/DataError.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// A parsed XML content file (localization dictionaries). A syntax error names its line.
struct XmlFile {
    std::unique_ptr<pugi::xml_document> document = std::make_unique<pugi::xml_document>();
    std::optional<DataError> error;

    bool Ok() const { return !error; }

    static constexpr std::size_t kMaxBytes = 32u << 20;
    static XmlFile Parse(std::string_view text, const std::string& name);
    static XmlFile Load(const std::filesystem::path& path, const std::string& name);
    // "line N" of a node, for errors about well-formed but wrong content.
    static std::string LineOf(std::string_view text, std::ptrdiff_t offset);
};

} // namespace Engine
