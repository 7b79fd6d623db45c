/*
 * Keeps one table of texts for the current language and fills it anew when the language changes.
 * Launcher settles the language from the saved setting, the system or the default; ChangeLanguage
 * takes it from the caller. Both then store it, save its name and await LoadLanguageDictionary,
 * which feeds the matching assets through ParseDictionary and AddRawString. SetSettingService has
 * to come before Launcher, which otherwise returns without choosing a language or loading
 * anything.
 */
#include "framework/localization/LocalizationComponent.h"

#include "engine/core/World.h"
#include "framework/build/ResourceSource.h"
#include "framework/localization/LocalizationXml.h"
#include "framework/setting/SettingComponent.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace Corvale::Framework::Runtime {

namespace {

std::optional<Language>& SystemLanguageOverride()
{
    static std::optional<Language> language;
    return language;
}

constexpr const char* kLanguageKey = "Setting.Language";

} // namespace

// Only the scene fields are copied. The copy starts with an empty table, an Unspecified language,
// no registered widgets or callbacks and no setting service, so it needs its own SetSettingService
// and Launcher.
LocalizationComponent::LocalizationComponent(const LocalizationComponent& other)
    : Engine::ComponentOf<LocalizationComponent, CorvaleFrameworkComponent>(other),
      UseSystemLanguageForFirstLaunch(other.UseSystemLanguageForFirstLaunch),
      DefaultSupportLanguage(other.DefaultSupportLanguage), SupportLanguages(other.SupportLanguages),
      Development(other.Development), assets(other.assets)
{
}

void LocalizationComponent::SetSettingService(SettingComponent* setting)
{
    setting_ = setting;
}

Engine::Assets* LocalizationComponent::AssetSystem() const
{
    return assets ? assets : ResourceSource::Get();
}

bool LocalizationComponent::IsSupported(Runtime::Language language) const
{
    return std::find(SupportLanguages.begin(), SupportLanguages.end(), language) != SupportLanguages.end();
}

void LocalizationComponent::OverrideSystemLanguage(std::optional<Runtime::Language> language)
{
    SystemLanguageOverride() = language;
}

Language LocalizationComponent::SystemLanguage()
{
    // An override that holds Unspecified still counts as set; only an empty optional lets the
    // platform be asked.
    if (SystemLanguageOverride()) return *SystemLanguageOverride();
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        Runtime::Language found = Runtime::Language::Unspecified;
        // Only the first entry, the most preferred one, is used. Language and country are joined
        // before the parse, "zh" and "TW" as "zh_TW", and the array is freed after the text has
        // been copied out of it.
        if (locales[0].language) {
            std::string tag = locales[0].language;
            if (locales[0].country) tag += std::string("_") + locales[0].country;
            found = LanguageFromLocale(tag);
        }
        SDL_free(locales);
        return found;
    }
    // These are tried in their POSIX order of precedence; an empty value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) return LanguageFromLocale(value);
    }
    return Language::Unspecified;
}

std::string LocalizationComponent::GetLanguageLabel(Runtime::Language language)
{
    switch (language) {
    case Runtime::Language::Unspecified: return "Unspecified";
    case Runtime::Language::ChineseSimplified: return "简体中文";
    case Runtime::Language::ChineseTraditional: return "繁體中文";
    case Runtime::Language::English: return "English";
    default: break;
    }
    Engine::Log::Warning("GetLanguageLabel: 没有该语言的显示名: " + std::string(LanguageName(language)));
    return {};
}

void LocalizationComponent::SetLanguage(Runtime::Language language)
{
    if (language == Runtime::Language::Unspecified) Engine::Log::Error("Language is invalid.");
    m_Language = language;
}

