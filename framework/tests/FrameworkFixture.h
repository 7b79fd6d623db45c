/*
 * Boots a headless framework for each UI test and supplies panels whose life-cycle calls land in
 * one shared list. A test reaches the UI manager through UI(), advances time with Step() and
 * compares Calls() with the order it expects. The list is static and outlives each fixture, so
 * SetUp empties it before anything can record.
 */
#pragma once

#include "engine/anim/AnimationEvents.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/FrameworkHost.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIFormRoot.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace FrameworkTest {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::UIComponent;
using Corvale::Framework::Runtime::HotFix::UI::UIFromStatus;

// What the fixture panels record, in order, across all of them.
inline std::vector<std::string>& Calls()
{
    // A local static of an inline function is one object for the whole program, so panels and
    // tests in different source files share it.
    static std::vector<std::string> calls;
    return calls;
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing. A std::string
// comes back as it is, an int 7 as "7", and anything else, an empty value or a string literal
// included, as "-".
inline std::string ArgText(const std::any& userData)
{
    if (const auto* s = std::any_cast<std::string>(&userData)) return *s;
    if (const auto* i = std::any_cast<int>(&userData)) return std::to_string(*i);
    return "-";
}

// A panel that records its life in Calls() under its object's name.
class RecordingPanel : public Varnholt::UIFormRoot {
public:
    std::string Name() const { return SceneObject() ? SceneObject()->Name() : "?"; }
    void OnInit(const std::any& userData) override
    {
        // OnInit and OnOpen record after the base has run, OnReopen and OnClose before it. Entries
        // that a base call causes therefore land before the first two and after the others, and
        // moving a line changes the expected order.
        UIFormRoot::OnInit(userData);
        Calls().push_back(Name() + ".OnInit(" + ArgText(userData) + ")");
    }
    void OnOpen(const std::any& userData) override
    {
        UIFormRoot::OnOpen(userData);
        Calls().push_back(Name() + ".OnOpen(" + ArgText(userData) + ")");
    }
    void OnReopen(const std::any& userData) override
    {
        Calls().push_back(Name() + ".OnReopen(" + ArgText(userData) + ")");
        UIFormRoot::OnReopen(userData);
    }
    void OnClose(const std::any& userData, const std::function<void()>& done = {}) override
    {
        Calls().push_back(Name() + ".OnClose");
        // The completion callback is only passed on; calling it is left to the base.
        UIFormRoot::OnClose(userData, done);
    }
    void OnUpdate() override
    {
        // Counted before the hook runs, so onTick sees 1 on the first update.
        ++ticks;
        if (onTick) onTick();
        UIFormRoot::OnUpdate();
    }
    void OnDispose() override { Calls().push_back(Name() + ".OnDispose"); }

    int ticks = 0;
    std::function<void()> onTick;
};

// Distinct types with no code of their own. In Calls() they are told apart by the name of their
// scene object, not by type.
class PanelA : public RecordingPanel {};
class PanelB : public RecordingPanel {};
class PanelC : public RecordingPanel {};
class PanelD : public RecordingPanel {};
class Missing : public RecordingPanel {};
// Its template lacks the child it binds.
class Special : public RecordingPanel {
public:
    void InstallField() override { BindField<Engine::Image>("NoSuchChild"); }
};

// Boots the framework headless on the fixture pack and runs the start-up until the UI manager exists.
class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Calls().clear();
        Engine::Testing::HarnessOptions options;
        options.contentDir = std::string(HALVEK_TEST_DATA_DIR) + "/Forms";
        harness = std::make_unique<Engine::Testing::Harness>(options);
        host = std::make_unique<Corvale::Framework::Runtime::FrameworkHost>(harness->GetApp(), options.contentDir);
        host->BuildScene();
        // Start-up is spread over frames, so the manager is waited for. If it never appears, the
        // assertion ends SetUp and the test body is not run, which is what lets UI() dereference
        // without a check.
        ASSERT_TRUE(harness->StepUntil([] { return CoreHotFix::UI() != nullptr; }, 30, "the UI manager"));
        harness->StepFrames(2); // the mask template arrives
    }
    void TearDown() override
    {
        // The host was built on the harness's app, so it has to go first. The members are declared
        // in the order that gives the same result on destruction.
        host.reset();
        harness.reset();
    }

    UIComponent& UI() { return *CoreHotFix::UI(); }
    void Step(int frames = 1) { harness->StepFrames(frames); }
    int Order(Corvale::Framework::Runtime::HotFix::UI::UIFormBase* form) { return form->Canvas()->SortingOrder(); }

    std::unique_ptr<Engine::Testing::Harness> harness;
    std::unique_ptr<Corvale::Framework::Runtime::FrameworkHost> host;
};

} // namespace FrameworkTest
