#pragma once

#include "journey/JourneyStandIns.h"

#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

// The forms that event nodes open and that come in later versions: the story challenges, the mini-games
// and the town forms. Each stands under the name of its form, says plainly what it stands for, and
// offers the results its node waits for; the chosen result reaches the journey screen the way the real
// form reports it.
enum class NodeForm {
    Workshop,
};

class NodeFormStandInPanel : public OutcomeStandInPanel {
public:
    // What the stand-in of `form` offers when opened with `payload`.
    static OutcomePara Offer(NodeForm form, const std::any& payload);

protected:
    virtual NodeForm Form() const = 0;
    OutcomePara ParaFor(const std::any& userData) const override { return Offer(Form(), userData); }
};

template <class Self, NodeForm F>
class NodeStandIn : public NodeFormStandInPanel {
protected:
    NodeForm Form() const override { return F; }
    void CloseSelf() override
    {
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<Self>();
    }
};

class WorkshopStandInPanel final : public NodeStandIn<WorkshopStandInPanel, NodeForm::Workshop> {};

} // namespace Halvek
