/*
 * Covers how MonoSingleton finds, creates and forgets its instance. Instance makes an object on
 * first use and then returns the same component, across scene loads, until that object is
 * destroyed; components already in the world are found instead. HasInstance only asks and creates
 * nothing.
 */
#include "framework/singleton/MonoSingleton.h"

#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

namespace Halvek::Mgr {
class TestMgr final : public Corvale::Framework::Runtime::MonoSingleton<TestMgr> {};
} // namespace Halvek::Mgr

using Halvek::Mgr::TestMgr;

TEST(MonoSingleton, CreatesOnceKeepsAcrossLoadsAndStartsOverAfterDestroy)
{
    Engine::Testing::Harness harness;
    EXPECT_FALSE(TestMgr::HasInstance());
    EXPECT_TRUE(harness.GetWorld().FindAll<TestMgr>().empty());

    TestMgr* first = TestMgr::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetGameObject()->Name(), "TestMgr");
    EXPECT_EQ(TestMgr::Instance(), first);
    EXPECT_TRUE(TestMgr::HasInstance());

    harness.GetWorld().LoadScene("Next");
    harness.StepFrames(1);
    EXPECT_EQ(TestMgr::Instance(), first);

    // Once the destroy has completed, the old pointer must not be handed out again; the next
    // Instance call makes a new object.
    Engine::GameObject::Destroy(first->GetGameObject());
    harness.StepFrames(1);
    EXPECT_FALSE(TestMgr::HasInstance());
    TestMgr* second = TestMgr::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(harness.GetWorld().FindAll<TestMgr>().size(), 1u);
}

TEST(MonoSingleton, SeveralInTheScenesLogAndGiveTheFirst)
{
    Engine::Testing::Harness harness;
    auto* a = Engine::GameObject::Create("A")->AddComponent<TestMgr>();
    Engine::GameObject::Create("B")->AddComponent<TestMgr>();
    EXPECT_EQ(TestMgr::Instance(), a);
    EXPECT_TRUE(harness.Log().Contains(Engine::LogLevel::Error, "TestMgrMore than 1!"));
}

TEST(MonoSingleton, NoAppNoInstance)
{
    // No harness means no app to hold an object, so Instance gives null and callers must be ready
    // for that.
    EXPECT_EQ(TestMgr::Instance(), nullptr);
    EXPECT_FALSE(TestMgr::HasInstance());
}
