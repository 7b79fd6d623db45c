#include "journey/MainPanel.h"

#include "journey/JourneyParas.h"

namespace Halvek {

// The event cards of the journey screen: the title card, the cards of the nodes, their layout, the
// linking of a chosen card and the task notices.

void MainPanel::InstantiateInfoUI(Event::ETNode*, bool, bool, bool, bool, int, std::function<void()> cb, RecordPtr)
{
    if (cb) cb();
}

Engine::Task<> MainPanel::InstantiateInfoUICor(Event::ETNode*, bool, bool, bool, bool, int, std::function<void()>, RecordPtr)
{
    co_return;
}

void MainPanel::InstantiateInfoTitle(std::function<void()> ac)
{
    if (ac) ac();
}

void MainPanel::RefreshInfoContent(float, bool) {}

void MainPanel::ChooseInfo(InfoUI*) {}

void MainPanel::LinkChoiceUI(Event::ETNode*, InfoUI*) {}

void MainPanel::AddTakeMisTip(const TakeMisPara&) {}

void MainPanel::ShowTakeMisTip() {}

void MainPanel::CLearInfos()
{
    infos.clear();
    _infoTitleUI = nullptr;
}

} // namespace Halvek
