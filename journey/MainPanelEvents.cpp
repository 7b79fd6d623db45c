#include "journey/MainPanel.h"

#include "journey/JourneyParas.h"

#include "data/config/EventTreeData.h"
#include "events/graph/EventTree.h"

namespace Halvek {

std::vector<InfoUI*> MainPanel::ChoosedInfoUis;

void MainPanel::OccurEvent(std::shared_ptr<Event::EventTree>, bool, int, std::function<void()>) {}
void MainPanel::OccurEvent(const Config::EventTreeData*, std::function<void()>, bool, int, std::function<void()>, std::function<void()>) {}
Engine::Task<> MainPanel::OccurEventCor(const Config::EventTreeData*, std::function<void()>, bool, int, std::function<void()>, std::function<void()>) { co_return; }
void MainPanel::CreateByInfo(Event::EventTree*, bool, int, std::function<void()>) {}
void MainPanel::ContinueEvent(int, bool, std::function<void()>, std::function<void()>, bool, bool, RecordPtr) {}
void MainPanel::ContinueEvent(const ContinueEvePara&, bool, std::function<void()>, bool) {}
bool MainPanel::ContinueCurNode(Event::EventTree*, int) { return true; }
void MainPanel::DealFullEventOver() {}
bool MainPanel::JudgeEndEvent() { return false; }
void MainPanel::CreateEventByKey(const std::string&, std::function<void()>, bool, int, std::function<void(bool)>) {}
void MainPanel::CreateRandEventByKey(const std::string&) {}
Engine::Task<> MainPanel::CreateRandEventByKeyCor(std::string) { co_return; }
void MainPanel::CreateEventByNode(Event::ETNode*) {}
void MainPanel::ClearMulInfos() { mulInfos.clear(); }
void MainPanel::TestContinue() {}
bool MainPanel::JudgeHasNpc(EveNpc*, float) const { return false; }
Event::EventTree* MainPanel::CurTree() const { return Event::EventTree::currentEvent; }
void MainPanel::RefreshCurEvent(Event::EventTree*, InfoUI*, bool, bool, bool, int, std::function<void()>, RecordPtr) {}
Engine::Task<> MainPanel::DispatchCor(Event::EventTree*, Event::ETNode*, InfoUI*, bool, bool, bool, int, std::function<void()>, RecordPtr) { co_return; }
Engine::Task<> MainPanel::BackLastInfoUINodeHelp(Event::EventTree*, std::function<void()> cb) { if (cb) cb(); co_return; }
void MainPanel::RefreshChoice() {}
void MainPanel::OverCurEvent() {}
void MainPanel::GoToRestPanel() {}
void MainPanel::ChangeToTravelPanel() {}

} // namespace Halvek
