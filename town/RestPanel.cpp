/*
 * Runs a visit to the rest stop: opening it resets the player's rest attributes, loads the figures
 * of the cast one after another and then starts a chat, while clicks and UI messages drive the
 * rest. Prayers and chats are chains that go on through callbacks: Pray leaves its item in
 * aimPrayItem for PrayOver, and a finished bubble calls NextChat, which reads curChatGroup and
 * curChatIndex. Figures and ground items load asynchronously, so the code after a wait first
 * checks that the panel still exists. openSerial_ ties a loading cast to its opening, and closing
 * destroys the figures placed so far.
 */
#include "town/RestPanel.h"

#include "town/DropItemUI.h"
#include "town/RestPerson.h"
#include "town/RestRules.h"
#include "town/TalkBubble.h"

#include "data/config/ItemRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;
using Corvale::Framework::Runtime::HotFix::UI::UIFormBase;

void PlayState(Engine::Animator* animator, const char* state)
{
    if (animator != nullptr) animator->Play(state);
}
} // namespace

void RestPanel::InstallField()
{
    // The paths have to match the node names in the panel's template. "River" is bound twice, once
    // for its button and once for its animator.
    m_BagButton = BindField<Engine::Button>("BagBkg/Bag");
    m_RiverButton = BindField<Engine::Button>("River");
    m_RiverAnimator = BindField<Engine::Animator>("River");
    m_RewardImage = BindField<Engine::Image>("River/Reward");
    m_PrayInfoText = BindField<Engine::Text>("River/PrayInfo");
    m_PersonPartRect = BindField<Engine::RectTransform>("PersonPart");
    m_DropPartRect = BindField<Engine::RectTransform>("DropPart");
    m_FurnaceButton = BindField<Engine::Button>("Furnace");
    m_GoButton = BindField<Engine::Button>("Go");
}

void RestPanel::OnInit(const std::any& userData)
{
    UIFormBase::OnInit(userData);
    RegisterUIMessageReceiver("RestPanelPrayOver", &RestPanel::OnPrayOverMsg);
    RegisterUIMessageReceiver("RestPanelTriggerChat", &RestPanel::OnTriggerChatMsg);
    RegisterUIMessageReceiver("RestPanelDropItem", &RestPanel::OnDropItemMsg);
    // The listeners are added here and not in OnOpen, which runs again for every opening and would
    // stack up a further listener each time, so that one click would act several times.
    if (m_RiverButton) m_RiverButton->OnClick().AddListener([this] { OnRiverClick(); });
    if (m_BagButton) m_BagButton->OnClick().AddListener([this] { OnBagClick(); });
    if (m_FurnaceButton) m_FurnaceButton->OnClick().AddListener([this] { OnFurnaceClick(); });
    if (m_GoButton) m_GoButton->OnClick().AddListener([this] { OnGoClick(); });
}

void RestPanel::OnOpen(const std::any& userData)
{
    UIFormBase::OnOpen(userData);
    // Raised before CreateRestPerson starts, because that task takes its copy of the number when
    // it begins.
    ++openSerial_;
    // A prayer cut short by leaving ends with the visit: its end message went with the river's animation.
    isPray = false;
    aimPrayItem = nullptr;
    PlayState(m_RiverAnimator, "NormalRiver");
    // Comes before RefreshPrayInfo below, so that the text shows the piety left by the reset.
    if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) player->ResetRestAttr();
    CreateRestPerson().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    // With the rate of 0.4, a draw of 0.39 puts an item on the ground and a draw of 0.4 does not.
    if (RestRules::DropsAtOpening(Mgr::GameRandom::Engine().Range(0.f, 1.f))) {
        DropItem().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
    }
    RefreshPrayInfo();
}

void RestPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormBase::OnClose(userData, closeComplete);
    ClearRestPerson();
}

void RestPanel::OnRiverClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Pray();
}

