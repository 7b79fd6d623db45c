#pragma once

#include "arcade/PharmacyMaze.h"
#include "arcade/SmallGameFrame.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/input/EventHandlers.h"
#include "framework/ui/UIFormRoot.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// What a herb tile hands the floating herb when it is pressed: the icon, where the press began (a
// canvas point), the action run when the herb is let go over the drop area, and one run as it shows.
struct DragMatPara {
    std::function<void()> EndAction;
    std::string Icon;
    Engine::Vector2 CurPosition;
    std::function<void()> ShowAction;

    DragMatPara& SetIcon(std::string icon)
    {
        Icon = std::move(icon);
        return *this;
    }
    DragMatPara& SetShowAction(std::function<void()> ac)
    {
        ShowAction = std::move(ac);
        return *this;
    }
    DragMatPara& SetEndAction(std::function<void()> ac)
    {
        EndAction = std::move(ac);
        return *this;
    }
    DragMatPara& SetPostion(float x, float y)
    {
        CurPosition = {x, y};
        return *this;
    }
};

// A herb tile below the maze: pressing it shows where the marker would go, dragging it moves a floating
// copy, and letting the copy go over the drop area moves the marker one cell that way.
class MedicinalMat final : public Engine::ComponentOf<MedicinalMat>,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler,
                           public Engine::IInitializePotentialDragHandler,
                           public Engine::IDragHandler,
                           public Engine::IEndDragHandler {
public:
    void Init(MoveDirection dir) { _direction = dir; }
    MoveDirection Direction() const { return _direction; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    MoveDirection _direction = MoveDirection::Up;
};

// The pharmacy maze (template "PharmacyPanel"): a 5 x 5 board of corridor tiles, a marker moved one cell
// per herb dropped on the board, three undos and 30 seconds to reach the exit at the top. Opened by the
// pharmacy node with nothing, it goes back to the journey behind a transition and hands it 0 when the
// exit was reached, 1 when time ran out; a won building game also pays the pharmacy's coin.
class PharmacyPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kMoveDura = 0.3f;
    static constexpr int kAudioBack = 2;
    static constexpr const char* kMovePlayer = "PharmacyPanelMovePlayer";
    static constexpr const char* kRefreshArea = "PharmacyPanelRefreshArea";
    static constexpr const char* kSetCloseAction = "PharmacyPanelSetCloseAction";
    static constexpr const char* kShowPlayerTip = "PharmacyPanelShowPlayerTip";
    static constexpr const char* kHidePlayerTip = "PharmacyPanelHidePlayerTip";
    static constexpr const char* kShowDragMat = "PharmacyPanelShowDragMat";
    static constexpr const char* kCheckEndDrag = "PharmacyPanelCheckEndDrag";
    // Internal to the panel: the floating herb follows the pointer, a canvas point.
    static constexpr const char* kDragMatMove = "PharmacyPanelDragMatMove";

    ~PharmacyPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const PharmacyGame& Game() const { return game_; }
    const SmallGameFrame& Frame() const { return frame_; }
    bool IsInitArea() const { return _isInitArea; }
    // Where the marker stands on the board for `cell` (its anchored position in the board's parent).
    Engine::Vector2 CellPosition(MazePos cell) const;
    Engine::GameObject* Tile(MazePos cell) const;
    // The history icons shown (one may still be on its way).
    std::size_t HistoryCount() const;

    // What the floating herb does when its drag ends: the marker moves when it was let go over the
    // drop area.
    void CheckEndDrag(Engine::Vector2 iconPosition);

private:
    // --- bus keys
    void OnMovePlayerMsg(const std::any& payload);
    void OnRefreshAreaMsg(const std::any& payload);
    void OnSetCloseActionMsg(const std::any& payload);
    void OnShowPlayerTipMsg(const std::any& payload);
    void OnHidePlayerTipMsg(const std::any& payload);
    void OnShowDragMatMsg(const std::any& payload);
    void OnDragMatMoveMsg(const std::any& payload);
    void OnCheckEndDragMsg(const std::any& payload);

    Engine::Task<> CreateArea();
    void ResetPara();
    void RefreshArea();
    Engine::Task<> AutoStartTime(int generation);
    void MovePlayer(MoveDirection dir);
    void AfterMove();
    void BackStep();
    void CreatePhaHistory(MoveDirection dir);
    void ClearHistory();
    void LayoutHistory();
    void Over(bool isSuc);
    void ShowTime();

    // --- bound children
    Engine::RectTransform* _player = nullptr;
    Engine::GameObject* _moveTip = nullptr;
    std::array<Engine::GameObject*, 4> _mats{};
    Engine::RectTransform* _area = nullptr;
    Engine::Text* _timeInfo = nullptr;
    Engine::Button* m_PullBackButton = nullptr;
    Engine::Text* _backCount = nullptr;
    Engine::RectTransform* _endPosTip = nullptr;
    Engine::GameObject* _historyContent = nullptr;
    Engine::RectTransform* m_DragMatDragMat = nullptr;
    Engine::RectTransform* _dragArea = nullptr;

    // --- state
    PharmacyGame game_;
    SmallGameFrame frame_;
    std::array<Engine::Ref<Engine::GameObject>, PharmacyMaze::kSize * PharmacyMaze::kSize> _areas{};
    std::vector<Engine::Ref<Engine::GameObject>> _phaHistories;
    bool _isInitArea = false;
    bool creatingArea_ = false;
    bool dragging_ = false;
    std::function<void()> dragEndAction_;
};

} // namespace Halvek
