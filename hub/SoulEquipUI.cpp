/*
 * Binds the parts of one card and paints them from the treasure it was given. Init must come
 * first, because it finds the widgets that the refresh methods write to; it then runs RefreshUI,
 * which calls RefreshLv for the stars. RefreshUI may swap the held treasure for the wheel's own
 * object, and the stars and the tap use that one afterwards. Rim and star paths are also kept as
 * strings, so the getters report what was asked for, not what has finished loading.
 */
#include "hub/SoulEquipUI.h"

#include "data/config/MetaRecords.h"
#include "data/logic/BaseItemLogic.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/RunStateParas.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTemplate.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek {

void SoulEquipUI::Init(std::shared_ptr<Logic::RouletteEquip> equip)
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Icon");
    _lvPart = Engine::Bind<Engine::RectTransform>(root, "LvPart");
    btnClick = root->GetComponent<Engine::Button>();
    imgRim = root->GetComponent<Engine::Image>();
    txtEquiped = Engine::Bind<Engine::RectTransform>(root, "Equiped");
    // Emptied first, so that a second Init on the same card does not list the star images twice.
    _equipLvs.clear();
    if (_lvPart != nullptr) {
        for (Engine::GameObject* star : _lvPart->GetGameObject()->Children()) {
            if (auto* image = star->GetComponent<Engine::Image>()) _equipLvs.push_back(image);
        }
    }
    _curEquip = std::move(equip);
    RefreshUI();
    if (_curEquip != nullptr && _imgIcon != nullptr) {
        Mgr::ResMgr::Instance().SetSpriteHelp(
            _imgIcon, Logic::BaseItemLogic::GetItemData(_curEquip->Id(), Config::ItemType::RouletteEquip));
    }
    if (btnClick != nullptr) {
        // Init can run again on a reused card; clearing first keeps one tap from opening the
        // detail form twice.
        btnClick->OnClick().RemoveAllListeners();
        btnClick->OnClick().AddListener([this] { OnClick(); });
    }
}

void SoulEquipUI::RefreshUI()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Stays null unless the wheel reports the treasure unlocked; a null here ends the refresh
    // after the stars are drawn.
    std::shared_ptr<Logic::RouletteEquip> owned;
    if (_curEquip != nullptr && wheel.JudgeUnlockAimEquipById(_curEquip->Id())) {
        const auto it = std::find_if(wheel.EquipList().begin(), wheel.EquipList().end(),
                                     [id = _curEquip->Id()](const auto& e) { return e && e->Id() == id && e->IsUnlocked(); });
        owned = *it;
        // The wheel record's own object, so that the card follows its level and its slot.
        _curEquip = owned;
    }
    RefreshLv();
    if (owned == nullptr) return; // the template's locked look stays
    if (txtEquiped != nullptr) txtEquiped->GetGameObject()->SetActive(owned->IsEquiped());
    if (imgRim != nullptr) imgRim->SetMaterial(nullptr);
    if (_imgIcon != nullptr) _imgIcon->SetMaterial(nullptr);
    for (Engine::Image* star : _equipLvs) star->SetMaterial(nullptr);
    if (_lvPart != nullptr) {
        if (auto* rowImage = _lvPart->GetGameObject()->GetComponent<Engine::Image>()) rowImage->SetMaterial(nullptr);
    }
    const Config::RouletteEquipData* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(owned->Id());
    // With no record the quality counts as 0, so the card still gets a rim path.
    rimPath_ = RimPath(record != nullptr ? static_cast<int>(record->Quality) : 0);
    if (imgRim != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(imgRim, rimPath_).Forget();
}

void SoulEquipUI::RefreshLv()
{
    const int level = _curEquip != nullptr ? _curEquip->EquipLv().Value() : 0;
    // Without a treasure the row falls back to five grey stars.
    const int limit = _curEquip != nullptr ? _curEquip->EquipLv().Limit() : 5;
    starPaths_.clear();
    for (int i = 0; i < limit; ++i) {
        const char* path = i < level ? kStarYellow : kStarGrey;
        starPaths_.emplace_back(path);
        // Skipping instead of leaving the loop keeps one path per level slot even when the
        // template has fewer images. Level 2 with limit 5 gives two yellow and three grey paths,
        // however many images exist.
        if (static_cast<std::size_t>(i) >= _equipLvs.size()) continue;
        Engine::Image* star = _equipLvs[static_cast<std::size_t>(i)];
        Mgr::ResMgr::Instance().SetSpriteHelp(star, path).Forget();
        star->GetGameObject()->SetActive(true);
    }
}

void SoulEquipUI::ShowOrHide(bool isShow)
{
    auto* group = GetGameObject()->GetComponent<Engine::CanvasGroup>();
    if (isShow) {
        // The object is switched on before the fade in, while the fade out switches it off only in
        // its end callback, so the card stays visible during both.
        GetGameObject()->SetActive(true);
        UI::FadeGroup(group, 1.f, kFadeDura, GetGameObject()).SetEase(Engine::Ease::OutQuad);
    } else {
        UI::FadeGroup(group, 0.f, kFadeDura, GetGameObject(), [this] {
            GetGameObject()->SetActive(false);
        }).SetEase(Engine::Ease::OutQuad);
    }
}

std::string SoulEquipUI::RimPath(int quality)
{
    // A quality outside the range uses the nearest rim: 7 gives window_quality3.png and -1 gives
    // window_quality0.png.
    return Logic::FormatText(kRimFormat, {std::clamp(quality, 0, 3)});
}

bool SoulEquipUI::EquipedShown() const
{
    return txtEquiped != nullptr && txtEquiped->GetGameObject()->ActiveSelf();
}

bool SoulEquipUI::LooksOwned() const
{
    return imgRim != nullptr && imgRim->GetMaterial() == nullptr;
}

void SoulEquipUI::OnClick()
{
    if (_curEquip == nullptr) return;
    Logic::UIChannel::Current().OpenForm("RouletteEquipInfo",
                                         Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(_curEquip).SetIsEquip(true));
}

void SoulEquipUI::DestroySelf()
{
    if (isDestroy) return;
    // A fade out still running holds a callback that uses this card, so it is stopped before the
    // card goes.
    if (auto* group = GetGameObject()->GetComponent<Engine::CanvasGroup>()) Engine::Tween::Kill(group);
    UI::UIRoot::DestroySelf();
}

} // namespace Halvek
