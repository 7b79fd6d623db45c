/*
 * Builds the character sheet of the current life and the talent popup that opens over it.
 * InstallField finds the widgets by path and hides the row templates, OnInit fills the sheet and
 * clones a row per attribute, talent, partner and treasure, and OnOpen refreshes what may have
 * changed before it starts the fade-in. The end of that fade pauses travel; OnClose stops the
 * tweens and lets travel go on when no event is running. The clones are held as raw pointers in
 * the created lists, so a row that is destroyed has to leave its list too.
 */
#include "journey/PlayerInfoPanel.h"

#include "hub/BaseSoulEquipUI.h"
#include "journey/MainPanel.h"
#include "journey/PlayerInfoRows.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/TalentLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

// Looks the journey screen up on each call instead of keeping a pointer to it. Without a UI
// service the result is null, so callers test it before use.
MainPanel* Journey()
{
    auto* ui = CoreHotFix::UI();
    return ui != nullptr ? ui->Get<MainPanel>() : nullptr;
}

} // namespace

// --- the talent popup ----------------------------------------------------------------------------------

void SkillInfoPartUIGroup::InstallField()
{
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_TalentInfoText = BindField<Engine::Text>("Rim/Scroll View/Viewport/TalentInfo");
    m_RimRect = BindField<Engine::RectTransform>("Rim");
}

void SkillInfoPartUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void SkillInfoPartUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    // The same popup object is opened again and again. Without this reset the flag set by the
    // first closing tap would make OnBkgClick ignore the background from then on.
    closing_ = false;
    RefreshInfo();
    // Only the target is given here: full size at x 0, y 350. After an earlier close the rim still
    // stands at scale 0 near the talent part, at 330, 120, which is why it seems to grow out of
    // that place.
    MoveRim(1.f, 0.f, kOpenY, {});
}

// The result is a reference, so the case without a text widget needs a string that outlives the
// call; the static empty one serves for that.
const std::string& SkillInfoPartUIGroup::TalentInfo() const
{
    static const std::string none;
    return m_TalentInfoText != nullptr ? m_TalentInfoText->GetText() : none;
}

// Slot {0} takes the talent's name and {1} its effect. Each format ends in exactly one line break,
// which TalentInfoText relies on when it trims the end. Qualities 3 and 4 share a colour, and an
// empty result tells the caller to leave the talent out.
std::string SkillInfoPartUIGroup::QualityFormat(int quality)
{
    switch (quality) {
    case 0: return "<b><color=#A6B3B5><{0}></color></b>\n{1}\n";
    case 1: return "<b><color=#90E2E1><{0}></color></b>\n{1}\n";
    case 2: return "<b><color=#B2BDED><{0}></color></b>\n{1}\n";
    case 3:
    case 4: return "<b><color=#F98F7D><{0}></color></b>\n{1}\n";
    default: return {};
    }
}

std::string SkillInfoPartUIGroup::TalentInfoText(const std::vector<std::shared_ptr<Logic::TalentLogic>>& talents)
{
    std::string text;
    for (const auto& talent : talents) {
        // Null entries, ids without a record and qualities without a format are passed over, so
        // one bad talent does not cost the others their lines. A talent of quality 5, for example,
        // gets an empty format and adds nothing.
        if (talent == nullptr) continue;
        const Config::TalentData* data = Mgr::ConfigDataMgr::Instance().GetTalentById(talent->id);
        if (data == nullptr) continue;
        const std::string format = QualityFormat(static_cast<int>(data->ItemQuality));
        if (!format.empty()) text += Engine::Format(format, data->Name, data->EffectDes);
    }
    // Two talents give name, effect, name, effect, each followed by a line break, and one
    // character is cut from the end. The test matters because pop_back on an empty string is
    // undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

void SkillInfoPartUIGroup::RefreshInfo()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // A life without talents keeps whatever the popup said before.
    if (player == nullptr || player->talents.empty() || m_TalentInfoText == nullptr) return;
    m_TalentInfoText->SetText(TalentInfoText(player->talents));
}

void SkillInfoPartUIGroup::OnBkgClick()
{
    // While the rim shrinks the background can still be tapped. A second tap would play the sound
    // again and restart the 0.3 second tween, putting off the close.
    if (closing_) return;
    closing_ = true;
    UI::PlayClick(LibSounds::SoundClickNormal);
    // The group is closed from the tween's completion, so the shrinking stays visible to its end.
    // Without a rim MoveRim calls the function at once and the popup closes directly.
    MoveRim(0.f, kClosedX, kClosedY, [this] { Close({}); });
}

