/*
 * Runs the whole framework start-up against a scene of services and checks what it logs and in
 * which order. Small test services record their progress in a shared event list, and the save
 * loaders of CenterHotFixComponent add to the same list, so one sequence shows both the service
 * stage and the hot-fix stage. The load-over flag marks the end of the run, and tests step the
 * harness until it rises or until enough events have arrived. The flag, the loader list and the
 * event list are static, so SetUp resets them before the scene is built. The last tests call
 * Launcher hooks directly, without a scene.
 */
#include "FrameworkFixture.h"

#include "engine/core/App.h"
#include "framework/core/CoreMain.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/core/CorvaleFrameworkHotFixComponent.h"
#include "framework/core/Launcher.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <stdexcept>

using namespace FrameworkTest;
using namespace Corvale::Framework::Runtime;
using Halvek::UI::CenterHotFixComponent;

namespace {

// A function-local static, so the services and loader lambdas can reach it without a pointer to
// the fixture. It outlives each test and has to be cleared in SetUp.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Takes half a second to launch, which shows whether start-up waits for a service to finish before
// it goes on. Its two events come first in the list.
class SlowService final : public Engine::ComponentOf<SlowService, CorvaleFrameworkComponent> {
public:
    Engine::Task<> Launcher() override
    {
        Events().push_back("slow begins");
        co_await Engine::Delay(0.5f);
        Events().push_back("slow ends at " + std::to_string(Engine::Time::time()));
    }
};
class FailingService final : public Engine::ComponentOf<FailingService, CorvaleFrameworkComponent> {
public:
    Engine::Task<> Launcher() override
    {
        // Suspending first makes the exception surface when the coroutine is resumed, not during
        // the initial call.
        co_await Engine::NextFrame();
        throw std::runtime_error("no device");
    }
};
// Never added to an object, so looking it up has to give null.
class DerivedSlow : public CorvaleFrameworkComponent {
public:
    std::unique_ptr<Engine::Component> Clone() const override { return nullptr; }
};

class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        Events().clear();
        CenterHotFixComponent::ResetLoadOver();
        // The middle loader throws, so the events on either side of it show that one unreadable
        // save doesn't stop those after it.
        CenterHotFixComponent::Profile() = {[] { Events().push_back("Player"); }, [] { throw std::runtime_error("damaged"); },
                                            [] { Events().push_back("RouletteInfo"); }};
        Engine::Testing::HarnessOptions options;
        options.contentDir = std::string(HALVEK_TEST_DATA_DIR) + "/Forms";
        harness = std::make_unique<Engine::Testing::Harness>(options);
        host = std::make_unique<FrameworkHost>(harness->GetApp(), options.contentDir);
        // Services are registered by name before BuildScene, because the scene refers to them by
        // those names. A name without a registration is logged and skipped, as NotBuilt is.
        host->RegisterService("SlowService", [](Engine::GameObject& o) { o.AddComponent<SlowService>(); });
        host->RegisterService("FailingService", [](Engine::GameObject& o) { o.AddComponent<FailingService>(); });
        host->BuildScene("ServiceScene");
    }
    void TearDown() override
    {
        // The loader list is static and would otherwise carry these lambdas into later tests.
        CenterHotFixComponent::Profile() = {};
        // The host was built from the harness's app, so it goes first.
        host.reset();
        harness.reset();
    }
    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<FrameworkHost> host;
};

} // namespace

TEST_F(StartUp, RunsBothStagesInOrderAndGoesOnPastAFailingService)
{
    ASSERT_TRUE(harness->StepUntil([] { return CenterHotFixComponent::LoadOver(); }, 400, "the load-over flag"));
    const auto& lines = harness->Log().Lines();
    std::vector<std::string> infos;
    for (const auto& line : lines) infos.push_back(line.text);
    // Gives the index of the first log line equal to the whole text, or -1 when there is none, so
    // positions can be compared as numbers.
    auto at = [&](const std::string& text) {
        auto it = std::find(infos.begin(), infos.end(), text);
        return it == infos.end() ? -1 : static_cast<int>(it - infos.begin());
    };
    // The duplicate is refused by name; the first one alone is launched.
    EXPECT_TRUE(
        harness->Log().Contains("Corvale Framework component type '(anonymous namespace).SlowService' is already exist."));
    // The refused duplicate must not launch, otherwise this would be 2.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "slow begins"), 1);
    EXPECT_TRUE(harness->Log().Contains("no device"));
    EXPECT_TRUE(harness->Log().Contains("scene service not in this build: NotBuilt"));
    const int startGame = at("StartGame");
    ASSERT_GE(startGame, 0);
    EXPECT_LT(at("(anonymous namespace).SlowService"), startGame);
    EXPECT_LT(at("(anonymous namespace).FailingService"), startGame);
    EXPECT_LT(at("找到ComponentConfig特性，获取配置UIConfig"), at("创建带参组件UIComponent"));
    EXPECT_LT(at("创建带参组件UIComponent"), at("Create UIConfig") + 1);
    EXPECT_LT(at("Create UIConfig"), at("创建无参组件CenterHotFixComponent"));
    EXPECT_LT(at("创建无参组件CenterHotFixComponent"), at("CoreHotFix"));
    EXPECT_LT(at("CoreHotFix"), at("OnLauncher"));
    EXPECT_LT(at("OnLauncher"), at("Corvale.Framework.Runtime.HotFix.UI.UIComponent"));
    EXPECT_LT(at("Corvale.Framework.Runtime.HotFix.UI.UIComponent"), at("Halvek.UI.CenterHotFixComponent"));
    EXPECT_TRUE(harness->Log().Contains("无法读取到本地BuiltInBundle文件"));
    // Saves read in order; a damaged one is logged and the flag rises all the same.
    ASSERT_GE(Events().size(), 4u);
    // Entries 0 and 1 are SlowService's begin and end, so the first loader lands at 2. The
    // throwing loader adds nothing, which puts RouletteInfo at 3.
    EXPECT_EQ(Events()[2], "Player");
    EXPECT_EQ(Events()[3], "RouletteInfo");
    EXPECT_TRUE(harness->Log().Contains("damaged"));
    EXPECT_NE(CoreHotFix::UI(), nullptr);
}

