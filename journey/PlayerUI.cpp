#include "journey/PlayerUI.h"

#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"

namespace Halvek {

void PlayerUI::Init(int tmpId, bool canClick)
{
    InitHpPart();
    Engine::GameObject* self = GetGameObject();
    if (Engine::GameObject* skeleton = Engine::BindObject(self, "PlayerSkeleton")) {
        _skeletonAni = skeleton->GetComponent<Engine::SkeletonFigure>();
        if (_skeletonAni == nullptr) _skeletonAni = skeleton->AddComponent<Engine::SkeletonFigure>();
        _skeletonImage = skeleton->GetComponent<Engine::Image>();
        _skeletonCanvas = skeleton->GetComponent<Engine::Canvas>();
        if (_skeletonCanvas == nullptr) _skeletonCanvas = skeleton->AddComponent<Engine::Canvas>();
        _skeletonCanvas->SetOverrideSorting(true);
    }
    SetIcon(tmpId);
    _imgGod = Engine::Bind<Engine::Image>(self, "God");
    _bodyRate = 1.f;
    _extraRate = 1.f;
    ApplyScale();
    if (canClick) {
        if (auto* button = self->GetComponent<Engine::Button>()) {
            button->OnClick().AddListener([] {
                UI::PlayClick(kClickSound);
                Logic::UIChannel::Current().OpenForm("PlayerInfoPanel", {});
            });
        }
    }
    InitComponent();
}

void PlayerUI::InitHpPart()
{
    Engine::GameObject* hpPart = Engine::BindObject(GetGameObject(), "HpPart");
    hpPartTrans = hpPart != nullptr ? hpPart->Transform() : nullptr;
    if (hpPart) hpPart->SetActive(false);
    hpLimit = 2;
    curHp = 2;
}

void PlayerUI::SetIcon(int tmpId)
{
    int id = tmpId;
    if (id == -1) {
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        id = player != nullptr ? player->Id() : 0;
    }
    const int serial = ++loadSerial_;
    [](PlayerUI* self, int roleId, int load) -> Engine::Task<> {
        const std::string name = "Player_" + std::to_string(roleId);
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // An older load that arrives after a newer one is dropped.
        if (data == nullptr || load != self->loadSerial_ || self->_skeletonAni == nullptr) co_return;
        self->_skeletonAni->SetSkeletonData(std::move(data), name);
        self->_skeletonAni->SetAnimation(0, "Idle_1", true);
        self->_skeletonAni->SetEnabled(true);
        self->Inited = true;
    }(this, id, serial)
        .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
        .Forget();
}

void PlayerUI::SetBodyRate(float rate)
{
    _bodyRate = rate;
    ApplyScale();
}

void PlayerUI::SetExtraRate(float rate)
{
    _extraRate = rate;
    ApplyScale();
}

void PlayerUI::ApplyScale()
{
    const float scale = GetRealRate();
    if (Engine::RectTransform* rect = Transform()) rect->SetLocalScale({scale, scale});
}

float PlayerUI::GetWidth() const
{
    const Engine::RectTransform* rect = Transform();
    return rect != nullptr ? rect->SizeDelta().x : 0.f;
}

void PlayerUI::ChangeSkeletonState(bool state)
{
    if (_skeletonAni) _skeletonAni->SetEnabled(state);
}

void PlayerUI::SetSkeletonOrder(int order)
{
    if (_skeletonCanvas) _skeletonCanvas->SetSortingOrder(order);
}

// The figure is a list of frame pictures: the image shows the one the running clip is at.
void PlayerUI::Update(float)
{
    if (_skeletonAni == nullptr || _skeletonImage == nullptr) return;
    const std::string frame = _skeletonAni->FrameSprite();
    if (frame.empty() || frame == shownFrame_) return;
    shownFrame_ = frame;
    _skeletonImage->SetSprite(frame);
}

} // namespace Halvek