// Moves the rim to a scale and a local position at the same time, then calls finish if one was
// given. The start is wherever the rim is now, so a tap during the opening turns the movement
// round without a jump.
void SkillInfoPartUIGroup::MoveRim(float scale, float x, float y, std::function<void()> finish)
{
    if (m_RimRect == nullptr) {
        // The callback has to run even when there is nothing to move, because OnBkgClick closes
        // the popup through it and has already set closing_.
        if (finish) finish();
        return;
    }
    // Opening and closing drive the same two properties. An older tween left running would pull
    // the rim towards its own target against the new one.
    Engine::Tween::Kill(m_RimRect);
    Engine::Tween tween = Engine::Tween::Create(m_RimRect);
    tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{scale, scale}, kAniDura)
        .Parallel()
        .To(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition, Engine::Vector2{x, y}, kAniDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
    if (finish) tween.OnComplete(std::move(finish));
}

// --- the sheet -----------------------------------------------------------------------------------------

PlayerInfoPanel::PlayerInfoPanel() = default;
PlayerInfoPanel::~PlayerInfoPanel() = default;

// The paths have to match the object hierarchy of the sheet: renaming or moving a child there
// means changing its string here. The four row templates are children of their content rects, next
// to the clones made from them later.
void PlayerInfoPanel::InstallField()
{
    m_MainRimRect = BindField<Engine::RectTransform>("MainRim");
    m_ReturnButton = BindField<Engine::Button>("MainRim/Return");
    m_HeadIconImage = BindField<Engine::Image>("MainRim/UpPart/HeadIconPart/IconMask/HeadIcon");
    m_NameInfoText = BindField<Engine::Text>("MainRim/UpPart/NameRim/NameInfo");
    m_PlayerDescInfoText = BindField<Engine::Text>("MainRim/UpPart/PlayerDescPart/PlayerDescInfo");
    m_PlayerTitleInfoText = BindField<Engine::Text>("MainRim/UpPart/PlayerDescPart/TitlePart/PlayerTitleInfo");
    m_BaseAttrsContentRect =
        BindField<Engine::RectTransform>("MainRim/MidPart/SelfAttrPart/Rim/Scroll View/Viewport/BaseAttrsContent");
    m_BaseAttrItemInfoUIBaseItemInfoUI = BindField<Engine::RectTransform>(
        "MainRim/MidPart/SelfAttrPart/Rim/Scroll View/Viewport/BaseAttrsContent/BaseAttrItemInfoUI");
    m_BaseTalentsContentRect =
        BindField<Engine::RectTransform>("MainRim/MidPart/TalentPart/TalentPartRim/Scroll View/Viewport/BaseTalentsContent");
    m_BaseTalentItemInfoUIBaseTalentInfoUI = BindField<Engine::RectTransform>(
        "MainRim/MidPart/TalentPart/TalentPartRim/Scroll View/Viewport/BaseTalentsContent/BaseTalentItemInfoUI");
    m_TalentPartClickAreaButton = BindField<Engine::Button>("MainRim/MidPart/TalentPart/TalentPartRim/TalentPartClickArea");
    m_PartnerContentRect = BindField<Engine::RectTransform>("MainRim/DownPart/PartnerPart/Scroll View/Viewport/PartnerContent");
    m_PartnerItemSlotBasePartnerSlotUI =
        BindField<Engine::RectTransform>("MainRim/DownPart/PartnerPart/Scroll View/Viewport/PartnerContent/PartnerItemSlot");
    m_RouletteEquipContentRect =
        BindField<Engine::RectTransform>("MainRim/DownPart/RouletteEquipPart/Scroll View/Viewport/RouletteEquipContent");
    m_RouletteEquipSlotBaseSoulEquipUI = BindField<Engine::RectTransform>(
        "MainRim/DownPart/RouletteEquipPart/Scroll View/Viewport/RouletteEquipContent/RouletteEquipSlot");
    m_SkillInfoPartUIGroup = BindSubUIGroup<SkillInfoPartUIGroup>("SkillInfoPart");
    m_PlayerInfoPanelCanvasGroup = OwnCanvasGroup();
    // The row templates only lend their shape.
    for (Engine::RectTransform* rowTemplate : {m_BaseAttrItemInfoUIBaseItemInfoUI, m_BaseTalentItemInfoUIBaseTalentInfoUI,
                                               m_PartnerItemSlotBasePartnerSlotUI, m_RouletteEquipSlotBaseSoulEquipUI})
        SetActive(rowTemplate, false);
}

void PlayerInfoPanel::InitSubUIGroup(const std::any& userData)
{
    // The popup adds its background listener in its own OnInit, so it depends on the sheet passing
    // this call on.
    if (m_SkillInfoPartUIGroup) m_SkillInfoPartUIGroup->OnInit(userData);
}

void PlayerInfoPanel::UpdateSubUIGroup()
{
    if (m_SkillInfoPartUIGroup) m_SkillInfoPartUIGroup->OnUpdate();
}