TEST_F(StartUp, TheFlagRisesTwoSecondsAfterTheServicesHaveLaunched)
{
    // The third event is the first loader's, so the services have finished launching by now.
    ASSERT_TRUE(harness->StepUntil([] { return Events().size() >= 3; }, 200, "the hot-fix stage"));
    const float launched = Engine::Time::time();
    ASSERT_TRUE(harness->StepUntil([] { return CenterHotFixComponent::LoadOver(); }, 400, "the load-over flag"));
    // The small allowance absorbs float rounding in the accumulated time; the upper bound of 2.1 s
    // leaves room for a few frames.
    EXPECT_GE(Engine::Time::time() - launched, 2.f - 1e-4f);
    EXPECT_LT(Engine::Time::time() - launched, 2.1f);
}

TEST_F(StartUp, RegistriesFindExactClassesOnly)
{
    harness->StepFrames(1);
    EXPECT_NE(CorvaleFrameworkComponent::GetFrameworkComponent<SlowService>(), nullptr);
    // SlowService derives from this base and is registered, yet asking for the base finds nothing,
    // because the lookup matches the exact type.
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent(typeid(CorvaleFrameworkComponent)), nullptr);
    EXPECT_EQ(CorvaleFrameworkComponent::GetFrameworkComponent<DerivedSlow>(), nullptr);
    // Null is refused with a log line instead of a crash, and each of the two registries has its
    // own message.
    CorvaleFrameworkComponent::RegisterComponent(nullptr);
    EXPECT_TRUE(harness->Log().Contains("Corvale Framework component is invalid."));
    CorvaleFrameworkHotFixComponent::RegisterComponent(nullptr);
    EXPECT_TRUE(harness->Log().Contains("Corvale HotFix Framework component is invalid."));
    // Services of this build that are not in the scene leave their accessors null.
    harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 200);
    EXPECT_EQ(CoreMain::Audio, nullptr);
}

TEST(LauncherHooks, BuiltInPacksResolveUnderRemoteBundleAndOthersKeepTheirFile)
{
    Launcher launcher;
    launcher.m_BuildInBundle = {"config", "../evil"};
    Engine::AssetLocation plain{"A", "UI/A.json", "", "/c/UI/A.json"};
    Engine::AssetLocation other{"B", "Config/B.json", "remote", "/c/Config/B.json"};
    // This pack name is listed in m_BuildInBundle, but it contains a parent-directory step and the
    // location's own path comes back unchanged.
    Engine::AssetLocation evil{"C", "Config/C.json", "../evil", "/c/Config/C.json"};
    EXPECT_EQ(launcher.InternalIdTransformFunc(plain), std::filesystem::path("/c/UI/A.json"));
    EXPECT_EQ(launcher.InternalIdTransformFunc(other), std::filesystem::path("/c/Config/B.json"));
    EXPECT_EQ(launcher.InternalIdTransformFunc(evil), std::filesystem::path("/c/Config/C.json"));
    EXPECT_EQ(launcher.WebRequestOverride("https://h/test/x"), "https://h/test/x");
    auto bundle = BuiltInBundle::FromJson(R"({"m_BundleNames":["config"],"ChannelName":"tap","Platform":"Android"})");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->BundleNames(), std::vector<std::string>{"config"});
    EXPECT_EQ(bundle->ChannelName, "tap");
    // Valid JSON whose root is an array, not an object, gives an empty result.
    EXPECT_FALSE(BuiltInBundle::FromJson("[1]"));
}

TEST(LauncherHooks, FileSizes)
{
    // Sizes are divided by 1024 per unit and shown with three significant digits: 2048 / 1024
    // gives 2.00 KB, while 150 * 1024 bytes gives 150 KB with no decimals.
    EXPECT_EQ(Launcher::ToFileSize(5), "5.00 bytes");
    EXPECT_EQ(Launcher::ToFileSize(2048), "2.00 KB");
    EXPECT_EQ(Launcher::ToFileSize(150 * 1024), "150 KB");
}
