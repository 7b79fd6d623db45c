/*
 * Carries a panel through its life: OnInit makes sure its object has a canvas, opening and closing
 * switch the object's activity, and SortOrderChange places the canvas in the drawing order. Steps
 * that need the scene object are skipped when there is none.
 */
#include "framework/ui/UIFormBase.h"

#include "engine/ui/Canvas.h"

namespace Corvale::Framework::Runtime::HotFix::UI {

void UIFormBase::OnInit(const std::any& userData)
{
    UIBase::OnInit(userData);
    if (Engine::GameObject* o = SceneObject()) {
        Engine::Canvas* canvas = o->GetComponent<Engine::Canvas>();
        if (!canvas) canvas = o->AddComponent<Engine::Canvas>();
        canvas->SetOverrideSorting(true);
        m_Canvas = canvas;
    }
    // The engine's raycast walks every canvas; there is no separate raycaster to add.
    InitSubUIGroup(userData);
}

void UIFormBase::OnUpdate()
{
    UpdateSubUIGroup();
}

void UIFormBase::Dispose()
{
    Release();
    OnDispose();
}

void UIFormBase::OnOpen(const std::any& userData)
{
    SetActive(true);
    OpenSubUIGroup(userData);
}

void UIFormBase::OnReopen(const std::any& userData)
{
    // Goes through the virtual OnOpen, so a derived class's opening code runs on a reopen too.
    OnOpen(userData);
}

void UIFormBase::SetActive(bool active)
{
    if (Engine::GameObject* o = SceneObject()) o->SetActive(active);
}

void UIFormBase::OnClose(const std::any&, const std::function<void()>& closeComplete)
{
    SetActive(false);
    if (closeComplete) closeComplete();
}

void UIFormBase::SortOrderChange(int order)
{
    // Order 3 gives 300, which leaves 99 values free below the next panel.
    if (Engine::Canvas* canvas = Canvas()) canvas->SetSortingOrder(order * 100);
    OnSortOrderChanged(order * 100);
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
