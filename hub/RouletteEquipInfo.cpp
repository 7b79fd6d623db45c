/*
 * Runs the detail popup for one wheel treasure or for a soul amount, and carries out the player's
 * choices on the shared wheel record. OnOpen checks the parameter, swaps in the record's own
 * object, fills the view through RefreshInfo and fades it in. Unlocking and upgrading ask first
 * through a confirm panel; its callback can run after the popup has closed, so it checks the state
 * again before paying and touches the view only while the form lives. Changes are announced by
 * message so that the treasure tab can redraw. The fades and star loads hang on opening_, and
 * replacing that object ends them.
 */
#include "hub/RouletteEquipInfo.h"

#include "data/config/MetaRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

constexpr const char* kNotUnlockedTip = "未解锁，无法装备！";
constexpr const char* kNoSoulTip = "精魄不足";
constexpr const char* kFullLvTip = "已满级";
constexpr const char* kUpgradedTip = "升级成功!";
constexpr const char* kUnlockAsk = "是否确认消耗{0}<sprite=1>解锁？";
constexpr const char* kUpgradeAsk = "是否确认消耗{0}<sprite=1>\n进行升级？";
constexpr const char* kSoulName = "精魄";
constexpr const char* kSoulDesc =
    "肉胎融入凡尘后，还有神识保留，它们依附在大大小小的石块上，人称精魄。精魄可在转生轮处提升属性或解锁升级轮回法宝。";

// Replaces every occurrence of `what`, which must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with)
{
    // The search goes on behind the inserted text, so a replacement that itself contains `what` is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The value of a level list at `index`, the last entry standing in for levels the list lacks.
void ReplaceLevelValue(std::string& text, const char* placeholder, const std::vector<Config::LevelValue>& values, int index)
{
    // Without values the placeholder stays in the text as it is.
    if (values.empty()) return;
    // With three entries, index 3 (level 4) gives min(3, 2) = 2, the last entry. The index must
    // not be negative: the cast would turn it into a huge number and pick the last entry too.
    const std::size_t at = std::min(static_cast<std::size_t>(index), values.size() - 1);
    ReplaceAll(text, placeholder, std::to_string(values[at].Value));
}

// Sets x and puts y to 0, so both option buttons stay on one line.
void SetPosition(Engine::Button* button, float x)
{
    if (button == nullptr || button->GetGameObject() == nullptr) return;
    if (Engine::RectTransform* rect = button->GetGameObject()->Transform()) rect->SetAnchoredPosition({x, 0.f});
}

// The wheel record's own object for a treasure: a copy of an owned treasure (a life's gains read back
// from the player's save) would otherwise be put on or unlocked where nothing saves it.
std::shared_ptr<Logic::RouletteEquip> InWheel(const std::shared_ptr<Logic::RouletteEquip>& equip)
{
    if (equip == nullptr) return nullptr;
    const auto& list = Logic::RouletteInfo::Instance().EquipList();
    // The common case is settled by pointer: the object is already the one the wheel record holds.
    if (std::find(list.begin(), list.end(), equip) != list.end()) return equip;
    // A different object with the same id is a copy, so the held one takes its place.
    for (const auto& held : list) {
        if (held && held->id == equip->id) return held;
    }
    // The wheel does not hold this treasure yet. It is shown as given, and Unlock hands this very
    // object to the wheel record.
    return equip;
}

} // namespace

RouletteEquipInfo::RouletteEquipInfo() : opening_(std::make_unique<Engine::Object>()) {}

RouletteEquipInfo::~RouletteEquipInfo() = default;

