/*
 * Fills the small widgets of the character sheet from the player's state and the config records.
 * Each Init finds the child widgets, keeps the id, type or partner it was given and writes the
 * text or icon. An attribute row can later read its value again through RefreshInfo, and a partner
 * slot watches its partner without owning it and opens the detail form on a tap.
 */
#include "journey/PlayerInfoRows.h"

#include "data/config/CharacterRecords.h"
#include "data/config/MetaRecords.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"

namespace Halvek {

void BaseItemInfoUI::InitComponent()
{
    // Init calls this each time, so the guard keeps the lookup from being repeated on a row that
    // is already set up.
    if (IsInited()) return;
    txtInfo = Engine::Bind<Engine::Text>(GetGameObject(), "Info");
    UIRoot::InitComponent();
}

void BaseItemInfoUI::Init(Logic::FightAttrType type)
{
    InitComponent();
    curFightAttrType = type;
    RefreshInfo();
}

void BaseItemInfoUI::RefreshInfo()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    // The type is None until Init has run, so a refresh before that leaves the template's text
    // alone.
    if (txtInfo == nullptr || player == nullptr || curFightAttrType == Logic::FightAttrType::None) return;
    txtInfo->SetText(InfoText(curFightAttrType, player->GetFightAttr(curFightAttrType)));
}

// The value is printed as it is, without scaling: a Crit of 15 ends in ":15%", while CritDamage
// gets no sign.
std::string BaseItemInfoUI::InfoText(Logic::FightAttrType type, int value)
{
    std::string text = Engine::Format("{0}:{1}", Logic::PlayerLogic::GetFightAttrTypeName(type), value);
    if (type == Logic::FightAttrType::Crit) text += "%";
    return text;
}

void BaseTalentInfoUI::InitComponent()
{
    if (IsInited()) return;
    txtInfo = Engine::Bind<Engine::Text>(GetGameObject(), "Info");
    UIRoot::InitComponent();
}

void BaseTalentInfoUI::Init(int id)
{
    InitComponent();
    // Kept before the record is looked up, so Id() tells which talent was asked for even when the
    // record is missing.
    id_ = id;
    const Config::TalentData* data = Mgr::ConfigDataMgr::Instance().GetTalentById(id);
    if (data == nullptr) {
        Engine::Log::Error("BaseTalentInfoUI: no talent record " + std::to_string(id));
        return;
    }
    if (txtInfo == nullptr) return;
    txtInfo->SetText(data->Name);
    if (const std::optional<Engine::Color> colour = QualityColor(data->ItemQuality)) txtInfo->SetColor(*colour);
}

// The same shades as the popup's formats, written as fractions: the 90 hex of quality 1 is 144 of
// 255, about 0.56. A change of colour has to be made in both places.
std::optional<Engine::Color> BaseTalentInfoUI::QualityColor(Config::ItemQuality quality)
{
    switch (static_cast<int>(quality)) {
    case 0: return Engine::Color{0.65f, 0.70f, 0.70f, 1.f};
    case 1: return Engine::Color{0.56f, 0.88f, 0.88f, 1.f};
    case 2: return Engine::Color{0.69f, 0.74f, 0.92f, 1.f};
    case 3:
    case 4: return Engine::Color{0.97f, 0.56f, 0.49f, 1.f};
    default: return std::nullopt;
    }
}

void BasePartnerSlotUI::Init(const std::shared_ptr<Logic::PartnerLogic>& partner)
{
    curPartnerLogic = partner;
    Engine::GameObject* self = GetGameObject();
    // The listener is added only when the button is first found, so a second Init with another
    // partner does not make one tap open two forms.
    if (btnClickArea == nullptr) {
        btnClickArea = self->GetComponent<Engine::Button>();
        if (btnClickArea != nullptr) btnClickArea->OnClick().AddListener([this] { OnClick(); });
    }
    if (imgIcon == nullptr) imgIcon = Engine::Bind<Engine::Image>(self, "Icon");
    if (partner == nullptr) return;
    // Id 12 gives "PartnerIcon_12".
    iconAddress_ = Engine::Format(kIconFormat, partner->Id());
    if (imgIcon != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(imgIcon, iconAddress_).Forget();
    UIRoot::InitComponent();
}

void BasePartnerSlotUI::OnClick()
{
    // The raw pointer does not keep the partner alive, so it is fetched anew for each tap and not
    // stored in the slot.
    Logic::PartnerLogic* partner = CurPartnerLogic();
    if (partner == nullptr) return;
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::UIChannel::Current().OpenForm("PartnerInfo", Logic::PartnerInfoPara().SetLogic(partner));
}

void BasePartnerInfoUI::Init(int id)
{
    if (txtInfo == nullptr) txtInfo = Engine::Bind<Engine::Text>(GetGameObject(), "Info");
    curPartnerId = id;
    const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
    if (txtInfo != nullptr && data != nullptr) txtInfo->SetText(data->Name);
    UIRoot::InitComponent();
}

} // namespace Halvek
