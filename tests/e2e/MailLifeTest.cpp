// The game started against a loopback https service with mail waiting: it chooses the listed server
// with the build's channel and polls this installation's mail, and a player on the journey reaches the
// mail list from the settings by taps and reads the mails there.

#include "LifeFixtures.h"

#include "engine/net/HttpClient.h"

#include "services/mail/MailItemUI.h"
#include "services/mail/MailMgr.h"
#include "services/mail/MailPanel.h"

#include <nlohmann/json.hpp>

using namespace Halvek;
using namespace Halvek::Testing;
using namespace Halvek::Testing::Lives;
using Engine::Testing::HttpTestServer;
using Route = HttpTestServer::Route;

namespace {

const std::string kSettings = kRoot + "MainPanel/HeadIconPart/NameRim/Setting";
const std::string kMailEntry = kRoot + "SettingPanel/Rim/ServiceTitle/Content/Mail";
// Row objects below this path carry the mail's id in their name, so the mail with id 9 is found at
// kRows + "MailItemUI_9".
const std::string kMail = kRoot + "MailPanel/";
const std::string kRows = kMail + "Rim/MailSView/Viewport/Content/";

// Puts two mails on the service before each test but leaves the game unstarted, so a test can
// still change the routes and choose between StartOnline() and Start().
class MailLife : public MailServiceLife {
protected:
    void SetUp() override
    {
        MailServiceLife::SetUp();
        // Mail times are offsets from the present, so the ages shown in the list do not depend on
        // the day the test runs.
        const std::int64_t now = Now();
        nlohmann::json mails = nlohmann::json::array();
        mails.push_back({{"id", 7},
                         {"title", "welcome"},
                         {"content", "欢迎踏上西行之路。"},
                         {"createTime", now - 30 * 3600},
                         {"invalidTime", now + 7 * 24 * 3600},
                         {"version", "1.0.0"}});
        // The reward travels as JSON text inside a string field, not as a nested object. The mail
        // above has no extraInfo at all, so both shapes pass through the game.
        mails.push_back({{"id", 9},
                         {"title", "gift"},
                         {"content", "特奉上灵魂五百。"},
                         {"createTime", now - 2 * 3600},
                         {"invalidTime", now + 7 * 24 * 3600},
                         {"version", "1.0.0"},
                         {"extraInfo", R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})"}});
        StartMailService("halvek-mail-life", mails);
    }
    // Returns copies of the recorded requests whose path matches exactly, in the order the server
    // lists them. A request without a path counts as having an empty one.
    std::vector<nlohmann::json> Asked(const std::string& path) const
    {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& request : server.Requests())
            if (request.value("path", "") == path) found.push_back(request);
        return found;
    }
    // Gives 0 while there is no mail manager yet, so a wait can call it from the first frame on.
    std::size_t MailsHeld()
    {
        Mgr::MailMgr* mgr = Mgr::MailMgr::Instance();
        return mgr != nullptr ? mgr->CurClientMailData()->ReceivedMails.size() : 0;
    }
};

} // namespace

