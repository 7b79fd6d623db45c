/*
 * Checks the UI manager that opens, orders, ticks, pools and releases panels. A first Open starts
 * a load and the panel appears on a later frame, while a closed panel stays in a pool and reopens
 * at once without a load; releasing it forces a new load. The test panels record their callbacks
 * in a shared call list, which tests clear before the part they want to see. Further tests cover
 * sub-panels, which either follow their panel or, when added at run time, live as long as their
 * object.
 */
#include "FrameworkFixture.h"

#include "framework/ui/HotFixUtility.h"

using namespace FrameworkTest;
using Corvale::Framework::Runtime::HotFix::Utility;

class FormManager : public FrameworkFixture {};

TEST_F(FormManager, OpensOnALaterFrameAndOrdersByIndexTimesAHundred)
{
    UI().Open<PanelA>(OpenMode::Cover, std::string("a"));
    // The handle exists from the moment of the request, but Get gives null until the panel is
    // open.
    EXPECT_EQ(UI().FindHandle(typeid(PanelA))->Status, UIFromStatus::Loading);
    EXPECT_EQ(UI().Get<PanelA>(), nullptr);
    Step();
    ASSERT_NE(UI().Get<PanelA>(), nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PanelA.OnInit(a)", "PanelA.OnOpen(a)"}));
    EXPECT_EQ(UI().Get<PanelA>()->FormKey, "FrameworkTest.PanelA");

    UI().Open<PanelB>();
    UI().Open<PanelC>();
    Step();
    PanelA* a = UI().Get<PanelA>();
    PanelC* c = UI().Get<PanelC>();
    // Sorting order is the panel's index times 100, so the first three panels get 0, 100 and 200.
    EXPECT_EQ(Order(a), 0);
    EXPECT_EQ(Order(UI().Get<PanelB>()), 100);
    EXPECT_EQ(Order(c), 200);
    UI().Close<PanelB>();
    EXPECT_EQ(Order(a), 0);
    // Closing B leaves a gap; the others aren't renumbered until the next panel opens.
    EXPECT_EQ(Order(c), 200);
    EXPECT_EQ(UI().Get<PanelB>(), nullptr); // closed and pooled
    UI().Open<PanelD>();
    Step(2);
    EXPECT_EQ(Order(a), 0);
    // Opening PanelD renumbers the open panels, so C moves from index 2 to index 1.
    EXPECT_EQ(Order(c), 100);
    // PanelD is listed in UIFormSetting with 5000; PanelC's entry has 0 and keeps its place.
    EXPECT_EQ(Order(UI().Get<PanelD>()), 5000);
}

TEST_F(FormManager, OpeningAnOpenPanelOnlyWarnsAndCallsBack)
{
    UI().Open<PanelA>();
    UI().Open<PanelB>();
    Step();
    Calls().clear();
    PanelA* seen = nullptr;
    // The callback runs within the call, with the panel already there, and the user data 5 never
    // reaches OnOpen.
    UI().Open<PanelA>(OpenMode::Cover, 5, [&](PanelA* p) { seen = p; });
    EXPECT_EQ(seen, UI().Get<PanelA>());
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(harness->Log().Contains("界面已经被打开"));
    EXPECT_EQ(UI().GetAll().front(), UI().Get<PanelA>());
}

TEST_F(FormManager, TwoOpensBeforeTheTemplateArrivesOpenTwiceInOrder)
{
    UI().Open<PanelA>(OpenMode::Cover, 1);
    UI().Open<PanelA>(OpenMode::Cover, 2);
    Step();
    // The panel is initialised once, with the data of the first request, and then opened once per
    // request.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PanelA.OnInit(1)", "PanelA.OnOpen(1)", "PanelA.OnOpen(2)"}));
    EXPECT_EQ(UI().GetOpeningFormCount(), 1);
}

TEST_F(FormManager, CloseCallbacksFollowTheStateTable)
{
    int closed = 0;
    auto count = [&](PanelA*) { ++closed; };
    UI().Close<PanelA>({}, count); // never opened: no callback
    EXPECT_EQ(closed, 0);

    UI().Open<PanelA>();
    // The close comes before the template arrives, so there is no panel to pass through OnClose,
    // yet the callback still runs.
    UI().Close<PanelA>({}, count); // while loading: the pending load is dropped
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UI().FindHandle(typeid(PanelA)), nullptr);
    // Gives the dropped load time to arrive, which proves that it no longer opens the panel.
    Step(2);
    EXPECT_EQ(UI().Get<PanelA>(), nullptr);

    UI().Open<PanelA>();
    Step();
    UI().Get<PanelA>()->SetLock(true);
    UI().Close<PanelA>({}, count); // locked: stays open, still called back
    EXPECT_EQ(closed, 2);
    EXPECT_NE(UI().Get<PanelA>(), nullptr);
    // The last argument forces the close through the lock.
    UI().Close<PanelA>({}, count, false, true);
    EXPECT_EQ(closed, 3);
    EXPECT_EQ(UI().Get<PanelA>(), nullptr);

    Calls().clear();
    UI().Open<PanelA>(OpenMode::Cover, 9); // pooled: reopened without a load
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PanelA.OnReopen(9)", "PanelA.OnOpen(9)"}));
}

