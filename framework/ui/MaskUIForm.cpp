#include "framework/ui/MaskUIForm.h"

#include "engine/ui/Image.h"

namespace Corvale::Framework::Runtime::HotFix::UI {

void MaskUIForm::InstallField()
{
    // Optional: the mask works without a background to tint.
    if (Engine::GameObject* o = SceneObject()) {
        if (Engine::GameObject* bkg = o->Find("Background")) m_Background = bkg->GetComponent<Engine::Image>();
    }
}

void MaskUIForm::SetColor(Engine::Color color, bool rayCast)
{
    if (!m_Background) return;
    m_Background->SetColor(color);
    m_Background->SetRaycastTarget(rayCast);
}

} // namespace Corvale::Framework::Runtime::HotFix::UI
