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
    Escape,
    StoneFall,
    Apprentice,
    Footlog,
    HitDragon,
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

// "EscapePanel", the pot escape, one form over several steps of a cooking event as the real form is.
// Opened by the pot-escape node with its action, it offers flight or a call for help: the action moves
// the graph past that node and the choice goes on to the node that waits for it. The story text the
// journey sends it comes with a tap to go on. Opened without a bag, or told to drop the pilgrim into the
// pot, it offers the pot's two ends.
class EscapeStandInPanel final : public NodeStandIn<EscapeStandInPanel, NodeForm::Escape> {
public:
    void OnInit(const std::any& userData) override;

private:
    // Shows `para` on this panel when it is open, else opens it with it.
    void Present(OutcomePara para);
};
class StoneFallStandInPanel final : public NodeStandIn<StoneFallStandInPanel, NodeForm::StoneFall> {};
class ApprenticeStandInPanel final : public NodeStandIn<ApprenticeStandInPanel, NodeForm::Apprentice> {};
class FootlogStandInPanel final : public NodeStandIn<FootlogStandInPanel, NodeForm::Footlog> {};
class HitDragonStandInPanel final : public NodeStandIn<HitDragonStandInPanel, NodeForm::HitDragon> {};
class WorkshopStandInPanel final : public NodeStandIn<WorkshopStandInPanel, NodeForm::Workshop> {};

} // namespace Halvek
