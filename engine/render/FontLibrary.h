#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// The one text face of the game at every size, with cached glyph advances. Layout asks it for metrics
// without a renderer; renderers ask it for the faces they rasterise glyphs from. Without a usable font
// file it answers fixed metrics (full width for CJK, half width otherwise) so that layout still works
// and stays deterministic. Main thread only.
class FontLibrary {
public:
    static FontLibrary& Instance();
    ~FontLibrary();

    // The font file; empty means "look for a CJK font on first use".
    void SetFontPath(const std::filesystem::path& path);
    const std::filesystem::path& FontPath() const { return path_; }
    bool HasFont();

    // The face at a pixel size, bold or regular; null when no font can be opened.
    TTF_Font* Face(int size, bool bold);

    float Advance(char32_t codepoint, int size, bool bold);
    // Distance between two baselines of the face (its height), and the part above the baseline.
    int LineHeight(int size);
    int Ascent(int size);

private:
    FontLibrary() = default;
    void EnsurePath();
    void CloseAll();

    std::filesystem::path path_;
    bool searched_ = false;
    bool failed_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> faces_;
    std::unordered_map<std::uint64_t, float> advances_;
};

} // namespace Engine