// Has to run before OnInit, which walks the bound star container and adds listeners to the bound
// buttons.
void RouletteEquipInfo::InstallField()
{
    m_RouletteEquipInfoCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_EquipNameText = BindField<Engine::Text>("EquipTitle/EquipName");
    m_EquipTypeText = BindField<Engine::Text>("EquipType");
    m_EquipUseTypeText = BindField<Engine::Text>("EquipUseType");
    m_EquipDescInfoText = BindField<Engine::Text>("EquipDescPart/EquipDescInfo");
    m_UpgradeButton = BindField<Engine::Button>("ChooseOptions/Upgrade");
    m_UpgradeInfoText = BindField<Engine::Text>("ChooseOptions/Upgrade/Info");
    m_UseButton = BindField<Engine::Button>("ChooseOptions/Use");
    m_LvPartRect = BindField<Engine::RectTransform>("ItemRim/EquipMask/LvPart");
    m_CloseButton = BindField<Engine::Button>("Close");
    m_EquipIconImage = BindField<Engine::Image>("ItemRim/EquipMask/EquipIcon");
    m_UnlockConditionText = BindField<Engine::Text>("UnlockCondition");
    m_UnlockConditionRect = BindField<Engine::RectTransform>("UnlockCondition");
    m_UseInfoText = BindField<Engine::Text>("ChooseOptions/Use/UseInfo");
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_LvStartsRect = BindField<Engine::RectTransform>("ItemRim/LvStarts");
    m_ItemRimImage = BindField<Engine::Image>("ItemRim");
    m_SoulIconImage = BindField<Engine::Image>("ItemRim/SoulIcon");
    m_EquipMaskRect = BindField<Engine::RectTransform>("ItemRim/EquipMask");
    m_EquipDesTitleText = BindField<Engine::Text>("EquipDescPart/EquipDesTitle/EquipDesTitle");
    m_SoulCountInfoText = BindField<Engine::Text>("ItemRim/SoulIcon/SoulCountInfo");
}

void RouletteEquipInfo::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
}

void RouletteEquipInfo::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
}

void RouletteEquipInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Emptied first, so that a repeated OnInit does not list the stars twice.
    equipLvs.clear();
    if (m_LvStartsRect != nullptr && m_LvStartsRect->GetGameObject() != nullptr) {
        // Stars are kept in child order, and that order is the level order: ShowStars lights them
        // from the first on. Children without an Image take no place in the count.
        for (Engine::GameObject* star : m_LvStartsRect->GetGameObject()->Children()) {
            if (auto* image = star->GetComponent<Engine::Image>()) equipLvs.push_back(image);
        }
    }
    if (m_UseButton) m_UseButton->OnClick().AddListener([this] { OnUseBtnClick(); });
    if (m_UpgradeButton) m_UpgradeButton->OnClick().AddListener([this] { OnUpgradeBtnClick(); });
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgBtnClick(); });
}

void RouletteEquipInfo::OnOpen(const std::any& userData)
{
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The result
    // points into userData, so it is copied below for use after this call.
    const auto* para = std::any_cast<Logic::ShowSoulEquipInfoPara>(&userData);
    // At least one of the two must be there: a treasure, or a soul amount above 0. Otherwise the
    // popup closes before the base OnOpen runs.
    if (para == nullptr || (para->CurSoulEquip == nullptr && para->SoulScoreCount <= 0)) {
        Engine::Log::Error(para == nullptr ? "RouletteEquipInfo: opened without a ShowSoulEquipInfoPara; closed"
                                           : "RouletteEquipInfo: opened with neither a treasure nor a soul amount; closed");
        CloseSelf();
        return;
    }
    // Replaced before anything is started, so the loads and the fade below hang on the new
    // opening.
    opening_ = std::make_unique<Engine::Object>();
    hiding_ = false;
    if (m_BkgButton) m_BkgButton->SetEnabled(true);
    UIFormRoot::OnOpen(userData);
    // During the guide the background does not react, so a tap beside the card cannot start the
    // fade-out.
    if (m_BkgButton) m_BkgButton->SetEnabled(!para->IsInGuide);
    curSouleEquipInfoPara = *para;
    // From here on the popup works with curEquip. The copied parameter may still hold a different
    // object for the same id.
    curEquip = InWheel(para->CurSoulEquip);
    toTakeOn = para->IsEquip;
    RefreshInfo();
    ShowAni();
}

