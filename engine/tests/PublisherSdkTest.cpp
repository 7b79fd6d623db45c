/*
 * Drives the local implementation of a publisher's login, profile and start-up check, and verifies
 * the answers it gives. Results don't arrive during the call: they wait in a main thread queue
 * until the test drains it, so the tests look both before and after the drain. Answers come from
 * scripted results first and otherwise from the settings or built-in defaults. Pages to open go to
 * a recorder instead of a browser.
 */
#include "engine/platform/PublisherSdk.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// The SDK is constructed from the queue, the settings and the URL opener, so these are declared
// ahead of it: members are initialised in the order of their declaration.
struct Kit {
    explicit Kit(const char* settingsJson = "{}") : settings(Settings::FromJson(settingsJson)) {}

    // Starts the kit once and returns the code it answers (delivered only at the drain).
    int Startup(const std::string& user = "u-1", bool publisherUser = false)
    {
        // The callback holds a reference to this local list, so the drain has to happen before the
        // function returns.
        std::vector<int> codes;
        sdk.InitAntiAddiction({"client", true, false}, [&](int code, std::string) { codes.push_back(code); });
        sdk.StartAntiAddiction(user, publisherUser);
        EXPECT_TRUE(codes.empty()) << "a result before the main thread's queue phase";
        queue.Drain();
        EXPECT_EQ(codes.size(), 1u);
        // The expectation above doesn't stop the test, so a missing answer becomes -1 instead of a
        // read from an empty list.
        return codes.empty() ? -1 : codes[0];
    }

    MainThreadQueue queue;
    Settings settings;
    // Addresses are collected for Opened() and nothing is launched.
    UrlOpener urls{UrlOpener::Mode::Record};
    // The last argument is the local account's id, which a successful profile fetch returns as
    // openid.
    PublisherSdk sdk{queue, settings, urls, "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6f"};
};

} // namespace

// The code may be given as a number or as a string, and 500 is used when there is none. The value
// 1001 is answered once, after which start-ups give 500.
TEST(PublisherSdk, TheResultCodeComesFromTheSettings)
{
    struct Case {
        const char* settings;
        std::vector<int> codes; // successive start-ups
    };
    const Case cases[] = {
        {"{}", {500, 500}},
        {R"({"publisher": {"antiAddictionCode": 1095}})", {1095, 1095}},
        {R"({"publisher": {"antiAddictionCode": "9002"}})", {9002, 9002}},
        {R"({"publisher": {"antiAddictionCode": 1001}})", {1001, 500, 500}},
    };
    for (const Case& c : cases) {
        Kit kit(c.settings);
        // One kit serves all start-ups of a case, because the change from 1001 to 500 depends on
        // what the same SDK answered before.
        for (int expected : c.codes) EXPECT_EQ(kit.Startup(), expected) << c.settings;
    }
}

TEST(PublisherSdk, AnUnknownCodeSettingFallsBackTo500WithAMessage)
{
    // Capturing begins before the kit is built, so a warning given during construction is caught
    // as well.
    LogCapture log;
    Log::SetStderrEnabled(false);
    Kit kit(R"({"publisher": {"antiAddictionCode": 4242}})");
    Log::SetStderrEnabled(true);
    EXPECT_EQ(kit.Startup(), 500);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "publisher.antiAddictionCode"));
}

TEST(PublisherSdk, ScriptedCodesComeFirstThenTheSettingAgain)
{
    Kit kit;
    // Scripted codes are used up in order, one per start-up. The third start-up finds none left
    // and returns to the settings, which are empty here and so give 500.
    kit.sdk.ScriptAntiAddictionCodes({9002, 1095});
    EXPECT_EQ(kit.Startup("openid-7", true), 9002);
    EXPECT_EQ(kit.sdk.LastStartupUser(), "openid-7");
    EXPECT_TRUE(kit.sdk.LastStartupWasPublisherUser());
    EXPECT_EQ(kit.sdk.LastConfig().gameId, "client");
    EXPECT_FALSE(kit.sdk.RequiresClientId()) << "the desktop stand-in logs in without a client id";
    EXPECT_EQ(kit.Startup(), 1095);
    EXPECT_EQ(kit.Startup(), 500);
}

TEST(PublisherSdk, LoginAndProfileAnswerOnTheMainThreadWithTheLocalAccount)
{
    Kit kit;
    // Applies to one login: the first call is cancelled and the second succeeds with the local
    // account.
    kit.sdk.ScriptLogin({false, PublisherSdk::kLoginCancelled, "cancelled"});
    std::vector<PublisherSdk::LoginResult> logins;
    kit.sdk.Login([&](PublisherSdk::LoginResult r) { logins.push_back(r); });
    kit.sdk.Login([&](PublisherSdk::LoginResult r) { logins.push_back(r); });
    EXPECT_TRUE(logins.empty());
    kit.queue.Drain();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_FALSE(logins[0].ok);
    // Written as a number on purpose, so that a change to the constant's value is noticed.
    EXPECT_EQ(logins[0].code, 80002);
    EXPECT_TRUE(logins[1].ok);

    std::vector<std::string> seen;
    kit.sdk.ScriptProfileFailure("network down");
    // On failure the callback gets an empty profile and the error text, and again just the first
    // of the two calls is affected.
    kit.sdk.FetchProfile([&](auto profile, std::string error) { seen.push_back(profile ? profile->openid : "error: " + error); });
    kit.sdk.FetchProfile([&](auto profile, std::string error) { seen.push_back(profile ? profile->openid : "error: " + error); });
    kit.queue.Drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"error: network down", "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6f"}));
}

TEST(PublisherSdk, EnteredReportsAreCountedAndStorePagesGoThroughTheUrlOpener)
{
    LogCapture log;
    Log::SetStderrEnabled(false);
    Kit kit(R"({"publisher": {"storeUrl": "https://store.example/app", "forumUrl": ""}})");
    kit.sdk.ReportEntered();
    kit.sdk.ReportEntered();
    EXPECT_EQ(kit.sdk.EnteredCount(), 2);
    EXPECT_FALSE(kit.sdk.IsAppInstalled());
    // Opens the configured store page, not the identifier passed in. The forum address is empty,
    // so that call returns false and logs which setting is missing.
    EXPECT_TRUE(kit.sdk.UpdateInApp("store-id"));
    EXPECT_FALSE(kit.sdk.OpenForumPage());
    Log::SetStderrEnabled(true);
    EXPECT_EQ(kit.urls.Opened(), (std::vector<std::string>{"https://store.example/app"}));
    EXPECT_TRUE(log.Contains("the forum page is not configured (setting publisher.forumUrl is empty)"));
    // The log must not contain the store address, not even when the page is opened successfully.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("store.example"), std::string::npos);
}