void RestPanel::Pray()
{
    // Clicks during a running prayer are ignored. The flag is cleared by PrayOver or by the next
    // opening, so both animations started below count on the end message to free the river again.
    if (isPray) return;
    isPray = true;
    if (!JudgeCanPray()) {
        // aimPrayItem stays null on this path, and that is how PrayOver knows to show the tip
        // about too little piety.
        PlayState(m_RiverAnimator, "PrayNothing");
        return;
    }
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const Config::PrayItem* record = Mgr::ConfigDataMgr::Instance().GetRandPrayItem();
    if (record != nullptr && player != nullptr) {
        auto item = std::make_shared<Logic::PrayItemLogic>();
        item->Init(*record);
        if (m_RewardImage != nullptr) item->SetIconHelp(m_RewardImage);
        // The item is kept for the reward tip, but the player receives it right here. Leaving
        // before the animation ends therefore costs the tip and not the item.
        aimPrayItem = item;
        player->AddItem(item);
        // Piety is paid only together with a granted item; without a record the animation still
        // plays, and PrayOver then reports that nothing was found.
        player->SetAttr(Logic::AttrType::Wish, -1, true);
    }
    PlayState(m_RiverAnimator, "StartPray");
    RefreshPrayInfo();
}

bool RestPanel::JudgeCanPray() const
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // A prayer costs one point, so a piety of 1 is still enough and 0 is not.
    return player != nullptr && player->GetAttr(Logic::AttrType::Wish) > 0;
}

void RestPanel::PrayOver()
{
    if (aimPrayItem != nullptr) {
        // The explicit conversion makes the message carry the base item type instead of the prayer
        // item type.
        Logic::LogicContext::Send("RewardTipShow", std::shared_ptr<Logic::BaseItemLogic>(aimPrayItem));
        aimPrayItem = nullptr;
    } else {
        Logic::LogicContext::ShowTip(kPrayNothingTip);
    }
    isPray = false;
    PlayState(m_RiverAnimator, "NormalRiver");
}

void RestPanel::RefreshPrayInfo()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (m_PrayInfoText == nullptr || player == nullptr) return;
    m_PrayInfoText->SetText(Logic::FormatText(kPrayInfo, {player->GetAttr(Logic::AttrType::Wish)}));
}

void RestPanel::TriggerChat()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    std::vector<int> ids;
    if (player != nullptr) {
        for (const auto& partner : player->partners) {
            if (partner != nullptr) ids.push_back(partner->Id());
        }
    }
    // The ids of the player's current partners go into the draw; the player's own id is not among
    // them.
    curChatGroup = Mgr::ConfigDataMgr::Instance().GetRandChatGroup(&ids);
    curChatIndex = 0;
    if (curChatGroup == nullptr || curChatGroup->ChatDatas.empty()) return;
    // The opening line passes needClick as true, and the lines that NextChat plays pass false.
    ChatByData(curChatGroup->ChatDatas.front(), true);
}

void RestPanel::ChatByData(const Config::ChatData& data, bool needClick)
{
    if (curChatGroup == nullptr) return;
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    RestPerson* speaker = nullptr;
    std::vector<std::string> lines;
    if (curChatGroup->NeedAimPartner) {
        for (RestPerson* person : restPersons) {
            const Logic::CharacterLogic* logic = person->CurLogic();
            // The player is ruled out by pointer, so an id shared with a partner cannot make the
            // player speak the partner's line.
            if (logic != nullptr && logic != player && logic->Id() == data.PartnerId) {
                speaker = person;
                break;
            }
        }
        // When the wanted partner has no figure here, the chat ends at this line, since only a
        // finished bubble leads on to NextChat.
        if (speaker == nullptr) return;
        // Placeholders are filled only for a group that lists partners; otherwise the text is
        // shown exactly as configured.
        if (!curChatGroup->PartnerIds.empty() && player != nullptr) {
            const std::vector<std::string> names = RestRules::ChatNames(curChatGroup->PartnerIds, *player);
            for (const std::string& line : data.Info) lines.push_back(RestRules::FormatLine(line, names));
        } else {
            lines = data.Info;
        }
    } else {
        if (restPersons.empty()) return;
        // A group without a fixed speaker draws a figure anew for each line, and the player's
        // figure can be drawn too.
        speaker = Mgr::GameMgr::GetRandData(restPersons);
        lines = data.Info;
    }
    if (speaker == nullptr) return;
    // The callback closes the loop from ChatByData to the bubble, to NextChat and back, until the
    // group runs out of lines.
    speaker->ShowBubble(&lines, needClick, [this] { NextChat(); });
}

