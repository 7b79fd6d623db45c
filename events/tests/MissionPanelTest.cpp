/*
 * Opens the real mission panel through PanelFixture and checks that it stays until Return is
 * tapped, and that a mission group joins and leaves its list of bound children. The group is bound
 * to objects the test makes by hand, so its binding is tested apart from the panel's own template.
 */
#include "PanelFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/MissionGroup.h"
#include "events/ui/MissionPanel.h"
#include "framework/ui/HotFixUtility.h"

#include <algorithm>

namespace Halvek::Testing {
namespace {

class MissionPanelTest : public PanelFixture {};

TEST_F(MissionPanelTest, OpensOnItsScrollViewAndReturnCloses)
{
    MissionPanel* panel = OpenPanel<MissionPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->BindingSucceeded());
    ASSERT_NE(panel->ScrollView(), nullptr);
    EXPECT_NE(panel->SceneObject()->Find("Rim/ScrollView/Content/Empty"), nullptr);
    StepSeconds(2.f);
    EXPECT_EQ(UI().Get<MissionPanel>(), panel) << "it stays until closed";
    // The picture contains text, so it is compared only when a font is loaded.
    if (HasFont()) ExpectMatchesReference("MissionPanel");

    ASSERT_TRUE(Tap("MissionPanel/Rim/Return"));
    EXPECT_EQ(UI().Get<MissionPanel>(), nullptr);
}

TEST_F(MissionPanelTest, AGroupBoundToAParentBecomesOneOfItsChildren)
{
    MissionPanel* panel = OpenPanel<MissionPanel>();
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* root = Engine::GameObject::Create("MissionGroup");
    Engine::GameObject::Create("ScrollView", root)->AddComponent<Engine::ScrollRect>();
    // The inner Create runs first, which puts "Title" below "TitleRim" and that below the root.
    Engine::GameObject::Create("Title", Engine::GameObject::Create("TitleRim", root))->AddComponent<Engine::RichLabel>();
    {
        // The inner scope ends the group's life while the panel and the scene objects still exist,
        // so the check after it sees what the destructor did.
        MissionGroup group;
        group.BindSceneObject(root);
        EXPECT_TRUE(group.BindingSucceeded());
        EXPECT_NE(group.m_TitleRichLabel, nullptr);
        EXPECT_EQ(group.m_MissionGroupRectTransform, root->Transform());
        group.BindParent(panel);
        EXPECT_EQ(group.Parent(), panel);
        const auto children = Corvale::Framework::Runtime::HotFix::Utility::BoundChildren(panel);
        EXPECT_NE(std::find(children.begin(), children.end(), &group), children.end());
    }
    const auto after = Corvale::Framework::Runtime::HotFix::Utility::BoundChildren(panel);
    EXPECT_TRUE(after.empty()) << "a destroyed group leaves its parent";
    // The root was made without a parent and is not the group's to destroy, so the test removes
    // it.
    Engine::GameObject::DestroyImmediate(root);
}

} // namespace
} // namespace Halvek::Testing
