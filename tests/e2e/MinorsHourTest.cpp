// The minors' evening hour end to end: the shipped platform services over the real network clock,
// which reads its time from a chronyd on loopback whose clock starts at a chosen date, and the game
// manager's focus handler deciding on that time.

#include "app/GamePlatform.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/PlatformServices.h"
#include "data/mgr/ProfileMgr.h"
#include "data/ui/ConfirmPara.h"
#include "engine/core/App.h"
#include "engine/io/Preferences.h"
#include "engine/net/NtpClient.h"
#include "engine/platform/QuitRequest.h"
#include "engine/tests/servers/TestServers.h"
#include "hub/NetworkTime.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace Halvek;
using namespace std::chrono_literals;

namespace {

// Records the forms the game manager opens.
class FormRecorder : public Logic::UIChannel {
public:
    struct Form {
        std::string name;
        std::any para;
    };
    std::vector<Form> forms;
    void OpenForm(const std::string& formClass, std::any para) override { forms.push_back({formClass, std::move(para)}); }
};

class MinorsHourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        quit.SetHandler([] {}); // recorded, the test process goes on
        preferences.SetInt("AntiAddictionLimitPass", 1);
        Logic::UIChannel::Install(&channel);
        Mgr::PlatformServices::Install(&platform);
        Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [] { return true; }; // refuses the focus save: nothing written
        NetworkTime::GetInstance().Shutdown();
    }
    void TearDown() override
    {
        NetworkTime::GetInstance().Shutdown();
        Mgr::ProfileMgr::Hooks() = {};
        Mgr::PlatformServices::Install(nullptr);
        Logic::UIChannel::Install(nullptr);
    }

    Engine::Testing::UtcZone utc;
    Engine::App app;
    Engine::Preferences preferences; // in memory
    Engine::QuitRequest quit;
    GamePlatform platform{preferences, quit};
    FormRecorder channel;
    Mgr::GameMgr mgr;
};

} // namespace

TEST_F(MinorsHourTest, TheServersHourDecidesWhetherAMinorPlaysOn)
{
    struct Case {
        const char* serverUtc;
        bool refused;
    };
    for (const Case c : {Case{"2024-01-01 20:30:00", false}, Case{"2024-01-01 10:30:00", true}}) {
        SCOPED_TRACE(c.serverUtc);
        Engine::Testing::TempDir dir{"halvek-minors"};
        Engine::Testing::ChronyServer server;
        ASSERT_TRUE(server.Start(dir.Path(), false, c.serverUtc));
        const auto port = static_cast<std::uint16_t>(server.Port());
        bool serving = false; // chronyd binds its port a moment before it answers
        for (int attempt = 0; attempt < 40 && !serving; ++attempt)
            serving = Engine::NtpClient::Query("127.0.0.1", port, 250ms).ok;
        ASSERT_TRUE(serving);

        auto& clock = NetworkTime::GetInstance();
        clock.Shutdown();
        NetworkTime::Options options;
        options.hosts = {"127.0.0.1:" + std::to_string(port)};
        options.timeout = 1000ms;
        clock.Configure(options, CorvaleBuild::Runtime::MarketPlatform::None);
        platform.RefreshTime();
        ASSERT_TRUE(clock.WaitIdle(10s));
        ASSERT_TRUE(platform.HasInternet());

        channel.forms.clear();
        auto task = mgr.OnApplicationFocus(true);
        EXPECT_TRUE(task.IsDone());
        if (!c.refused) {
            EXPECT_TRUE(channel.forms.empty());
            EXPECT_EQ(quit.Count(), 0);
            continue;
        }
        ASSERT_EQ(channel.forms.size(), 1u);
        EXPECT_EQ(channel.forms[0].name, "ConfirmPanel");
        const auto& para = std::any_cast<const UI::ConfirmPara&>(channel.forms[0].para);
        EXPECT_EQ(para.Desc, "非常抱歉，未成年当前时间段无法游玩！");
        EXPECT_TRUE(para.IsSingleConfirm);
        EXPECT_EQ(quit.Count(), 0);
        para.ConfirmAc();
        EXPECT_EQ(quit.Count(), 1);
        EXPECT_TRUE(quit.Requested());
    }
}
