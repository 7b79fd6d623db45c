/*
 * Checks how long a server must be left alone after a query, depending on whether it answered and
 * whether it is public. Time is passed in as plain values, so no test sleeps: each records a query
 * at a chosen moment and asks whether a later one is allowed. Waits are kept per key, and keys are
 * built from host and port, with the pool names sharing one.
 */
#include "engine/net/NtpPacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;
using namespace std::chrono_literals;
using Clock = NtpPacer::Clock;

namespace {

// How long after sentAt the key may be asked again.
Clock::duration WaitAfter(const NtpPacer& pacer, const std::string& key, Clock::time_point sentAt)
{
    // Probes in steps of one second, so the result is the first whole second at which the key is
    // allowed.
    Clock::duration wait = 0s;
    while (!pacer.MayAsk(key, sentAt + wait)) wait += 1s;
    return wait;
}

} // namespace

TEST(NtpPacer, FailuresInARowDoubleTheWaitUpToTheCapAndAnAnswerEndsIt)
{
    struct Case {
        const char* name;
        bool isPublic;
        std::vector<bool> answered;         // the outcomes of the queries, in order
        std::vector<std::int64_t> waitsSec; // the wait after each
    };
    // Failures wait 5 s, doubling each time: the eighth would be 640 and is held at 600. A public
    // server never gets less than 60, so its 5, 10, 20 and 40 all become 60 and the fifth
    // failure's 80 is the first to show. An answer resets the doubling, so the next failure starts
    // again at 5.
    const std::vector<Case> cases = {
        {"private, unanswered",
         false,
         {false, false, false, false, false, false, false, false, false, false},
         {5, 10, 20, 40, 80, 160, 320, 600, 600, 600}},
        {"public, unanswered", true, {false, false, false, false, false, false, false}, {60, 60, 60, 60, 80, 160, 320}},
        {"private, answered", false, {true, true}, {4, 4}},
        {"public, answered", true, {true, true}, {60, 60}},
        {"an answer between failures", false, {false, false, false, true, false, false}, {5, 10, 20, 4, 5, 10}},
    };
    for (const Case& c : cases) {
        NtpPacer pacer;
        const std::string key = NtpPacer::KeyOf("time.example", 123);
        Clock::time_point now{};
        ASSERT_TRUE(pacer.MayAsk(key, now)) << c.name << ": never asked";
        for (std::size_t i = 0; i < c.answered.size(); ++i) {
            pacer.Asked(key, now, c.answered[i], c.isPublic);
            const auto wait = WaitAfter(pacer, key, now);
            EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(wait).count(), c.waitsSec[i]) << c.name << ", query " << i;
            // The next query goes out at the earliest allowed moment, which keeps the failures in
            // a row.
            now += wait;
        }
    }
}

TEST(NtpPacer, ThePoolNamesShareOneAllowanceOtherServersEachTheirOwn)
{
    struct Case {
        const char* host;
        bool pool;
    };
    // Case and a trailing dot do not matter, but the match has to fall on a label boundary:
    // "notpool.ntp.org" ends in the same letters without a dot before them.
    for (const Case c : {Case{"pool.ntp.org", true}, Case{"0.pool.ntp.org", true}, Case{"cn.pool.ntp.org", true},
                         Case{"2.Asia.POOL.ntp.org.", true}, Case{"notpool.ntp.org", false}, Case{"pool.ntp.org.example", false},
                         Case{"ntp.org", false}, Case{"time.nist.gov", false}, Case{"127.0.0.1", false}}) {
        EXPECT_EQ(NtpPacer::IsPoolHost(c.host), c.pool) << c.host;
    }

    NtpPacer pacer;
    const Clock::time_point now{};
    // A query to one pool name blocks the others too: refused at 59 s, allowed at 60 s.
    pacer.Asked(NtpPacer::KeyOf("0.pool.ntp.org", 123), now, false, true);
    for (const char* other : {"pool.ntp.org", "3.pool.ntp.org", "cn.pool.ntp.org"})
        EXPECT_FALSE(pacer.MayAsk(NtpPacer::KeyOf(other, 123), now + 59s)) << other;
    EXPECT_TRUE(pacer.MayAsk(NtpPacer::KeyOf("1.pool.ntp.org", 123), now + 60s));

    // A first failure on a private server blocks it for 5 s, so one second later only the same
    // host and port is still refused.
    pacer.Asked(NtpPacer::KeyOf("Time.Example", 123), now, false, false);
    EXPECT_FALSE(pacer.MayAsk(NtpPacer::KeyOf("time.example", 123), now + 1s)) << "names are case-insensitive";
    EXPECT_TRUE(pacer.MayAsk(NtpPacer::KeyOf("time.example", 1123), now + 1s)) << "another port, another server";
    EXPECT_TRUE(pacer.MayAsk(NtpPacer::KeyOf("other.example", 123), now + 1s));

    // Forgets the waits, so a key is free again even at the moment it was last asked.
    pacer.Clear();
    EXPECT_TRUE(pacer.MayAsk(NtpPacer::KeyOf("time.example", 123), now));
    EXPECT_TRUE(pacer.MayAsk("pool.ntp.org", now));
}
