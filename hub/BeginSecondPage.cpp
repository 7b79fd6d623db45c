/*
 * Runs the page between lives: it binds the widgets, wires the buttons and messages once in
 * OnInit, and works out what is visible again at each OnOpen. Opening checks the achievements,
 * grants treasures, draws the red dots and then settles the wheel entry, sometimes only after a
 * dialogue has been answered. The talent entry goes through CanContinue to StartLife, whose
 * transition hides the page and initialises the game at its middle. Callbacks that may come late
 * hold a reference to the page's lifetime object and do nothing once it is gone.
 */
#include "hub/BeginSecondPage.h"

#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/AchieveLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/TapAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/DialogPanel.h"
#include "events/ui/GuidePara.h"
#include "events/ui/PanelFades.h"
#include "events/ui/TipPanel.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "hub/TalentPanel.h"
#include "services/ADMgr.h"
#include "services/CorvaleMultiAdRuntime.h"
#include "services/DebugPanelNew.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

void OpenForm(const std::string& formClass, std::any para = {})
{
    Logic::UIChannel::Current().OpenForm(formClass, std::move(para));
}

// An unbound widget counts as hidden, so the public queries built on this can be asked before
// InstallField has run.
bool Shown(const Engine::Component* widget)
{
    return widget != nullptr && widget->GetGameObject()->ActiveSelf();
}

} // namespace

void BeginSecondPage::InstallField()
{
    m_BtnRouletteEntryButton = BindField<Engine::Button>("Rim/DownPartInfo/Options/BtnRouletteEntry");
    m_BtnRouletteEntryRect = BindField<Engine::RectTransform>("Rim/DownPartInfo/Options/BtnRouletteEntry");
    m_RouletteTipImage = BindField<Engine::Image>("Rim/DownPartInfo/Options/BtnRouletteEntry/RouletteTip");
    m_BtnTalentEntryButton = BindField<Engine::Button>("Rim/DownPartInfo/Options/BtnTalentEntry");
    m_AchieveEntryButton = BindField<Engine::Button>("Rim/DownPartInfo/AchieveEntry");
    m_AchieveTipImage = BindField<Engine::Image>("Rim/DownPartInfo/AchieveEntry/AchieveTip");
    m_ManualEntryButton = BindField<Engine::Button>("Rim/DownPartInfo/ManualEntry");
    m_ManualTipImage = BindField<Engine::Image>("Rim/DownPartInfo/ManualEntry/ManualTip");
    m_BeginSecondPageCanvasGroup = BindField<Engine::CanvasGroup>("");
}

void BeginSecondPage::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // These names are the contract with the senders, who pass the payload as std::any. The two
    // refresh handlers ignore it; the other two check its type themselves.
    RegisterUIMessageReceiver("BeginSecondPageRefreshRouletteTip", &BeginSecondPage::OnRefreshRouletteTip);
    RegisterUIMessageReceiver("BeginSecondPageRefreshAchieveTip", &BeginSecondPage::OnRefreshAchieveTip);
    RegisterUIMessageReceiver("BeginSecondPageShowOrHidePanel", &BeginSecondPage::OnShowOrHidePanel);
    RegisterUIMessageReceiver("BeginSecondPageCheckAimTypeSoulEquipsUnlocked",
                              &BeginSecondPage::OnCheckAimTypeSoulEquipsUnlocked);

    if (auto* ui = CoreHotFix::UI()) {
        ui->Open<TipPanel>(OpenMode::Cover, {});
        ui->Open<DialogPanel>(OpenMode::Cover, {});
    }

    if (m_BtnTalentEntryButton) m_BtnTalentEntryButton->OnClick().AddListener([this] { OnTalentEntryClick(); });
    // This listener and the two below capture nothing: a panel opened by name needs no state of
    // the page, so they need no lifetime check either.
    if (m_BtnRouletteEntryButton)
        m_BtnRouletteEntryButton->OnClick().AddListener([] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            OpenForm("RouletteWheelPanel");
        });
    if (m_AchieveEntryButton)
        m_AchieveEntryButton->OnClick().AddListener([] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            OpenForm("AchievePanel");
        });
    if (m_ManualEntryButton)
        m_ManualEntryButton->OnClick().AddListener([] {
            UI::PlayClick(LibSounds::SoundClickNormal);
            OpenForm("ManualPanel");
        });

    if (Mgr::ADMgr* ads = Mgr::ADMgr::Instance()) ads->InitAds();
    const std::string userId = CorvaleMultiAdRuntime::UserID();
    // Analytics starts only with both a user id and a runtime to give the client id. This is asked
    // once, in OnInit, so an id that arrives later is not picked up here.
    if (!userId.empty()) {
        if (CorvaleMultiAdRuntime* runtime = CorvaleMultiAdRuntime::Instance())
            TapAnalytics::InitAnalytics(runtime->ClientId, userId, "Publisher");
    }
}

