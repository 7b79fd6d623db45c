#pragma once

#include "data/config/EventTreeData.h"
#include "framework/ui/UIRoot.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SkeletonFigure;
} // namespace Engine

namespace Halvek {

// A figure on the area scene standing for one event: it walks in, waits with a bubble over its head, and
// walks off the scene when its event is over or its time of day has passed. A main event's figure has
// a pink bubble and walks in from the left.
class EveNpc final : public Engine::ComponentOf<EveNpc, UI::UIRoot> {
public:
    static constexpr float kWalkInX = 300.f;
    static constexpr float kWalkInDura = 1.3f;
    static constexpr float kWalkOffX = 900.f;
    static constexpr float kWalkOffDura = 2.f;
    static constexpr float kScale = 0.7f;
    static constexpr float kFadeDura = 0.2f;

    // A figure of an event record, main or not; without a record it only walks in.
    void Init(const Config::EventTreeData* data, bool isMain);
    void Init(const Config::EventTreeData* data) { Init(data, false); }

    void ShowAni();
    // Starts the figure's event; when it is over a main figure shows the Leave button again and opens
    // the stage summary, and the figure walks off.
    void OccurEvent();
    // Walks off the scene and is destroyed; a second call does nothing.
    void HideAni();
    void DestroySelf() override;

    bool JudgeSameEve(const std::string& guid) const;
    // With its times of day set and `type` not among them, walks off and answers true.
    bool CheckClockTime(Config::ClockTimeType type);

    const std::optional<Config::EventTreeData>& Asset() const { return _asset; }
    bool IsMainEve() const { return _isMainEve; }
    bool IsOver() const { return _isOver; }
    bool IsToLeft() const { return _isToLeft; }

    std::string TypeName() const override { return "EveNpc"; }

private:
    void BindChildren();
    void PlayLoop(const char* animation);

    std::optional<Config::EventTreeData> _asset;
    bool _isMainEve = false;
    Engine::Button* _button = nullptr;
    Engine::GameObject* _bubble = nullptr;
    Engine::Image* _bubbleImage = nullptr;
    Engine::SkeletonFigure* _skeletonAni = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    std::vector<Config::ClockTimeType> _appearClockTime;
    Engine::RectTransform* _rect = nullptr;
    bool _isOver = false;
    bool _isToLeft = false;
    // Set when the figure's pending walk and loads must not go on.
    std::shared_ptr<bool> _cancel = std::make_shared<bool>(false);
};

} // namespace Halvek