// The host is replaced, not just dropped: a confirm panel answered after closing can still call
// RefreshInfo while the form lives, and the loads started there need an object to hang on.
void RouletteEquipInfo::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    // A fade or a load still running belongs to the opening that has just ended.
    opening_ = std::make_unique<Engine::Object>();
}

// The last host goes here without a successor, which ends whatever still hangs on it.
void RouletteEquipInfo::OnRelease()
{
    UIFormRoot::OnRelease();
    opening_.reset();
}

// --- what the detail shows ---------------------------------------------------------------------------

void RouletteEquipInfo::RefreshInfo()
{
    // A soul amount wins over a treasure when the parameter carries both.
    if (curSouleEquipInfoPara.SoulScoreCount > 0) {
        RefreshSoulScore();
    } else if (curEquip != nullptr) {
        RefreshTreasure();
    }
}

// Switches the treasure parts back on first, since the same form may have shown a soul amount
// before and RefreshSoulScore hides them.
void RouletteEquipInfo::RefreshTreasure()
{
    SetActive(m_EquipTypeText, true);
    SetActive(m_UnlockConditionRect, true);
    SetActive(m_EquipMaskRect, true);
    SetActive(m_LvStartsRect, true);
    SetActive(m_SoulIconImage, false);

    const bool owned = curEquip->IsUnlocked();
    const bool hide = curSouleEquipInfoPara.HideOptions;
    // Put-on needs ownership, while the other button needs only a level below the limit. An owned
    // treasure below the limit shows both buttons, one at the limit only put-on, a locked one
    // below the limit only unlock. HideOptions removes both.
    PlaceOptions(owned && !hide, curEquip->EquipLv().JudgeUnderLimit() && !hide);
    SetText(m_EquipDesTitleText, "法宝介绍");

    const Config::RouletteEquipData* data = Record();
    // Reads as (own name present, or no record) ? own name : record name, so data is dereferenced
    // only when it is not null.
    SetText(m_EquipNameText, !curEquip->name.empty() || data == nullptr ? std::string(curEquip->name) : data->Name);
    if (owned) Mgr::ResMgr::Instance().SetSpriteHelp(m_ItemRimImage, SoulEquipUI::RimPath(Quality())).Forget();

    std::string desc = data != nullptr ? data->Description : std::string(curEquip->description);
    if (data != nullptr && !data->Effects.empty()) {
        // Value lists start at level 1: level 3 reads entry 2. Level 0 would give -1 and is raised
        // to entry 0, so a treasure without a level shows the values of its first. Only the first
        // effect feeds the text.
        const int index = std::max(curEquip->EquipLv().Value() - 1, 0);
        ReplaceLevelValue(desc, "{0}", data->Effects.front().Value_X, index);
        ReplaceLevelValue(desc, "{1}", data->Effects.front().Value_Y, index);
    }
    SetText(m_EquipDescInfoText, desc);

    // The look is set at once as well: a treasure whose icon cannot be loaded must not keep the look
    // of the one shown before it.
    ShowIconLook(owned);
    // The callback holds a raw `this`, so it asks this reference first. opening_ belongs to the
    // form and is replaced on each close, so a late icon load changes neither a destroyed form nor
    // a later opening.
    const Engine::Ref<Engine::Object> opening(opening_.get());
    Mgr::ResMgr::Instance().SetSpriteHelp(m_EquipIconImage, data, [this, opening, owned] {
        if (opening.Get() != nullptr) ShowIconLook(owned);
    });

    SetText(m_UpgradeInfoText, owned ? "升级" : "解锁");
    SetText(m_UseInfoText, curEquip->IsEquiped() ? "卸载" : "装备");
    RefreshLv();
    if (data != nullptr) {
        SetText(m_EquipTypeText,
                Logic::FormatText(
                    "{0} {1}类法宝",
                    {Logic::PlayerLogic::GetQualityName(data->Quality), Mgr::GameMgr::GetEquipTypeName(data->EquipType)}));
        SetText(m_UnlockConditionText, data->RUnlockConditionDesc);
    } else {
        // Emptied, so that the texts of a treasure shown earlier do not stay.
        SetText(m_EquipTypeText, "");
        SetText(m_UnlockConditionText, "");
    }
}

