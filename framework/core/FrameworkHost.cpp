/*
 * Boots the framework in two steps: the constructor sets up process-wide state (asset loaders,
 * resource source, preferences, accessors, component types) and stores a maker for each scene
 * service, and BuildScene later runs the makers that the setup resource names. Scene objects
 * borrow the asset system and the preference store from the host by raw pointer. BuildScene
 * creates the UI parents first, then the root object with its configuration, the services, their
 * wiring and last the launcher. The destructor undoes the global registrations while the host's
 * members still exist.
 */
#include "framework/core/FrameworkHost.h"
#include "framework/audio/AudioTemplates.h"
#include "framework/localization/LocalizationTemplates.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/io/JsonFile.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ads/AdConfig.h"
#include "framework/ads/AdsComponent.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/AudioLibrary.h"
#include "framework/build/BuildConfiguration.h"
#include "framework/build/ResourceSource.h"
#include "framework/core/ComponentConfig.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CoreMain.h"
#include "framework/core/CorvaleFramework.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/core/Launcher.h"
#include "framework/core/SplashComponent.h"
#include "framework/entry/CenterHotFixComponent.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/save/SaveComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIConfig.h"
#include "framework/ui/UIFormRoot.h"
#include "framework/ui/UIFormSettingAsset.h"
#include "framework/ui/widgets/WidgetTemplates.h"
#include "framework/utility/RuntimeUtilities.h"

#include <nlohmann/json.hpp>

