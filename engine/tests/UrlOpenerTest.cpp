/*
 * Runs one table of addresses through a recording opener, then checks the answer to each call, the
 * addresses it kept and what was logged meanwhile.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(UrlOpener, OpensOnlyHttpAndHttpsAddresses)
{
    UrlOpener urls(UrlOpener::Mode::Record);
    LogCapture log;
    Log::SetStderrEnabled(false);
    const std::pair<const char*, bool> cases[] = {
        {"https://store.example/app?id=1", true}, {"http://forum.example/", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},           {"intent://x", false},           {"", false},
        {"https://a.example/\nX", false},         {"www.example.com", false},
    };
    for (const auto& [url, opens] : cases) EXPECT_EQ(urls.Open(url), opens) << url;
    Log::SetStderrEnabled(true);
    EXPECT_EQ(urls.Opened(), (std::vector<std::string>{"https://store.example/app?id=1", "http://forum.example/"}));
    // Only the refused file address contains "passwd", so finding it here would mean a log line
    // had quoted that address.
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("passwd"), std::string::npos);
}