void RouletteEquipInfo::RefreshSoulScore()
{
    SetActive(m_EquipTypeText, false);
    SetActive(m_UnlockConditionRect, false);
    SetActive(m_EquipMaskRect, false);
    SetActive(m_LvStartsRect, false);
    SetActive(m_SoulIconImage, true);
    Mgr::ResMgr::Instance().SetSpriteHelp(m_ItemRimImage, kSoulRim).Forget();
    // A locked treasure shown before may have left the grey material on both images.
    if (m_ItemRimImage) m_ItemRimImage->SetMaterial(nullptr);
    if (m_EquipIconImage) m_EquipIconImage->SetMaterial(nullptr);
    SetText(m_EquipNameText, kSoulName);
    SetText(m_EquipDescInfoText, kSoulDesc);
    Mgr::ResMgr::Instance().SetSpriteHelp(m_EquipIconImage, kSoulIcon).Forget();
    // A soul amount can be neither put on nor upgraded.
    PlaceOptions(false, false);
    SetText(m_EquipDesTitleText, "物品介绍");
    SetText(m_SoulCountInfoText, curSouleEquipInfoPara.SoulScoreCount);
}

void RouletteEquipInfo::PlaceOptions(bool showUse, bool showUpgrade)
{
    // Both buttons go back to their own places first, because an earlier call may have moved one
    // to the middle.
    SetPosition(m_UseButton, kUseButtonX);
    SetPosition(m_UpgradeButton, kUpgradeButtonX);
    SetActive(m_UseButton, showUse);
    SetActive(m_UpgradeButton, showUpgrade);
    // A single visible button is centred: with only upgrade shown it moves from 165.5 to 0. With
    // both or none shown the side places stay.
    if (showUse != showUpgrade) SetPosition(showUse ? m_UseButton : m_UpgradeButton, 0.f);
}

void RouletteEquipInfo::ShowIconLook(bool owned)
{
    // Also reached from the icon load's callback, when the form may be gone.
    if (IsDestroyed()) return;
    // Taking the material off restores the colours, for instance right after an unlock.
    if (owned) {
        if (m_ItemRimImage) m_ItemRimImage->SetMaterial(nullptr);
        if (m_EquipIconImage) m_EquipIconImage->SetMaterial(nullptr);
        return;
    }
    Mgr::ResMgr::Instance().SetMaterialHelp(m_ItemRimImage, kGrayMaterial).Forget();
    Mgr::ResMgr::Instance().SetMaterialHelp(m_EquipIconImage, kGrayMaterial).Forget();
}

void RouletteEquipInfo::RefreshLv()
{
    if (curEquip == nullptr) return;
    // Bound to the opening, so closing the popup stops the remaining stars.
    ShowStars(curEquip->EquipLv().Value()).BindTo(Engine::Ref<Engine::Object>(opening_.get())).Forget();
}

// One star after the other, each shown once its picture is on it.
Engine::Task<> RouletteEquipInfo::ShowStars(int level)
{
    // Limit and level are settled before the first wait, so a change of curEquip in between does
    // not mix two treasures. With limit 5 and level 2, stars 0 and 1 turn yellow and 2 to 4 grey.
    // Fewer star images than the limit end the loop early.
    const int limit = curEquip != nullptr ? curEquip->EquipLv().Limit() : kLvLimit;
    for (int i = 0; i < limit && i < static_cast<int>(equipLvs.size()); ++i) {
        Engine::Image* star = equipLvs[static_cast<std::size_t>(i)];
        co_await Mgr::ResMgr::Instance().SetSpriteHelp(star, i < level ? kStarYellow : kStarGrey);
        SetActive(star, true);
    }
}

