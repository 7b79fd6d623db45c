// The bug report on its real template, headless, against a loopback SMTP server with its own test
// certificate: what a report carries, one report at a time, the description kept until one has gone,
// and every failure freeing the button again with a tip and without a credential sent in the clear.

#include "events/tests/PanelFixture.h"

#include "engine/net/SmtpClient.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/InputField.h"
#include "framework/ui/MessageReceiver.h"
#include "framework/utility/RuntimeUtilities.h"
#include "services/report/Mail.h"
#include "services/report/ReportBugPanel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Halvek;
using namespace std::chrono_literals;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Engine::Testing::SmtpTestServer;

namespace {

const std::string kPanel = "ReportBugPanel/";
// The path starts at the panel; Describe puts "/UIRoot/Root/" in front of it for the driver.
const std::string kField = kPanel + "Rim/Content/ContentInfo/ContentInputField";
// One address plays the login user, the sender and the recipient, so the server's records are all
// compared with it.
const std::string kMailbox = "reports@halvek.test";

// A password made for this run, so nothing that looks like a credential is committed.
std::string RunPassword()
{
    std::mt19937 random(std::random_device{}());
    std::string p;
    for (int i = 0; i < 16; ++i) p.push_back(static_cast<char>('a' + random() % 26));
    return p;
}

// A TCP port on 127.0.0.1 that nothing listens on.
int ClosedTcpPort()
{
    // Port 0 in the zeroed address lets the kernel choose a free port, which getsockname then
    // reads back. As listen is never called and the socket is closed, a connection to that port is
    // refused. If bind or getsockname fails, the result is 0.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

// Counts exact matches in the server's command list, which runs over all its connections: two
// reports with one recipient each give two "RCPT".
std::size_t CountOf(const std::vector<std::string>& commands, const std::string& verb)
{
    return static_cast<std::size_t>(std::count(commands.begin(), commands.end(), verb));
}

// Sets up everything a report passes through. A tap makes the panel hand its text and the saves to
// Mail, the SMTP client sends them on the worker, and the answer returns through the main queue,
// where the panel shows a tip that lands in tips. The mail settings, the client and the addressee
// list are static, so they have to be undone after each test.
class ReportBugPanelTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        Corvale::Framework::Runtime::RuntimeUtilities::Path::SetProtectPath(dir.Path());
        std::filesystem::create_directories(dir / "Save");
        // 31 and 256 share no factor, so every 256 bytes in a row contain each byte value once,
        // zero, CR and LF among them. A transfer that treats the save as text would change it.
        for (int i = 0; i < 2000; ++i) playerBytes.push_back(static_cast<char>(i * 31 % 256));
        Write("Player", playerBytes);
        // A line holding a single dot ends the message in SMTP. Unless the sender encodes or
        // escapes it, the mail would be cut off here.
        Write("GeneralInfo", "general\r\n.\r\nwith a lone dot line");
        // The length is needed because the literal contains a zero byte: 5 + 1 + 5 = 11. Without
        // it the string would end after "wheel".
        Write("RouletteInfo", std::string("wheel\0bytes", 11));
        workers = std::make_unique<Engine::WorkerPool>(harness->GetApp().MainQueue(), 1);
        smtp = std::make_unique<Engine::SmtpClient>(*workers);
        Mail::SetSmtpClient(smtp.get());
        // The pointer form of any_cast gives null for another payload type, so a tip that is not a
        // std::string is left out instead of throwing.
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
    }
    void TearDown() override
    {
        // A send may still be running on the worker, so it has to finish before the client, the
        // settings and the save path are taken away. The check covers a SetUp that stopped before
        // the pool was made.
        if (workers) workers->WaitIdle();
        Mail::SetSmtpClient(nullptr);
        Mail::ClearAddAddressee();
        ReportBugPanel::SetMailSettings({});
        PanelFixture::TearDown();
        Corvale::Framework::Runtime::RuntimeUtilities::Path::SetProtectPath({});
        // The client was built on a reference to the pool, so it goes first.
        smtp.reset();
        workers.reset();
    }