TEST_F(MailLife, TheGamePollsTheServiceItIsGivenAndTheSettingsLeadToTheMailList)
{
    StartOnline();
    ToHub();
    ToFirstCard();
    // A fatal assertion inside a helper only leaves that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure()) return;

    // The poll's first answer has come by now, or comes while the player walks on.
    ASSERT_TRUE(harness->StepUntil([this] { return MailsHeld() == 2; }, 600, "the polled mails"));
    const std::vector<nlohmann::json> channel = Asked("/s/queryChannelDetail");
    ASSERT_EQ(channel.size(), 1u);
    // Both sides are compared as parsed JSON: key order and spacing do not matter, but an extra or
    // missing key fails.
    EXPECT_EQ(nlohmann::json::parse(channel[0].value("body", "{}")), (nlohmann::json{{"channel", "test"}}));
    const std::vector<nlohmann::json> polls = Asked("/s/mails");
    ASSERT_EQ(polls.size(), 1u);
    // The expected clientId is the first line of the file the game itself wrote, since the id is
    // not known beforehand.
    std::ifstream idFile(harness->DataDir() / "device_id");
    std::string deviceId;
    std::getline(idFile, deviceId);
    EXPECT_EQ(nlohmann::json::parse(polls[0].value("body", "{}")), (nlohmann::json{{"clientId", deviceId}, {"channel", "test"}}))
        << "the first poll asks for everything, for this installation";
    EXPECT_TRUE(std::filesystem::exists(harness->DataDir() / "mail.bytes")) << "the mailbox is kept in the private files";

    ASSERT_TRUE(driver->Click(kSettings)) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return driver->CenterOf(kMailEntry).has_value(); }, 120, "the settings"));
    EXPECT_EQ(driver->ReadText(kMailEntry + "/Info"), "邮件");
    harness->StepSeconds(0.3f);
    ASSERT_TRUE(driver->Click(kMailEntry)) << driver->LastFailure();
    ASSERT_TRUE(
        harness->StepUntil([this] { return driver->CenterOf(kRows + "MailItemUI_9").has_value(); }, 120, "the mail list"));
    // Waits out the fade with a small margin, so the screenshot shows the finished list.
    harness->StepSeconds(MailPanel::kFadeDura + 0.05f);
    driver->Screenshot(Artifact("mail-list.png"));
    EXPECT_EQ(driver->ReadText(kRows + "MailItemUI_7/DescRim/Desc"), "欢迎踏上西行之路。");
    // Whole days are shown: 30 hours give 1 day with 6 hours dropped, and the 2 hours of the other
    // mail give 0. Both are many hours from the next day, so the test's own running time cannot
    // change them.
    EXPECT_EQ(driver->ReadText(kRows + "MailItemUI_7/Time/TimeInfo"), "1天前");
    EXPECT_EQ(driver->ReadText(kRows + "MailItemUI_9/DescRim/Desc"), "特奉上灵魂五百。");
    EXPECT_EQ(driver->ReadText(kRows + "MailItemUI_9/Time/TimeInfo"), "0天前");
    // Soul occurs only in the extraInfo of mail 9, so this line shows that the inner JSON was
    // read.
    EXPECT_TRUE(harness->Log().Contains("curConsumablesType is :Soul"));

    // Back on the journey, whose cards take the taps again.
    ASSERT_TRUE(driver->Click(kMail + "Rim/Return")) << driver->LastFailure();
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MailPanel>() == nullptr; }, 120, "the mail list to close"));
    EXPECT_NE(UI().Get<MainPanel>(), nullptr);
    for (const Engine::LogLine& line : harness->Log().Lines()) EXPECT_NE(line.level, Engine::LogLevel::Error) << line.text;
}

// The server is running with both mails here too, so an empty request list means the game did not
// ask.
TEST_F(MailLife, WithoutAHostNothingIsAskedAndOneInfoLineSaysSo)
{
    Start();
    ToHub();
    if (HasFatalFailure()) return;
    // Leaves time for a late request to show up before the list is checked.
    harness->StepSeconds(2.f);
    EXPECT_TRUE(server.Requests().empty());
    int said = 0;
    for (const Engine::LogLine& line : harness->Log().Lines()) {
        if (line.text.find("the online service is not configured") == std::string::npos) continue;
        ++said;
        EXPECT_EQ(line.level, Engine::LogLevel::Info);
    }
    // Exactly one: a notice repeated during the two seconds would fail as well.
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(Mgr::MailMgr::Instance()->CurClientMailData()->ReceivedMails.empty());
}

TEST_F(MailLife, AServiceWhoseListedServersDoNotAnswerIsNotPolled)
{
    // The literals join to {"urls":["<host>/gone"]}, a listed address for which no route is given.
    // This has to be set before the game starts and fetches the list.
    server.SetRoutes({Route("GET", "/CorvaleMail/ServerData.json", 200, R"({"urls":[")" + host + R"(/gone"]})")});
    StartOnline();
    ToHub();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(harness->StepUntil([this] { return harness->Log().Contains("mail is not polled"); }, 600, "Init to give up"));
    // Keeps stepping after the game has given up, so a retry or a belated poll would be counted
    // below.
    harness->StepSeconds(2.f);
    EXPECT_EQ(Asked("/gone/queryChannelDetail").size(), 1u);
    EXPECT_TRUE(Asked("/gone/mails").empty());
}
