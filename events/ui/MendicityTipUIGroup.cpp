/*
 * Binds the card's widgets, including the icon and name fields inherited from the base card, which
 * must be set before the base's ShowItem can fill them in.
 */
#include "events/ui/MendicityTipUIGroup.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

namespace Halvek::TipPanelNS {

void MendicityTipUIGroup::InstallField()
{
    m_IconImage = BindField<Engine::Image>("Rim/IconBkg/Icon");
    m_NameRichLabel = BindField<Engine::RichLabel>("Rim/Name");
    m_DescRichLabel = BindField<Engine::RichLabel>("Rim/Desc");
    m_SaveButton = BindField<Engine::Button>("Save");
    m_MendicityTipCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_UseButton = BindField<Engine::Button>("Use");
}

} // namespace Halvek::TipPanelNS
