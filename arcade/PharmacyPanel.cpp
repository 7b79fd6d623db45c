/*
 * Shows the maze as a grid of tiles and lets the player steer a marker through it by dragging
 * herbs. A press on a herb sends messages that the panel receives: one shows the direction tip,
 * the other brings up a drag icon with an end action. Dropping the icon inside the drop area runs
 * that action, which sends the move to the panel. The game changes its state first, the marker's
 * tween follows, and AfterMove finishes the move, adds a history icon and ends the game at the
 * exit. The clock and the icon loading carry the frame's generation, so work from an older game
 * drops out.
 */
#include "arcade/PharmacyPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <cmath>
#include <string>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// Paired by index with kMatDirs: InstallField binds tile i from this list and OnInit gives it
// direction i of the other, so both must keep the same order.
constexpr const char* kMatPaths[4] = {"DownPart/Up", "DownPart/Down", "DownPart/Left", "DownPart/Right"};
constexpr MoveDirection kMatDirs[4] = {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left, MoveDirection::Right};
// The exit marker stands this far above the board's top edge.
constexpr float kEndTipLift = 10.f;
// History icons side by side in the history list.
constexpr float kHistoryStep = 96.f;
constexpr float kHistoryFirst = -300.f;
// As many as the list holds; older ones make room for the newest.
constexpr std::size_t kHistoryShown = 7;

// Payload of the drag messages. The receivers cast to exactly this type, so a bare Vector2 sent
// under the same key would be ignored.
struct DragPoint {
    Engine::Vector2 canvas;
};

// Slot of a cell in _areas, used both to store and to look up a tile; (1, 2) goes to 1 * 5 + 2 =
// 7.
std::size_t CellIndex(MazePos p)
{
    return static_cast<std::size_t>(p.x * PharmacyMaze::kSize + p.y);
}

// Degrees that turn the marker, with Right as the unturned pose.
float FacingOf(MoveDirection dir)
{
    switch (dir) {
    case MoveDirection::Up: return 90.f;
    case MoveDirection::Down: return -90.f;
    case MoveDirection::Left: return 180.f;
    default: return 0.f;
    }
}

} // namespace

// --- herb tile ---------------------------------------------------------------------------------------

void MedicinalMat::OnPointerDown(Engine::PointerEventData& data)
{
    Logic::LogicContext::Send(PharmacyPanel::kShowPlayerTip, _direction);
    const MoveDirection dir = _direction;
    // The end action holds a copy of the direction and not the tile, so it does not depend on this
    // object when it runs. It runs only if the herb is dropped inside the drop area.
    Logic::LogicContext::Send(PharmacyPanel::kShowDragMat,
                              DragMatPara()
                                  .SetIcon(std::string("MatIcon_") + DirectionKey(dir))
                                  .SetPostion(data.position.x, data.position.y)
                                  .SetEndAction([dir] { Logic::LogicContext::Send(PharmacyPanel::kMovePlayer, dir); }));
}

void MedicinalMat::OnPointerUp(Engine::PointerEventData&)
{
    Logic::LogicContext::Send(PharmacyPanel::kHidePlayerTip);
}

void MedicinalMat::OnInitializePotentialDrag(Engine::PointerEventData& data)
{
    // The herb leaves the tile with the first move of the pointer.
    data.useDragThreshold = false;
}

void MedicinalMat::OnDrag(Engine::PointerEventData& data)
{
    Logic::LogicContext::Send(PharmacyPanel::kDragMatMove, DragPoint{data.position});
}

void MedicinalMat::OnEndDrag(Engine::PointerEventData& data)
{
    // The panel judges the drop, because the icon and the drop area belong to it and not to the
    // tile.
    Logic::LogicContext::Send(PharmacyPanel::kCheckEndDrag, DragPoint{data.position});
}

// --- panel -------------------------------------------------------------------------------------------

PharmacyPanel::~PharmacyPanel() = default;

