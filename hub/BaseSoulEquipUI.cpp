/*
 * Shows a treasure's icon and opens its detail on a tap. The icon comes from the configuration
 * record, but the detail needs the treasure in the wheel's own list, so an id can have an icon and
 * still open nothing.
 */
#include "hub/BaseSoulEquipUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

void BaseSoulEquipUI::InitComponent()
{
    // Init calls this each time. Without the guard every call could add another listener, and one
    // tap would open the detail several times.
    if (IsInited()) return;
    Engine::GameObject* self = GetGameObject();
    imgIcon = Engine::Bind<Engine::Image>(self, "Icon");
    btnClick = self->GetComponent<Engine::Button>();
    if (btnClick != nullptr) btnClick->OnClick().AddListener([this] { OnClick(); });
    UIRoot::InitComponent();
}

void BaseSoulEquipUI::Init(int id2)
{
    InitComponent();
    // Stored before the lookup, so an unknown id replaces the old one while the old icon stays.
    id_ = id2;
    const Config::RouletteEquipData* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id2);
    if (record == nullptr) {
        Engine::Log::Error("BaseSoulEquipUI: no wheel treasure record " + std::to_string(id2));
        return;
    }
    if (imgIcon != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(imgIcon, record);
}

void BaseSoulEquipUI::OnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    for (const auto& equip : Logic::RouletteInfo::Instance().EquipList()) {
        // The first treasure with this id wins; empty entries are skipped.
        if (equip == nullptr || equip->id != id_) continue;
        Logic::UIChannel::Current().OpenForm(
            "RouletteEquipInfo", Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(false).SetHideOptions(true));
        return;
    }
    Engine::Log::Warning("BaseSoulEquipUI: the wheel holds no treasure " + std::to_string(id_) + "; nothing to show");
}

} // namespace Halvek