Engine::Task<> LocalizationComponent::Launcher()
{
    SettingComponent* setting = setting_.Get();
    if (!setting) co_return;
    // A saved name that does not parse is treated like Unspecified, and both lead to the
    // first-launch choice below.
    Runtime::Language language =
        ParseLanguage(setting->GetString(kLanguageKey, "Unspecified")).value_or(Runtime::Language::Unspecified);
    if (language == Runtime::Language::Unspecified) {
        language = SystemLanguage();
        // With only ChineseSimplified in SupportLanguages, an English system falls back to
        // DefaultSupportLanguage.
        if (!IsSupported(language) || !UseSystemLanguageForFirstLaunch) language = DefaultSupportLanguage;
    }
    SetLanguage(language);
    setting->SetString(kLanguageKey, LanguageName(m_Language));
    Engine::Log::Info(Engine::Format("Init language settings complete, current language is '{0}'.", LanguageName(m_Language)));
    OnLanguageChanged.push_back([](Runtime::Language) {});
    co_await LoadLanguageDictionary();
}

std::vector<std::string> LocalizationComponent::GetLoadLanguageDictionaryKeys() const
{
    return {std::string(LanguageName(m_Language)), "LocalizationXml"};
}

Engine::Task<> LocalizationComponent::LoadLanguageDictionary()
{
    // The old texts must go first, because AddRawString refuses a key that is present and would
    // keep the former language's text. Until the new texts are in, GS answers with "<NoKey>"
    // texts.
    m_Dictionary.clear();
    Engine::Assets* system = AssetSystem();
    if (!system) {
        Engine::Log::Warning("未配置本地化数据");
        co_return;
    }
    Engine::AssetHandle<Engine::AssetList<std::string>> handle = system->LoadAll<std::string>(GetLoadLanguageDictionaryKeys());
    auto done = [handle] { return handle.IsDone() || !handle.IsValid(); };
    co_await Engine::WaitUntil(done);
    std::shared_ptr<const Engine::AssetList<std::string>> list = handle.Result();
    if (!list || list->empty()) Engine::Log::Warning("未配置本地化数据");
    if (list) {
        for (const Engine::LoadedAsset<std::string>& asset : *list) {
            // Other assets under the same labels are ignored. The result of ParseDictionary is not
            // used, so a dictionary that stops early does not keep the other from loading.
            if (asset.address == "LocalizationSceneDictionary" || asset.address == "LocalizationScriptDictionary")
                ParseDictionary(*asset.asset);
        }
    }
    Engine::AssetHandle<Engine::AssetList<std::string>> release = handle;
    release.Release();
}

bool LocalizationComponent::AddRawString(const std::string& key, const std::string& value)
{
    if (key.empty()) {
        Engine::Log::Error("Key is invalid.");
        return false;
    }
    if (HasRawString(key)) return false;
    // Without a backslash there is nothing to unescape. A value that cannot be unescaped raises an
    // exception, which ParseDictionary catches; a direct caller has to handle it.
    if (value.find('\\') == std::string::npos) {
        m_Dictionary.emplace(key, value);
        return true;
    }
    std::string error;
    std::optional<std::string> unescaped = RegexUnescape(value, &error);
    if (!unescaped) throw std::runtime_error(error);
    m_Dictionary.emplace(key, std::move(*unescaped));
    return true;
}

bool LocalizationComponent::ParseDictionary(std::string_view text)
{
    try {
        // Repeated keys are kept, so that a key given twice in one dictionary stops it as a key already
        // loaded from another one does.
        std::vector<std::pair<std::string, std::string>> pairs;
        // All pairs are read before the first is added, so a reading error leaves the table as it
        // was. An escape error in the third pair leaves the first two in.
        if (std::optional<std::string> error = LocalizationXml::ReadPairs(text, m_Language, pairs))
            throw std::runtime_error(*error);
        for (const auto& [key, value] : pairs) {
            if (!AddRawString(key, value)) {
                Engine::Log::Warning(
                    Engine::Format("Can not add raw string with key '{0}' which may be invalid or duplicate.", key));
                return false;
            }
        }
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Warning(Engine::Format("Can not parse dictionary '{0}' with exception '{1}'.", text, e.what()));
        return false;
    }
}

