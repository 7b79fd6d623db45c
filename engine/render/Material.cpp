/*
 * Turns a material's JSON into an immutable shared object and applies its effect to colours. The
 * kEffects table ties effect names to values for parsing, for error texts and for the shared
 * materials. Parse and LoadFile differ just in where the JSON comes from and meet in FromJson,
 * which returns null on bad input.
 */
#include "engine/render/Material.h"

#include "engine/io/JsonFile.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

// The None entry must stay first: OfEffect falls back to index 0. A new effect needs a row here to
// be parsed and named.
constexpr std::array<std::pair<const char*, MaterialEffect>, 2> kEffects{{
    {"none", MaterialEffect::None},
    {"grayscale", MaterialEffect::Grayscale},
}};

std::shared_ptr<const Material> FromJson(std::string name, const JsonFile& json, const std::string& file,
                                         std::vector<DataError>& errors)
{
    if (!json.Ok()) {
        errors.push_back(*json.error);
        return nullptr;
    }
    if (!json.root.is_object()) {
        errors.push_back({file, "", "expected an object"});
        return nullptr;
    }
    JsonReader reader(file, errors);
    const std::optional<std::string> effectName = reader.String(json.root, "", "effect");
    if (!effectName) return nullptr;
    const std::optional<MaterialEffect> effect = Material::ParseEffect(*effectName);
    if (!effect) {
        std::string known;
        // Builds the list for the message from the table, here "none, grayscale", so it can't
        // drift from what ParseEffect accepts.
        for (const auto& [text, value] : kEffects) known += (known.empty() ? "" : ", ") + std::string(text);
        reader.Error("/effect", "unknown effect \"" + *effectName + "\" (known: " + known + ")");
        return nullptr;
    }
    return std::make_shared<const Material>(std::move(name), *effect);
}

} // namespace

Color Material::Apply(Color color) const
{
    if (effect_ != MaterialEffect::Grayscale) return color;
    // The weights add up to 1, so white and greys keep their brightness; pure red of 1 becomes
    // 0.299.
    const float gray = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
    return {gray, gray, gray, color.a};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset)
{
    // A linear search by name; an offset already set is replaced, so each property appears at most
    // once in the list.
    for (auto& [name, value] : textureOffsets_) {
        if (name == property) {
            value = offset;
            return;
        }
    }
    textureOffsets_.emplace_back(std::string(property), offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const
{
    for (const auto& [name, value] : textureOffsets_) {
        if (name == property) return value;
    }
    return {};
}

std::shared_ptr<Material> Material::Instantiate() const
{
    // The copy takes along the offsets set so far; later changes to either object don't reach the
    // other.
    return std::make_shared<Material>(*this);
}

const char* Material::EffectName(MaterialEffect effect)
{
    for (const auto& [name, value] : kEffects) {
        if (value == effect) return name;
    }
    return "none";
}

std::optional<MaterialEffect> Material::ParseEffect(std::string_view name)
{
    for (const auto& [text, value] : kEffects) {
        if (name == text) return value;
    }
    return std::nullopt;
}

std::shared_ptr<const Material> Material::OfEffect(MaterialEffect effect)
{
    // Built once, on the first call, and shared by later callers. The pointers are to const, so a
    // caller who wants its own texture offset has to go through Instantiate.
    static const std::array<std::shared_ptr<const Material>, kEffects.size()> shared = [] {
        std::array<std::shared_ptr<const Material>, kEffects.size()> out;
        // shared[i] is made from kEffects[i], which is what lets the lookup below use one index
        // for both.
        for (std::size_t i = 0; i < kEffects.size(); ++i)
            out[i] = std::make_shared<const Material>(kEffects[i].first, kEffects[i].second);
        return out;
    }();
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        if (kEffects[i].second == effect) return shared[i];
    }
    return shared[0];
}

std::shared_ptr<const Material> Material::Parse(std::string name, std::string_view text, const std::string& file,
                                                std::vector<DataError>& errors)
{
    return FromJson(std::move(name), JsonFile::Parse(text, file), file, errors);
}

std::shared_ptr<const Material> Material::LoadFile(std::string name, const std::filesystem::path& path, const std::string& file,
                                                   std::vector<DataError>& errors)
{
    return FromJson(std::move(name), JsonFile::Load(path, file), file, errors);
}

} // namespace Engine
