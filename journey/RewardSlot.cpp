/*
 * Fills a slot with either a wheel treasure or a currency amount, and opens the detail form on a
 * tap. Both refresh overloads record in showsCurrency_ which kind they showed, and the click
 * handler reads that flag to decide what to send. The component has to be initialised first, since
 * the refreshes skip an icon or count that is not yet bound.
 */
#include "journey/RewardSlot.h"

#include "data/config/MetaRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"

namespace Halvek {

void RewardSlot::InitComponent()
{
    // Without this guard a repeated call would add a second click listener, and one tap would open
    // the form twice.
    if (IsInited()) return;
    Engine::GameObject* self = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(self, "Icon");
    _txtCount = Engine::Bind<Engine::Text>(self, "Count");
    btnClick = self->GetComponent<Engine::Button>();
    if (btnClick != nullptr) btnClick->OnClick().AddListener([this] { OnClick(); });
    UIRoot::InitComponent();
}

void RewardSlot::RefreshInfo(std::shared_ptr<Logic::RouletteEquip> treasure)
{
    // Stored before the null check, so a null treasure drops the old one and a later tap opens
    // nothing.
    _curLogic = std::move(treasure);
    showsCurrency_ = false;
    if (_curLogic == nullptr || _imgIcon == nullptr) return;
    const Config::RouletteEquipData* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(_curLogic->Id());
    Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, record);
}

void RewardSlot::RefreshInfo(ConsumablesType type, int count)
{
    _curConsumablesType = type;
    _count = count;
    showsCurrency_ = true;
    if (_txtCount != nullptr) {
        _txtCount->SetText(std::to_string(count));
        _txtCount->GetGameObject()->SetActive(true);
    }
    // WishPower has no icon here, so the image keeps the sprite it had.
    const char* icon = type == ConsumablesType::Soul ? kSoulIcon : type == ConsumablesType::Money ? kMoneyIcon : nullptr;
    if (icon != nullptr && _imgIcon != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, icon).Forget();
}

void RewardSlot::OnClick()
{
    Logic::ShowSoulEquipInfoPara para;
    if (showsCurrency_ && _curConsumablesType == ConsumablesType::Soul) {
        para.SetSoulScoreCount(_count);
    } else if (_curLogic != nullptr) {
        para.SetSoulEquipLogic(_curLogic);
    } else {
        return;
    }
    Logic::UIChannel::Current().OpenForm("RouletteEquipInfo", para);
}

} // namespace Halvek
