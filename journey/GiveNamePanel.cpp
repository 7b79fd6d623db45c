/*
 * Carries one partner through naming, from opening to close. OnOpen takes the partner and the
 * caller's action from the payload, hides what an earlier opening left and starts the timeline;
 * after that UI messages drive the draw, the shuffle and the choice. A choice is only stored here,
 * and the partner itself changes in GiveName, which OnClose calls. The _open flag and the
 * _openSerial counter keep late messages and waiting draws from acting on a form that has closed
 * or been opened again.
 */
#include "journey/GiveNamePanel.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/RandomSource.h"
#include "data/ui/TipParas.h"
#include "engine/anim/Animator.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "journey/PartnerUpgradeInfo.h"

#include <optional>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr int kOpenSound = 0;

// Replaces only the first "{0}", whose three characters are the 3 passed to replace; a text
// without the mark comes back unchanged. With the value "A", "你注定叫{0}" becomes "你注定叫A".
std::string Format(std::string text, const std::string& value)
{
    const auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

} // namespace

void GiveNamePanel::InstallField()
{
    if (Engine::GameObject* root = SceneObject()) m_GiveNamePanelAnimator = root->GetComponent<Engine::Animator>();
    if (m_GiveNamePanelAnimator == nullptr) Engine::Log::Error("GiveNamePanel: the template has no Animator on its root");
    m_BkgImage = BindField<Engine::Image>("Bkg");
    m_IconImage = BindField<Engine::Image>("Bkg/Icon");
    m_IconRect = BindField<Engine::RectTransform>("Bkg/Icon");
    m_TypeInfoText = BindField<Engine::Text>("Bkg/TypeRim/TypeInfo");
    m_NameInfoText = BindField<Engine::Text>("Bkg/InfoPart/NameRim/NameInfo");
    // The stone components are not part of the template: each is added to its bound object and
    // initialised at once, so its button, texts and rect are ready for the row. A path that does
    // not bind yields null.
    const auto stone = [this](const char* path) -> UI::NameStone* {
        auto* rect = BindField<Engine::RectTransform>(path);
        if (rect == nullptr) return nullptr;
        auto* widget = rect->GetGameObject()->AddComponent<UI::NameStone>();
        widget->InitComponent();
        return widget;
    };
    m_FirstStoneNameStone = stone("Bkg/InfoPart/RollNamePart/FirstStone");
    m_SecondStoneNameStone = stone("Bkg/InfoPart/RollNamePart/SecondStone");
    m_ThirdStoneNameStone = stone("Bkg/InfoPart/RollNamePart/ThirdStone");
    // Comes after the three stones because the row copies their pointers. Its own InitComponent
    // waits until OnInit, as it caches the rects of the stones assigned here.
    if (auto* row = BindField<Engine::RectTransform>("Bkg/InfoPart/RollNamePart")) {
        m_RollNamePartMoveStoneAni = row->GetGameObject()->AddComponent<UI::MoveStoneAni>();
        m_RollNamePartMoveStoneAni->First = m_FirstStoneNameStone;
        m_RollNamePartMoveStoneAni->Second = m_SecondStoneNameStone;
        m_RollNamePartMoveStoneAni->Third = m_ThirdStoneNameStone;
    }
    m_RollInfoRimCanvasGroup = BindField<Engine::CanvasGroup>("Bkg/InfoPart/RollInfoRim");
    m_RollInfoText = BindField<Engine::Text>("Bkg/InfoPart/RollInfoRim/RollInfo");
    m_ConfirmButton = BindField<Engine::Button>("Bkg/InfoPart/Confirm");
}

void GiveNamePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ConfirmButton != nullptr) m_ConfirmButton->OnClick().AddListener([this] { OnConfirmClick(); });
    // Holds just the stones that were found, so the loops over it need no null test. Clearing
    // first avoids duplicates if this runs again.
    _nameStones.clear();
    for (UI::NameStone* stone : {m_FirstStoneNameStone, m_SecondStoneNameStone, m_ThirdStoneNameStone})
        if (stone != nullptr) _nameStones.push_back(stone);
    RegisterUIMessageReceiver("GiveNamePanelChooseName", &GiveNamePanel::OnChooseNameMsg);
    RegisterUIMessageReceiver("GiveNamePanelShowStonePart", &GiveNamePanel::OnShowStonePartMsg);
    if (m_RollNamePartMoveStoneAni != nullptr) m_RollNamePartMoveStoneAni->InitComponent();
    RegisterUIMessageReceiver("GiveNamePanelChangeAni", &GiveNamePanel::OnChangeAniMsg);
}

void GiveNamePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    UI::PlayClick(kOpenSound);
    // Everything left from an earlier opening is dropped before the payload is checked. A rejected
    // opening therefore closes with no partner to name and no old action to run.
    _extraAc = nullptr;
    curPartner = nullptr;
    // A choice of an earlier naming must not name this partner.
    _curChosenName.clear();
    _curOriName.clear();
    _hasChosen = false;
    // Raised even for an opening that is then rejected, which also cancels a draw still waiting
    // from the one before.
    ++_openSerial;
    // The pointer form of any_cast gives null on an empty payload or another type instead of
    // throwing.
    const auto* para = std::any_cast<Logic::GiveNamePara>(&userData);
    if (para == nullptr || !para->CurPartner) {
        Engine::Log::Error(para == nullptr ? "GiveNamePanel: opened without a GiveNamePara; it closes"
                                           : "GiveNamePanel: opened without a partner to name; it closes");
        _open = false;
        if (auto* ui = CoreHotFix::UI()) ui->Close<GiveNamePanel>();
        return;
    }
    _open = true;
    // Shared ownership keeps the partner alive until OnClose releases it, whatever the caller does
    // meanwhile.
    curPartner = para->CurPartner;
    _extraAc = para->ExtraAction;
    SetText(m_NameInfoText, curPartner->Name());
    SetText(m_TypeInfoText, Logic::PartnerLogic::GetMonsterTypeName(curPartner->MonsterType()));
    SetActive(m_ConfirmButton, false);
    if (m_RollInfoRimCanvasGroup != nullptr) m_RollInfoRimCanvasGroup->SetAlpha(0.f);
    // Stones are made transparent, inactive and untappable before the root is activated, so
    // nothing of the last naming flashes up.
    for (UI::NameStone* stone : _nameStones) stone->ResetPara();
    if (m_IconImage != nullptr) m_IconImage->SetAlpha(0.f);
    if (Engine::GameObject* root = SceneObject()) root->SetActive(true);
    if (m_BkgImage != nullptr) {
        m_BkgImage->SetAlpha(0.f);
        UI::FadeGraphic(m_BkgImage, kBkgAlpha, kFadeDura, Lifetime());
    }
    PartnerUpgradeInfo::SetIconHelp(m_IconImage, m_IconRect, curPartner->Id(), kIconSize, Lifetime());
    if (m_GiveNamePanelAnimator != nullptr) m_GiveNamePanelAnimator->Play(kShow);
}

void GiveNamePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    _open = false;
    // The name is given before the caller's action runs, so that action already finds the partner
    // renamed. After a rejected opening there is no partner and this is skipped.
    if (curPartner) GiveName();
    curPartner = nullptr;
    if (_extraAc) {
        // Moved out and cleared before the call: an action that opens this form again can store
        // its own callback without it being wiped on return.
        std::function<void()> action = std::move(_extraAc);
        _extraAc = nullptr;
        action();
    }
    for (UI::NameStone* stone : _nameStones) stone->ChangeShineState(false);
}

void GiveNamePanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    if (!_open || !Engine::Build::IsDeveloper()) return;
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    // A developer key shuffles the stones again from their places.
    if (input != nullptr && input->GetKeyDown(Engine::KeyCode::Q) && m_RollNamePartMoveStoneAni != nullptr) {
        // The places are restored first because each swap starts from wherever the stones
        // currently stand.
        m_RollNamePartMoveStoneAni->ResetPara();
        m_RollNamePartMoveStoneAni->ChangeAni();
    }
}

bool GiveNamePanel::IsShowing() const
{
    return m_GiveNamePanelAnimator != nullptr && m_GiveNamePanelAnimator->CurrentState() == kShow;
}