void BeginSecondPage::OnUpdate()
{
    UIFormRoot::OnUpdate();
    DebugPanelNew::DeveloperKey();
}

void BeginSecondPage::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // A start whose transition never reached its middle leaves this set. Clearing it here makes
    // the talent entry usable again.
    starting_ = false;
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    info.CheckAllAchieve();
    // Runs before RefreshRouletteTip, so a treasure granted by this opening can already light the
    // wheel's dot.
    GrantUnlockedSoulEquips();

    // StartLife and OnShowOrHidePanel can leave the alpha at 0, and the pooled page keeps it until
    // it is restored here.
    if (m_BeginSecondPageCanvasGroup) m_BeginSecondPageCanvasGroup->SetAlpha(1.f);
    RefreshRouletteTip();
    RefreshAchieveTip();

    // While hasJump2Tap is false the wheel entry starts hidden. If the dialogue is offered,
    // WheelEntryStep waits for its callback, and the return keeps the step from also running at
    // once. If it is not offered, the step below runs straight away and decides the button anew.
    if (!info.hasJump2Tap) {
        SetActive(m_BtnRouletteEntryButton, false);
        if (info.canShowJump2TapTip) {
            // The callback may come after the page is gone, so the reference is tested before
            // anything touches this.
            const Engine::Ref<Engine::Object> life(Lifetime());
            info.ConfirmJump2Tap([this, life] {
                if (life.Get() != nullptr) WheelEntryStep();
            });
            return;
        }
    }
    WheelEntryStep();
}

void BeginSecondPage::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    Mgr::ProfileMgr::Get().Save();
}

// Settles the wheel entry in three cases. With no finished life it is hidden; with one finished
// and no Roulette entry in finishGuides it is shown and the guide opens; otherwise it is only
// shown. With a count of 2 and an empty finishGuides, each pass through here opens the guide
// again.
void BeginSecondPage::WheelEntryStep()
{
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    if (info.totalFinishGameCount == 0) {
        SetActive(m_BtnRouletteEntryButton, false);
        return;
    }
    const auto& guides = info.finishGuides;
    if (std::find(guides.begin(), guides.end(), UI::GuideType::Roulette) == guides.end()) {
        Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
        // The score is lifted to a floor, not added to: 10 becomes 25, while 40 stays 40 and
        // nothing is saved.
        if (wheel.SoulScore() < kGuideSoulScore) {
            wheel.SetSoulScore(kGuideSoulScore);
            // Kept before the tutorial starts: no save is written while it runs.
            Mgr::ProfileMgr::Get().SaveRouletteInfo();
        }
        // Shown before the guide opens, because the guide highlights this button's rect.
        SetActive(m_BtnRouletteEntryButton, true);
        OpenForm("GuidePanel", UI::GuidePara().SetType(UI::GuideType::Roulette));
        return;
    }
    SetActive(m_BtnRouletteEntryButton, true);
}

// Walks the configured treasures and skips those of another condition, those the wheel already
// holds by ID and those still locked. The held check lets it run at every opening and again on a
// message. A missing config returns 0, the same as when nothing was due.
int BeginSecondPage::GrantUnlockedSoulEquips(std::optional<Config::RUnlockConditionType> only)
{
    const Config::RouletteConfig* config = Mgr::ConfigDataMgr::Instance().GetRouletteConfig();
    if (config == nullptr) return 0;
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    int granted = 0;
    for (const Config::RouletteEquipData& record : config->BaseItemList) {
        if (only && record.RUnlockCondition != *only) continue;
        if (wheel.HoldsEquipId(record.ID)) continue;
        auto equip = std::make_shared<Logic::RouletteEquip>();
        // Init must come first: CheckUnlockCondition takes no argument, so the equip can judge
        // only by what the record gave it. An equip that fails is simply dropped.
        equip->Init(record);
        if (!equip->CheckUnlockCondition()) continue;
        equip->isUnlocked = true;
        wheel.GetEquip(equip, true);
        ++granted;
    }
    if (granted > 0) {
        // The treasures and the achievement counter of treasures won: the wheel first.
        Mgr::ProfileMgr::Get().SaveRouletteInfo();
        Mgr::ProfileMgr::Get().SaveGeneralInfo();
    }
    return granted;
}

// --- red dots and messages -----------------------------------------------------------------------------

