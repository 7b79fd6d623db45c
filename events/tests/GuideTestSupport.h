/*
 * Builds small UI scenes by hand and opens the guide panel over them, so that a test can drive a
 * guide with real pointer events. MakeScreen gives a root canvas, MakeBox and MakeLabel hang
 * objects below a parent, and CenterOf turns a widget's rectangle into a single point.
 * GuideFixture puts fresh meta records and the save gate on top of the booted framework. These,
 * the profile hooks and the guide flag are static state shared by the whole test process, so
 * TearDown puts them back before the next test.
 */
#pragma once

#include "PanelFixture.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/GuidePanel.h"
#include "events/ui/GuideWheelScreens.h"
#include "framework/audio/AudioComponent.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Halvek::Testing {

// Both anchors are the parent's (0, 0) corner, so the position is measured from that corner and
// the size delta is the size itself, whatever the parent's size.
inline Engine::GameObject* MakeBox(const std::string& name, Engine::GameObject* parent, Engine::Vector2 center,
                                   Engine::Vector2 size, const std::string& sprite, Engine::Color color = Engine::Color::White())
{
    Engine::GameObject* o = Engine::GameObject::Create(name, parent);
    Engine::RectTransform* t = o->Transform();
    t->SetAnchorMin({0.f, 0.f});
    t->SetAnchorMax({0.f, 0.f});
    t->SetAnchoredPosition(center);
    t->SetSizeDelta(size);
    auto* image = o->AddComponent<Engine::Image>();
    // An empty sprite name leaves the image without a sprite, as a plain area in the given colour;
    // slicing is set only along with a sprite.
    if (!sprite.empty()) {
        image->SetSprite(sprite);
        image->SetType(Engine::Image::Type::Sliced);
    }
    image->SetColor(color);
    return o;
}

inline Engine::Text* MakeLabel(Engine::GameObject* parent, const std::string& value, int size, Engine::Color color)
{
    Engine::GameObject* o = Engine::GameObject::Create("Label", parent);
    // Anchors from 0 to 1 with a zero size delta stretch the label over its whole parent.
    o->Transform()->SetAnchorMin({0.f, 0.f});
    o->Transform()->SetAnchorMax({1.f, 1.f});
    o->Transform()->SetSizeDelta({0.f, 0.f});
    auto* text = o->AddComponent<Engine::Text>();
    text->SetText(value);
    text->fontSize = size;
    text->color = color;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    // The label covers its parent, so it must not take the pointer, or a tap would hit the text
    // and not the box below it.
    text->raycastTarget = false;
    return text;
}

// A full-screen canvas of its own at the given sorting order, standing for another screen.
inline Engine::GameObject* MakeScreen(const std::string& name, int sortingOrder, Engine::Color backdrop)
{
    Engine::GameObject* root = Engine::GameObject::Create(name);
    root->Transform()->SetAnchorMin({0.f, 0.f});
    root->Transform()->SetAnchorMax({1.f, 1.f});
    root->Transform()->SetSizeDelta({0.f, 0.f});
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
    // A backdrop with alpha 0 creates no "Bkg" object at all, so the screen then has no image of
    // its own.
    if (backdrop.a > 0.f) {
        Engine::GameObject* bkg = Engine::GameObject::Create("Bkg", root);
        bkg->Transform()->SetAnchorMin({0.f, 0.f});
        bkg->Transform()->SetAnchorMax({1.f, 1.f});
        bkg->Transform()->SetSizeDelta({0.f, 0.f});
        bkg->AddComponent<Engine::Image>()->SetColor(backdrop);
    }
    return root;
}

// Averages two opposite corners: (10, 20) and (30, 60) give (20, 40). The result is in world
// space.
inline Engine::Vector2 CenterOf(const Engine::RectTransform* t)
{
    Engine::Vector2 c[4];
    t->GetWorldCorners(c);
    return (c[0] + c[2]) * 0.5f;
}

// The guide panel on the default pack, with fresh meta records and the save gate installed.
class GuideFixture : public PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        GuidePanel::InstallSaveGate();
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
    }
    // The wheel screens go while the framework is still up. The two records are cleared only after
    // the base has destroyed the host, so code that runs during the shutdown still finds them.
    void TearDown() override
    {
        UI::GuideWheelScreens::Install(nullptr);
        PanelFixture::TearDown();
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
        Mgr::ProfileMgr::Hooks() = {};
        GuidePanel::IsInGuide = false;
    }

    GuidePanel* OpenGuide(UI::GuideType type, std::function<void()> finish = {})
    {
        return OpenPanel<GuidePanel>(UI::GuidePara().SetType(type).SetFinish(std::move(finish)));
    }
    // A press and release at a canvas point within one frame.
    void TapAt(Engine::Vector2 point)
    {
        Engine::EventSystem::Current()->PointerDown(point);
        Engine::EventSystem::Current()->PointerUp(point);
        Step();
    }
    // Returns null when the UI manager is gone, the panel is closed or the path does not exist, so
    // a test can also use it to check that something is absent.
    Engine::GameObject* GuideChild(const std::string& path) const
    {
        GuidePanel* panel = CoreHotFix::UI() ? CoreHotFix::UI()->Get<GuidePanel>() : nullptr;
        return panel ? panel->SceneObject()->Find(path) : nullptr;
    }
    // Unlike GuideChild, this needs an open panel and an existing path with a text component on
    // it.
    std::string Label(GuidePanel* panel, const std::string& path) const
    {
        return panel->SceneObject()->Find(path)->GetComponent<Engine::TextGraphic>()->GetText();
    }
    // What the data layer reads back from the "GeneralInfo" save file.
    std::vector<UI::GuideType> SavedGuides() const
    {
        // An empty list can mean that no record was loaded or that the loaded record holds no
        // finished guide.
        std::shared_ptr<Logic::GeneralInfo> saved = Mgr::ProfileMgr::Get().LoadGeneralInfo();
        return saved ? saved->finishGuides : std::vector<UI::GuideType>{};
    }
    static bool Has(const std::vector<UI::GuideType>& list, UI::GuideType type)
    {
        return std::find(list.begin(), list.end(), type) != list.end();
    }
};

} // namespace Halvek::Testing
