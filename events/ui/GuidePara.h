#pragma once

#include "data/logic/GeneralInfo.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

#include <functional>
#include <utility>
#include <vector>

namespace Halvek::UI {

// GuideType itself lives with GeneralInfo.finishGuides in the data layer, which records finished guides.

// What a guide is opened with: the guide to run and the action run once when it ends.
struct GuidePara {
    std::vector<Engine::Ref<Engine::RectTransform>> Trans; // kept for callers; the panel does not read it
    std::function<void()> Finish;
    GuideType Type = GuideType::Roulette;

    GuidePara& SetTrans(std::vector<Engine::Ref<Engine::RectTransform>> trans)
    {
        Trans = std::move(trans);
        return *this;
    }
    GuidePara& SetFinish(std::function<void()> finish)
    {
        Finish = std::move(finish);
        return *this;
    }
    GuidePara& SetType(GuideType type)
    {
        Type = type;
        return *this;
    }
};

// One step of a guide: the explanation object shown while it is current (none for some wheel steps),
// and the action run when the step is left.
struct GuideStepPara {
    Engine::Ref<Engine::RectTransform> Trans;
    bool UseNormalNext = false; // kept for callers; the panel does not read it
    std::function<void()> Finish;

    GuideStepPara& SetTrans(Engine::RectTransform* trans)
    {
        Trans = Engine::Ref<Engine::RectTransform>(trans);
        return *this;
    }
    GuideStepPara& SetFinish(std::function<void()> finish)
    {
        Finish = std::move(finish);
        return *this;
    }
    GuideStepPara& SetUseNormal(bool useNormal)
    {
        UseNormalNext = useNormal;
        return *this;
    }
};

} // namespace Halvek::UI
