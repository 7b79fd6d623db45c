#pragma once

#include "engine/ui/TextGraphic.h"
#include "framework/localization/Language.h"
#include "framework/localization/LocalizationComponent.h"

#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Corvale::Framework::Runtime {

// The key a localized widget is authored with: the object's path from the scene root without the
// editing canvas "/Canvas (Environment)" and without the leading "/".
std::string GenerateLocalizationKey(const Engine::GameObject& object);

// A text label whose text is the dictionary entry of its key, in the current language, optionally with
// a font size per language. It registers with the localization service when its object wakes and
// follows every language change until it is destroyed.
class LocalizedText final : public Engine::ComponentOf<LocalizedText, Engine::TextGraphic>, public ILocalizedCom {
public:
    struct TextData {
        Runtime::Language Language = Runtime::Language::Unspecified;
        bool EnableFontSize = false;
        int FontSize = 0;
        bool operator==(const TextData&) const = default;
    };

    LocalizedText() = default;
    LocalizedText(const LocalizedText& other);

    bool EnableText = true;
    // Empty when the widget wakes: the key generated from its path is taken.
    std::string LocalizationKey;
    Runtime::Language m_SelectDisplayLanguage = Runtime::Language::Unspecified;
    std::vector<TextData> LocalizationData;
    bool richText = true;

    // The service it localizes through; left unset, the live one of the loaded scenes is used.
    void SetLocalizationService(LocalizationComponent* service) { service_ = service; }
    const TextData& OriginalTextData() const { return m_OriginalTextData; }

    bool EnableLocalization() const override { return EnableText; }
    std::string GetLocalizationKey() const override { return LocalizationKey; }
    std::string GetContent() const override { return text; }
    void DoLocalize() override;

    std::string TypeName() const override { return "LocalizedText"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    Engine::RichTagSet Tags() const override { return {richText, false}; }

private:
    friend struct ConvertToLocalizedText;
    LocalizationComponent* Service() const;

    TextData m_OriginalTextData;
    Engine::Ref<LocalizationComponent> service_;
    Engine::Ref<LocalizationComponent> registeredWith_;
};

} // namespace Corvale::Framework::Runtime