void GiveNamePanel::OnShowStonePartMsg(const std::any&)
{
    // The serial is passed by value, so the waiting task remembers which opening asked for it;
    // binding it to the form's lifetime ties the two together.
    if (_open) ShowStonePart(_openSerial).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void GiveNamePanel::OnChangeAniMsg(const std::any&)
{
    if (_open && m_RollNamePartMoveStoneAni != nullptr) m_RollNamePartMoveStoneAni->ChangeAni();
}

void GiveNamePanel::OnChooseNameMsg(const std::any& payload)
{
    // The payload must hold exactly a NameStone*, as the stone's click handler sends it; the cast
    // returns a pointer to that pointer, hence the two null tests.
    auto* const* stone = std::any_cast<UI::NameStone*>(&payload);
    if (stone == nullptr || *stone == nullptr) {
        Engine::Log::Error("GiveNamePanelChooseName: the payload is not a name stone");
        return;
    }
    if (_open) ChooseName(*stone);
}

Engine::Task<> GiveNamePanel::ShowStonePart(int serial)
{
    co_await Engine::Delay(kShowStoneWait);
    // The form may have closed or reopened during the wait. If opening 4 is replaced by opening 5
    // within the 0.4 seconds, the draw holding 4 ends here and only the one holding 5 fills the
    // stones.
    if (serial != _openSerial || !_open || !curPartner) co_return;
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // Without a player the prefix is empty and the stones show base names alone.
    const std::string grade = player != nullptr ? std::string(player->CurPartnerGrade) : std::string();
    std::vector<std::string> used;
    for (const Logic::PartnerLogic* member : Logic::LogicContext::Party())
        if (member != nullptr) used.push_back(member->OriName);
    const auto& config = Mgr::ConfigDataMgr::Instance();
    std::vector<std::string> names = config.GetPartnerNames(&used, 3, curPartner->Id());
    const Config::PartnerData* record = config.GetPartnerDataById(curPartner->Id());
    for (UI::NameStone* stone : _nameStones) {
        std::optional<std::string> name;
        if (!names.empty()) {
            // Draws without putting back: the upper bound is exclusive and the picked entry is
            // erased, so no entry lands on two stones. Three names give the index ranges 0 to 2, 0
            // to 1, then just 0. If the list runs out, the remaining stones get no name.
            const int index = Mgr::GameRandom::Shared().Range(0, static_cast<int>(names.size()));
            name = names[static_cast<std::size_t>(index)];
            names.erase(names.begin() + index);
        }
        stone->Refresh(name, grade);
        // Both marks stay false without a config record. The grade is compared even for a stone
        // with another name, but the glow looks at the name first.
        stone->IsSuitName = name.has_value() && record != nullptr && *name == record->OriName;
        stone->IsSuitGrade = record != nullptr && grade == record->OriGrade;
        // A stone left without a name would name the partner by the grade alone: it is not offered.
        if (name.has_value()) stone->ShowAni();
        stone->RefreshInfo();
    }
    for (UI::NameStone* stone : _nameStones) stone->ChangeClickState(stone->HasName());
}

void GiveNamePanel::ChooseName(UI::NameStone* stone)
{
    // The message handler does not check for a name, and CurName is dereferenced below, so a
    // nameless stone has to be turned away here.
    if (!stone->HasName()) return;
    // The full name, prefix included, and the base name are kept apart because SetName takes both.
    _curChosenName = stone->GetCurName();
    _curOriName = *stone->CurName;
    _hasChosen = true;
    for (UI::NameStone* other : _nameStones)
        if (other != stone) other->HideAni();
    stone->ShowName();
    // The wording depends on the base name alone; a matching grade makes no difference here.
    SetText(m_RollInfoText, Format(stone->IsSuitName ? "你注定叫{0}" : "你就叫“{0}”吧", _curChosenName));
    // A second tap starts a second fade beside the first, so the confirm still shows when the first ends.
    UI::FadeGroup(m_RollInfoRimCanvasGroup, 1.f, kFadeDura, Lifetime(), [this] {
        // Runs when the fade ends, about 0.7 seconds after the tap: 0.5 of delay and 0.2 of
        // fading.
        SetActive(m_ConfirmButton, true);
    }).SetDelay(kInfoDelay);
}

void GiveNamePanel::OnConfirmClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Confirming only closes the form. The naming sits in OnClose, so every other way of closing
    // goes through the same steps.
    if (auto* ui = CoreHotFix::UI()) ui->Close<GiveNamePanel>();
}

void GiveNamePanel::GiveName()
{
    Logic::PartnerLogic& partner = *curPartner;
    // Closed before a choice (the journey released its panels): the partner keeps the name it came with.
    const bool bonus = _hasChosen && partner.SetName(_curOriName, _curChosenName);
    // Sent whether or not a name was chosen; only the tip below depends on the result of SetName.
    Logic::LogicContext::Send("MainPanelRefreshName", curPartner);
    if (bonus)
        Logic::LogicContext::Send("TipPanelShowTip",
                                  UI::BaseTipPara().SetInfo(Format("{0}很满意这个法号，深受鼓舞，实力得到提升", partner.Name())));
    // The treasure bonuses do not depend on a choice either, and come after the naming so that
    // their tips carry the final name.
    ApplyTreasureBonuses(partner);
}

void GiveNamePanel::ApplyTreasureBonuses(Logic::PartnerLogic& partner)
{
    Logic::PlayerLogic* player = Logic::LogicContext::Player();
    if (player == nullptr) return;
    const auto& config = Mgr::ConfigDataMgr::Instance();
    // Each entry is keyed by a treasure id and holds a list of kind, attribute and amount.
    for (const auto& entry : player->r_AllPartnerAddFAttrs) {
        for (const auto& [type, attr, value] : entry.value) {
            // A bonus of kind None goes to every partner, any other only to partners of that kind.
            if (type != Config::MonsterType::None && type != partner.MonsterType()) continue;
            partner.SetFightAttr(attr, value, true, false);
            partner.ResetDefence();
            // A life limit bonus has been applied by now; it is just not announced.
            if (attr == Logic::FightAttrType::HpLimit) continue;
            // A treasure without a record still gives its bonus, and its tip merely lacks the
            // treasure's name.
            const Config::RouletteEquipData* treasure = config.GetAimRouletteEquipDataById(entry.key);
            const std::string text = std::string(treasure != nullptr ? treasure->Name : std::string()) + "生效：" +
                partner.Name() + Logic::PlayerLogic::GetFightAttrTypeName(attr) + "增加" + std::to_string(value) + "点";
            Logic::LogicContext::Send("TipPanelShowTip", text);
        }
    }
}

} // namespace Halvek
