/*
 * Fills one reward icon with its count and picture, then grows it to full size. Init calls
 * InitComponent itself, so a caller needs no separate set-up step.
 */
#include "events/ui/RewardInfo.h"

#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek::UI {

void RewardInfo::InitComponent()
{
    // Init comes through here on each call; once _isInited is set, the existing bindings are kept.
    if (_isInited) return;
    UIRoot::InitComponent();
    Engine::GameObject* go = GetGameObject();
    if (go == nullptr) return;
    _imgIcon = Engine::Bind<Engine::Image>(go, "Icon");
    _txtCount = Engine::Bind<Engine::TextGraphic>(go, "CountBkg/Count");
}

void RewardInfo::Init(const RewardPara& para)
{
    InitComponent();
    if (_txtCount != nullptr) _txtCount->SetText(std::to_string(para.Count));
    if (_imgIcon != nullptr) {
        if (para.RewardType == Config::RewardType::Consumables) {
            // Only money has an icon of its own; other currencies keep the template's.
            if (para.ConsumablesType == Logic::ConsumablesType::Money)
                Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, kMoneyIcon).Forget();
        } else {
            _imgIcon->SetSprite(para.Icon);
        }
    }
    ShowAni();
}

void RewardInfo::ShowAni()
{
    Engine::RectTransform* rect = Transform();
    if (rect == nullptr) return;
    // Only the end scale is given, so growth starts from the rect's current scale. OutBack
    // overshoots full size slightly before settling.
    Engine::Tween::Create(rect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kGrowTime)
        .SetEase(Engine::Ease::OutBack);
}

} // namespace Halvek::UI
