/*
 * Takes the anchored position once at start and writes that position plus the offset on updates
 * with a non-zero offset, so offsets do not add up from frame to frame.
 */
#include "framework/ui/widgets/RelativePosForAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

void RelativePosForAnimation::Start()
{
    _curTrans = GetGameObject()->Transform();
    startPosition = _curTrans->AnchoredPosition();
}

void RelativePosForAnimation::Update(float)
{
    if (!_curTrans) return;
    const Engine::Vector2 target{startPosition.x + Positon.x, startPosition.y + Positon.y};
    if (target.x == startPosition.x && target.y == startPosition.y) return;
    _curTrans->SetAnchoredPosition(target);
}
