/*
 * Checks what a sub-panel knows of its parent once bound, and that its canvas group is made on
 * demand. Both panel classes bind a Tab in InstallField, and the tests reach that step through
 * BindSceneObject. Tab names OwnerPanel as its parent class, so the typed pointer is compared with
 * the plain Parent() under a matching and a foreign panel.
 */
#include "FrameworkFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "framework/ui/HotFixUtility.h"
#include "framework/ui/UIGroupOf.h"

using namespace FrameworkTest;
using Corvale::Framework::Runtime::HotFix::Utility;
using Corvale::Framework::Runtime::HotFix::UI::UIBase;
using Corvale::Framework::Runtime::HotFix::UI::UIGroupOf;

namespace {

// Tab needs OwnerPanel as a template argument while both panels hold a Tab pointer, so the names
// come first.
class OwnerPanel;
class StrangerPanel;
class Tab;

// Two kinds of element that bind the same sub-panel on their child "Tab".
class OwnerPanel : public UIBase {
public:
    void InstallField() override;
    Tab* tab = nullptr;
};
class StrangerPanel : public UIBase {
public:
    void InstallField() override;
    Tab* tab = nullptr;
};

class Tab final : public UIGroupOf<OwnerPanel> {
public:
    OwnerPanel* Owner() const { return m_Parent; }
    Engine::CanvasGroup* Group() { return OwnCanvasGroup(); }
};

void OwnerPanel::InstallField()
{
    tab = BindSubUIGroup<Tab>("Tab");
}
void StrangerPanel::InstallField()
{
    tab = BindSubUIGroup<Tab>("Tab");
}

// The child has to be called Tab, the name both InstallField methods bind by.
Engine::GameObject* PanelObject()
{
    Engine::GameObject* root = Engine::GameObject::Create("Panel");
    Engine::GameObject::Create("Tab", root);
    return root;
}

class UIGroupOfTest : public FrameworkFixture {};

TEST_F(UIGroupOfTest, BindingTheSubPanelKeepsItsPanelTypedAndRecordsItOnce)
{
    OwnerPanel panel;
    panel.BindSceneObject(PanelObject());
    ASSERT_NE(panel.tab, nullptr);
    EXPECT_EQ(panel.tab->Owner(), &panel);
    EXPECT_EQ(panel.tab->Parent(), &panel);
    // Exactly one entry: BindParent appends without looking for duplicates, so a second recording
    // would show up here.
    EXPECT_EQ(Utility::BoundChildren(&panel), (std::vector<UIBase*>{panel.tab}));
    panel.Release();
}

TEST_F(UIGroupOfTest, APanelOfAnotherClassLeavesTheTypedParentEmpty)
{
    StrangerPanel panel;
    panel.BindSceneObject(PanelObject());
    ASSERT_NE(panel.tab, nullptr);
    EXPECT_EQ(panel.tab->Owner(), nullptr);
    EXPECT_EQ(panel.tab->Parent(), &panel);
    panel.Release();
}

TEST_F(UIGroupOfTest, TheOwnCanvasGroupIsAddedOnceAndThenFound)
{
    OwnerPanel panel;
    Engine::GameObject* root = PanelObject();
    panel.BindSceneObject(root);
    Engine::GameObject* tabObject = root->Find("Tab");
    // Shows that the object starts without the component, so the one found later came from the
    // call to Group().
    ASSERT_EQ(tabObject->GetComponent<Engine::CanvasGroup>(), nullptr);
    Engine::CanvasGroup* group = panel.tab->Group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(tabObject->GetComponent<Engine::CanvasGroup>(), group);
    EXPECT_EQ(panel.tab->Group(), group);
    panel.Release();
}

} // namespace