void RestPanel::NextChat()
{
    ++curChatIndex;
    // With three lines the index goes from 0 to 2, and the call after the last line raises it to 3
    // and stops here.
    if (curChatGroup == nullptr || curChatIndex >= static_cast<int>(curChatGroup->ChatDatas.size())) return;
    ChatByData(curChatGroup->ChatDatas[static_cast<std::size_t>(curChatIndex)], false);
}

Engine::Task<> RestPanel::CreateRestPerson()
{
    const int serial = openSerial_;
    const Engine::Ref<Engine::Object> life(Lifetime());
    std::vector<Logic::CharacterLogic*> cast;
    if (Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player()) {
        // The player goes in first because the place in this list becomes the figure's id, which
        // decides both its position and its picture.
        cast.push_back(player);
        for (const auto& partner : player->partners) {
            if (partner != nullptr) cast.push_back(partner.get());
        }
    }
    for (std::size_t i = 0; i < cast.size(); ++i) {
        Engine::GameObject* parent = m_PersonPartRect != nullptr ? m_PersonPartRect->GetGameObject() : nullptr;
        Engine::GameObject* go = (co_await InstantiateTemplate(RestPerson::kTemplate, parent)).Get();
        // This check has to come before openSerial_ is read, as that is a member of the panel that
        // may have gone during the wait.
        if (life.Get() == nullptr) co_return;
        // A newer opening loads its own cast. The late figure is destroyed here because it is not
        // in restPersons yet, where ClearRestPerson would find it.
        if (serial != openSerial_) {
            if (go != nullptr) Engine::GameObject::Destroy(go);
            co_return;
        }
        // A figure that failed to load leaves its place empty; those after it keep their own ids
        // and positions.
        if (go == nullptr) continue;
        const int id = static_cast<int>(i);
        go->Transform()->SetAnchoredPosition(GetPersonPos(id));
        // Each new figure goes to the front of the sibling list, so the figures end up there in
        // the reverse order of the cast.
        go->SetAsFirstSibling();
        RestPerson* person = go->GetComponent<RestPerson>();
        if (person == nullptr) person = go->AddComponent<RestPerson>();
        person->Init(cast[i], id);
        restPersons.push_back(person);
    }
    // Waits for the whole cast, because ChatByData looks for its speaker among the figures already
    // placed.
    TriggerChat();
}

Engine::Vector2 RestPanel::GetPersonPos(int id)
{
    return RestRules::GetPersonPos(id);
}

void RestPanel::ClearRestPerson()
{
    for (RestPerson* person : restPersons) {
        if (person != nullptr) person->DestroySelf();
    }
    restPersons.clear();
}

void RestPanel::OnDropItemMsg(const std::any&)
{
    // A drop asked for by message skips the chance draw that OnOpen makes.
    DropItem().BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> RestPanel::DropItem()
{
    const Config::RestDropItem* record = Mgr::ConfigDataMgr::Instance().GetRandRestDropItem();
    if (record == nullptr) co_return;
    const Engine::Ref<Engine::Object> life(Lifetime());
    Engine::GameObject* parent = m_DropPartRect != nullptr ? m_DropPartRect->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(DropItemUI::kTemplate, parent)).Get();
    // Nothing of the panel may be touched once it has gone, and a template that failed to load
    // simply means no item.
    if (life.Get() == nullptr || go == nullptr) co_return;
    DropItemUI* drop = go->GetComponent<DropItemUI>();
    if (drop == nullptr) drop = go->AddComponent<DropItemUI>();
    drop->Init(*record);
}

void RestPanel::OnBagClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::UIChannel::Current().OpenForm("BagPanel", {});
}

void RestPanel::OnFurnaceClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::UIChannel::Current().OpenForm("FurnacePanel", {});
}

void RestPanel::OnGoClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    // The callback captures nothing and asks for the UI manager again, so it does not depend on
    // this panel or on the pointer checked above.
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([] {
        if (auto* manager = CoreHotFix::UI()) manager->Close<RestPanel>();
        Logic::UIChannel::Current().OpenForm("MainPanel", {});
    }));
}

} // namespace Halvek