// --- buttons -------------------------------------------------------------------------------------------

void RouletteEquipInfo::OnUseBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (curEquip == nullptr) return;
    if (!curEquip->IsUnlocked()) {
        Logic::LogicContext::ShowTip(kNotUnlockedTip);
        return;
    }
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Read before the change, because putting on or taking off flips the state. The message and
    // the tip below need to know which of the two was done.
    const bool putOn = !curEquip->IsEquiped();
    // Keeps the treasure alive through the message and the closing, whatever happens to curEquip.
    const std::shared_ptr<Logic::RouletteEquip> equip = curEquip;
    if (putOn) {
        const Logic::RouletteInfo::TakeOnResult result = wheel.TakeOnEquip(equip);
        // When the wheel refuses, the player gets the reason as a tip and no message goes out,
        // since nothing changed.
        if (result != Logic::RouletteInfo::TakeOnResult::Equipped) {
            Logic::LogicContext::ShowTip(Logic::RouletteInfo::TakeOnTip(result));
            CloseSelf();
            return;
        }
    } else {
        wheel.TakeOffEquip(equip);
    }
    // The change is made; a living treasure tab only shows it (and says so when its slot icon appears).
    const bool tabAnnounces = LiveTreasureTabs() > 0;
    // The tab's TakeOnEquip finds the treasure already on its slot, or already off, and does not
    // repeat the change.
    Logic::LogicContext::Send(kTakeOnKey, Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(putOn));
    if (putOn && !tabAnnounces)
        Logic::LogicContext::ShowTip(Logic::RouletteInfo::TakeOnTip(Logic::RouletteInfo::TakeOnResult::Equipped));
    CloseSelf();
}

void RouletteEquipInfo::OnUpgradeBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (curEquip == nullptr) return;
    // The same condition chose the button's label in RefreshTreasure, so the action fits what the
    // player reads.
    if (curEquip->IsUnlocked()) {
        Upgrade();
    } else {
        Unlock();
    }
}

void RouletteEquipInfo::Unlock()
{
    // Fixed when the question is asked and carried into the callback, so the amount paid is the
    // one shown. Quality 2 gives 25 * 2 + 50 = 100.
    const int price = UnlockPrice(Quality());
    // Guards only the view. The purchase itself runs on the captured shared pointer and the wheel
    // record, so it goes through even when the popup has closed.
    const Engine::Ref<Engine::Object> life(Lifetime());
    const std::shared_ptr<Logic::RouletteEquip> equip = curEquip;
    ConfirmPanel::Show(
        UI::ConfirmPara().SetDesc(Logic::FormatText(kUnlockAsk, {price})).SetConfirmAction([this, life, equip, price] {
            Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
            // Owned meanwhile (a second question answered): nothing is paid twice.
            if (equip->IsUnlocked() || wheel.HoldsEquipId(equip->id)) return;
            // The balance is compared only now, when the question is answered, because it may have
            // changed since it was asked.
            if (wheel.SoulScore() < static_cast<float>(price)) {
                Logic::LogicContext::ShowTip(kNoSoulTip);
                return;
            }
            wheel.SetSoulScore(wheel.SoulScore() - static_cast<float>(price));
            equip->isUnlocked = true;
            // Comes before both saves, so that what is written already holds the new treasure.
            wheel.GetEquip(equip, true);
            UI::PlayClick(LibSounds::SoundAttrAdd);
            // The wheel first: the achievement count the new treasure raised lives in the meta record.
            Mgr::ProfileMgr::Get().SaveRouletteInfo();
            Mgr::ProfileMgr::Get().SaveGeneralInfo();
            // `life` is tested first, because reading curEquip needs a living form. The second
            // test keeps a popup that now shows another treasure from being redrawn.
            if (life.Get() != nullptr && equip == curEquip) RefreshInfo();
            // Sent without a treasure, which makes the tab redraw all its cards and move the owned
            // ones to the front.
            Logic::LogicContext::Send(kRefreshEquipsKey);
        }));
}

