/*
 * Checks how UI messages travel from SendUIMessage to the receivers registered under the same key.
 * Receivers append to a list and the tests compare its order right after the send, so they rely on
 * delivery being finished when the send returns. The first tests use plain listeners; the panel
 * classes then show what becomes of receivers when the panel that owns them is released.
 */
#include "FrameworkFixture.h"

using namespace FrameworkTest;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

namespace {

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void Handle(const std::any& userData) { log->push_back(name + ":" + ArgText(userData)); }
};

// Each call makes a new receiver for the same object and method, so removal with a fresh one works
// only because the bus matches receivers by what they call. The listener must stay alive at its
// address while it is registered.
MessageReceiver Of(Listener& l)
{
    return MessageReceiver::Of(&l, &Listener::Handle);
}

} // namespace

class MessageBus : public FrameworkFixture {};

TEST_F(MessageBus, DeliversInRegistrationOrderAndRemovesTheLastOccurrence)
{
    std::vector<std::string> log;
    Listener a{"a", &log}, b{"b", &log};
    UI().RegisterUIMessageReceiver("Key", Of(a));
    UI().RegisterUIMessageReceiver("Key", Of(b));
    UI().RegisterUIMessageReceiver("Key", Of(a));
    UI().SendUIMessage("Key", 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "a:7"}));

    log.clear();
    // The list is a, b, a: taking out the last a leaves a, b, while taking out the first would
    // leave b, a.
    UI().RemoveUIMessageReceiver("Key", Of(a));
    UI().SendUIMessage("Key", std::string("x"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:x"}));

    log.clear();
    UI().RemoveUIMessageReceiver("Unknown", Of(a));
    UI().SendUIMessage("key"); // keys are case-sensitive
    UI().SendUIMessage("Nobody");
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageBus, ChangesDuringADeliveryCountFromTheNextSend)
{
    std::vector<std::string> log;
    Listener b{"b", &log}, c{"c", &log};
    auto remover = MessageReceiver::Of(this, "remover", [&](const std::any&) {
        log.push_back("remover");
        // The send under way still goes by the list it began with, remover then b, so b gets its 1
        // and c waits for the next send.
        UI().RemoveUIMessageReceiver("Key", Of(b));
        UI().RegisterUIMessageReceiver("Key", Of(c));
    });
    UI().RegisterUIMessageReceiver("Key", remover);
    UI().RegisterUIMessageReceiver("Key", Of(b));
    UI().SendUIMessage("Key", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "b:1"}));

    log.clear();
    // Without this the second send would run remover again and its entry would come before c:2.
    UI().RemoveUIMessageReceiver("Key", remover);
    UI().SendUIMessage("Key", 2);
    EXPECT_EQ(log, (std::vector<std::string>{"c:2"}));
}

TEST_F(MessageBus, ReentrantSendsAreDeliveredInsideTheOuterOne)
{
    std::vector<std::string> log;
    UI().RegisterUIMessageReceiver("Outer", MessageReceiver::Of(this, "outer", [&](const std::any&) {
                                       log.push_back("outer-begin");
                                       // The inner send runs to its end before this call returns,
                                       // so inner:3 lands between the two outer entries.
                                       UI().SendUIMessage("Inner", 3);
                                       log.push_back("outer-end");
                                   }));
    Listener inner{"inner", &log};
    UI().RegisterUIMessageReceiver("Inner", Of(inner));
    UI().SendUIMessage("Outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner:3", "outer-end"}));
}

namespace {
class BusPanel : public RecordingPanel {
public:
    void OnInit(const std::any& userData) override
    {
        RecordingPanel::OnInit(userData);
        RegisterUIMessageReceiver("PanelAShow", &BusPanel::Show);
    }
    void Show(const std::any& userData) { Calls().push_back(Name() + ".Show(" + ArgText(userData) + ")"); }
};
class BusA : public BusPanel {
public:
    static constexpr const char* UIPrefabName = "PanelA";
};
class BusB : public BusPanel {
public:
    static constexpr const char* UIPrefabName = "PanelB";
    void OnInit(const std::any& userData) override
    {
        // The base registers Show first, so a delivery records BusB's Show before it releases
        // BusA.
        BusPanel::OnInit(userData);
        // Releases the other panel from inside a delivery that already holds its receiver.
        RegisterUIMessageReceiver("PanelAShow", MessageReceiver::Of(this, "release-a", [this](const std::any&) {
                                      Calls().push_back(Name() + ".ReleaseA");
                                      CoreHotFix::UI()->Release<BusA>();
                                  }));
    }
};
} // namespace

TEST_F(MessageBus, ClosedPanelsStillReceiveAndReleasedOnesNeverAgain)
{
    UI().Open<BusB>();
    UI().Open<BusA>();
    Step(2);
    UI().Close<BusA>();
    Calls().clear();
    UI().SendUIMessage("PanelAShow", 1);
    // BusB registered first: its Show, then the release of BusA, which is skipped from then on even
    // though this delivery's list still holds its receiver.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BusB(PanelB).Show(1)", "BusB(PanelB).ReleaseA", "BusA(PanelA).OnDispose"}));
    Calls().clear();
    UI().SendUIMessage("PanelAShow", 2);
    // BusA is already gone, so releasing it again records no second OnDispose. The two receivers
    // left are BusB's own.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"BusB(PanelB).Show(2)", "BusB(PanelB).ReleaseA"}));
    EXPECT_EQ(UI().ReceiverCount("PanelAShow"), 2u);
    Step(2);
}

TEST_F(MessageBus, AnimationMessagesGoThroughTheBus)
{
    std::vector<std::string> log;
    Listener l{"l", &log};
    UI().RegisterUIMessageReceiver("PanelAShow", Of(l));
    // No data goes with an animation message, so the listener logs a dash. A name that nobody
    // registered passes without effect.
    Engine::AnimationEvents::SendMessage("PanelAShow");
    Engine::AnimationEvents::SendMessage("NobodyListens");
    EXPECT_EQ(log, (std::vector<std::string>{"l:-"}));
}
