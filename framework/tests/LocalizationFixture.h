#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/io/Preferences.h"
#include "engine/testing/Harness.h"
#include "framework/localization/LocalizationComponent.h"
#include "framework/setting/SettingComponent.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace FrameworkTesting {

// The localization service over a content folder, with a settings service on an in-memory preference
// store, loads completing in the frame loop and the device language pinned to ChineseSimplified. Set
// the service's scene fields, then Launch.
class LocalizationServiceTest : public ::testing::Test {
protected:
    explicit LocalizationServiceTest(const std::filesystem::path& content) : assets(content)
    {
        using namespace Corvale::Framework::Runtime;
        harness.GetApp().AddHook(Engine::FramePhase::Queue, [this](float) { assets.Update(); });
        setting = Engine::GameObject::Create("Setting")->AddComponent<SettingComponent>();
        setting->Init(&prefs);
        loc = Engine::GameObject::Create("Loc")->AddComponent<LocalizationComponent>();
        loc->assets = &assets;
        loc->SetSettingService(setting);
        LocalizationComponent::OverrideSystemLanguage(Language::ChineseSimplified);
    }
    ~LocalizationServiceTest() override
    {
        Corvale::Framework::Runtime::LocalizationComponent::OverrideSystemLanguage(std::nullopt);
    }

    void Launch()
    {
        auto task = loc->Launcher();
        ASSERT_TRUE(harness.StepUntil([&] { return task.IsDone(); }, 10));
    }
    void Change(Corvale::Framework::Runtime::Language language)
    {
        auto change = loc->ChangeLanguage(language);
        ASSERT_TRUE(harness.StepUntil([&] { return change.IsDone(); }, 10));
    }

    Engine::Testing::Harness harness;
    Engine::Assets assets;
    Engine::Preferences prefs;
    Corvale::Framework::Runtime::SettingComponent* setting = nullptr;
    Corvale::Framework::Runtime::LocalizationComponent* loc = nullptr;
};

} // namespace FrameworkTesting
