/*
 * Binds the group's title and its scroll view, the latter twice from one path: once as the scroll
 * component, once as its rectangle.
 */
#include "events/ui/MissionGroup.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextGraphic.h"

namespace Halvek {

void MissionGroup::InstallField()
{
    m_ScrollViewScrollRect = BindField<Engine::ScrollRect>("ScrollView");
    m_TitleRichLabel = BindField<Engine::RichLabel>("TitleRim/Title");
    m_MissionGroupRectTransform = BindField<Engine::RectTransform>("");
    m_ScrollViewRectTransform = BindField<Engine::RectTransform>("ScrollView");
}

} // namespace Halvek