void PharmacyPanel::InstallField()
{
    _player = BindField<Engine::RectTransform>("UpPart/Player");
    _moveTip = BindChild("UpPart/Player/MoveTip");
    for (std::size_t i = 0; i < _mats.size(); ++i) _mats[i] = BindChild(kMatPaths[i]);
    _area = BindField<Engine::RectTransform>("UpPart/Area");
    _timeInfo = BindField<Engine::Text>("TitleBkg/Rim/TimeInfo");
    m_PullBackButton = BindField<Engine::Button>("HistoryRim/PullBack");
    _backCount = BindField<Engine::Text>("HistoryRim/PullBack/BackCount");
    _endPosTip = BindField<Engine::RectTransform>("UpPart/EndPosTip");
    _historyContent = BindChild("HistoryRim/HistoryView/Content");
    m_DragMatDragMat = BindField<Engine::RectTransform>("DragArea/DragMat");
    _dragArea = BindField<Engine::RectTransform>("DragArea");
    BindChild("UpPart/DragAreaTip");
}

// Wires the receivers, the herb tiles and the undo button. The state of a single game is set in
// ResetPara instead, which runs again for each new game.
void PharmacyPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    SetActive(_moveTip, false);
    RegisterUIMessageReceiver(kShowPlayerTip, &PharmacyPanel::OnShowPlayerTipMsg);
    RegisterUIMessageReceiver(kHidePlayerTip, &PharmacyPanel::OnHidePlayerTipMsg);
    for (std::size_t i = 0; i < _mats.size(); ++i) {
        if (_mats[i] == nullptr) continue;
        MedicinalMat* mat = GetOrAddComponect<MedicinalMat>(_mats[i]);
        mat->Init(kMatDirs[i]);
        if (auto* icon = _mats[i]->Find("Icon")) {
            if (auto* image = icon->GetComponent<Engine::Image>())
                image->SetSprite(std::string("MatIcon_") + DirectionKey(kMatDirs[i]));
        }
    }
    RegisterUIMessageReceiver(kMovePlayer, &PharmacyPanel::OnMovePlayerMsg);
    RegisterUIMessageReceiver(kRefreshArea, &PharmacyPanel::OnRefreshAreaMsg);
    RegisterUIMessageReceiver(kSetCloseAction, &PharmacyPanel::OnSetCloseActionMsg);
    if (m_PullBackButton) {
        m_PullBackButton->OnClick().AddListener([this] {
            UI::PlayClick(kAudioBack);
            BackStep();
        });
    }
    SetActive(m_DragMatDragMat, false);
    RegisterUIMessageReceiver(kShowDragMat, &PharmacyPanel::OnShowDragMatMsg);
    RegisterUIMessageReceiver(kDragMatMove, &PharmacyPanel::OnDragMatMoveMsg);
    RegisterUIMessageReceiver(kCheckEndDrag, &PharmacyPanel::OnCheckEndDragMsg);
}

// Tiles are made once and reused, so a later opening only resets, redraws and starts the clock.
// The first opening leaves all that to the end of CreateArea, and creatingArea_ keeps another
// opening during the loading from creating a second set.
void PharmacyPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    frame_.ReadGameType(userData);
    if (const auto* action = std::any_cast<std::function<void()>>(&userData)) SetCloseAction(*action);
    if (_isInitArea) {
        ResetPara();
        RefreshArea();
        AutoStartTime(frame_.Generation()).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
    } else if (!creatingArea_) {
        creatingArea_ = true;
        CreateArea().BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
    }
}

void PharmacyPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // A closed panel neither runs its clock nor ends its game (a move still on its way included); the
    // next opening starts a new one.
    frame_.End(false);
    game_.SetOver();
    SmallGameFrame::CountPlayed();
}

// Gives a cell's place in the space the marker shares with the board, hence the board's own
// position is added. With a board 500 wide, u is 100, so column 0 lies at 50 - 250 = -200 from the
// board's position and column 4 at 200. The board is taken as square: the width serves for both
// axes.
Engine::Vector2 PharmacyPanel::CellPosition(MazePos cell) const
{
    const float w = _area ? _area->SizeDelta().x : 0.f;
    const float u = w / PharmacyMaze::kSize;
    const Engine::Vector2 board = _area ? _area->AnchoredPosition() : Engine::Vector2{};
    return {board.x + u * static_cast<float>(cell.x) + u / 2 - w / 2, board.y + u * static_cast<float>(cell.y) + u / 2 - w / 2};
}

