#pragma once

#include "framework/ui/UIGroupBase.h"

namespace Engine {
class RectTransform;
class RichLabel;
class ScrollRect;
} // namespace Engine

namespace Halvek {

// A titled group of mission slots inside the mission list. Bound to its parent, it becomes one of the
// parent's children, so that it is released with it.
class MissionGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    void InstallField() override;

    Engine::ScrollRect* m_ScrollViewScrollRect = nullptr;
    Engine::RichLabel* m_TitleRichLabel = nullptr;
    Engine::RectTransform* m_MissionGroupRectTransform = nullptr;
    Engine::RectTransform* m_ScrollViewRectTransform = nullptr;
};

} // namespace Halvek
