#pragma once

// The shipped game started through its composition root headless, on a fresh scene and data folder:
// launches, restarts and the front door's way to the begin page and the hub, all by taps on the real
// widgets. The network clock only ever asks a closed port on loopback.

#include "app/GameRoot.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/io/Preferences.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/settings/Settings.h"
#include "engine/testing/HeadlessScreen.h"
#include "engine/testing/UiDriver.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/ui/Toggle.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/GuidePanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"
#include "hub/BeginPage.h"
#include "hub/BeginSecondPage.h"
#include "hub/NetworkTime.h"
#include "hub/RouletteWheelPanel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace Halvek::Testing {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

inline constexpr const char* kClientId = "fdtestclient000042";
inline constexpr const char* kClientToken = "fdTestTokenThatMustNeverReachTheLogFile0";
inline constexpr const char* kPrivacyUrl = "https://privacy.test/#/toPrivacyPolicy";
inline constexpr const char* kStoreUrl = "https://store.test/app/halvek";

inline const std::string kPage = "/UIRoot/Root/BeginPage/";
inline const std::string kStart = kPage + "Rim/BtnStart";
inline const std::string kToggle = kPage + "Rim/Privicay/AgreePrivicay";
inline const std::string kPrivacy = kPage + "Rim/Privicay/PrivicayInfo";
inline const std::string kConfirm = "/UIRoot/Root/ConfirmPanel/Rim/Options/Confirm";
inline const std::string kCancel = "/UIRoot/Root/ConfirmPanel/Rim/Options/Cancel";
inline const std::string kConfirmText = "/UIRoot/Root/ConfirmPanel/Rim/Desc";

class FrontDoor : public ::testing::Test {
protected:
    void SetUp() override { Mgr::GameMgr::Instance().SetCheckeVersionOver(false); }
    void TearDown() override
    {
        root.reset();
        screen.reset();
        NetworkTime::GetInstance().SetHasInternet(false);
        Mgr::GameMgr::Instance().SetCheckeVersionOver(false);
    }