void RouletteEquipInfo::Upgrade()
{
    if (curEquip == nullptr) return;
    // Quality 2 gives 5 * 2 + 30 = 40.
    const int price = UpgradePrice(Quality());
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    // Unlike Unlock, a balance that is too small is found before the question; the popup then says
    // so and fades out.
    if (static_cast<float>(price) > wheel.SoulScore()) {
        Logic::LogicContext::ShowTip(kNoSoulTip);
        HideAni();
        return;
    }
    const Engine::Ref<Engine::Object> life(Lifetime());
    const std::shared_ptr<Logic::RouletteEquip> equip = curEquip;
    ConfirmPanel::Show(
        UI::ConfirmPara().SetDesc(Logic::FormatText(kUpgradeAsk, {price})).SetConfirmAction([this, life, equip, price] {
            Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
            // Checked when answered, since the level may have risen while the question was open.
            // Nothing has been paid at this point.
            if (!equip->EquipLv().JudgeUnderLimit()) {
                Logic::LogicContext::ShowTip(kFullLvTip);
                return;
            }
            // Spent meanwhile: the floor at 0 would otherwise make the level free.
            if (wheel.SoulScore() < static_cast<float>(price)) {
                Logic::LogicContext::ShowTip(kNoSoulTip);
                return;
            }
            equip->Upgrade();
            wheel.SetSoulScore(wheel.SoulScore() - static_cast<float>(price));
            UI::PlayClick(LibSounds::SoundAttrAdd);
            Logic::LogicContext::ShowTip(kUpgradedTip);
            if (life.Get() != nullptr && equip == curEquip) RefreshInfo();
            // Carries the treasure, so the tab redraws only that card and keeps the order.
            Logic::LogicContext::Send(kRefreshEquipsKey, equip);
            Mgr::ProfileMgr::Get().SaveRouletteInfo();
        }));
}

void RouletteEquipInfo::OnBkgBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    HideAni();
}

// --- fades and closing -----------------------------------------------------------------------------

void RouletteEquipInfo::HideAni()
{
    // A second tap during the fade would start another one and close twice. OnOpen clears the
    // flag.
    if (hiding_) return;
    hiding_ = true;
    // Without a group there is nothing to fade, so the popup closes at once.
    if (m_RouletteEquipInfoCanvasGroup == nullptr) {
        CloseSelf();
        return;
    }
    // Closing waits for the end of the fade. The fade hangs on opening_, so if the popup is closed
    // in another way first, this callback goes with it.
    UI::FadeGroup(m_RouletteEquipInfoCanvasGroup, 0.f, kFadeDura, opening_.get(), [this] { CloseSelf(); });
}

void RouletteEquipInfo::ShowAni()
{
    UI::FadeGroup(m_RouletteEquipInfoCanvasGroup, 1.f, kFadeDura, opening_.get());
}

void RouletteEquipInfo::CloseSelf()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<RouletteEquipInfo>();
}

const Config::RouletteEquipData* RouletteEquipInfo::Record() const
{
    if (curEquip == nullptr) return nullptr;
    const Config::RouletteEquipData* data = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(curEquip->id);
    if (data == nullptr) Engine::Log::Error("RouletteEquipInfo: no wheel treasure record " + std::to_string(curEquip->id));
    return data;
}

// 0 when the record is missing, which makes the prices 50 for unlocking and 30 for an upgrade.
int RouletteEquipInfo::Quality() const
{
    const Config::RouletteEquipData* data = Record();
    return data != nullptr ? static_cast<int>(data->Quality) : 0;
}

} // namespace Halvek
