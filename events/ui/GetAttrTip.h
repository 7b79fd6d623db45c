#pragma once

#include "events/ui/TipUI.h"

namespace Halvek::UI {

// An attribute gain or loss tip: a tip line with the attribute's icon, its text light for a gain and
// orange for a loss.
class GetAttrTip final : public Engine::ComponentOf<GetAttrTip, TipUI> {
public:
    static constexpr const char* kGainColor = "#ffeecb";
    static constexpr const char* kLossColor = "#ff834a";

    void InitAttTip(const GetAttrPara& para);

    std::string TypeName() const override { return "GetAttrTip"; }
};

} // namespace Halvek::UI