// Null for a cell outside the board and for one whose tile was not created.
Engine::GameObject* PharmacyPanel::Tile(MazePos cell) const
{
    return PharmacyMaze::Inside(cell) ? _areas[CellIndex(cell)].Get() : nullptr;
}

// Loads the tiles one after another, waiting for each, and then starts the first game on them.
Engine::Task<> PharmacyPanel::CreateArea()
{
    for (auto& tile : _areas) {
        if (Engine::GameObject* go = tile.Get()) Engine::GameObject::Destroy(go);
        tile = {};
    }
    if (_area != nullptr) {
        const float w = _area->SizeDelta().x;
        const float u = w / PharmacyMaze::kSize;
        for (int x = 0; x < PharmacyMaze::kSize; ++x) {
            for (int y = 0; y < PharmacyMaze::kSize; ++y) {
                Corvale::Framework::Runtime::HotFix::UI::TemplateInstance made =
                    co_await Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate("PharmacyArea", _area->GetGameObject());
                Engine::GameObject* tile = made.Get();
                // A tile that could not be made leaves its slot empty, and RefreshArea passes over
                // it.
                if (tile == nullptr) continue;
                if (auto* rect = tile->GetComponent<Engine::RectTransform>()) {
                    rect->SetSizeDelta({u, u});
                    // The tile is a child of the board, so the board's position is not added here
                    // as it is in CellPosition.
                    rect->SetAnchoredPosition(
                        {u / 2 - w / 2 + u * static_cast<float>(x), u / 2 - w / 2 + u * static_cast<float>(y)});
                }
                _areas[CellIndex({x, y})] = Engine::Ref<Engine::GameObject>(tile);
            }
        }
    }
    creatingArea_ = false;
    // The order matters: ResetPara carves the maze that RefreshArea draws, and the clock must get
    // the generation as it stands after the frame's reset.
    ResetPara();
    RefreshArea();
    AutoStartTime(frame_.Generation()).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
    _isInitArea = true;
}

// Starts a new game and brings the marker, exit sign, clock, undo count and history in line with
// it. The tiles still show the old maze until the caller runs RefreshArea.
void PharmacyPanel::ResetPara()
{
    frame_.Reset();
    // A tween left from the last game would go on moving the marker and end in AfterMove on the
    // new game.
    if (_player) Engine::Tween::Kill(_player);
    game_.NewGame();
    const float w = _area ? _area->SizeDelta().x : 0.f;
    const float u = w / PharmacyMaze::kSize;
    if (_endPosTip) {
        const Engine::Vector2 board = _area ? _area->AnchoredPosition() : Engine::Vector2{};
        // With a width of 500 and the exit in column 3, x is 50 - 250 + 300 = 100 and y is 250 +
        // 10 = 260 from the board's position.
        _endPosTip->SetAnchoredPosition(
            {board.x + u / 2 - w / 2 + u * static_cast<float>(game_.Maze().End().x), board.y + w / 2 + kEndTipLift});
    }
    if (_player) _player->SetAnchoredPosition(CellPosition(game_.PlayerPos()));
    SetActive(_moveTip, false);
    SetActive(m_DragMatDragMat, false);
    dragging_ = false;
    // Drops the action of a drag cut off by the reset, so that it cannot move the marker of the
    // new game.
    dragEndAction_ = nullptr;
    ShowTime();
    SetText(_backCount, game_.BackStepsLeft());
    ClearHistory();
}

void PharmacyPanel::RefreshArea()
{
    for (int x = 0; x < PharmacyMaze::kSize; ++x) {
        for (int y = 0; y < PharmacyMaze::kSize; ++y) {
            Engine::GameObject* tile = Tile({x, y});
            if (tile == nullptr) continue;
            const TileLook look = LookOf(game_.Maze().At({x, y}));
            if (auto* image = tile->GetComponent<Engine::Image>()) SetSprite(image, look.sprite);
            // Tiles with no or four openings carry no rotation and keep the turn they had on the
            // last board.
            if (look.rotation) {
                if (auto* rect = tile->GetComponent<Engine::RectTransform>()) rect->SetLocalRotation(*look.rotation);
            }
        }
    }
}

