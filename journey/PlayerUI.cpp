/*
 * Shows the player's figure with its row of hit-point blocks and a help icon, and opens the
 * character sheet on a tap if allowed. Init binds the parts and starts loading the animation;
 * ChangeHpPartState fills or empties the block row, Hurt takes blocks away and reports the end,
 * and Update copies the running clip's frame to the image. Figures and blocks load in coroutines
 * bound to the game object, and each carries a serial number by which it sees on arrival that it
 * is out of date.
 */
#include "journey/PlayerUI.h"

#include "challenges/HpBlock.h"
#include "data/ui/FigureClips.h"
#include "framework/ui/TemplateInstance.h"
#include "journey/InfoUI.h"

#include "data/logic/BabelItemLogic.h"
#include "data/logic/LogicContext.h"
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

#include <algorithm>

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;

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
        // With its own sorting the figure can be placed before or behind others by
        // SetSkeletonOrder, apart from the canvas it sits in.
        _skeletonCanvas->SetOverrideSorting(true);
    }
    // Comes after the skeleton has been bound, because the load drops its result when it finds no
    // _skeletonAni.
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
    hpLimit = kHpLimit;
    curHp = kHpLimit;
}

// Switching on restores full hit points, clears isOver and loads new blocks. Spawning adds to the
// row without emptying it, so a call with false belongs between two calls with true.
void PlayerUI::ChangeHpPartState(bool state)
{
    if (hpPartTrans != nullptr) hpPartTrans->GetGameObject()->SetActive(state);
    if (!state) {
        ResetHpBlock();
        return;
    }
    isOver = false;
    curHp = hpLimit;
    SpawnHpBlock(kHpLimit);
}

void PlayerUI::SpawnHpBlock(int count)
{
    if (hpPartTrans == nullptr || count <= 0) return;
    // The values are passed as parameters, not captured: the lambda object is gone once the
    // statement ends, while parameters live on in the coroutine's frame across each co_await.
    [](PlayerUI* self, int blocks, int serial) -> Engine::Task<> {
        for (int i = 0; i < blocks; ++i) {
            Engine::GameObject* go = (co_await InstantiateTemplate(HpBlock::kTemplate, self->hpPartTrans->GetGameObject())).Get();
            // A block that fails to load is skipped and the loop goes on, so the row may end up
            // shorter than asked.
            if (go == nullptr) continue;
            // If the run started with serial 3 and ResetHpBlock has since made it 4, the block
            // just loaded belongs to no row. It is destroyed and the remaining ones are not
            // requested.
            if (serial != self->hpSerial_) {
                // The row was emptied while this block loaded.
                Engine::GameObject::Destroy(go);
                co_return;
            }
            HpBlock* block = go->GetComponent<HpBlock>();
            if (block == nullptr) block = go->AddComponent<HpBlock>();
            block->Init(false);
            go->SetActive(true);
            self->hpBlocks.push_back(block);
        }
    }(this, count, hpSerial_)
                                                      .BindTo(Engine::Ref<Engine::Object>(GetGameObject()))
                                                      .Forget();
}

void PlayerUI::ResetHpBlock()
{
    // Raised so that a spawn still waiting for a block stops on its own; otherwise it would go on
    // filling the row just cleared.
    ++hpSerial_;
    for (HpBlock* block : hpBlocks)
        if (block != nullptr) block->DestroySelf();
    hpBlocks.clear();
}

// Lowers curHp, not below 0, and empties full blocks from the end until only curHp of them remain.
// With five full blocks, curHp 5 and a value of 2, curHp becomes 3 and the blocks at index 4 and 3
// are emptied.
void PlayerUI::Hurt(int value)
{
    if (isOver) return;
    curHp = std::max(0, curHp - value);
    std::vector<HpBlock*> full;
    for (HpBlock* block : hpBlocks)
        if (block != nullptr && block->IsFull) full.push_back(block);
    for (int i = static_cast<int>(full.size()) - 1; i >= curHp; --i) {
        full[static_cast<std::size_t>(i)]->HurtAni();
        full[static_cast<std::size_t>(i)]->Refresh(false);
    }
    HurtAni();
    if (curHp == 0) {
        // Set before the message goes out, so a handler that leads back into Hurt returns at once.
        // The message is not sent again until ChangeHpPartState(true) clears the flag.
        isOver = true;
        Logic::LogicContext::Send(kOverMessage, true);
    }
}

void PlayerUI::HurtAni()
{
    if (_skeletonImage == nullptr) return;
    [](Engine::Image* graphic) -> Engine::Task<> {
        const Engine::Color color = graphic->GetColor();
        // Steps 0, 2 and 4 dim the figure and 1, 3 and 5 set alpha to 1, so it ends opaque. Alpha
        // is overwritten in each step, so a flash that begins during another one does not carry
        // the dimmed value on.
        for (int i = 0; i < 6; ++i) {
            Engine::Color flash = color;
            flash.a = i % 2 == 0 ? kHurtFlashAlpha : 1.f;
            graphic->SetColor(flash);
            co_await Engine::Delay(kHurtFlashStep);
        }
    }(_skeletonImage)
                                      .BindTo(Engine::Ref<Engine::Object>(_skeletonImage->GetGameObject()))
                                      .Forget();
}

void PlayerUI::RefreshGodIcon()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // An empty list leaves the icon as it is; only a list that has items but none of type Help
    // hides it. The first Help item found is the one shown.
    if (player == nullptr || player->BabelItemLogics.empty()) return;
    const Logic::BabelItemLogic* help = nullptr;
    for (const auto& item : player->BabelItemLogics) {
        if (item != nullptr && item->BabelItemType() == Config::BabelItemType::Help) {
            help = item.get();
            break;
        }
    }
    if (_imgGod == nullptr) return;
    if (help == nullptr) {
        _imgGod->GetGameObject()->SetActive(false);
        return;
    }
    help->SetIconHelp(_imgGod);
    _imgGod->GetGameObject()->SetActive(true);
}

void PlayerUI::SetIcon(int tmpId)
{
    int id = tmpId;
    if (id == -1) {
        const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
        // An id of -1 stands for the current player's own role, or 0 when there is no player.
        id = player != nullptr ? player->Id() : 0;
    }
    const int serial = ++loadSerial_;
    [](PlayerUI* self, int roleId, int load) -> Engine::Task<> {
        const std::string name = "Player_" + std::to_string(roleId);
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // An older load that arrives after a newer one is dropped.
        if (data == nullptr || load != self->loadSerial_ || self->_skeletonAni == nullptr) co_return;
        self->_skeletonAni->SetSkeletonData(std::move(data), name);
        self->_skeletonAni->SetAnimation(0, UI::FigureClip::kIdle, true);
        self->_skeletonAni->SetEnabled(true);
        // Set only once the animation is in place, so it stays unset if the load fails or is
        // dropped.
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

// The layout width, without the scale that ApplyScale puts on the transform.
float PlayerUI::GetWidth() const
{
    const Engine::RectTransform* rect = Transform();
    return rect != nullptr ? rect->SizeDelta().x : 0.f;
}

// A load from SetIcon that arrives later enables the figure again, even if it was switched off
// here in the meantime.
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
    frames_.Show(*_skeletonAni, *_skeletonImage);
}

} // namespace Halvek