TEST_F(FormManager, TopSwitchBringsThePreviousPanelBack)
{
    UI().Open<PanelA>(OpenMode::Cover, std::string("first"));
    Step();
    // TopSwitch closes the panel on top and remembers it, so that closing this one can bring it
    // back.
    UI().Open<PanelB>(OpenMode::TopSwitch);
    Step();
    EXPECT_EQ(UI().Get<PanelA>(), nullptr);
    Calls().clear();
    UI().Close<PanelB>();
    // A returns from the pool with the data of its first opening, "first", without being passed it
    // again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PanelB.OnClose", "PanelA.OnReopen(first)", "PanelA.OnOpen(first)"}));
    EXPECT_NE(UI().Get<PanelA>(), nullptr);
    EXPECT_EQ(UI().GetOpeningFormCount(), 1);
}

TEST_F(FormManager, CloseAllThenReleaseAllLeavesOnlyTheMask)
{
    UI().Open<PanelA>();
    UI().Open<PanelB>();
    Step();
    UI().CloseAll(false);
    UI().ReleaseAll(false);
    ASSERT_EQ(UI().UIFormsPool().size(), 1u);
    EXPECT_EQ(UI().UIFormsPool().front().get(), UI().MaskHandle());
    Calls().clear();
    UI().Open<PanelA>();
    // Nothing is pooled after the release, so PanelA loads from scratch and gets OnInit again. The
    // "-" in the calls stands for no user data.
    EXPECT_EQ(UI().FindHandle(typeid(PanelA))->Status, UIFromStatus::Loading);
    Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PanelA.OnInit(-)", "PanelA.OnOpen(-)"}));
}

TEST_F(FormManager, TicksOpenPanelsTopFirstAndNotThoseOpenedDuringTheTick)
{
    UI().Open<PanelA>();
    UI().Open<PanelB>();
    Step();
    std::vector<std::string> order;
    PanelA* a = UI().Get<PanelA>();
    PanelB* b = UI().Get<PanelB>();
    a->onTick = [&] { order.push_back("A"); };
    b->onTick = [&] {
        order.push_back("B");
        // Closes itself during the walk, which must not make the walk skip A below it.
        CoreHotFix::UI()->Close<PanelB>();
    };
    UI().Open<PanelC>();
    Step(); // C arrives in the Queue phase, before the tick
    // B closed itself in the tick of this step, so A and C are the panels now open.
    order.clear();
    PanelC* c = UI().Get<PanelC>();
    c->onTick = [&] {
        order.push_back("C");
        CoreHotFix::UI()->Close<PanelC>();
        CoreHotFix::UI()->Open<PanelB>(); // reopened during the walk: not ticked this frame
    };
    Step();
    // C is on top and ticks first, then closes itself and reopens B from the pool. B joins too
    // late for this walk, and A still gets its turn.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A"}));
}

// A missing template or child is logged with its address and the handle dropped, so a later Open
// tries again instead of waiting for ever.
TEST_F(FormManager, MissingTemplatesAndChildPathsDropTheHandle)
{
    // The type is kept beside the open call because the handle is looked up by type_index, not
    // through a panel.
    struct Case {
        std::function<void()> open;
        std::type_index type;
        const char* address;
    };
    const Case cases[] = {
        {[this] { UI().Open<Missing>(); }, typeid(Missing), "UI/Missing.json"},
        {[this] { UI().Open<Special>(); }, typeid(Special), "UI/Special.json"},
    };
    for (const Case& c : cases) {
        harness->Log().Clear();
        c.open();
        Step(2);
        EXPECT_EQ(UI().FindHandle(c.type), nullptr) << c.address;
        EXPECT_TRUE(harness->Log().Contains(c.address)) << c.address;
        c.open();
        // A new handle shows that the second Open really started another attempt.
        EXPECT_NE(UI().FindHandle(c.type), nullptr) << c.address;
        Step(2);
    }
    EXPECT_EQ(UI().GetOpeningFormCount(), 0);
}

