/*
 * Runs the achievements panel: it clones one row per achievement when the form is initialised,
 * then refreshes and reorders those rows on each opening and on UI messages. Opening fades the
 * panel in and afterwards claims every reward that has been reached but not yet claimed; the
 * return button fades it out before closing. The achievements live in GeneralInfo and are read
 * afresh through Achieves, while the panel keeps only plain pointers to its rows. Both fades are
 * tied to opening_, which is replaced on open and on close.
 */
#include "hub/AchievePanel.h"

#include "hub/AchieveItemUI.h"
#include "hub/SoulRewardInfo.h"

#include "data/logic/AchieveLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;

std::vector<std::shared_ptr<Logic::AchieveLogic>>& Achieves()
{
    return Logic::GeneralInfo::Instance().Achieves();
}

} // namespace

AchievePanel::AchievePanel() : opening_(std::make_unique<Engine::Object>()) {}

AchievePanel::~AchievePanel() = default;

void AchievePanel::InstallField()
{
    m_AchieveItemContentRect = BindField<Engine::RectTransform>("Rim/Scroll View/Viewport/AchieveItemContent");
    m_ReturnButton = BindField<Engine::Button>("TitleRim/Return");
    m_AchieveItemUIAchieveItemUI = BindField<Engine::RectTransform>("Rim/Scroll View/Viewport/AchieveItemContent/AchieveItemUI");
    m_AchieveCountInfoText = BindField<Engine::Text>("Rim/AchieveCountInfo");
    m_AchievePanelCanvasGroup = OwnCanvasGroup();
}

void AchievePanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    // Other code can ask for a refresh through these two keys, either of all rows or of the one
    // whose achievement is the payload.
    RegisterUIMessageReceiver(kRefreshAllKey, &AchievePanel::OnRefreshAllAchieves);
    RegisterUIMessageReceiver(kRefreshAimKey, &AchievePanel::OnRefreshAimAchieveItemUI);
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnClick(); });
    // Rows are made here once; opening the panel only refreshes them.
    CreateItems();
}

void AchievePanel::CreateItems()
{
    if (m_AchieveItemUIAchieveItemUI == nullptr || m_AchieveItemContentRect == nullptr) return;
    Engine::GameObject* row = m_AchieveItemUIAchieveItemUI->GetGameObject();
    // The template is hidden so that it does not appear as a row itself. Each clone is switched on
    // only after Init has filled it.
    row->SetActive(false);
    for (const std::shared_ptr<Logic::AchieveLogic>& achieve : Achieves()) {
        if (achieve == nullptr) continue;
        Engine::GameObject* clone = Engine::GameObject::Instantiate(*row, m_AchieveItemContentRect->GetGameObject());
        // Named by the achievement, so that each row has a path of its own.
        clone->SetName(Logic::FormatText("AchieveItemUI_{0}", {achieve->ID()}));
        AchieveItemUI* item = GetOrAddComponect<AchieveItemUI>(clone);
        item->Init(achieve);
        clone->SetActive(true);
        allAchieveItemUIs.push_back(item);
    }
    SortAchieves();
}

void AchievePanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The new object replaces the one that fades of an earlier opening were tied to.
    opening_ = std::make_unique<Engine::Object>();
    // OnReturnClick sets this flag, so without the reset a panel that is opened again would ignore
    // its return button.
    closing_ = false;
    if (m_AchieveItemContentRect != nullptr)
        m_AchieveItemContentRect->SetAnchoredPosition({m_AchieveItemContentRect->AnchoredPosition().x, 0.f});
    // Made transparent before the refresh, so the rows are filled and sorted before the fade
    // reveals them.
    if (m_AchievePanelCanvasGroup != nullptr) m_AchievePanelCanvasGroup->SetAlpha(0.f);
    RefreshAllAchieves();
    if (m_AchievePanelCanvasGroup == nullptr) {
        // Without a canvas group there is no fade to wait for, so the claims run at once.
        AutoGetReward();
        return;
    }
    UI::FadeGroup(m_AchievePanelCanvasGroup, 1.f, kFadeDura, opening_.get(), [this] { AutoGetReward(); });
}

void AchievePanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    opening_ = std::make_unique<Engine::Object>();
    UIFormRoot::OnClose(userData, closeComplete);
    // The reward form is closed along with the panel if it exists, so it does not stay up alone.
    if (auto* ui = CoreHotFix::UI(); ui != nullptr && ui->Get<SoulRewardInfo>() != nullptr) ui->Close<SoulRewardInfo>();
    Logic::LogicContext::Send("BeginSecondPageRefreshAchieveTip");
}

void AchievePanel::OnRelease()
{
    UIFormRoot::OnRelease();
    opening_.reset();
    // The rows are not owned here; dropping the pointers keeps later calls from reaching rows of a
    // released form.
    allAchieveItemUIs.clear();
}

void AchievePanel::AutoGetReward()
{
    // By index up to the count of each step: a claim may make the meta record grow.
    auto& achieves = Achieves();
    for (std::size_t i = 0; i < achieves.size(); ++i) {
        // A copy, not a reference: if a claim makes the vector grow, its storage may move, and a
        // reference into it would dangle while GetReward is still running.
        const std::shared_ptr<Logic::AchieveLogic> achieve = achieves[i];
        if (achieve != nullptr && achieve->HasReached() && !achieve->HasGetReward()) achieve->GetReward();
    }
    // Claiming changes the covers and the order, so the rows are refreshed once after all claims.
    RefreshAllAchieves();
}

void AchievePanel::RefreshAllAchieves()
{
    for (AchieveItemUI* item : allAchieveItemUIs) item->RefreshUI();
    SortAchieves();
    const auto& achieves = Achieves();
    // Claimed achievements count as long as HasReached holds for them, and the total is the length
    // of the whole list: 3 reached out of 10 gives "3/10".
    const auto reached = std::count_if(achieves.begin(), achieves.end(), [](const auto& a) { return a && a->HasReached(); });
    SetText(m_AchieveCountInfoText, Logic::FormatText("{0}/{1}", {static_cast<int>(reached), static_cast<int>(achieves.size())}));
}

void AchievePanel::SortAchieves()
{
    // Moves claimed rows to the end and reached, unclaimed ones to the front; the rest keep their
    // relative order. Each move to the front passes the earlier ones, so with A and D reached, B
    // claimed and C open, the rows A B C D become D A C B. The loop follows creation order rather
    // than display order, so sorting again without a state change gives the same result.
    const auto& achieves = Achieves();
    for (AchieveItemUI* item : allAchieveItemUIs) {
        if (item->CurAchieve() == nullptr) continue;
        const int id = item->CurAchieve()->ID();
        // The state is taken from the list entry with the same id, not from the pointer the row
        // holds.
        const auto it = std::find_if(achieves.begin(), achieves.end(), [id](const auto& a) { return a && a->ID() == id; });
        if (it == achieves.end()) continue;
        if ((*it)->HasGetReward()) {
            item->GetGameObject()->SetAsLastSibling();
        } else if ((*it)->HasReached()) {
            item->GetGameObject()->SetAsFirstSibling();
        }
    }
}

void AchievePanel::OnRefreshAllAchieves(const std::any&)
{
    RefreshAllAchieves();
}

void AchievePanel::OnRefreshAimAchieveItemUI(const std::any& payload)
{
    // The pointer form of any_cast yields null for another payload type instead of throwing; no
    // row is refreshed then, but the sort still runs.
    if (const auto* achieve = std::any_cast<std::shared_ptr<Logic::AchieveLogic>>(&payload)) {
        for (AchieveItemUI* item : allAchieveItemUIs) {
            // Compares the shared pointers, so the sender must pass the very object the row was
            // initialised with; an equal id is not enough.
            if (item->CurAchieve() == *achieve) item->RefreshUI();
        }
    }
    SortAchieves();
}

void AchievePanel::OnReturnClick()
{
    // The panel stays clickable during the fade, so the flag keeps a second click from starting
    // another fade and another close.
    if (closing_) return;
    closing_ = true;
    UI::PlayClick(LibSounds::SoundClickClose);
    if (m_AchievePanelCanvasGroup == nullptr) {
        CloseSelf();
        return;
    }
    UI::FadeGroup(m_AchievePanelCanvasGroup, 0.f, kFadeDura, opening_.get(), [this] { CloseSelf(); });
}

void AchievePanel::CloseSelf()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<AchievePanel>();
}

} // namespace Halvek