// Ticks once per second for as long as the frame runs the generation this loop was started with,
// so an older loop ends by itself when a new game takes over.
Engine::Task<> PharmacyPanel::AutoStartTime(int generation)
{
    while (frame_.Running(generation)) {
        co_await Engine::Delay(1.f);
        // The game may have ended or been replaced during the wait; without this second test an
        // old loop could take a second off the new game's clock.
        if (!frame_.Running(generation)) co_return;
        const bool outOfTime = game_.Tick();
        // Drawn before the game ends, so the last tick still shows 0.
        ShowTime();
        if (outOfTime) Over(false);
    }
}

void PharmacyPanel::ShowTime()
{
    SetText(_timeInfo, static_cast<int>(std::lround(game_.OverTime())));
}

void PharmacyPanel::MovePlayer(MoveDirection dir)
{
    SetActive(_moveTip, false);
    // A request during a running move or undo is dropped without a tip, which leaves Refused as
    // the one failure for the tip below.
    if (game_.IsMoving()) return;
    if (game_.Move(dir) != PharmacyGame::MoveResult::Moved) {
        Logic::LogicContext::ShowTip(std::string("无法向") + GetDirectionName(dir) + "移动");
        return;
    }
    // With no marker there is no tween to wait for, but the move must still be finished or the
    // game would stay busy.
    if (_player == nullptr) {
        AfterMove();
        return;
    }
    // To the cell itself, not by one cell from wherever the marker is, so that the marker and the board
    // never part.
    Engine::Tween::Create(_player)
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
            CellPosition(game_.PlayerPos()), kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()))
        .OnComplete([this] { AfterMove(); });
}

// Common end of forward moves and undos. FinishMove lengthens the history for a forward move
// alone, so the size before and after tells whether an icon is due.
void PharmacyPanel::AfterMove()
{
    const std::size_t recorded = game_.History().size();
    const bool atExit = game_.FinishMove();
    if (game_.History().size() > recorded) CreatePhaHistory(game_.History().back());
    if (atExit) Over(true);
}

void PharmacyPanel::BackStep()
{
    if (frame_.IsOver()) return;
    // Read before the undo, which shortens the history.
    const std::size_t before = game_.History().size();
    MoveDirection dir = MoveDirection::Up;
    switch (game_.BackStep(dir)) {
    case PharmacyGame::BackResult::NoMoves: Logic::LogicContext::ShowTip("已无路可退了"); return;
    case PharmacyGame::BackResult::NoUndos: Logic::LogicContext::ShowTip("已经不能再反悔了"); return;
    case PharmacyGame::BackResult::Undone: break;
    default: return;
    }
    // The icon list is shorter than the history if moves were made with no list to show them in;
    // the last icon would then belong to an older move. The slot removed may also be empty, with
    // its icon still loading.
    if (_phaHistories.size() >= before && !_phaHistories.empty()) {
        if (Engine::GameObject* icon = _phaHistories.back().Get()) Engine::GameObject::Destroy(icon);
        _phaHistories.pop_back();
        LayoutHistory();
    }
    SetText(_backCount, game_.BackStepsLeft());
    SetActive(_moveTip, false);
    if (_player == nullptr) {
        AfterMove();
        return;
    }
    Engine::Tween::Create(_player)
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
            CellPosition(game_.PlayerPos()), kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(SceneObject()))
        .OnComplete([this] { AfterMove(); });
}