namespace {
// A sub-panel that counts its ticks, openings and messages, so tests can tell which events still
// reach it.
class Tab : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    void OnInit(const std::any& userData) override
    {
        UIGroupBase::OnInit(userData);
        RegisterUIMessageReceiver("TabPing", &Tab::Ping);
    }
    void OnUpdate() override { ++ticks; }
    void OnFormOpen(const std::any&) override { ++opens; }
    void Ping(const std::any&) { ++pings; }
    int ticks = 0, opens = 0, pings = 0;
};
// Passes each stage of its own life on to the tab. InstallField has to run first, because the
// other overrides use the pointer it sets without checking it.
class GroupPanel : public RecordingPanel {
public:
    void InstallField() override { m_TabTab = BindSubUIGroup<Tab>("Tab"); }
    void InitSubUIGroup(const std::any& userData) override { m_TabTab->OnInit(userData); }
    void UpdateSubUIGroup() override { m_TabTab->OnUpdate(); }
    void OpenSubUIGroup(const std::any& userData) override { m_TabTab->OnFormOpen(userData); }
    void DisposeSubUIGroup() override { m_TabTab->Release(); }
    Tab* m_TabTab = nullptr;
};
} // namespace

TEST_F(FormManager, SubPanelsTickOnlyWhileTheirPanelIsOpenAndLeaveWithIt)
{
    UI().Open<GroupPanel>();
    Step();
    GroupPanel* panel = UI().Get<GroupPanel>();
    ASSERT_NE(panel, nullptr);
    Tab* tab = panel->m_TabTab;
    // The reference turns empty when the object is destroyed, so it can be tested after the
    // release, when the tab pointer must no longer be used.
    Engine::Ref<Engine::GameObject> tabObject(tab->SceneObject());
    EXPECT_EQ(tab->opens, 1);
    EXPECT_EQ(Utility::GetComponent<Tab>(tabObject.Get()), tab);
    Step(3);
    const int ticks = tab->ticks;
    EXPECT_GE(ticks, 3);
    UI().Close<GroupPanel>();
    Step(3);
    EXPECT_EQ(tab->ticks, ticks);
    UI().SendUIMessage("TabPing");
    EXPECT_EQ(tab->pings, 1); // closed panels keep their receivers

    UI().Release<GroupPanel>();
    // Release removes the receiver, which closing had left in place.
    EXPECT_EQ(UI().ReceiverCount("TabPing"), 0u);
    // The tab's object is destroyed with the frame, not within Release.
    Step();
    EXPECT_FALSE(tabObject);
    EXPECT_TRUE(Utility::GetComponents(nullptr).empty());
}

TEST_F(FormManager, RuntimeSubPanelsTickUntilTheirObjectIsDestroyed)
{
    Engine::GameObject* o = Engine::GameObject::Create("Loose");
    Tab* tab = Utility::AddHotFixComponent<Tab>(o);
    ASSERT_NE(tab, nullptr);
    // PanelA is a full panel, not a sub-panel, and is refused with null.
    EXPECT_EQ((Utility::AddHotFixComponent<PanelA>(o)), nullptr);
    Step(2);
    EXPECT_EQ(tab->ticks, 2);
    Engine::GameObject::Destroy(o);
    Step(2);
    EXPECT_EQ(tab->ticks, 3); // ticked in the frame of the destroy request, then no more
}

TEST(HotFixUtility, StatusTexts)
{
    EXPECT_EQ(Utility::GetStatusStr(UIFromStatus::None), "None");
    EXPECT_EQ(Utility::GetStatusStr(UIFromStatus::Loading), "<color=yellow>Loading</color>");
    EXPECT_EQ(Utility::GetStatusStr(UIFromStatus::Open), "<color=green>Open</color>");
    EXPECT_EQ(Utility::GetStatusStr(UIFromStatus::Close), "<color=red>Close</color>");
    // A value outside the enum throws instead of giving a placeholder text.
    EXPECT_THROW(Utility::GetStatusStr(static_cast<UIFromStatus>(9)), std::out_of_range);
}
