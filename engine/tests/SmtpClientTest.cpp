/*
 * Sends mail to a test server on the local machine and checks both ends: the Result that the
 * client returns, and the commands and messages that the server recorded. A networked test builds
 * a SmtpFixture, starts its server with the login it should accept, and only then takes an
 * SmtpAccount from the fixture, because the port and the CA file come from the server. The tests
 * for malformed addresses and for subject encoding need no server. Much of the checking is about
 * what must not happen, such as a login before STARTTLS or a message sent after a failure.
 */
#include "engine/net/SmtpClient.h"

#include "engine/core/Log.h"
#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

using namespace Engine;
using namespace std::chrono_literals;
using Engine::Testing::SmtpTestServer;

namespace {

// A throw-away password made for this run, so nothing that looks like a credential is committed.
std::string RunPassword()
{
    // Only the letters a to z, so no escaping can hide the password when a test searches an error
    // text for it.
    std::mt19937 random(std::random_device{}());
    std::string p;
    for (int i = 0; i < 16; ++i) p.push_back(static_cast<char>('a' + random() % 26));
    return p;
}

// Compares whole entries, so "AUTH" does not match "AUTH-OK" or "AUTH-FAIL", which the server
// records as entries of their own.
bool Has(const std::vector<std::string>& commands, const std::string& verb)
{
    return std::find(commands.begin(), commands.end(), verb) != commands.end();
}

struct SmtpFixture {
    // The tests call this after server.Start, so that the port and CA file are those of the
    // running server.
    SmtpAccount Account() const
    {
        SmtpAccount a;
        a.host = "127.0.0.1";
        a.port = server.Port();
        a.user = "reports@halvek.test";
        a.password = password;
        a.caFile = server.CaFile();
        a.timeout = 3000ms;
        return a;
    }

    MailMessage Report() const
    {
        MailMessage m;
        m.from = "reports@halvek.test";
        m.to = {"reports@halvek.test"};
        m.subject = "Halvek存档";
        m.body = "进入第三关后卡住了。\nline two";
        return m;
    }

    // Declared before the server and so destroyed after it: Start hands this directory's path to
    // the server.
    Testing::TempDir dir;
    std::string password = RunPassword();
    SmtpTestServer server;
};

} // namespace

TEST(SmtpClient, AMessageWithTwoAttachmentsArrivesIntact)
{
    SmtpFixture f;
    ASSERT_TRUE(f.server.Start(f.dir.Path(), SmtpTestServer::Mode::Normal, "reports@halvek.test", f.password));
    std::string binary;
    // 7 shares no factor with 256, so each run of 256 bytes holds every byte value once, among
    // them NUL, CR and LF. The 3000 bytes go through that cycle more than eleven times.
    for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<char>(i * 7 % 256));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before SendNow reads it.
    std::ofstream(f.dir / "Player", std::ios::binary) << binary;
    // A line with nothing but a dot ends the message data in SMTP, so this content would cut the
    // mail short if it went out raw.
    std::ofstream(f.dir / "GeneralInfo", std::ios::binary) << "second file\r\n.\r\nwith a lone dot line";

    MailMessage message = f.Report();
    message.attachments = {f.dir / "Player", f.dir / "GeneralInfo"};
    Result<void> result = SmtpClient::SendNow(f.Account(), message);
    ASSERT_TRUE(result.ok()) << result.error();

    const auto commands = f.server.Commands();
    ASSERT_TRUE(Has(commands, "STARTTLS"));
    const auto tls = std::find(commands.begin(), commands.end(), "STARTTLS");
    // If there were no AUTH this would be end(), which also compares greater than tls; the AUTH-OK
    // check below shows that a login did take place.
    const auto auth = std::find(commands.begin(), commands.end(), "AUTH");
    EXPECT_LT(tls, auth) << "credentials must only follow STARTTLS";
    EXPECT_TRUE(Has(commands, "AUTH-OK"));
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "RCPT"), 1);

    ASSERT_EQ(f.server.Messages().size(), 1u);
    // The raw message has the subject as an encoded word, since it is not plain ASCII; the summary
    // below gives it decoded.
    EXPECT_NE(f.server.Messages()[0].find("Subject: =?UTF-8?B?"), std::string::npos);
    // Summary and Attachment count messages and attachments from 1, while Messages() is an
    // ordinary vector counted from 0.
    const auto summary = f.server.Summary(1);
    EXPECT_EQ(summary["subject"], "Halvek存档");
    EXPECT_EQ(summary["mailFrom"], "reports@halvek.test");
    EXPECT_EQ(summary["rcptTos"], nlohmann::json::array({"reports@halvek.test"}));
    EXPECT_FALSE(summary["date"].get<std::string>().empty());
    std::string body = summary["body"];
    // Mail lines end in CR LF and the transfer may add a line end, so both are evened out before
    // the comparison.
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    while (!body.empty() && body.back() == '\n') body.pop_back();
    EXPECT_EQ(body, "进入第三关后卡住了。\nline two");
    EXPECT_EQ(summary["attachments"], nlohmann::json::array({"Player", "GeneralInfo"}));
    EXPECT_EQ(f.server.Attachment(1, 1), binary);
    EXPECT_EQ(f.server.Attachment(1, 2), "second file\r\n.\r\nwith a lone dot line");
}

