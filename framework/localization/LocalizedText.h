#pragma once

#include "engine/ui/TextGraphic.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizedWidget.h"

#include <string>
#include <vector>

namespace Corvale::Framework::Runtime {

// A text label whose text is the dictionary entry of its key, in the current language, optionally with
// a font size per language. It registers with the localization service when its object wakes and
// follows every language change until it is destroyed.
class LocalizedText final : public Engine::ComponentOf<LocalizedText, Engine::TextGraphic>, public LocalizedWidget {
public:
    struct TextData {
        Runtime::Language Language = Runtime::Language::Unspecified;
        bool EnableFontSize = false;
        int FontSize = 0;
        bool operator==(const TextData&) const = default;
    };

    // Drawn as the engine's plain text is, so that a template text turned localized keeps its look.
    LocalizedText() { color = Engine::Text().color; }

    bool EnableText = true;
    std::vector<TextData> LocalizationData;
    bool richText = true;

    const TextData& OriginalTextData() const { return m_OriginalTextData; }

    bool EnableLocalization() const override { return EnableText; }
    std::string GetContent() const override { return text; }
    void DoLocalize() override;

    std::string TypeName() const override { return "LocalizedText"; }

protected:
    void Awake() override;
    void OnDestroy() override { Sleep(); }
    Engine::RichTagSet Tags() const override { return {richText, false}; }

private:
    friend struct ConvertToLocalizedText;

    TextData m_OriginalTextData;
};

} // namespace Corvale::Framework::Runtime