    void Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / "Save" / name, std::ios::binary) << bytes;
    }
    bool StartServer(SmtpTestServer::Mode mode = SmtpTestServer::Mode::Normal)
    {
        return server.Start(dir.Path(), mode, kMailbox, password);
    }
    // A complete setting that matches the server started by StartServer, with the CA file from the
    // same directory. Tests spoil one field of the copy they get, so a failure can be traced to
    // that field.
    ReportMailSettings Settings(int port) const
    {
        ReportMailSettings s;
        s.host = "127.0.0.1";
        s.port = port;
        s.user = kMailbox;
        s.password = password;
        s.addressee = kMailbox;
        s.caFile = dir / "ca.pem";
        s.timeout = 5000ms;
        return s;
    }
    ReportBugPanel* Open()
    {
        ReportBugPanel* panel = OpenPanel<ReportBugPanel>();
        // Steps a little past the fade-in, so that the panel has settled before anything is typed
        // or tapped.
        StepSeconds(ReportBugPanel::kFadeDura + 0.05f);
        return panel;
    }
    // A failed ASSERT leaves this helper alone, not the calling test, which goes on with whatever
    // the field holds.
    void Describe(const std::string& text) { ASSERT_TRUE(driver->Type("/UIRoot/Root/" + kField, text)) << driver->LastFailure(); }
    // True means that the tap was delivered, not that a report was started: a tap while another
    // report travels returns true as well.
    bool TapSend() { return Tap(kPanel + "Rim/Confirm"); }
    // The send runs on the worker; its answer comes back on the main thread in the next frame.
    void WaitForTheSend()
    {
        workers->WaitIdle();
        Step(2);
    }
    std::string FieldText() { return Field()->GetText(); }
    void ClearField() { Field()->SetText(""); }
    // Looked up anew on each call, since a released and reopened panel has another field. A panel
    // must be open, as the result of Get is used without a check; the same holds for Busy.
    Engine::InputField* Field()
    {
        return UI()
            .Get<ReportBugPanel>()
            ->SceneObject()
            ->Find("Rim/Content/ContentInfo/ContentInputField")
            ->GetComponent<Engine::InputField>();
    }
    bool Busy() { return UI().Get<ReportBugPanel>()->IsSendEmail(); }
    std::string LastTip() { return tips.empty() ? std::string() : tips.back(); }

    Engine::Testing::TempDir dir{"halvek-report"};
    std::string password = RunPassword();
    std::string playerBytes;
    SmtpTestServer server;
    std::unique_ptr<Engine::WorkerPool> workers;
    std::unique_ptr<Engine::SmtpClient> smtp;
    std::vector<std::string> tips;
};

TEST_F(ReportBugPanelTest, AReportMailsTheDescriptionWithTheThreeSavesOnceToTheMailbox)
{
    ASSERT_TRUE(StartServer());
    ReportBugPanel::SetMailSettings(Settings(server.Port()));
    ASSERT_NE(Open(), nullptr);
    Describe("进入第三关后卡住了");
    ASSERT_TRUE(TapSend());
    ASSERT_TRUE(TapSend()) << "a second tap while the first report travels";
    EXPECT_TRUE(Busy());
    EXPECT_EQ(FieldText(), "进入第三关后卡住了") << "kept until the report has gone";
    WaitForTheSend();

    EXPECT_FALSE(Busy());
    EXPECT_EQ(LastTip(), ReportBugPanel::kSentTip);
    EXPECT_EQ(FieldText(), "");
    ASSERT_EQ(server.Messages().size(), 1u) << "two quick taps send one report";
    // Messages holds the mail as it travelled, where the non-ASCII subject is an encoded word.
    // Summary below gives it decoded, so both forms are checked.
    EXPECT_NE(server.Messages()[0].find("Subject: =?UTF-8?B?"), std::string::npos) << "the subject travels RFC 2047 encoded";
    const auto summary = server.Summary(1);
    EXPECT_EQ(summary["subject"], "Halvek存档");
    EXPECT_EQ(summary["mailFrom"], kMailbox);
    EXPECT_EQ(summary["rcptTos"], nlohmann::json::array({kMailbox}));
    std::string body = summary["body"];
    // Mail lines end in CR LF and the body may gain line ends at its close. Both are stripped so
    // that just the description is compared.
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    while (!body.empty() && body.back() == '\n') body.pop_back();
    EXPECT_EQ(body, "进入第三关后卡住了");
    EXPECT_EQ(summary["attachments"], nlohmann::json::array({"Player", "GeneralInfo", "RouletteInfo"}));
    // Summary and Attachment count from 1, unlike the Messages vector: message 1 is Messages()[0],
    // and its attachment 1 is Player.
    EXPECT_EQ(server.Attachment(1, 1), playerBytes);
    EXPECT_EQ(server.Attachment(1, 2), "general\r\n.\r\nwith a lone dot line");
    EXPECT_EQ(server.Attachment(1, 3), std::string("wheel\0bytes", 11));
    const auto commands = server.Commands();
    // The password may only follow the switch to TLS. If STARTTLS never came, find gives end(),
    // which is not less than anything in the list, so that fails too.
    EXPECT_LT(std::find(commands.begin(), commands.end(), "STARTTLS"), std::find(commands.begin(), commands.end(), "AUTH"));

    // A second report of the same run, with one save not written yet: the mailbox once again, and the
    // saves that are there.
    std::filesystem::remove(dir / "Save" / "RouletteInfo");
    Describe("第二次反馈");
    ASSERT_TRUE(TapSend());
    WaitForTheSend();
    ASSERT_EQ(server.Messages().size(), 2u);
    EXPECT_EQ(server.Summary(2)["rcptTos"], nlohmann::json::array({kMailbox}));
    EXPECT_EQ(server.Summary(2)["attachments"], nlohmann::json::array({"Player", "GeneralInfo"}));
    // The count covers both reports, 1 + 1. If each send added the mailbox to the static list
    // again, the second report would have two recipients and the count would be 3.
    EXPECT_EQ(CountOf(server.Commands(), "RCPT"), 2u) << "one recipient per report";
    EXPECT_EQ(Mail::Addressee(), std::vector<std::string>{kMailbox});
    EXPECT_FALSE(harness->Log().Contains(password));
}