// Reserves the slot at once and fills it when the icon has loaded, so the slots follow the order
// of the moves and not the order in which icons arrive.
void PharmacyPanel::CreatePhaHistory(MoveDirection dir)
{
    if (_historyContent == nullptr) return;
    const std::size_t slot = _phaHistories.size();
    _phaHistories.emplace_back();
    const int generation = frame_.Generation();
    // The coroutine takes everything as parameters, which are copied into its own frame. Captures
    // would live in the lambda object, and that is gone when this method returns while the icon is
    // still loading.
    auto make = [](PharmacyPanel* self, MoveDirection d, std::size_t at, int gen) -> Engine::Task<> {
        Corvale::Framework::Runtime::HotFix::UI::TemplateInstance made =
            co_await Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate("PhaHistory", self->_historyContent);
        Engine::GameObject* icon = made.Get();
        if (icon == nullptr) co_return;
        // The move was taken back, or a new game began, while its icon was on its way.
        if (gen != self->frame_.Generation() || at >= self->_phaHistories.size() || self->_phaHistories[at].Get() != nullptr) {
            Engine::GameObject::Destroy(icon);
            co_return;
        }
        if (auto* child = icon->Find("Icon")) {
            if (auto* image = child->GetComponent<Engine::Image>()) image->SetSprite(std::string("MatIcon_") + DirectionKey(d));
        }
        self->_phaHistories[at] = Engine::Ref<Engine::GameObject>(icon);
        self->LayoutHistory();
    };
    // The coroutine uses the panel through a plain pointer, so it is bound to the panel's scene
    // object.
    make(this, dir, slot, generation).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
}

// Counts the icons that have arrived; while some are loading this is less than the number of
// slots.
std::size_t PharmacyPanel::HistoryCount() const
{
    std::size_t n = 0;
    for (const auto& icon : _phaHistories) n += icon.Get() != nullptr ? 1 : 0;
    return n;
}

void PharmacyPanel::LayoutHistory()
{
    // With 9 slots, first is 2: icons 0 and 1 are hidden, icon 2 stands at -300 and icon 8 at -300
    // + 96 * 6 = 276. Hidden icons get offset 0, because i - first would wrap around for an
    // unsigned index below first.
    const std::size_t first = _phaHistories.size() > kHistoryShown ? _phaHistories.size() - kHistoryShown : 0;
    for (std::size_t i = 0; i < _phaHistories.size(); ++i) {
        Engine::GameObject* icon = _phaHistories[i].Get();
        if (icon == nullptr) continue;
        icon->SetActive(i >= first);
        if (auto* rect = icon->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({kHistoryFirst + kHistoryStep * static_cast<float>(i >= first ? i - first : 0), 0.f});
    }
}

void PharmacyPanel::ClearHistory()
{
    for (auto& icon : _phaHistories) {
        if (Engine::GameObject* go = icon.Get()) Engine::GameObject::Destroy(go);
    }
    // An icon still loading is not in the list yet; with its slot gone, CreatePhaHistory destroys
    // it on arrival.
    _phaHistories.clear();
}

void PharmacyPanel::Over(bool isSuc)
{
    // Both the clock and the move to the exit lead here. The reward, the tip and the transition
    // follow only if the frame accepts the end.
    if (!frame_.End(isSuc)) return;
    game_.SetOver();
    if (isSuc && !frame_.IsEveGame()) {
        const Config::PharmacyConfig* config = Mgr::ConfigDataMgr::Instance().GetPharmacyConfig();
        // Without a config the win pays 0, and the tip names the same amount.
        const int coin = config ? config->BaseCoin : 0;
        if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player())
            player->AddConsumables(Logic::ConsumablesType::Money, coin);
        Logic::LogicContext::ShowTip("成功走出迷阵，获得" + std::to_string(coin) + "金币");
    } else {
        Logic::LogicContext::ShowTip(isSuc ? "直达病灶" : "无从下手");
    }
    // The callbacks hold a copy of isSuc and not the panel, because the first one closes the panel
    // and the second still has the result to send.
    SmallGameFrame::LeaveThroughTransition(
        [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<PharmacyPanel>();
        Logic::UIChannel::Current().OpenForm("MainPanel", {});
        },
        [isSuc] { SmallGameFrame::SendResult(isSuc); });
}

// --- bus keys ----------------------------------------------------------------------------------------

void PharmacyPanel::OnMovePlayerMsg(const std::any& payload)
{
    // This form of any_cast gives null for another payload type, so a message with the wrong
    // content is ignored instead of throwing. The other receivers that read a payload do the same.
    if (const auto* dir = std::any_cast<MoveDirection>(&payload)) MovePlayer(*dir);
}

