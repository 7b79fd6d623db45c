#pragma once

#include "data/ui/TipParas.h"
#include "framework/ui/UIRoot.h"

#include <string>

namespace Engine {
class Image;
class TextGraphic;
} // namespace Engine

namespace Halvek::UI {

// One reward icon of the mission card (template "RewardInfo"): the item's picture or the money icon,
// the count, and a grow from the template's small scale to full size.
class RewardInfo final : public Engine::ComponentOf<RewardInfo, UIRoot> {
public:
    static constexpr const char* kTemplate = "RewardInfo";
    static constexpr const char* kMoneyIcon = "icon_Money";
    static constexpr float kGrowTime = 0.4f;

    void InitComponent() override;
    void Init(const RewardPara& para);
    void ShowAni();

    Engine::Image* ImgIcon() const { return _imgIcon; }
    Engine::TextGraphic* TxtCount() const { return _txtCount; }

    std::string TypeName() const override { return "RewardInfo"; }

private:
    Engine::Image* _imgIcon = nullptr;
    Engine::TextGraphic* _txtCount = nullptr;
};

} // namespace Halvek::UI