std::string LocalizationComponent::GS(std::string_view key) const
{
    auto it = m_Dictionary.find(std::string(key));
    if (it != m_Dictionary.end()) return it->second;
    std::string missing = "<NoKey>" + std::string(key);
    Engine::Log::Warning(missing);
    return missing;
}

Engine::Task<> LocalizationComponent::ChangeLanguage(Runtime::Language language, std::function<void()> onFinish)
{
    if (language == m_Language) {
        Engine::Log::Warning("当前已是该语言");
        if (onFinish) onFinish();
        co_return;
    }
    if (!IsSupported(language)) {
        Engine::Log::Error("当前并不支持该语言，若要支持，将语言加入SupportLanguages List中");
        if (onFinish) onFinish();
        co_return;
    }
    SetLanguage(language);
    if (SettingComponent* setting = setting_.Get()) setting->SetString(kLanguageKey, LanguageName(m_Language));
    co_await LoadLanguageDictionary();
    // Going backwards lets an entry be erased without shifting those still to come. DoLocalize may
    // shorten the list: if the call at index 4 leaves two entries, 3 and 2 are skipped by the test
    // below.
    for (std::size_t i = m_LocalizedComList.size(); i-- > 0;) {
        if (i >= m_LocalizedComList.size()) continue;
        const Registered entry = m_LocalizedComList[i];
        // When a registered owner no longer exists, the widget pointer must not be touched, so the
        // entry is dropped. The owned flag separates this case from an entry that never had an
        // owner.
        if (entry.owned && !entry.owner) {
            m_LocalizedComList.erase(m_LocalizedComList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        entry.com->DoLocalize();
    }
    // A copy is walked, since a task may register another while it is awaited; the new one first
    // runs at the next change. Each task finishes before the next starts.
    const auto tasks = m_ChangeLanguageTask;
    for (const auto& task : tasks) {
        if (task) co_await task();
    }
    const auto callbacks = OnLanguageChanged;
    for (const auto& callback : callbacks) {
        if (callback) callback(language);
    }
    if (onFinish) onFinish();
}

void LocalizationComponent::RegisterOnLanguageChangedCallback(std::function<void(Runtime::Language)> callback)
{
    OnLanguageChanged.push_back(std::move(callback));
}

void LocalizationComponent::RegisterLocalizedCom(ILocalizedCom* localizedCom, Engine::Object* owner)
{
    if (!localizedCom) return;
    // Without an owner the entry stays until RemoveLocalizedCom, so the widget must be removed
    // before it is destroyed.
    m_LocalizedComList.push_back({localizedCom, Engine::Ref<Engine::Object>(owner), owner != nullptr});
}

void LocalizationComponent::RemoveLocalizedCom(ILocalizedCom* localizedCom)
{
    std::erase_if(m_LocalizedComList, [localizedCom](const Registered& r) { return r.com == localizedCom; });
}

void LocalizationComponent::RegisterChangeLanguageFlowTask(std::function<Engine::Task<>()> action)
{
    m_ChangeLanguageTask.push_back(std::move(action));
}

} // namespace Corvale::Framework::Runtime

namespace Corvale::Framework::Runtime {

LocalizationComponent* LocalizationComponent::Find()
{
    static Engine::Ref<LocalizationComponent> cached;
    // The world is searched only while the cached reference yields nothing; the first service
    // found is then kept.
    if (LocalizationComponent* live = cached.Get()) return live;
    Engine::World* world = Engine::World::CurrentOrNull();
    if (!world) return nullptr;
    const std::vector<LocalizationComponent*> found = world->FindAll<LocalizationComponent>(true);
    if (!found.empty()) cached = found.front();
    return cached.Get();
}

} // namespace Corvale::Framework::Runtime
