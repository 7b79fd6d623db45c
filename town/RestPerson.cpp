/*
 * Drives one figure of the rest stop: Init binds its widgets and character, after which taps open
 * the menu and the menu's buttons start begging or the partner view. The speech bubble serves two
 * users, the chats of the rest panel and the begging results, and both continue through the
 * callback given to ShowBubble. isShowOps guards the menu: OnClick sets it and HideOperation
 * clears it once the closing animation has had its time. The character is held as a plain pointer
 * and has to outlive its use here.
 */
#include "town/RestPerson.h"

#include "town/RestRules.h"
#include "town/TalkBubble.h"

#include "data/logic/CharacterLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"
#include "framework/ui/widgets/HideSelf.h"

namespace Halvek {

void RestPerson::Init(Logic::CharacterLogic* logic, int iconId)
{
    curLogic_ = logic;
    Engine::GameObject* self = GetGameObject();
    if (Engine::GameObject* bubbleObject = Engine::BindObject(self, "TalkBubble")) {
        bubble = bubbleObject->GetComponent<TalkBubble>();
        if (bubble == nullptr) bubble = bubbleObject->AddComponent<TalkBubble>();
        bubble->Init();
    }
    operation_ = Engine::BindObject(self, "Operation");
    if (operation_ != nullptr) {
        operationAnimator = operation_->GetComponent<Engine::Animator>();
        hideOpsSelf = operation_->GetComponent<UI::HideSelf>();
        if (hideOpsSelf == nullptr) hideOpsSelf = operation_->AddComponent<UI::HideSelf>();
        hideOpsSelf->CurConditionType = UI::HideConditionType::None;
        // Assigned and not added, so a repeated Init replaces the handler instead of doubling it.
        hideOpsSelf->OnClick = [this] {
            const Engine::EventSystem* events = Engine::EventSystem::Current();
            const Engine::GameObject* selected = events != nullptr ? events->CurrentSelectedGameObject() : nullptr;
            // Presses on the two menu buttons belong to their own listeners, so they must not
            // close the menu from here. The names have to match the nodes bound below.
            if (selected != nullptr && (selected->Name() == "FindFood" || selected->Name() == "Check")) return;
            // The tap on the figure that showed the menu may still be the press this report sees.
            if (selected != nullptr && selected == GetGameObject()) return;
            HideOperation().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
        };
    }
    txtName = Engine::Bind<Engine::Text>(self, "Name");
    if (txtName != nullptr) txtName->SetText(logic != nullptr ? logic->Name() : std::string());
    // Keeps a second Init on the same figure from adding the click listeners again, which would
    // make one tap send the partner begging twice.
    if (!IsInited()) {
        btnSelf_ = self->GetComponent<Engine::Button>();
        if (btnSelf_ != nullptr) btnSelf_->OnClick().AddListener([this] { OnClick(); });
        btnFindFood = Engine::Bind<Engine::Button>(self, "Operation/FindFood");
        if (btnFindFood != nullptr) btnFindFood->OnClick().AddListener([this] { OnFindFoodClick(); });
        btnCheck = Engine::Bind<Engine::Button>(self, "Operation/Check");
        if (btnCheck != nullptr) btnCheck->OnClick().AddListener([this] { OnCheckClick(); });
        InitComponent();
    }
    imgSelf_ = self->GetComponent<Engine::Image>();
    group_ = self->GetComponent<Engine::CanvasGroup>();
    SetIcon(iconId).BindTo(Engine::Ref<Engine::Object>(this)).Forget();
    if (group_ != nullptr) {
        // Starts from fully transparent, so that the fade has something to cover.
        group_->SetAlpha(0.f);
        UI::FadeGroup(group_, 1.f, kFadeIn, this);
    }
}

Engine::Task<> RestPerson::SetIcon(int id)
{
    if (imgSelf_ == nullptr) co_return;
    // The address is the prefix plus the place in the cast, so place 2 loads "RestPerson_2",
    // whichever partner stands there.
    co_await Mgr::ResMgr::Instance().SetSpriteHelp(imgSelf_, kIconPrefix + std::to_string(id));
}

void RestPerson::ShowBubble(const std::vector<std::string>* infos, bool hasStart, std::function<void()> finishAc)
{
    // Without a bubble the callback still runs at once, so a chat moves on and begged food is
    // still granted.
    if (bubble == nullptr) {
        if (finishAc) finishAc();
        return;
    }
    static const std::vector<std::string> kTestLines{"测试第一句", "测试第二句", "测试第三句"};
    bubble->SetInfo(kStartText, infos != nullptr ? *infos : kTestLines, hasStart, std::move(finishAc));
    bubble->ShowBubbleAni();
}

Engine::Task<> RestPerson::HideOperation()
{
    if (operationAnimator != nullptr) operationAnimator->Play("HideOperation");
    // isShowOps stays true during this wait, so a tap on the figure while the menu closes does not
    // reopen it, only for it to be switched off afterwards.
    co_await Engine::Delay(kHideOps);
    isShowOps = false;
    if (operation_ != nullptr) operation_->SetActive(false);
}

void RestPerson::FindFood()
{
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (curLogic_ == nullptr || player == nullptr) return;
    if (curLogic_->foundFoodCount <= 0) {
        Logic::LogicContext::ShowTip(Logic::FormatText(kRefuseTip, {curLogic_->Name()}));
        return;
    }
    // The trip is paid for before the draw, so coming back with nothing uses it up as well.
    --curLogic_->foundFoodCount;
    const float r = Mgr::GameRandom::Engine().Range(0.f, 1.f);
    if (RestRules::BegSucceeds(player->GetAttr(Logic::AttrType::Fatigue), r)) {
        // The callback takes the id and not the figure or its character, and fetches the player
        // again, because the bubble may finish much later. The food is granted when the bubble is
        // done, not when the draw succeeds.
        const int partnerId = curLogic_->Id();
        const std::vector<std::string> lines{kBackLine};
        ShowBubble(&lines, true, [partnerId] {
            if (Logic::PlayerLogic* owner = Mgr::GameMgr::Instance().Player()) RestRules::GrantBeggedFood(*owner, partnerId);
        });
        return;
    }
    const std::vector<std::string> lines{kFailLine0, kFailLine1};
    ShowBubble(&lines, true, {});
}

bool RestPerson::IsPlayer() const
{
    // The null check matters when there is no player: without it, a figure without a character
    // would compare equal and pass for the player.
    return curLogic_ != nullptr && curLogic_ == Mgr::GameMgr::Instance().Player();
}

void RestPerson::OnClick()
{
    // The player's own figure has no menu, and a menu that is already open is not started again.
    if (isShowOps || IsPlayer() || operation_ == nullptr) return;
    isShowOps = true;
    operation_->SetActive(true);
    if (operationAnimator != nullptr) operationAnimator->Play("ShowOperation");
}

void RestPerson::OnFindFoodClick()
{
    // The menu starts closing whatever the trip brings, even when FindFood refuses it.
    HideOperation().BindTo(Engine::Ref<Engine::Object>(this)).Forget();
    FindFood();
}

void RestPerson::OnCheckClick()
{
    if (curLogic_ == nullptr) return;
    Logic::UIChannel::Current().OpenForm("PartnerInfo", Logic::PartnerInfoPara{}.SetLogic(curLogic_));
}

} // namespace Halvek
