/*
 * Checks how the front door's service getters behave when nothing was handed over: each returns
 * null and logs one warning naming its service, however often it is asked, until the next Install.
 */
#include "hub/FrontDoorServices.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

using namespace Halvek;

TEST(FrontDoorServices, AMissingServiceIsNamedOnceAndGivesNothing)
{
    FrontDoorServices::Install({});
    struct Case {
        const char* name;
        std::function<bool()> missing;
    };
    // Each name must match the getter's warning text, since it is searched for below as "no " plus
    // the name.
    const Case cases[] = {
        {"publisher SDK", [] { return FrontDoorServices::Publisher() == nullptr; }},
        {"URL opener", [] { return FrontDoorServices::Urls() == nullptr; }},
        {"version check", [] { return FrontDoorServices::Version() == nullptr; }},
        {"preference store", [] { return FrontDoorServices::Preferences() == nullptr; }},
        {"local settings", [] { return FrontDoorServices::Settings() == nullptr; }},
    };
    Engine::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_TRUE(c.missing()) << c.name;
        EXPECT_TRUE(c.missing()) << c.name;
    }
    // Five getters asked twice make ten calls but only five warnings.
    ASSERT_EQ(log.Count(Engine::LogLevel::Warning), std::size(cases));
    for (const Case& c : cases) EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("no ") + c.name)) << c.name;

    // A new hand-over names them afresh.
    FrontDoorServices::Install({});
    // The capture is still running, so this one repeated warning brings the total from five to
    // six.
    EXPECT_EQ(FrontDoorServices::Urls(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), std::size(cases) + 1);
}
