/*
 * Moves a board piece and plays its attack: Atk slides the piece to its target, calls Hurt on the
 * target on arrival, then slides back. Init must come first, since it fetches the transform and
 * image that the other methods use; without a transform Atk does nothing.
 */
#include "events/ui/Chess.h"

#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Halvek::UI {

void Chess::InitComponent()
{
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    _imgIcon = go ? go->GetComponent<Engine::Image>() : nullptr;
    _curTrans = go ? go->Transform() : nullptr;
}

void Chess::Init(bool isLeft, Engine::Vector2 position)
{
    InitComponent();
    if (_curTrans) _curTrans->SetAnchoredPosition(position);
    Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, isLeft ? "Chess_white" : "Chess_black").Forget();
}

void Chess::Atk(Chess* aim)
{
    if (!aim || !_curTrans) return;
    // Start and destination are both read now. A piece at (0, 0) attacking one at (100, 50) goes
    // there and returns to (0, 0), even if the target moves meanwhile.
    const Engine::Vector2 start = _curTrans->AnchoredPosition();
    Engine::RectTransform* trans = _curTrans;
    Engine::Ref<Chess> target(aim);
    Engine::Tween::Create(trans)
        .To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition, aim->GetCurPos(), kMoveDura)
        .SetEase(Engine::Ease::OutCubic)
        .OnComplete([trans, start, target] {
            // The target may be gone on arrival; the hit is then skipped, but the piece still
            // returns.
            if (Chess* hit = target.Get()) hit->Hurt();
            Engine::Tween::Create(trans).To(&Engine::RectTransform::AnchoredPosition, &Engine::RectTransform::SetAnchoredPosition,
                                            start, kMoveDura);
        });
}

void Chess::Hurt()
{
    // Set at once, before the fade and even without an image.
    IsOver = true;
    if (!_imgIcon) return;
    Engine::Image* image = _imgIcon;
    Engine::Tween::Create(image).To([image] { return image->GetColor().a; }, [image](const float& a) { image->SetAlpha(a); }, 0.f,
                                    kHurtDura);
}

Engine::Vector2 Chess::GetCurPos() const
{
    return _curTrans ? _curTrans->AnchoredPosition() : Engine::Vector2{};
}

} // namespace Halvek::UI
