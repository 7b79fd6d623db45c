#include "hub/RouletteFBWheelPanelUIGroup.h"

#include "hub/RouletteWheelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/UIFormRoot.h"

namespace Halvek {

void RouletteFBWheelPanelUIGroup::InstallField()
{
    if (Engine::GameObject* root = SceneObject())
        m_RouletteFBWheelPanelCanvasGroup = Varnholt::UIFormRoot::GetOrAddComponect<Engine::CanvasGroup>(root);
}

void RouletteFBWheelPanelUIGroup::BindParent(RouletteWheelPanel* parent)
{
    UIGroupBase::BindParent(parent);
    m_Parent = parent;
}

void RouletteFBWheelPanelUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
}

void RouletteFBWheelPanelUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    if (m_RouletteFBWheelPanelCanvasGroup) m_RouletteFBWheelPanelCanvasGroup->SetAlpha(0.f);
    UI::FadeGroup(m_RouletteFBWheelPanelCanvasGroup, 1.f, 0.2f, Lifetime());
}

void RouletteFBWheelPanelUIGroup::OnClose(const std::any& userData)
{
    UIGroupBase::OnClose(userData);
}

} // namespace Halvek
