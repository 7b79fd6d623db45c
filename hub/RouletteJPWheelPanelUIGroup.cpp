#include "hub/RouletteJPWheelPanelUIGroup.h"

#include "hub/RouletteWheelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/UIFormRoot.h"

namespace Halvek {

void RouletteJPWheelPanelUIGroup::InstallField()
{
    if (Engine::GameObject* root = SceneObject())
        m_RouletteJPWheelPanelCanvasGroup = Varnholt::UIFormRoot::GetOrAddComponect<Engine::CanvasGroup>(root);
}

void RouletteJPWheelPanelUIGroup::BindParent(RouletteWheelPanel* parent)
{
    UIGroupBase::BindParent(parent);
    m_Parent = parent;
}

void RouletteJPWheelPanelUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
}

void RouletteJPWheelPanelUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    if (m_RouletteJPWheelPanelCanvasGroup) m_RouletteJPWheelPanelCanvasGroup->SetAlpha(0.f);
    UI::FadeGroup(m_RouletteJPWheelPanelCanvasGroup, 1.f, 0.2f, Lifetime());
}

void RouletteJPWheelPanelUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
    if (m_RouletteJPWheelPanelCanvasGroup) m_RouletteJPWheelPanelCanvasGroup->SetAlpha(1.f);
    UI::FadeGroup(m_RouletteJPWheelPanelCanvasGroup, 0.f, 0.2f, Lifetime(), [] { RouletteWheelPanel::ClosePanel(); });
}

} // namespace Halvek
