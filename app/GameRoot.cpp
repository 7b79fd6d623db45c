#include "app/GameRoot.h"

#include "app/GamePlatform.h"
#include "app/GameUIChannel.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/StandIn.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/GuidePanel.h"
#include "framework/core/FrameworkHost.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <utility>

namespace Halvek {

namespace {

// The first screen: a title band across the middle of the canvas.
void BuildFirstScreen()
{
    using namespace Engine;
    GameObject* root = GameObject::Create("FirstScreen");
    root->Transform()->anchorMin = {0.f, 0.f};
    root->Transform()->anchorMax = {1.f, 1.f};
    root->Transform()->sizeDelta = {0.f, 0.f};
    root->AddComponent<Canvas>();

    GameObject* band = GameObject::Create("Band", root);
    band->Transform()->anchorMin = band->Transform()->anchorMax = {0.f, 0.f};
    band->Transform()->pivot = {0.f, 0.f};
    band->Transform()->anchoredPosition = {90.f, 820.f};
    band->Transform()->sizeDelta = {900.f, 280.f};
    band->AddComponent<Image>()->color = Color{64.f / 255.f, 48.f / 255.f, 36.f / 255.f, 1.f};

    GameObject* title = GameObject::Create("Title", band);
    title->Transform()->anchorMin = {0.f, 1.f};
    title->Transform()->anchorMax = {1.f, 1.f};
    title->Transform()->pivot = {0.5f, 1.f};
    title->Transform()->anchoredPosition = {0.f, -80.f};
    title->Transform()->sizeDelta = {0.f, 100.f};
    auto* text = title->AddComponent<Text>();
    text->text = "取经之路，自此向西";
    text->fontSize = 64;
    text->color = Color{240.f / 255.f, 220.f / 255.f, 180.f / 255.f, 1.f};
    text->alignment = TextAnchor::UpperCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
}

} // namespace

GameRoot::GameRoot(Engine::App& app, const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   Engine::Settings settings)
    : settings_(std::move(settings))
{
    // From here on a call that reaches a neutral stand-in is a service nobody wired: say so.
    Logic::StandIn::ResetReported();
    Logic::StandIn::SetReporting(true);

    // Saves: every save of the game goes through ProfileMgr, which writes through the framework's save
    // service (CoreMain.Save, under <data>/Save). The game entry reads the three saves once the framework
    // has started; the guide and the game manager take part in its decisions.
    Mgr::ProfileMgr::InstallAsEntryProfile();
    UI::CenterHotFixComponent::ResetLoadOver();
    // The wheel is the last of the three loads; focus changes save, so they wait for it (a save before
    // the loads would write fresh records over the player's files).
    auto& loads = UI::CenterHotFixComponent::Profile();
    loads.LoadRouletteInfo = [load = loads.LoadRouletteInfo, this] {
        if (load) load();
        savesRead_ = true;
    };
    GuidePanel::InstallSaveGate();
    Mgr::ProfileMgr::Hooks().InitSave = [] { Mgr::GameMgr::Instance().InitSave(); };

    // The meta records (GeneralInfo, RouletteInfo) read their saves on first use and keep them; the run
    // state and the events reach them directly. Nothing here touches them: before the framework's save
    // service is up, a first use would keep a fresh record.

    // The framework: asset system, form manager, UI message bus and the first scene; its start-up runs
    // from the next frame on.
    framework_ = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(app, contentDir, dataDir);

    // The message bus and the forms, as the data and event layers reach them.
    ui_ = std::make_unique<GameUIChannel>();
    Logic::UIChannel::Install(ui_.get());

    // The clock and network flag, the preferences, and quitting through the engine's quit request.
    platform_ = std::make_unique<GamePlatform>(framework_->GetPreferences(), quit_);
    Mgr::PlatformServices::Install(platform_.get());

    // Focus changes reach the game manager through OnApplicationFocus (the window's events) once the
    // saves have been read.

    // Not installed: the fight and dice screens (Logic::CombatScreens), the journey screen
    // (Logic::JourneyScreen) and the hub's wheel screens for the guide (UI::GuideWheelScreens) are built
    // with their subsystems. Until then their stand-ins answer, each logged once when first reached, and
    // the wheel guide ends at once with a logged reason.

    framework_->BuildScene();
    BuildFirstScreen();
}

GameRoot::~GameRoot()
{
    // The platform holds the framework's preference store: it goes first. The UI channel stays while the
    // framework tears down, as panels may still send on their way out.
    Mgr::PlatformServices::Install(nullptr);
    platform_.reset();
    framework_.reset();
    Logic::UIChannel::Install(nullptr);
    ui_.reset();
    Mgr::ProfileMgr::Hooks().InitSave = nullptr;
    UI::CenterHotFixComponent::Profile() = {};
    Logic::LogicContext::SetPlayer(nullptr);
    Logic::GeneralInfo::SetInstance(nullptr);
    Logic::RouletteInfo::SetInstance(nullptr);
    Logic::StandIn::SetReporting(false);
}

void GameRoot::OnApplicationFocus(bool focus)
{
    if (!savesRead_) return;
    Mgr::GameMgr::Instance().OnApplicationFocus(focus).Forget();
}

} // namespace Halvek
