#pragma once

#include "engine/core/Math.h"
#include "engine/io/DataError.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// How a material changes what a graphic draws. None draws as without a material; Grayscale draws the
// picture and the colour desaturated (alpha kept).
enum class MaterialEffect { None, Grayscale };

// A named draw effect a graphic can carry (Graphic::material; null draws plainly). A content material is
// a small JSON file, {"effect": "grayscale"}, addressed through the catalog ("Gray" is
// Materials/Gray.json).
class Material {
public:
    Material(std::string name, MaterialEffect effect) : name_(std::move(name)), effect_(effect) {}

    const std::string& Name() const { return name_; }
    MaterialEffect Effect() const { return effect_; }

    // The colour as this material draws it.
    Color Apply(Color color) const;

    // Named texture offsets ("_MainTex"), in texture widths and heights; zero when unset. A graphic
    // drawing with this material shifts its picture by the "_MainTex" offset, wrapping around.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    // A copy with its own parameters, the same name and effect, for one graphic to change alone.
    std::shared_ptr<Material> Instantiate() const;

    // "none", "grayscale".
    static const char* EffectName(MaterialEffect effect);
    static std::optional<MaterialEffect> ParseEffect(std::string_view name);
    // One shared material per effect, named after it (templates name materials by effect).
    static std::shared_ptr<const Material> OfEffect(MaterialEffect effect);

    // Reads a material file's text; `file` is how errors name it. Null, with the problems in errors,
    // when it is no valid material.
    static std::shared_ptr<const Material> Parse(std::string name, std::string_view text, const std::string& file,
                                                 std::vector<DataError>& errors);
    static std::shared_ptr<const Material> LoadFile(std::string name, const std::filesystem::path& path, const std::string& file,
                                                    std::vector<DataError>& errors);

private:
    std::string name_;
    MaterialEffect effect_;
    std::vector<std::pair<std::string, Vector2>> textureOffsets_;
};

// The luma of a colour (ITU-R BT.601 weights), 0..255.
constexpr unsigned char GrayOf(unsigned char r, unsigned char g, unsigned char b)
{
    return static_cast<unsigned char>((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

} // namespace Engine