TEST(SmtpClient, NoCredentialsLeaveWithoutAVerifiedStartTls)
{
    struct Case {
        const char* name;
        SmtpTestServer::Mode mode;
        // Gives the client another CA file while the server behaves normally, so only the
        // certificate check can stop the mail.
        bool trustOtherCa;
    };
    const Case cases[] = {
        {"STARTTLS refused", SmtpTestServer::Mode::RefuseStartTls, false},
        {"STARTTLS not offered", SmtpTestServer::Mode::NoStartTls, false},
        {"certificate not trusted", SmtpTestServer::Mode::Normal, true},
    };
    for (const Case& c : cases) {
        SmtpFixture f;
        ASSERT_TRUE(f.server.Start(f.dir.Path(), c.mode, "reports@halvek.test", f.password)) << c.name;
        SmtpAccount account = f.Account();
        if (c.trustOtherCa) account.caFile = f.dir / "other-ca.pem";
        Result<void> result = SmtpClient::SendNow(account, f.Report());
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error().find(f.password), std::string::npos);
        const auto commands = f.server.Commands();
        // The client has to give up before the login, not go on in plain text. AUTH is recorded
        // for an attempt as well, so its absence means that no login was even tried.
        EXPECT_FALSE(Has(commands, "AUTH")) << c.name;
        EXPECT_FALSE(Has(commands, "MAIL")) << c.name;
        EXPECT_TRUE(f.server.Messages().empty()) << c.name;
    }
}

TEST(SmtpClient, AWrongPasswordOrAMissingAttachmentFailsAndSendsNothing)
{
    SmtpFixture f;
    ASSERT_TRUE(f.server.Start(f.dir.Path(), SmtpTestServer::Mode::Normal, "reports@halvek.test", f.password));
    SmtpAccount wrong = f.Account();
    wrong.password = "not-the-password";
    Result<void> denied = SmtpClient::SendNow(wrong, f.Report());
    EXPECT_FALSE(denied.ok());
    EXPECT_NE(denied.error().find("refused the login"), std::string::npos) << denied.error();
    EXPECT_TRUE(Has(f.server.Commands(), "AUTH-FAIL"));

    MailMessage missing = f.Report();
    missing.attachments = {f.dir / "RouletteInfo"};
    // This account has the right password, so the missing file is the one thing left that can fail
    // the send.
    Result<void> notFound = SmtpClient::SendNow(f.Account(), missing);
    EXPECT_FALSE(notFound.ok());
    // The error names the file alone, without the directory it was looked for in.
    EXPECT_EQ(notFound.error(), "attachment not found: RouletteInfo");
    EXPECT_TRUE(f.server.Messages().empty());
}

TEST(SmtpClient, AddressesThatCouldInjectCommandsAreRefused)
{
    SmtpAccount account;
    account.host = "127.0.0.1";
    account.port = 9; // never reached
    account.user = "u";
    account.password = "p";
    // The first address carries a line break and a second command, the fourth holds two addresses
    // in one field, and the last two lack the part before or after the @.
    for (const char* bad : {"a@b\r\nRCPT TO:<x@y>", "<a@b>", "no-at-sign", "a@b, c@d", "@b", "a@"}) {
        MailMessage m;
        m.from = "ok@halvek.test";
        m.to = {bad};
        EXPECT_FALSE(SmtpClient::SendNow(account, m).ok()) << bad;
        // The bad address moves to the sender while the recipient becomes valid, so each field is
        // shown to be checked by itself.
        m.to = {"ok@halvek.test"};
        m.from = bad;
        EXPECT_FALSE(SmtpClient::SendNow(account, m).ok()) << bad;
    }
}

TEST(SmtpClient, SendCallsBackOnTheMainThreadAndSettingsTurnTheFeatureOff)
{
    SmtpFixture f;
    ASSERT_TRUE(f.server.Start(f.dir.Path(), SmtpTestServer::Mode::Normal, "reports@halvek.test", f.password));
    MainThreadQueue queue;
    WorkerPool workers(queue, 1);
    SmtpClient client(workers);
    std::optional<Result<void>> result;
    client.Send(f.Account(), f.Report(), [&](Result<void> r) { result = r; });
    // Waits for the send itself to finish. Its callback is then still in the queue, so the result
    // stays empty until Drain runs it on this thread.
    workers.WaitIdle();
    EXPECT_FALSE(result);
    queue.Drain();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok()) << result->error();

    LogCapture log;
    Log::SetStderrEnabled(false);
    auto off =
        SmtpAccount::FromSettings(Settings::FromJson(R"({"smtp": {"host": "mail.example", "user": "u", "password": ""}})"));
    // The switch is global, so it is turned back on before the checks. LogCapture receives
    // messages while it is off.
    Log::SetStderrEnabled(true);
    EXPECT_FALSE(off);
    EXPECT_TRUE(log.Contains("mail sending is not configured (setting smtp.password is empty)"));
}

TEST(SmtpClient, LongSubjectsSplitIntoShortEncodedWordsOnCharacterBoundaries)
{
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "存";
    const std::string encoded = SmtpClient::EncodeHeaderWord(subject);
    std::size_t words = 0;
    for (std::size_t start = 0; start < encoded.size();) {
        std::size_t end = encoded.find(' ', start);
        if (end == std::string::npos) end = encoded.size();
        // 75 characters is the limit for one encoded word. The frame "=?UTF-8?B?" and "?=" takes
        // 12, so 45 bytes give 60 + 12 = 72, while 48 bytes would give 64 + 12 = 76.
        EXPECT_LE(end - start, 75u);
        ++words;
        start = end + 1;
    }
    EXPECT_EQ(words, 3u); // 120 bytes in whole characters of 3 bytes: 45 + 45 + 30
    EXPECT_EQ(SmtpClient::EncodeHeaderWord("Halvek存档"), "=?UTF-8?B?SGFsdmVr5a2Y5qGj?=");
}
