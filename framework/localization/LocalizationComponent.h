#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/localization/Language.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Corvale::Framework::Runtime {

class SettingComponent;

// A widget whose content follows the language.
class ILocalizedCom {
public:
    virtual ~ILocalizedCom() = default;
    virtual bool EnableLocalization() const = 0;
    virtual std::string GetLocalizationKey() const = 0;
    virtual std::string GetContent() const = 0;
    virtual void DoLocalize() = 0;
};

// The localization service: picks the display language at launch, loads that language's dictionaries
// (text assets labelled with the language and "LocalizationXml") into one table, answers GS lookups and
// re-localizes the registered widgets when the language changes. Set the scene fields before Launcher.
class LocalizationComponent final : public Engine::ComponentOf<LocalizationComponent, CorvaleFrameworkComponent> {
public:
    LocalizationComponent() = default;
    LocalizationComponent(const LocalizationComponent& other);

    // --- set on the scene object
    bool UseSystemLanguageForFirstLaunch = true;
    Runtime::Language DefaultSupportLanguage = Runtime::Language::ChineseSimplified;
    std::vector<Runtime::Language> SupportLanguages{Runtime::Language::ChineseSimplified};
    bool Development = false;
    // The asset system; the framework's resource source when left null.
    Engine::Assets* assets = nullptr;

    void SetSettingService(SettingComponent* setting);
    Engine::Task<> Launcher() override;

    Runtime::Language Language() const { return m_Language; }
    // The device's language; tests and the launcher may pin it.
    static Runtime::Language SystemLanguage();
    static void OverrideSystemLanguage(std::optional<Runtime::Language> language);
    // "简体中文", "繁體中文", "English" or "Unspecified"; any other language is logged and gives "".
    static std::string GetLanguageLabel(Runtime::Language language);

    // The text for a key; a missing key gives (and logs as a warning) "<NoKey>" followed by the key.
    std::string GS(std::string_view key) const;
    template <class... Args>
    std::string GS(std::string_view formatKey, const Args&... args) const
    {
        auto it = m_Dictionary.find(std::string(formatKey));
        if (it == m_Dictionary.end()) return GS(formatKey);
        try {
            return Engine::Format(it->second, args...);
        } catch (const Engine::FormatError& e) {
            Engine::Log::Warning("GS: " + std::string(formatKey) + ": " + e.what());
            return it->second;
        }
    }
    bool AddRawString(const std::string& key, const std::string& value);
    bool HasRawString(const std::string& key) const { return m_Dictionary.count(key) != 0; }
    std::size_t RawStringCount() const { return m_Dictionary.size(); }
    // Adds the current language's pairs of one dictionary text. A key already in the table, or given
    // twice in the text, is warned about and stops the text there (the pairs before it stay): false.
    bool ParseDictionary(std::string_view text);

    // onFinish runs in every case, after the dictionary, the widgets, the flow tasks and the event.
    Engine::Task<> ChangeLanguage(Runtime::Language language, std::function<void()> onFinish = {});
    Engine::Task<> LoadLanguageDictionary();
    std::vector<std::string> GetLoadLanguageDictionaryKeys() const;

    void RegisterOnLanguageChangedCallback(std::function<void(Runtime::Language)> callback);
    void RegisterLocalizedCom(ILocalizedCom* localizedCom, Engine::Object* owner = nullptr);
    void RemoveLocalizedCom(ILocalizedCom* localizedCom);
    void RegisterChangeLanguageFlowTask(std::function<Engine::Task<>()> action);

    // The live service of the loaded scenes, for widgets that were not handed one; null when none exists.
    static LocalizationComponent* Find();

    std::string TypeName() const override { return "LocalizationComponent"; }

private:
    struct Registered {
        ILocalizedCom* com;
        Engine::Ref<Engine::Object> owner;
        bool owned;
    };
    void SetLanguage(Runtime::Language language);
    Engine::Assets* AssetSystem() const;
    bool IsSupported(Runtime::Language language) const;

    std::unordered_map<std::string, std::string> m_Dictionary;
    Runtime::Language m_Language = Runtime::Language::Unspecified;
    std::vector<std::function<Engine::Task<>()>> m_ChangeLanguageTask;
    std::vector<std::function<void(Runtime::Language)>> OnLanguageChanged;
    std::vector<Registered> m_LocalizedComList;
    Engine::Ref<SettingComponent> setting_;
};

} // namespace Corvale::Framework::Runtime
