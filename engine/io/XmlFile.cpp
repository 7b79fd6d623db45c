/*
 * Turns XML text, or a file of it, into a parsed document or an error that names the input. Load
 * reads the bytes and hands them to Parse, which reports a syntax error by line through LineOf.
 */
#include "engine/io/XmlFile.h"

#include "engine/io/AtomicFile.h"

#include <algorithm>

namespace Engine {

std::string XmlFile::LineOf(std::string_view text, std::ptrdiff_t offset)
{
    const std::size_t end = std::min(text.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
    return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

XmlFile XmlFile::Parse(std::string_view text, const std::string& name)
{
    XmlFile file;
    // Entities and doctypes stay unexpanded: pugixml never fetches or expands external entities.
    const pugi::xml_parse_result result =
        file.document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) file.error = DataError{name, LineOf(text, result.offset), std::string("bad XML: ") + result.description()};
    return file;
}

XmlFile XmlFile::Load(const std::filesystem::path& path, const std::string& name)
{
    const auto read = AtomicFile::Read(path, kMaxBytes);
    if (!read.ok()) {
        XmlFile file;
        file.error = DataError{name, "", read.error().message};
        return file;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(read.value().data()), read.value().size()), name);
}

} // namespace Engine