TEST_F(ReportBugPanelTest, EveryFailedSendFreesTheButtonKeepsTheTextAndSaysSo)
{
    // Each case breaks one thing on the way to the server. The flags choose what is broken;
    // authAllowed tells whether the connection got far enough for a login to be sent.
    struct Case {
        const char* name;
        SmtpTestServer::Mode mode;
        bool wrongPassword;
        bool otherCa;
        bool refused;
        bool authAllowed; // only over a verified TLS connection
    };
    const Case cases[] = {
        {"login refused (535)", SmtpTestServer::Mode::Normal, true, false, false, true},
        {"STARTTLS refused", SmtpTestServer::Mode::RefuseStartTls, false, false, false, false},
        {"STARTTLS not offered", SmtpTestServer::Mode::NoStartTls, false, false, false, false},
        {"certificate not trusted", SmtpTestServer::Mode::Normal, false, true, false, false},
        {"connection refused", SmtpTestServer::Mode::Normal, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tips.clear();
        // Each case has its own server and directory, so the command list starts empty and the CA
        // files belong to this server.
        SmtpTestServer failing;
        Engine::Testing::TempDir serverDir{"halvek-report-server"};
        // The closed port stands unless a server is started below, so the refused case needs no
        // server at all.
        int port = ClosedTcpPort();
        if (!c.refused) {
            ASSERT_TRUE(failing.Start(serverDir.Path(), c.mode, kMailbox, password));
            port = failing.Port();
        }
        ReportMailSettings settings = Settings(port);
        // Checking the server against other-ca.pem makes the certificate test fail although the
        // server itself behaves normally.
        settings.caFile = serverDir / (c.otherCa ? "other-ca.pem" : "ca.pem");
        if (c.wrongPassword) settings.password = "not-the-password";
        ReportBugPanel::SetMailSettings(settings);
        // The panel is opened for the first case and then stays, so each later case also shows
        // that the previous failure left it usable.
        if (UI().Get<ReportBugPanel>() == nullptr) {
            ASSERT_NE(Open(), nullptr);
        }
        Describe("存档丢了");
        ASSERT_TRUE(TapSend());
        WaitForTheSend();

        EXPECT_FALSE(Busy());
        // Comparing the whole list, cleared at the start of the case, demands exactly one tip, not
        // merely that the last one is right.
        EXPECT_EQ(tips, std::vector<std::string>{ReportBugPanel::kFailedTip});
        EXPECT_EQ(FieldText(), "存档丢了");
        if (!c.refused) {
            const auto commands = failing.Commands();
            if (!c.authAllowed) {
                EXPECT_EQ(CountOf(commands, "AUTH"), 0u) << "no credential without a verified TLS";
            }
            // Holds for the wrong password too: each failure comes before the envelope, so no part
            // of a report is taken by the server.
            EXPECT_EQ(CountOf(commands, "MAIL"), 0u);
            EXPECT_TRUE(failing.Messages().empty());
        }
        // A failed report keeps its text, so it has to be removed by hand before the next
        // description is typed.
        ClearField();
    }
    EXPECT_FALSE(harness->Log().Contains(password));

    // After the failures a report still goes.
    ASSERT_TRUE(StartServer());
    ReportBugPanel::SetMailSettings(Settings(server.Port()));
    Describe("终于好了");
    ASSERT_TRUE(TapSend());
    WaitForTheSend();
    EXPECT_EQ(LastTip(), ReportBugPanel::kSentTip);
    EXPECT_EQ(server.Messages().size(), 1u);
}

TEST_F(ReportBugPanelTest, AReportOutlivesThePanelAndASendWithoutASenderFailsAtOnce)
{
    ASSERT_TRUE(StartServer());
    ReportBugPanel::SetMailSettings(Settings(server.Port()));
    ASSERT_NE(Open(), nullptr);
    Describe("人生结束前发出的反馈");
    ASSERT_TRUE(TapSend());
    // The end of a life releases every panel while the report travels: its answer finds nobody.
    UI().CloseAll();
    UI().ReleaseAll();
    WaitForTheSend();
    // Releasing the panel does not cancel the send: the mail arrives in full, while its answer
    // must cope with the panel being gone and shows no tip.
    EXPECT_EQ(server.Messages().size(), 1u);
    EXPECT_TRUE(tips.empty());

    // The settings are still complete, so the missing client is the one cause of failure. It is
    // found during the tap itself, which is why the checks follow without waiting for the worker.
    Mail::SetSmtpClient(nullptr);
    ASSERT_NE(Open(), nullptr);
    Describe("没有发送器");
    ASSERT_TRUE(TapSend());
    EXPECT_FALSE(Busy());
    EXPECT_EQ(LastTip(), ReportBugPanel::kFailedTip);
    EXPECT_EQ(FieldText(), "没有发送器");
}

TEST_F(ReportBugPanelTest, NothingIsSentWithoutADescriptionOrWithoutACompleteMailSetting)
{
    ASSERT_TRUE(StartServer());
    ReportBugPanel::SetMailSettings(Settings(server.Port()));
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(TapSend());
    EXPECT_EQ(LastTip(), ReportBugPanel::kEmptyTip);
    EXPECT_FALSE(Busy());

    struct Case {
        const char* key;
        // A pointer to the string member lets one loop blank each field in turn; key just names
        // the case in the failure output.
        std::string ReportMailSettings::*member;
    };
    const Case cases[] = {{"smtp.host", &ReportMailSettings::host},
                          {"smtp.user", &ReportMailSettings::user},
                          {"smtp.password", &ReportMailSettings::password},
                          {"smtp.to", &ReportMailSettings::addressee}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Each round starts from a complete setting again, so exactly one field is blank. The
        // server is up and reachable, so kOffTip can only come from that field.
        ReportMailSettings settings = Settings(server.Port());
        settings.*c.member = "";
        ReportBugPanel::SetMailSettings(settings);
        tips.clear();
        Describe("打不开背包");
        ASSERT_TRUE(TapSend());
        EXPECT_EQ(tips, std::vector<std::string>{ReportBugPanel::kOffTip});
        EXPECT_FALSE(Busy());
        EXPECT_EQ(FieldText(), "打不开背包");
        ClearField();
    }
    // A send started by mistake would be on the worker, so it must be given time to reach the
    // server before the empty command list proves anything.
    workers->WaitIdle();
    EXPECT_TRUE(server.Commands().empty()) << "the server never heard of it";
}

TEST_F(ReportBugPanelTest, TheSettingsFileNamesTheWholeMailSetting)
{
    // The port is written as a JSON string here and still has to come out as the number 2525.
    const ReportMailSettings full = ReportMailSettings::FromSettings(Engine::Settings::FromJson(
        R"({"smtp": {"host": "mail.example", "port": "2525", "user": "u@example", "password": "p", "to": "r@example"}})"));
    EXPECT_TRUE(full.Complete());
    EXPECT_EQ(full.host, "mail.example");
    EXPECT_EQ(full.port, 2525);
    EXPECT_EQ(full.addressee, "r@example");
    // The port alone has a default, 587, which does not make a setting complete: the host, user,
    // password and addressee must be given.
    EXPECT_EQ(ReportMailSettings::FromSettings(Engine::Settings::FromJson("{}")).port, 587);
    EXPECT_FALSE(ReportMailSettings::FromSettings(Engine::Settings::FromJson("{}")).Complete());
}

TEST_F(ReportBugPanelTest, TheReportWithADescription)
{
    // The comparison with the reference picture depends on drawn text, so without a font the test
    // is skipped instead of failing.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    ASSERT_NE(Open(), nullptr);
    Describe("第三关的桥走到一半时画面卡住，退出后重新进入仍然如此。");
    ExpectMatchesReference("ReportBugPanel");
}

} // namespace