void PlayerInfoPanel::OpenSubUIGroup(const std::any& userData)
{
    if (m_SkillInfoPartUIGroup) m_SkillInfoPartUIGroup->OnFormOpen(userData);
}

void PlayerInfoPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    if (m_SkillInfoPartUIGroup) m_SkillInfoPartUIGroup->Release();
}

// Fills what stays fixed while the sheet exists. Without a player no rows are made and the texts
// stay as they were, but the buttons are still wired so the sheet can be closed. Attribute, talent
// and treasure rows are made nowhere else, while missing partner slots can still be added by
// OnOpen.
void PlayerInfoPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player != nullptr) {
        // The sprite is fetched by a task nobody waits for, so the rest of the sheet is filled
        // without regard to when the picture arrives.
        if (m_HeadIconImage != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(m_HeadIconImage, player->GetIconAddress()).Forget();
        SetText(m_NameInfoText, player->Name());
        const Config::CharacterTempData* role = Mgr::ConfigDataMgr::Instance().GetCharTempDataById(player->Id());
        // A role without a record clears the description, so no placeholder text from the layout
        // remains.
        SetText(m_PlayerDescInfoText, role != nullptr ? role->Desc : std::string());

        // The rows come in the order of kShownAttrs. A missing attribute is written into the
        // player's own map, so the 0 stays there after the sheet has closed.
        for (const Logic::FightAttrType type : kShownAttrs) {
            // The sheet shows every one of the six, so a life that never had one gets it at 0.
            if (!player->_fightAttrs.ContainsKey(type)) player->_fightAttrs.Set(type, 0);
            // The list's size serves as the serial: the first row gets 0, the next 1. A row that
            // could not be made is not pushed, so it leaves no gap in the names.
            if (auto* row = CreateRow<BaseItemInfoUI>(m_BaseAttrItemInfoUIBaseItemInfoUI, m_BaseAttrsContentRect,
                                                      static_cast<int>(createdAtts.size()))) {
                row->Init(type);
                createdAtts.push_back(row);
            }
        }
        for (const auto& partner : player->partners) CreatePartnerSlot(partner);
        for (const auto& talent : player->talents) {
            if (talent == nullptr) continue;
            if (auto* row = CreateRow<BaseTalentInfoUI>(m_BaseTalentItemInfoUIBaseTalentInfoUI, m_BaseTalentsContentRect,
                                                        static_cast<int>(createdTalents_.size()))) {
                row->Init(talent->id);
                createdTalents_.push_back(row);
            }
        }
        // These are plain ids and are not checked for repeats; an id that occurs twice gets two
        // icons.
        for (const int id : player->curLifeRouletteEquips) {
            if (auto* icon = CreateRow<BaseSoulEquipUI>(m_RouletteEquipSlotBaseSoulEquipUI, m_RouletteEquipContentRect,
                                                        static_cast<int>(createdEquips_.size()))) {
                icon->Init(id);
                createdEquips_.push_back(icon);
            }
        }
    }
    // Listeners are added here and not in OnOpen, where each further opening would add one more
    // and a single tap would run the handler several times.
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
    if (m_TalentPartClickAreaButton) m_TalentPartClickAreaButton->OnClick().AddListener([this] { OnTalentPartClick(); });
}

void PlayerInfoPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The start values of the animation have to be set before ShowAni, which names only its
    // targets: alpha 1 and scale 1.
    if (m_PlayerInfoPanelCanvasGroup) m_PlayerInfoPanelCanvasGroup->SetAlpha(0.f);
    if (m_MainRimRect) m_MainRimRect->SetLocalScale({kOpenScale, kOpenScale});
    // The rows already know their attribute from OnInit; this only makes them read the player's
    // present value.
    for (BaseItemInfoUI* row : createdAtts) row->RefreshInfo();
    RefreshPartners();
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player != nullptr) SetText(m_PlayerTitleInfoText, TitleText(*player, Logic::GeneralInfo::Instance()));
    ShowAni();
}

void PlayerInfoPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // A fade still running would pause travel after the sheet has gone, with nothing left to end it.
    Engine::Tween::Kill(m_PlayerInfoPanelCanvasGroup);
    Engine::Tween::Kill(m_MainRimRect);
    UIFormRoot::OnClose(userData, closeComplete);
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // A non-empty curEventGuid means that an event holds the journey, so the pause is left alone.
    // Without a player there is no travel to resume.
    if (player == nullptr || !player->curEventGuid.empty()) return;
    if (MainPanel* journey = Journey()) journey->SetIsPauseTravel(false);
}