void BeginSecondPage::RefreshRouletteTip()
{
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    SetActive(m_RouletteTipImage, wheel.JudgeCanUpgradeAttr() || wheel.hasNewUnlockEquipTip);
}

void BeginSecondPage::RefreshAchieveTip()
{
    const auto& achieves = Logic::GeneralInfo::Instance().Achieves();
    // The dot means a reward is waiting: reached but not yet collected. One such achievement is
    // enough, null entries are skipped, and an empty list hides the dot.
    const bool waiting = std::any_of(achieves.begin(), achieves.end(), [](const std::shared_ptr<Logic::AchieveLogic>& a) {
        return a != nullptr && a->HasReached() && !a->HasGetReward();
    });
    SetActive(m_AchieveTipImage, waiting);
}

bool BeginSecondPage::RouletteTipShown() const
{
    return Shown(m_RouletteTipImage);
}

bool BeginSecondPage::AchieveTipShown() const
{
    return Shown(m_AchieveTipImage);
}

bool BeginSecondPage::RouletteEntryShown() const
{
    return Shown(m_BtnRouletteEntryButton);
}

void BeginSecondPage::OnRefreshRouletteTip(const std::any&)
{
    RefreshRouletteTip();
}

void BeginSecondPage::OnRefreshAchieveTip(const std::any&)
{
    RefreshAchieveTip();
}

// Changes only the alpha; the page stays open. The pointer form of any_cast gives null for an
// empty payload or another type, so an int 1 is refused with a warning and the page stays as it
// was.
void BeginSecondPage::OnShowOrHidePanel(const std::any& payload)
{
    const bool* show = std::any_cast<bool>(&payload);
    if (show == nullptr) {
        Engine::Log::Warning("BeginSecondPageShowOrHidePanel expects a bool");
        return;
    }
    if (m_BeginSecondPageCanvasGroup) m_BeginSecondPageCanvasGroup->SetAlpha(*show ? 1.f : 0.f);
}

void BeginSecondPage::OnCheckAimTypeSoulEquipsUnlocked(const std::any& payload)
{
    const auto* type = std::any_cast<Config::RUnlockConditionType>(&payload);
    if (type == nullptr) {
        Engine::Log::Warning("BeginSecondPageCheckAimTypeSoulEquipsUnlocked expects an unlock condition type");
        return;
    }
    // Only the condition named by the sender is examined; treasures under other conditions wait
    // for their own message or the next opening.
    GrantUnlockedSoulEquips(*type);
}

// --- the start entry -----------------------------------------------------------------------------------

bool BeginSecondPage::CanContinue()
{
    // Both the loaded save and the running player are needed, and the player pointer is tested
    // before it is read. A dead player, or one whose initOver is still false, cannot be continued.
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    return Mgr::ProfileMgr::Get().PlayerSave() != nullptr && player != nullptr && !player->IsDead() && player->initOver;
}

// With nothing to continue, a new life starts without a question. Otherwise confirm continues the
// saved life, while cancel deletes the save and starts anew. Cancel is therefore the destructive
// answer, not a way back to the page.
void BeginSecondPage::OnTalentEntryClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (starting_) return;
    if (!CanContinue()) {
        StartLife(true);
        return;
    }
    const Engine::Ref<Engine::Object> life(Lifetime());
    ConfirmPanel::Show(UI::ConfirmPara()
                           .SetDesc(kContinueAsk)
                           .SetConfirmBtnInfo(kContinueConfirm)
                           .SetCancelBtnInfo(kContinueCancel)
                           .SetConfirmAction([this, life] {
                               if (life.Get() != nullptr) StartLife(false);
                           })
                           .SetCancelAction([this, life] {
                               if (life.Get() == nullptr) return;
                               Mgr::ProfileMgr::Get().DeleteSave();
                               StartLife(true);
                           }));
}

void BeginSecondPage::StartLife(bool isNew)
{
    auto* ui = CoreHotFix::UI();
    // The flag is tested again because the dialogue's answer comes later than the tap that was
    // checked. It is set only after the UI is known to exist, so a failed call does not lock the
    // entry.
    if (ui == nullptr || starting_) return;
    starting_ = true;
    const Engine::Ref<Engine::Object> life(Lifetime());
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetDuration(kTransitionDura).SetMidAc([this, life, isNew] {
        if (life.Get() == nullptr) return;
        starting_ = false;
        // The page is made transparent here, not closed; the next OnOpen sets the alpha back to 1.
        if (m_BeginSecondPageCanvasGroup) m_BeginSecondPageCanvasGroup->SetAlpha(0.f);
        Mgr::GameMgr::Instance().Init(isNew);
    }));
}

} // namespace Halvek