void PharmacyPanel::OnRefreshAreaMsg(const std::any&)
{
    // A fresh board on the running clock.
    const bool wasRunning = !frame_.IsOver();
    ResetPara();
    RefreshArea();
    // wasRunning has to be read before ResetPara resets the frame. Until the tiles are ready no
    // clock is started here, because CreateArea starts one at its end and two loops would make
    // time run twice as fast.
    if (wasRunning && _isInitArea) AutoStartTime(frame_.Generation()).BindTo(Engine::Ref<Engine::Object>(SceneObject())).Forget();
}

void PharmacyPanel::OnSetCloseActionMsg(const std::any& payload)
{
    if (const auto* action = std::any_cast<std::function<void()>>(&payload)) SetCloseAction(*action);
}

void PharmacyPanel::OnShowPlayerTipMsg(const std::any& payload)
{
    const auto* dir = std::any_cast<MoveDirection>(&payload);
    if (dir == nullptr) return;
    const bool open = game_.Maze().At(game_.PlayerPos()).JudgeCanMove(*dir);
    // Towards a wall the marker keeps its facing and the tip stays hidden.
    if (open && _player) _player->SetLocalRotation(FacingOf(*dir));
    SetActive(_moveTip, open);
}

void PharmacyPanel::OnHidePlayerTipMsg(const std::any&)
{
    SetActive(_moveTip, false);
}

void PharmacyPanel::OnShowDragMatMsg(const std::any& payload)
{
    const auto* para = std::any_cast<DragMatPara>(&payload);
    if (para == nullptr || m_DragMatDragMat == nullptr) return;
    // Held until CheckEndDrag takes it; a new press replaces the action of the one before.
    dragEndAction_ = para->EndAction;
    if (auto* image = m_DragMatDragMat->GetGameObject()->GetComponent<Engine::Image>()) image->SetSprite(para->Icon);
    // The pointer's canvas position is turned into the drop area's own space, in which the icon is
    // placed and the drop is later judged.
    if (_dragArea != nullptr) m_DragMatDragMat->SetAnchoredPosition(_dragArea->CanvasToLocal(para->CurPosition));
    SetActive(m_DragMatDragMat, true);
    dragging_ = true;
    if (para->ShowAction) para->ShowAction();
}

void PharmacyPanel::OnDragMatMoveMsg(const std::any& payload)
{
    const auto* point = std::any_cast<DragPoint>(&payload);
    // dragging_ is false after a drop or a reset, so late pointer moves from that drag do not
    // shift the icon.
    if (point == nullptr || !dragging_ || m_DragMatDragMat == nullptr || _dragArea == nullptr) return;
    m_DragMatDragMat->SetAnchoredPosition(_dragArea->CanvasToLocal(point->canvas));
}

void PharmacyPanel::OnCheckEndDragMsg(const std::any& payload)
{
    const auto* point = std::any_cast<DragPoint>(&payload);
    if (point == nullptr) return;
    // Brings the icon to the release point first, since the drop is judged by where the icon
    // stands.
    OnDragMatMoveMsg(payload);
    // Without an icon the place is set far outside, so the drop misses and only the drag state is
    // cleared.
    CheckEndDrag(m_DragMatDragMat ? m_DragMatDragMat->AnchoredPosition() : Engine::Vector2{1e9f, 1e9f});
}

void PharmacyPanel::CheckEndDrag(Engine::Vector2 iconPosition)
{
    SetActive(m_DragMatDragMat, false);
    dragging_ = false;
    // The action is taken out and the member cleared before it runs, so one press moves the marker
    // at most once and the action finds the drag already closed.
    std::function<void()> action = std::move(dragEndAction_);
    dragEndAction_ = nullptr;
    if (_dragArea == nullptr || !action) return;
    // The icon's place in the drop area against the drop area's own half size.
    const Engine::Vector2 size = _dragArea->SizeDelta();
    // Position (0, 0) is taken as the middle of the area and the edges count as inside: for a size
    // of 400 x 300, (200, -150) is a hit and (201, 0) is not. A miss ends the drag without a move.
    if (std::abs(iconPosition.x) <= size.x / 2 && std::abs(iconPosition.y) <= size.y / 2) action();
}

} // namespace Halvek