    // Local settings for a test: the clock asks a closed UDP port on loopback only.
    std::string SettingsJson(const std::string& versionHost = "") const
    {
        return std::string(R"({"ntp": {"hosts": "127.0.0.1", "port": ")") + std::to_string(Engine::Testing::FreeUdpPort()) +
            R"("}, "publisher": {"clientId": ")" + kClientId + R"(", "clientToken": ")" + kClientToken + R"(", "storeUrl": ")" +
            kStoreUrl + R"(", "storeId": "4711"}, "privacy": {"url": ")" + kPrivacyUrl + R"("}, "version": {"host": ")" +
            versionHost + R"("}})";
    }
    // A launch on a fresh scene and data folder; keepPreferences carries the last launch's preferences over.
    void Start(const std::string& versionHost = "", bool keepPreferences = false)
    {
        std::string preferences;
        if (keepPreferences && screen) {
            std::ifstream in(harness->DataDir() / "prefs.json", std::ios::binary);
            preferences.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        Relaunch({});
        if (!preferences.empty()) std::ofstream(harness->DataDir() / "prefs.json", std::ios::binary) << preferences;
        MakeRoot(versionHost);
    }
    // The app quits and starts again on the same data: its saves and preferences stay.
    void Restart()
    {
        namespace fs = std::filesystem;
        // One folder per test process: the test programs run side by side.
        const fs::path kept = fs::path(::testing::TempDir()) / ("halvek-restart-data-" + std::to_string(::getpid()));
        fs::remove_all(kept);
        Mgr::ProfileMgr::Get().Flush();
        root.reset();
        fs::copy(harness->DataDir(), kept, fs::copy_options::recursive);
        Relaunch(kept);
        fs::remove_all(kept);
        MakeRoot("");
    }
    // Launch, the notice, and on to the begin page with its data ready.
    void StartToBeginPage(const std::string& versionHost = "", bool keepPreferences = false)
    {
        Start(versionHost, keepPreferences);
        ASSERT_TRUE(harness->StepUntil([this] { return Page() && Page()->IsReady(); }, 900, "the begin page to be ready"));
    }

    // A fresh scene and data folder, filled from `data` when given.
    void Relaunch(const std::filesystem::path& data)
    {
        root.reset();
        screen.reset();
        screen = std::make_unique<Engine::Testing::HeadlessScreen>();
        harness = &screen->GetHarness();
        driver = &screen->Driver();
        if (!data.empty())
            std::filesystem::copy(data, harness->DataDir(),
                                  std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    }
    void MakeRoot(const std::string& versionHost)
    {
        root = std::make_unique<GameRoot>(harness->GetApp(), harness->ContentDir(), harness->DataDir(),
                                          Engine::Settings::FromJson(SettingsJson(versionHost)));
    }
    Corvale::Framework::Runtime::HotFix::UI::UIComponent& UI() { return *CoreHotFix::UI(); }
    BeginPage* Page() { return CoreHotFix::UI() ? UI().Get<BeginPage>() : nullptr; }
    bool HubOpen() { return CoreHotFix::UI() && UI().Get<BeginSecondPage>() != nullptr; }
    Engine::Toggle* Toggle() { return Page()->SceneObject()->Find("Rim/Privicay/AgreePrivicay")->GetComponent<Engine::Toggle>(); }
    bool HintShown() { return Page()->SceneObject()->Find("Rim/BtnStart/BtnInfo")->ActiveSelf(); }
    int Pref(const char* key) { return root->Framework().GetPreferences().GetInt(key, -1); }
    int LoginResults() const
    {
        int n = 0;
        for (const auto& line : harness->Log().Lines()) n += line.text.rfind("BeginPage login code: ", 0) == 0;
        return n;
    }
    std::optional<std::string> Dialog()
    {
        if (!UI().Get<ConfirmPanel>()) return std::nullopt;
        return driver->ReadText(kConfirmText);
    }
    // The dialog with that text, shown and done animating in.
    bool StepUntilDialog(const std::string& text)
    {
        if (!harness->StepUntil([&] { return Dialog() == text; }, 120, "the dialog \"" + text + "\"")) return false;
        harness->StepSeconds(ConfirmPanel::kAniDura + 0.05f);
        return true;
    }
    bool StepUntilHub()
    {
        return harness->StepUntil([this] { return HubOpen(); }, 240, "the hub to open");
    }
    // Taps, then lets the dialog's closing animation end.
    void Answer(const std::string& button)
    {
        ASSERT_TRUE(driver->Click(button)) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<ConfirmPanel>() == nullptr; }, 60, "the dialog to close"));
    }
    // The hub's wheel guide after a first life, tapped through as a player would: the wheel button, the
    // Wish item and the purchase it asks, the item again, the treasure tab, the first treasure card and
    // its put-on button. Each is a plain click, as a script gives it: the guide's mask takes the tap on the
    // widget it lights and performs it.
    void WalkWheelGuide(const std::function<void(const std::string&)>& picture = {})
    {
        const std::string root = "/UIRoot/Root/";
        const std::string mask = root + "GuidePanel/GuideMask";
        const std::string wheel = root + "RouletteWheelPanel/";
        const std::string wish = wheel + "RouletteJPWheelPanel/Rim/AttrItems/LeftAttr";
        auto tap = [&](const std::string& path, const std::string& what) {
            ASSERT_TRUE(harness->StepUntil([&] { return driver->CenterOf(path) && driver->CenterOf(mask); }, 600,
                                           "the guide on " + what));
            harness->StepSeconds(0.6f);
            if (picture) picture("guide-" + what);
            ASSERT_TRUE(driver->Click(path)) << driver->LastFailure();
        };
        tap(root + "BeginSecondPage/Rim/DownPartInfo/Options/BtnRouletteEntry", "wheel-button");
        tap(wish, "wish");
        tap(kConfirm, "purchase");
        tap(wish, "wish-again");
        tap(wheel + "BottomPart/TogFB", "treasure-tab");
        // The guide shows a copy of the first card, under its own name, beside the list.
        std::string card;
        ASSERT_TRUE(harness->StepUntil(
            [&] {
            for (int id : {17, 1, 2, 3, 4, 5, 6}) {
                const std::string copy = root + "GuidePanel/SoulEquip" + std::to_string(id);
                if (driver->CenterOf(copy)) card = copy;
            }
            return !card.empty();
            },
            600, "the guide on the first treasure"));
        tap(card, "first-treasure");
        tap(root + "RouletteEquipInfo/ChooseOptions/Use", "put-on");
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GuidePanel>() == nullptr; }, 600, "the guide to end"));
    }
    // Back from the wheel to the hub by its return button.
    void LeaveWheel()
    {
        ASSERT_TRUE(driver->Click("/UIRoot/Root/RouletteWheelPanel/TitleBkg/Return")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<RouletteWheelPanel>() == nullptr; }, 120, "the wheel to close"));
    }
    // Whether the bridge in this build starts the publisher's anti-addiction kit (its results can be scripted).
    bool BridgeReachesTheKit() const { return root->Publisher().GetCounts().kitStartup > 0; }

    std::unique_ptr<Engine::Testing::HeadlessScreen> screen;
    Engine::Testing::Harness* harness = nullptr;
    Engine::Testing::UiDriver* driver = nullptr;
    std::unique_ptr<GameRoot> root;
};

} // namespace Halvek::Testing
