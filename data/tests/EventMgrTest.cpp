/*
 * Checks the event manager's starting state, its tags and its delayed nodes. Tags are seen through
 * the manager and the log, delayed nodes through a fake service that records what is sent over the
 * UI channel.
 */
#include "LogicTestSupport.h"

#include "data/mgr/EventMgr.h"
#include "engine/core/Log.h"

using namespace Halvek;
using Config::EveTag;
using Mgr::EventMgr;

TEST(EventMgr, StartsOpenWithSuccessAndNoTags)
{
    const EventMgr fresh;
    EXPECT_TRUE(fresh.CanClick());
    EXPECT_EQ(fresh.CurResult(), Mgr::ActionResult::Success);
    EXPECT_TRUE(fresh.ExtraInfo.empty());
    EXPECT_TRUE(fresh.DieInfo.empty());
    EXPECT_TRUE(fresh.CurEveTags.empty());
    EXPECT_EQ(&EventMgr::Instance(), &EventMgr::Instance());
}

TEST(EventMgr, TagsAreReplacedAndLoggedByTheirNames)
{
    EventMgr mgr;
    Engine::LogCapture log;
    mgr.SetEveTags({EveTag::Partner, EveTag::EasyDie});
    EXPECT_TRUE(mgr.JudgeEveHasTag(EveTag::EasyDie));
    mgr.ShowEveTags();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "当前事件标签为收徒事件、易死事件"));

    // Setting tags replaces the whole set, so Partner is gone afterwards.
    mgr.SetEveTags({EveTag::EasyDie});
    EXPECT_FALSE(mgr.JudgeEveHasTag(EveTag::Partner));
    mgr.SetEveTags({});
    EXPECT_TRUE(mgr.CurEveTags.empty());
    log.Clear();
    mgr.ShowEveTags();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "当前事件没有标签"));
}

TEST(EventMgr, DelayedNodesAreSentOneByOne)
{
    Testing::FakeServices services;
    Logic::UIChannel::Install(&services);
    EventMgr mgr;
    mgr.CheckDelayNode();
    EXPECT_TRUE(services.sent.empty());
    mgr.DelayNodes().resize(2);
    mgr.CheckDelayNode();
    EXPECT_EQ(services.Count("MainPanelCreateEventByNode"), 2);
    // The channel is global and services is local to this test, so the pointer must be cleared
    // before the test returns.
    Logic::UIChannel::Install(nullptr);
}
