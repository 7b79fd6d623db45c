#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Corvale::Framework::Runtime {

class Launcher;
namespace UI {
class UIConfig;
}

// Boots the framework on an engine app: one asset system for the content folder (its loads finish in
// the app's Queue phase; UI templates and "UIFormSetting" load as assets), the UI message bus as the
// animation events' sender, and the first scene as the start-up reads it from the resource
// "LaunchScene": the framework root object (Launcher and CorvaleFramework), the form manager's
// configuration with its root and stand-by parents, and the scene services by class name. The
// services get what they need before they wake: the asset system as the resource source (audio
// libraries and clips load through it), the data folder for saves, one file-backed preference store
// for the settings service, and that settings service for audio and localization. The UI templates
// learn the framework's widgets. Destroying the host tears the framework down (registries emptied,
// accessors cleared, resource source and data folder handed back).
class FrameworkHost {
public:
    // dataDir: the app's private files (saves under <data>/Save, preferences in <data>/prefs.json); empty
    // leaves the save folder at the utilities' default and keeps the preferences in memory.
    FrameworkHost(Engine::App& app, std::filesystem::path contentDir, std::filesystem::path dataDir = {});
    ~FrameworkHost();
    FrameworkHost(const FrameworkHost&) = delete;
    FrameworkHost& operator=(const FrameworkHost&) = delete;

    Engine::Assets& GetAssets() { return *assets_; }
    // The preference store the settings service wraps.
    Engine::Preferences& GetPreferences() { return *preferences_; }

    // How a scene service named in the scene setup is put on its object.
    using ServiceMaker = std::function<void(Engine::GameObject& object)>;
    void RegisterService(const std::string& className, ServiceMaker maker);

    // Builds the first scene from "LaunchScene" (defaults when it is missing). The start-up chain runs
    // from the launcher's start step, in the next frame.
    void BuildScene(const std::string& setupResource = "LaunchScene");

    Engine::GameObject* FrameworkRoot() const { return root_.Get(); }
    Launcher* GetLauncher() const;
    UI::UIConfig* GetUIConfig() const;

private:
    // Hands the settings service to the audio and localization services and the ad platform to the ads
    // facade, once every scene service is on its object and before any Launcher runs.
    void WireServices();

    Engine::App& app_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine::Preferences> preferences_;
    std::unique_ptr<Engine::Assets> assets_;
    int assetsHook_ = 0;
    std::map<std::string, ServiceMaker> services_;
    Engine::Ref<Engine::GameObject> root_;
    Engine::Ref<Engine::GameObject> uiRoot_;
};

// The hot-fix components of this program, in creation order: UIComponent (with UIConfig), then
// CenterHotFixComponent.
void RegisterProgramHotFixComponents();

} // namespace Corvale::Framework::Runtime
