/*
 * Checks how InstantiateTemplate loads a UI template, builds it under a parent and reports
 * failure, and how long the loaded template is kept. The helper returns a task, so the fixture
 * steps the harness until it is done and then reads the TemplateInstance. Cards made inside an
 * open screen share one loaded template, which is dropped when that screen closes or is released;
 * outside a screen nothing is kept. The tests see this through the asset system's read and parse
 * counters and through weak pointers to the template.
 */
#include "FrameworkFixture.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/TemplateInstance.h"

#include <functional>
#include <memory>

using namespace FrameworkTest;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::TemplateInstance;

namespace {

// This is also the template of the PanelA screen, so the card tests use a different one. Otherwise
// the screen's own load would blur their counts.
constexpr const char* kTemplate = "UI/PanelA.json";
constexpr const char* kCard = "UI/PanelB.json";

class TemplateInstanceTest : public FrameworkFixture {
protected:
    Engine::Assets& Assets() { return *Corvale::Framework::Runtime::FrameworkAssets(); }

    // Opens the screen PanelA and gives back an object inside it for its cards.
    Engine::GameObject* OpenScreen()
    {
        UI().Open<PanelA>();
        EXPECT_TRUE(harness->StepUntil([&] { return UI().Get<PanelA>() != nullptr; }, 30, "the screen"));
        // What opening a panel loads besides (the sort table) lands before the cards are counted.
        EXPECT_TRUE(harness->StepUntil([&] { return Assets().PendingCount() == 0; }, 30, "the screen's loads"));
        PanelA* screen = UI().Get<PanelA>();
        // Lying beneath the panel's SceneObject is what makes the cards belong to this screen.
        return screen ? Engine::GameObject::Create("Content", screen->SceneObject()) : nullptr;
    }
    // Makes one card from kCard under the parent and waits for it.
    void MakeCard(Engine::GameObject* parent)
    {
        Engine::Task<TemplateInstance> task = InstantiateTemplate(kCard, parent);
        const TemplateInstance made = Run(task);
        EXPECT_TRUE(made.ok()) << made.error();
    }
    // The card template as the asset system has it now, without keeping it.
    std::weak_ptr<const Engine::UiTemplate> CardTemplate()
    {
        Engine::AssetHandle<Engine::UiTemplate> load = Assets().Load<Engine::UiTemplate>(kCard);
        EXPECT_TRUE(harness->StepUntil([&] { return load.IsDone(); }, 30, "the card template"));
        // The weak pointer doesn't keep the template alive. Once the handle is released it stays
        // valid only if something else, such as the screen, still holds the template.
        std::weak_ptr<const Engine::UiTemplate> seen = load.Result();
        load.Release();
        return seen;
    }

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
    // Even the quickest load doesn't finish inside the call, so callers have to wait for the task.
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
    // A failure carries its reason in error() as well as in the log.
    EXPECT_FALSE(made.error().empty());
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "界面模板加载失败: UI/NoSuchPanel.json"));
    EXPECT_EQ(parent->ChildCount(), 0u);
}

TEST_F(TemplateInstanceTest, AFailingLoadLogsAnErrorNamingTheTemplate)
{
    Assets().SetTestMode(kTemplate, Engine::AssetTestMode::Fail);
    // The load fails before a parent is needed, so null will do here.
    Engine::Task<TemplateInstance> task = InstantiateTemplate(kTemplate, nullptr);
    const TemplateInstance made = Run(task);
    // The fail mode is set per address on the asset system and is lifted as soon as the result is
    // in.
    Assets().ClearTestModes();
    EXPECT_FALSE(made.ok());
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, std::string("界面模板加载失败: ") + kTemplate));
}

TEST_F(TemplateInstanceTest, AParentDestroyedWhileTheTemplateLoadsGetsNothingAndNoError)
{
    Engine::Scene* scene = Engine::GameObject::Create("Probe")->GetScene();
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    // Held keeps the load pending until ReleaseHeld, which leaves time to destroy the parent in
    // between.
    Assets().SetTestMode(kTemplate, Engine::AssetTestMode::Held);
    Engine::Task<TemplateInstance> task = InstantiateTemplate(kTemplate, parent);
    Engine::GameObject::Destroy(parent);
    // Lets the destroy go through, so that the counts below are taken with the parent already
    // gone.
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
    // Losing the parent is an ordinary outcome: the result says why, but no error is logged.
    EXPECT_EQ(harness->Log().Count(Engine::LogLevel::Error), errors);
}

TEST_F(TemplateInstanceTest, AnOpenScreenReadsAndParsesItsCardTemplateOnceForAllItsCards)
{
    Engine::GameObject* content = OpenScreen();
    ASSERT_NE(content, nullptr);
    // The screen's own loads have ended by now, so the differences below belong to the cards.
    // Twelve cards give 12 children but one read and one parse.
    const Engine::AssetCounts before = Assets().Counts();
    for (int i = 0; i < 12; ++i) MakeCard(content);
    EXPECT_EQ(content->ChildCount(), 12u);
    EXPECT_EQ(Assets().Counts().reads - before.reads, 1u);
    EXPECT_EQ(Assets().Counts().parses - before.parses, 1u);
}

TEST_F(TemplateInstanceTest, ATemplateOfCardsOutsideAnyScreenIsNotKept)
{
    Engine::GameObject* loose = Engine::GameObject::Create("Loose");
    MakeCard(loose);
    // MakeCard's load has left no holder behind, so the probe's own handle was the last one.
    EXPECT_TRUE(CardTemplate().expired());
}

TEST_F(TemplateInstanceTest, AScreenThatClosesOrIsReleasedLetsItsTemplatesGo)
{
    // The two ways a screen can end, both of which must let go of its templates.
    struct Case {
        const char* name;
        std::function<void(UIComponent&)> end;
    };
    const Case cases[] = {
        {"closed", [](UIComponent& ui) { ui.Close<PanelA>(); }},
        {"released", [](UIComponent& ui) { ui.Release<PanelA>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* content = OpenScreen();
        ASSERT_NE(content, nullptr);
        MakeCard(content);
        const std::weak_ptr<const Engine::UiTemplate> kept = CardTemplate();
        // The probe has released its handle, so it is the open screen that keeps the template
        // alive.
        EXPECT_FALSE(kept.expired());
        c.end(UI());
        EXPECT_TRUE(kept.expired());

        // Open again, the screen reads its card template once more.
        Engine::GameObject* reopened = OpenScreen();
        // Taken after the screen is open again, so the one read counted is the card's.
        const Engine::AssetCounts before = Assets().Counts();
        MakeCard(reopened);
        EXPECT_EQ(Assets().Counts().reads - before.reads, 1u);
        // Leaves no pooled PanelA for the next case, which then starts from a full load.
        UI().Release<PanelA>();
    }
}

} // namespace