// The collection is asked first, so with no collected title the answer is kNoTitle whatever
// curTitleId says. With titles collected, an id of 7 gives the name in record 7, while -1, or an
// id without a record, gives kNotChosen.
std::string PlayerInfoPanel::TitleText(const Logic::PlayerLogic& player, Logic::GeneralInfo& general)
{
    const std::vector<int>* collected = general.ManualItemDic().Find(UI::ManualItemType::Title);
    if (collected == nullptr || collected->empty()) return kNoTitle;
    const Config::TitleItemData* title =
        player.curTitleId == -1 ? nullptr : Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(player.curTitleId);
    return title != nullptr ? title->Title : kNotChosen;
}

void PlayerInfoPanel::OnReturnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    if (auto* ui = CoreHotFix::UI()) ui->Close<PlayerInfoPanel>();
}

void PlayerInfoPanel::OnTalentPartClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (m_SkillInfoPartUIGroup) m_SkillInfoPartUIGroup->Open({});
}

// Matches slots and party by the partner object's address, in two passes: first drop, then add.
// With slots for A and B and a party of B and C, A's slot is destroyed, B's is kept as it is and C
// gets a new one, so createdPartners ends as B, C.
void PlayerInfoPanel::RefreshPartners()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player == nullptr) return;
    // A partner who has left the party takes the slot along, so the sheet shows the party as it is.
    std::erase_if(createdPartners, [player](BasePartnerSlotUI* slot) {
        // A slot whose partner no longer exists reports null. The null test on the party's entry
        // keeps such a slot from matching an empty entry and surviving.
        const bool inParty = std::any_of(player->partners.begin(), player->partners.end(), [slot](const auto& partner) {
            return partner != nullptr && partner.get() == slot->CurPartnerLogic();
        });
        if (inParty) return false;
        // The slot is destroyed inside the predicate, and returning true removes its pointer from
        // the list in the same pass, so no later loop can reach it.
        slot->DestroySelf();
        return true;
    });
    for (const auto& partner : player->partners) {
        const bool shown = std::any_of(createdPartners.begin(), createdPartners.end(),
                                       [&](const BasePartnerSlotUI* slot) { return slot->CurPartnerLogic() == partner.get(); });
        // A null entry in the party also counts as not shown, but CreatePartnerSlot turns it away.
        if (!shown) CreatePartnerSlot(partner);
    }
}

void PlayerInfoPanel::CreatePartnerSlot(const std::shared_ptr<Logic::PartnerLogic>& partner)
{
    if (partner == nullptr) return;
    // The serial only goes up and is not taken from the list's size, which shrinks when a partner
    // leaves. With slots 0 and 1, losing the first leaves a size of 1, and a new slot named by
    // size would share its name with the one still there; the counter gives 2.
    if (auto* slot = CreateRow<BasePartnerSlotUI>(m_PartnerItemSlotBasePartnerSlotUI, m_PartnerContentRect, partnerSerial_++)) {
        slot->Init(partner);
        createdPartners.push_back(slot);
    }
}

void PlayerInfoPanel::ShowAni()
{
    Engine::Ref<Engine::Object> life(Lifetime());
    if (m_MainRimRect != nullptr) {
        Engine::Tween::Kill(m_MainRimRect);
        Engine::Tween::Create(m_MainRimRect)
            .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2{1.f, 1.f}, kFadeDura)
            .BindTo(life);
    }
    // Looks the journey up when it runs, not when the fade starts, since the screen may have gone
    // in between. Both ways out of this method use it.
    auto pause = [] {
        if (MainPanel* journey = Journey()) journey->SetIsPauseTravel(true);
    };
    // Without a canvas group there is no fade whose end could start the pause, so it starts at
    // once.
    if (m_PlayerInfoPanelCanvasGroup == nullptr) {
        pause();
        return;
    }
    Engine::Tween::Kill(m_PlayerInfoPanelCanvasGroup);
    UI::FadeGroup(m_PlayerInfoPanelCanvasGroup, 1.f, kFadeDura, Lifetime(), pause);
}

// Clones a template under the given content and returns the clone's Row component, or null when
// either rect is missing. The caller still has to Init the row and keep it in its list.
template <class Row>
Row* PlayerInfoPanel::CreateRow(Engine::RectTransform* rowTemplate, Engine::RectTransform* content, int serial)
{
    if (rowTemplate == nullptr || content == nullptr) return nullptr;
    Engine::GameObject* clone = Engine::GameObject::Instantiate(*rowTemplate->GetGameObject(), content->GetGameObject());
    // Named apart from their template ("PartnerItemSlot0", ...), so that each can be found by its path.
    clone->SetName(rowTemplate->GetGameObject()->Name() + std::to_string(serial));
    // The template was hidden in InstallField and the clone takes that state over, so it has to be
    // switched on.
    clone->SetActive(true);
    return GetOrAddComponect<Row>(clone);
}

} // namespace Halvek
