#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizedWidget.h"

#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

// Gives the image on its own object the sprite named by the dictionary entry of its key, in the current
// language. The engine's image cannot be derived from, so this rides beside it; an object without an
// image is left alone. Registers when its object wakes, follows every language change until destroyed.
class LocalizedImage final : public Engine::ComponentOf<LocalizedImage>, public LocalizedWidget {
public:
    struct ImageData {
        Runtime::Language Language = Runtime::Language::Unspecified;
        Engine::Color Color = Engine::Color::White();
        bool operator==(const ImageData&) const = default;
    };

    bool EnableImage = true;
    // Stored per language; not applied.
    std::vector<ImageData> LocalizationData;

    Engine::Image* TargetImage() const;
    const ImageData& OriginalImageData() const { return m_OriginalImageData; }

    bool EnableLocalization() const override { return EnableImage; }
    std::string GetContent() const override { return {}; }
    void DoLocalize() override;

    std::string TypeName() const override { return "LocalizedImage"; }

protected:
    void Awake() override;
    void OnDestroy() override { Sleep(); }

private:
    ImageData m_OriginalImageData;
};

} // namespace Corvale::Framework::Runtime
