#include "FrameworkFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/TemplateInstance.h"

using namespace FrameworkTest;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::TemplateInstance;

namespace {

constexpr const char* kTemplate = "UI/PanelA.json";

class TemplateInstanceTest : public FrameworkFixture {
protected:
    Engine::Assets& Assets() { return *Corvale::Framework::Runtime::FrameworkAssets(); }

    // Runs the helper to its end and hands back what it gave.
    TemplateInstance Run(Engine::Task<TemplateInstance>& task)
    {
        EXPECT_TRUE(harness->StepUntil([&] { return task.IsDone(); }, 30, "the template"));
        return task.Result();
    }
};

TEST_F(TemplateInstanceTest, ALoadedTemplateIsInstantiatedUnderTheParentOnALaterFrame)
{
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    Engine::Task<TemplateInstance> task = InstantiateTemplate(kTemplate, parent);
    EXPECT_FALSE(task.IsDone());
    const TemplateInstance made = Run(task);
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(made.Get()->Parent(), parent);
    EXPECT_EQ(parent->ChildCount(), 1u);
}

TEST_F(TemplateInstanceTest, AMissingTemplateLogsAnErrorNamingItAndComesBackAsAFailure)
{
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    Engine::Task<TemplateInstance> task = InstantiateTemplate("UI/NoSuchPanel.json", parent);
    const TemplateInstance made = Run(task);
    EXPECT_FALSE(made);
    EXPECT_EQ(made.Get(), nullptr);
    EXPECT_FALSE(made.error().empty());
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "界面模板加载失败: UI/NoSuchPanel.json"));
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(TemplateInstanceTest, AFailingLoadLogsAnErrorNamingTheTemplate)
{
    Assets().SetTestMode(kTemplate, Engine::AssetTestMode::Fail);
    Engine::Task<TemplateInstance> task = InstantiateTemplate(kTemplate, nullptr);
    const TemplateInstance made = Run(task);
    Assets().ClearTestModes();
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, std::string("界面模板加载失败: ") + kTemplate));
}

TEST_F(TemplateInstanceTest, AParentDestroyedWhileTheTemplateLoadsGetsNothingAndNoError)
{
    Engine::Scene* scene = Engine::GameObject::Create("Probe")->GetScene();
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    Assets().SetTestMode(kTemplate, Engine::AssetTestMode::Held);
    Engine::Task<TemplateInstance> task = InstantiateTemplate(kTemplate, parent);
    Engine::GameObject::Destroy(parent);
    Step();
    const std::size_t roots = scene->RootCount();
    const std::size_t errors = harness->Log().Count(Engine::LogLevel::Error);
    Assets().ReleaseHeld();
    const TemplateInstance made = Run(task);
    Assets().ClearTestModes();
    EXPECT_FALSE(made.ok());
    EXPECT_FALSE(made.error().empty());
    // Nothing was made at the root in the parent's stead.
    EXPECT_EQ(scene->RootCount(), roots);
    EXPECT_EQ(harness->Log().Count(Engine::LogLevel::Error), errors);
}

} // namespace