namespace Corvale::Framework::Runtime {

namespace {

// The loader the asset system runs for each UI template. It returns either an asset or an error
// text, and a missing sprite is only reported: the template still loads.
Engine::AssetLoad<Engine::UiTemplate> LoadTemplate(const Engine::AssetFile& file)
{
    Engine::AssetLoad<Engine::UiTemplate> load;
    std::unique_ptr<Engine::UiTemplate> tpl = Engine::UiTemplate::FromText(file.Text(), file.address, load.error);
    if (!tpl) {
        // The parser's own reason wins; this text only fills in when the parser gave none, so a
        // failed load carries a message in both cases.
        if (load.error.empty()) load.error = file.address + ": not a UI template";
        return load;
    }
    // A sprite without a picture draws nothing: said once, with the template and the widget, when it loads.
    Engine::ForEachNamedSprite(
        tpl->Prototype(), [&file](Engine::GameObject*, const std::string& path, const char* kind, const std::string& sprite) {
            (void)Engine::SpriteLibrary::Instance().Expect(
                sprite, file.address + ": " + Engine::MissingSpriteMessage(path, kind, sprite));
        });
    // From here on the template is shared and const: holders of the asset read one prototype and
    // must not change it.
    load.asset = std::shared_ptr<const Engine::UiTemplate>(std::move(tpl));
    return load;
}

// Anchors on opposite corners with a zero size delta make the object fill its parent and follow
// its size. A null parent makes a top-level object, as for UIRoot.
Engine::GameObject* Stretched(const std::string& name, Engine::GameObject* parent)
{
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    o->Transform()->SetAnchorMin({0.f, 0.f});
    o->Transform()->SetAnchorMax({1.f, 1.f});
    o->Transform()->SetSizeDelta({0.f, 0.f});
    return o;
}

} // namespace

void RegisterProgramHotFixComponents()
{
    auto& types = CorvaleFramework::HotFixComponentTypes();
    // Emptied first, because the list is global and outlives a host: a second host would otherwise
    // register each component twice.
    types.clear();
    types.push_back({"UIComponent", TypeFullName(typeid(UI::UIConfig)),
                     [](ComponentConfig* config) {
        // The cast yields null when the configuration is null or of another type, and that null is
        // what Create receives.
        return CorvaleFrameworkHotFixComponent::Create<HotFix::UI::UIComponent>(dynamic_cast<UI::UIConfig*>(config));
                     }});
    types.push_back({"CenterHotFixComponent", "", [](ComponentConfig*) {
                         return CorvaleFrameworkHotFixComponent::Create<Halvek::UI::CenterHotFixComponent>();
                     }});
}

FrameworkHost::FrameworkHost(Engine::App& app, std::filesystem::path contentDir, std::filesystem::path dataDir)
    : app_(app), dataDir_(std::move(dataDir))
{
    // Must come before the registrations below, which take this object by reference or pointer.
    // The loaders are registered before BuildScene makes its first load.
    assets_ = std::make_unique<Engine::Assets>(std::move(contentDir));
    assets_->RegisterLoader<Engine::UiTemplate>(LoadTemplate);
    AudioLibrary::RegisterLoaders(*assets_);
    Halvek::UI::RegisterWidgetTemplates();
    RegisterLocalizationTemplateComponents();
    RegisterAudioTemplateComponents();
    ResourceSource::Use(assets_.get());
    // Saves go to <data>/Save and the preferences to <data>/prefs.json; without a data folder both stay
    // where the utilities put them, and the preferences live in memory.
    if (!dataDir_.empty()) {
        // Changes a global path, so the destructor resets it under the same condition.
        RuntimeUtilities::Path::SetProtectPath(dataDir_);
        preferences_ = std::make_unique<Engine::Preferences>(dataDir_ / Engine::Preferences::kFileName);
    } else {
        preferences_ = std::make_unique<Engine::Preferences>();
    }
    Varnholt::UIFormSettingAsset::RegisterLoader(*assets_);
    // The hook captures the host, so its id is kept and the destructor removes it before assets_
    // goes away.
    assetsHook_ = app_.AddHook(Engine::FramePhase::Queue, [this](float) { assets_->Update(); });
    SetFrameworkAssets(assets_.get());
    HotFix::CoreHotFix::RegisterCoreTypes();
    RegisterProgramHotFixComponents();
    // The UI component is looked up again for each message, since it is created long after this
    // line and may be gone later. A message that finds none is dropped.
    Engine::AnimationEvents::SetMessageSender([](const std::string& key) {
        if (HotFix::UI::UIComponent* ui = HotFix::CoreHotFix::UI()) ui->SendUIMessage(key, {});
    });

    // The makers below are only stored here. They run in BuildScene, and they read the host's
    // members at that time, not now.
    RegisterService("SaveComponent", [this](Engine::GameObject& o) {
        auto* save = o.AddComponent<SaveComponent>();
        if (!dataDir_.empty()) save->Init(dataDir_);
    });
    // The service gets a plain pointer; the host keeps ownership of the store.
    RegisterService("SettingComponent",
                    [this](Engine::GameObject& o) { o.AddComponent<SettingComponent>()->Init(preferences_.get()); });
    // The audio service builds its source pools when it wakes: its fields are set on an inactive object first.
    RegisterService("AudioComponent", [this](Engine::GameObject& o) {
        Engine::GameObject* holder = Engine::GameObject::Create("AudioComponent", &o);
        holder->SetActive(false);
        auto* audio = holder->AddComponent<AudioComponent>();
        audio->assets = assets_.get();
        holder->SetActive(true);
    });
    RegisterService("LocalizationComponent",
                    [this](Engine::GameObject& o) { o.AddComponent<LocalizationComponent>()->assets = assets_.get(); });
    RegisterService("AdsComponent", [](Engine::GameObject& o) { o.AddComponent<AdsComponent>(); });
    RegisterService("SplashComponent", [](Engine::GameObject& o) { o.AddComponent<SplashComponent>(); });
}

// Runs before the members are destroyed, so assets_ and preferences_ are still valid throughout.
// The sender goes first, so that no animation event looks up the UI while the accessors are being
// cleared. The global pointers to the asset system are set to null before the system itself is
// freed. A new global registration in the constructor needs its counterpart here.
FrameworkHost::~FrameworkHost()
{
    Engine::AnimationEvents::SetMessageSender({});
    CorvaleFrameworkHotFixComponent::ClearRegistry();
    HotFix::CoreHotFix::Reset();
    CoreMain::Reset();
    CorvaleFrameworkComponent::ClearRegistry();
    ComponentConfig::ClearRegistry();
    Varnholt::UIFormRoot::ResetShared();
    CorvaleFramework::OnUpdate().Clear();
    CorvaleFramework::OnFrameworkDestroy().Clear();
    app_.RemoveHook(assetsHook_);
    SetFrameworkAssets(nullptr);
    CorvaleBuild::Runtime::BuildConfiguration::Reset();
    AdConfig::Reset();
    ResourceSource::Use(nullptr);
    // Without a data folder the constructor left this path alone, so it is left alone here too.
    if (!dataDir_.empty()) RuntimeUtilities::Path::SetProtectPath({});
}

// A second registration under the same name replaces the first, so a caller can swap a built-in
// service as long as it does so before BuildScene.
void FrameworkHost::RegisterService(const std::string& className, ServiceMaker maker)
{
    services_[className] = std::move(maker);
}

// Null until BuildScene has made the root object and put the launcher on it.
Launcher* FrameworkHost::GetLauncher() const
{
    Engine::GameObject* o = root_.Get();
    return o ? o->GetComponent<Launcher>() : nullptr;
}

UI::UIConfig* FrameworkHost::GetUIConfig() const
{
    Engine::GameObject* o = root_.Get();
    return o ? o->GetComponent<UI::UIConfig>() : nullptr;
}

// Looks the services up by type after every listed maker has run, so the order of names in the
// setup does not matter for this wiring. Audio and localization are optional: one that the scene
// does not list is skipped.
void FrameworkHost::WireServices()
{
    SettingComponent* setting = CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>();
    if (auto* audio = CorvaleFrameworkComponent::GetFrameworkComponent<AudioComponent>()) audio->SetSettingService(setting);
    if (auto* loc = CorvaleFrameworkComponent::GetFrameworkComponent<LocalizationComponent>()) loc->SetSettingService(setting);
    // The ads facade is never given a platform: the game shows its ads through its own runtime, whose
    // start-up is what looks up (and logs) the market's ad configuration.
}

// Every part of the setup is optional. A missing resource, section or field leaves the components'
// own defaults in place, and a resource that is not an object is logged and treated as empty. The
// services come from the setup alone, so without a "Services" list none is created.
void FrameworkHost::BuildScene(const std::string& setupResource)
{
    nlohmann::ordered_json setup = nlohmann::ordered_json::object();
    Engine::AssetLoad<std::string> text = assets_->LoadResource<std::string>(setupResource);
    if (text.Ok()) {
        Engine::JsonFile parsed = Engine::JsonFile::Parse(*text.asset, "Resources/" + setupResource);
        // A parse failure becomes a null value here, so the check below handles bad syntax and a
        // wrong top-level kind with one message.
        setup = parsed.Ok() ? std::move(parsed.root) : nlohmann::ordered_json();
        if (!setup.is_object()) {
            Engine::Log::Error("Resources/" + setupResource + ": not a JSON object; the defaults are used");
            setup = nlohmann::ordered_json::object();
        }
    } else {
        Engine::Log::Warning("Resources/" + setupResource + " is missing; the defaults are used");
    }
    // Returns a copy, and an empty object for a section that is absent or of another kind, so the
    // field lookups need no checks of their own.
    auto section = [&](const char* key) {
        auto it = setup.find(key);
        return it != setup.end() && it->is_object() ? *it : nlohmann::ordered_json::object();
    };
    // Writes only when the field is a string: with "CoreMainType": 5 the component keeps the value
    // it was created with.
    auto textField = [](const nlohmann::ordered_json& json, const char* key, std::string& out) {
        if (auto it = json.find(key); it != json.end() && it->is_string()) out = it->get<std::string>();
    };

    // The form manager's parents: a screen-sized canvas holding open panels, and a hidden stand-by.
    Engine::GameObject* uiRoot = Stretched("UIRoot", nullptr);
    uiRoot->AddComponent<Engine::Canvas>();
    Engine::GameObject::DontDestroyOnLoad(uiRoot);
    Engine::GameObject* open = Stretched("Root", uiRoot);
    Engine::GameObject* standBy = Stretched("StandBy", uiRoot);
    standBy->SetActive(false);
    uiRoot_ = uiRoot;

    Engine::GameObject* root = Engine::GameObject::Create("CorvaleFramework");
    Engine::GameObject::DontDestroyOnLoad(root);
    // Set before the makers run, so FrameworkRoot and GetUIConfig already work inside a service
    // maker.
    root_ = root;
    auto* config = root->AddComponent<UI::UIConfig>();
    const auto uiSection = section("UIConfig");
    textField(uiSection, "m_MaskUIFormPrefab", config->m_MaskUIFormPrefab);
    textField(uiSection, "m_PrefabPath", config->m_PrefabPath);
    config->m_Root = open;
    config->m_StandBy = standBy;

    auto* framework = root->AddComponent<CorvaleFramework>();
    const auto fwSection = section("CorvaleFramework");
    textField(fwSection, "CoreMainType", framework->CoreMainType);
    textField(fwSection, "CoreHotFixType", framework->CoreHotFixType);

    // Makers run in list order. With ["SaveComponent", 7, "Foo"] the save service is made, 7 is
    // skipped silently, and "Foo", if nobody registered it, is skipped with a warning. A name
    // listed twice runs its maker twice.
    if (auto it = setup.find("Services"); it != setup.end() && it->is_array()) {
        for (const auto& name : *it) {
            if (!name.is_string()) continue;
            auto maker = services_.find(name.get<std::string>());
            if (maker == services_.end()) {
                Engine::Log::Warning("scene service not in this build: " + name.get<std::string>());
                continue;
            }
            maker->second(*root);
        }
    }

    WireServices();

    // Added last, so that the start-up chain finds the services present and wired.
    auto* launcher = root->AddComponent<Launcher>();
    const auto launcherSection = section("Launcher");
    if (auto it = launcherSection.find("IsCheckRemoteConfig"); it != launcherSection.end() && it->is_boolean())
        launcher->IsCheckRemoteConfig = it->get<bool>();
    textField(launcherSection, "m_CheckUpdatesConfigUrl", launcher->m_CheckUpdatesConfigUrl);
}

} // namespace Corvale::Framework::Runtime
