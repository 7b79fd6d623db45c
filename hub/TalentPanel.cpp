/*
 * Lets the player pick a role and talents and then starts a life with them. OnInit draws one
 * talent per role, and OnOpen prepares the player, shows the last role and deals a hand if none is
 * there. DrawHand builds the cards: the role's talent first, drawn ones next, and an extra one
 * tied to an ad. Chosen ids gather in the shared TalentIds. Start leads through GoOn, which sets
 * up the player, to HandOver, which runs within the transition, gives the talents to the player
 * and opens the main panel.
 */
#include "hub/TalentPanel.h"

#include "hub/BeginSecondPage.h"
#include "hub/TalentUI.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigAssets.h"
#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/TitleLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/ConfirmPanel.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "services/ADMgr.h"

#include <algorithm>
#include <array>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

// The profession buttons in role-id order.
constexpr std::array<const char*, 4> kProfessionPaths = {"UpPart/ProGroup/ProDaMie", "UpPart/ProGroup/ProBiaoShi",
                                                         "UpPart/ProGroup/ProZhanXingShi", "UpPart/ProGroup/ProJGShuShi"};
constexpr const char* kCardTemplate = "DownPart/Scroll View/Viewport/TalentContent/TalentUI";

Mgr::ConfigDataMgr& Records()
{
    return Mgr::ConfigDataMgr::Instance();
}

Logic::PlayerLogic* Player()
{
    return Mgr::GameMgr::Instance().Player();
}

bool Contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// Gives the save system a way to ask whether a player is being created. The hook reads the shared
// flag at each call, so OnOpen and OnClose need only set it.
void TalentPanel::InstallSaveGate()
{
    Mgr::ProfileMgr::Hooks().IsInCreatePlayer = [] { return TalentPanel::IsInCreatePlayer; };
}

// Puts the values that are shared beyond one panel object back to their starting state; cards and
// role talents belong to the object and are not touched.
void TalentPanel::ResetShared()
{
    TalentIds.clear();
    CurChoosedProId = -1;
    CanGetTalentCountLimit = kBaseTalentLimit;
    IsInCreatePlayer = false;
}

void TalentPanel::InstallField()
{
    m_StartButton = BindField<Engine::Button>("BottomPart/Start");
    m_RefreshTalentButton = BindField<Engine::Button>("DownPart/Options/RefreshTalent");
    m_RefreshTalentInfoText = BindField<Engine::Text>("DownPart/Options/RefreshTalent/RefreshTalentInfo");
    m_GetAllTalentButton = BindField<Engine::Button>("DownPart/Options/GetAllTalent");
    m_TalentUITalentUI = BindField<Engine::RectTransform>(kCardTemplate);
    m_TalentContentRect = BindField<Engine::RectTransform>("DownPart/Scroll View/Viewport/TalentContent");
    // The index in kProfessionPaths is the role id. OnInit lists the four buttons in the same
    // order and turns their position into that id, so the two orders must change together.
    m_ProDaMieProfessionUI = BindField<Engine::RectTransform>(kProfessionPaths[0]);
    m_ProBiaoShiProfessionUI = BindField<Engine::RectTransform>(kProfessionPaths[1]);
    m_ProZhanXingShiProfessionUI = BindField<Engine::RectTransform>(kProfessionPaths[2]);
    m_ProJGShuShiProfessionUI = BindField<Engine::RectTransform>(kProfessionPaths[3]);
    m_NameInfoText = BindField<Engine::Text>("UpPart/RoleInfo/InfoPart/NameTitleBkg/NameInfo");
    m_RoleDescInfoText = BindField<Engine::RichLabel>("UpPart/RoleInfo/InfoPart/Scroll View/Viewport/RoleDescInfo");
    m_PlayerImage = BindField<Engine::Image>("UpPart/RoleInfo/RoleWindow/RolePos/Player");
    m_ReturnButton = BindField<Engine::Button>("TitleRim/Return");
    m_TalentPanelCanvasGroup = BindField<Engine::CanvasGroup>("");

    // What the cards and the profession buttons bind on themselves, checked here with the template.
    const std::string card = kCardTemplate;
    (void)BindField<Engine::Image>(card);
    (void)BindField<Engine::Button>(card + "/ClickArea");
    (void)BindField<Engine::Image>(card + "/ChoosedIcon");
    (void)BindField<Engine::Image>(card + "/RoleTip");
    (void)BindField<Engine::Image>(card + "/AdIcon");
    (void)BindField<Engine::Text>(card + "/Info");
    for (const char* path : kProfessionPaths) {
        const std::string button = path;
        (void)BindField<Engine::Button>(button);
        (void)BindField<Engine::Image>(button);
        (void)BindField<Engine::Image>(button + "/Icon");
        (void)BindField<Engine::Image>(button + "/Choosed");
    }
}

void TalentPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    TalentIds.clear();
    // DrawHand and RefreshCurRoleInfo look up the role card in this list, so it has to be filled
    // before the panel opens.
    InitRoleLimitTalents();

    RegisterUIMessageReceiver("TalentPanelRefreshCurRoleInfo", &TalentPanel::OnRefreshCurRoleInfo);
    RegisterUIMessageReceiver("TalentPanelRefreshProfessionIcon", &TalentPanel::OnRefreshProfessionIcon);
    RegisterUIMessageReceiver("TalentPanelUnlockCurAdTalent", &TalentPanel::OnUnlockCurAdTalent);
    RegisterUIMessageReceiver("TalentPanelGetAllTalentHelp", &TalentPanel::OnGetAllTalentHelp);

    professionUIList.clear();
    const std::array<Engine::RectTransform*, 4> buttons = {m_ProDaMieProfessionUI, m_ProBiaoShiProfessionUI,
                                                           m_ProZhanXingShiProfessionUI, m_ProJGShuShiProfessionUI};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // A missing button is left out, but the others keep their id because it comes from this
        // array. Positions in professionUIList can therefore differ from role ids; use CurProId()
        // to match them.
        if (buttons[i] == nullptr) continue;
        ProfessionUI* profession = GetOrAddComponect<ProfessionUI>(buttons[i]->GetGameObject());
        profession->Init(static_cast<int>(i));
        profession->SetChoosed(i == 0);
        professionUIList.push_back(profession);
    }

    if (m_PlayerImage != nullptr) m_PlayerSkeleton = GetOrAddComponect<Engine::SkeletonFigure>(m_PlayerImage->GetGameObject());
    // The template card is only a pattern for CreateCard and must not appear in the hand itself.
    if (m_TalentUITalentUI != nullptr) m_TalentUITalentUI->GetGameObject()->SetActive(false);

    if (m_RefreshTalentButton) m_RefreshTalentButton->OnClick().AddListener([this] { OnRefreshTalentBtnClick(); });
    if (m_GetAllTalentButton) m_GetAllTalentButton->OnClick().AddListener([this] { OnGetAllTalentBtnClick(); });
    if (m_StartButton) m_StartButton->OnClick().AddListener([this] { OnStartBtnClick(); });
    if (m_ReturnButton) m_ReturnButton->OnClick().AddListener([this] { OnReturnBtnClick(); });
}

// Prepares the player object and brings the panel up to date. The order matters: the role is
// chosen before DrawHand, because the hand begins with that role's talent.
void TalentPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    refreshTalentByAdCount = 0;
    starting_ = false;
    IsInCreatePlayer = true;

    auto& game = Mgr::GameMgr::Instance();
    if (game.Player() == nullptr) game.SetPlayer(std::make_shared<Logic::PlayerLogic>());
    Logic::PlayerLogic* player = game.Player();
    // RefreshCurRoleInfo returns early when the role does not change. With -1 here, reopening on
    // the same role still refreshes it and clears the old choices.
    CurChoosedProId = -1;
    // Only a placeholder; GoOn writes the role that was really chosen.
    player->SetId(0);
    // The whole hand granted by an ad belongs to the life it was watched for: a new life (whose extra
    // talent count is still 0) chooses within the base limit again.
    if (player->extraTalentCount == 0) CanGetTalentCountLimit = kBaseTalentLimit;

    player->OnRefreshTalentCount = [this](int count) { RefreshTalentCountInfo(count); };
    // The callback above reports later changes only, so the current count is shown once by hand.
    RefreshTalentCountInfo(player->RefreshTalentCount());

    if (m_TalentPanelCanvasGroup != nullptr) {
        m_TalentPanelCanvasGroup->SetAlpha(0.f);
        UI::FadeGroup(m_TalentPanelCanvasGroup, 1.f, kFadeInDura, Lifetime());
    }
    RefreshCurRoleInfo(Logic::GeneralInfo::Instance().lastCharacterId);
    RefreshProfessionIcons();

    // Cards left from an earlier opening are kept, so leaving and coming back does not by itself
    // deal a new hand. HandOver empties the list, which makes the next opening draw again.
    if (talentUIs.empty() || (player->extraTalentCount > 0 && talentUIs.size() <= 1)) DrawHand();
}

void TalentPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    ShowFigureFrame();
}

// Ends the creation state. A panel left through Return has not set initOver, so it triggers no
// effect and writes no save.
void TalentPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    Logic::PlayerLogic* player = Player();
    // The callback captures this panel, while the player object lives on without it.
    if (player != nullptr) player->OnRefreshTalentCount = nullptr;
    // Has to come before the save below, which the gate from InstallSaveGate would otherwise
    // refuse.
    IsInCreatePlayer = false;
    if (player != nullptr && player->initOver) {
        player->TriggerSpTalentEffect(Config::EffectType::AddItemEffect);
        Mgr::ProfileMgr::Get().Save();
    }
}

// --- messages ------------------------------------------------------------------------------------------

void TalentPanel::OnRefreshCurRoleInfo(const std::any& payload)
{
    if (const int* id = std::any_cast<int>(&payload)) {
        RefreshCurRoleInfo(*id);
    } else {
        Engine::Log::Warning("TalentPanelRefreshCurRoleInfo expects a role id");
    }
}

void TalentPanel::OnRefreshProfessionIcon(const std::any&)
{
    RefreshProfessionIcons();
}

// Turns the locked extra card into a chosen, ordinary one. Once it is unlocked no card matches, so
// a repeated message changes nothing.
void TalentPanel::OnUnlockCurAdTalent(const std::any&)
{
    const auto card = std::find_if(talentUIs.begin(), talentUIs.end(), [](const TalentUI* c) { return c->IsAdTalent(); });
    if (card == talentUIs.end() || curAdTalentData == nullptr) return;
    (*card)->RefreshInfo(*curAdTalentData);
    (*card)->SetIsAdTalent(false);
    // The count is set to 1 rather than raised, so one life has at most one extra talent from
    // here.
    if (Logic::PlayerLogic* player = Player()) player->extraTalentCount = 1;
    (*card)->ShowOrHideChoosedIcon(true);
    // Each id is kept once; OnStartBtnClick uses the size of this list as the number of choices
    // made.
    if (!Contains(TalentIds, (*card)->Id())) TalentIds.push_back((*card)->Id());
}

void TalentPanel::OnGetAllTalentHelp(const std::any&)
{
    GetAllTalentHelp(false);
}

// Selects the whole hand at once. It raises the limit, marks every card and adds the missing ids,
// and it can run again without doubling anything. DrawHand uses it without the tip, to carry the
// grant over to a new hand.
void TalentPanel::GetAllTalentHelp(bool noTip)
{
    Logic::PlayerLogic* player = Player();
    if (player == nullptr) return;
    player->extraTalentCount = 1;
    // Unlocks the extra card through OnUnlockCurAdTalent, so the loop below treats it like the
    // others.
    Logic::LogicContext::Send("TalentPanelUnlockCurAdTalent");
    // With a count of 1 this equals kAllTalentLimit + 1, the value by which DrawHand recognises
    // that the whole hand was granted. The two places must stay in step.
    CanGetTalentCountLimit = player->extraTalentCount + kAllTalentLimit;
    for (std::size_t i = 0; i < talentUIs.size(); ++i) {
        TalentUI* card = talentUIs[i];
        std::function<void()> done;
        // Only the last card carries the callback, so the tip is asked for once and not once per
        // card.
        if (i + 1 == talentUIs.size() && !noTip) done = [] { Logic::LogicContext::ShowTip(kAllTalentTip); };
        card->ShowOrHideChoosedIcon(true, std::move(done));
        if (!Contains(TalentIds, card->Id())) TalentIds.push_back(card->Id());
    }
}

// --- roles ---------------------------------------------------------------------------------------------

bool TalentPanel::IsRoleUnlocked(int id)
{
    return Contains(Logic::GeneralInfo::Instance().UnlockedProfessionsList(), id);
}

std::string TalentPanel::RoleName(int id)
{
    const Config::CharacterTempData* role = Records().GetCharTempDataById(id);
    return role != nullptr ? role->Name : std::string();
}

// Switches the panel to another role: the marks on the buttons, the text, the figure and the role
// card. Locked roles can be looked at too, but they are not remembered and Start refuses them.
void TalentPanel::RefreshCurRoleInfo(int id)
{
    if (id == CurChoosedProId) return;
    CurChoosedProId = id;
    const bool unlocked = IsRoleUnlocked(id);
    // OnOpen begins with this id, so only roles that can be played are stored.
    if (unlocked) Logic::GeneralInfo::Instance().lastCharacterId = id;
    for (ProfessionUI* profession : professionUIList) profession->SetChoosed(profession->CurProId() == id);

    // A new role means a new first card, so the choice starts over. Marks and ids are cleared
    // together, because Start counts the ids while the player sees the marks.
    for (TalentUI* card : talentUIs) card->ShowOrHideChoosedIcon(false);
    TalentIds.clear();

    if (const Config::CharacterTempData* role = Records().GetCharTempDataById(id)) {
        SetText(m_NameInfoText, role->Name);
        std::string desc = role->Desc;
        if (!unlocked) desc += "\n<sprite=0>" + role->GetUnlockDesc() + "解锁";
        if (m_RoleDescInfoText != nullptr) m_RoleDescInfoText->SetText(desc);
    } else {
        Engine::Log::Error("no role record " + std::to_string(id));
    }
    ShowRoleFigure(id);

    // Card 0 is the role's card. On the first opening there are no cards yet, and DrawHand reads
    // the same list a little later.
    if (talentUIs.size() >= 2 && id >= 0 && static_cast<std::size_t>(id) < roleLimitTalentIds.size()) {
        if (const Config::TalentData* talent = Records().GetTalentById(roleLimitTalentIds[static_cast<std::size_t>(id)]))
            talentUIs[0]->RefreshInfo(*talent);
    }
}

void TalentPanel::RefreshProfessionIcons()
{
    for (ProfessionUI* profession : professionUIList) profession->RefreshUnlockedState();
}

// Loads the role's figure in the background. A locked role is drawn in black, as a silhouette.
void TalentPanel::ShowRoleFigure(int id)
{
    if (m_PlayerSkeleton == nullptr) return;
    const bool unlocked = IsRoleUnlocked(id);
    // The lambda takes its values as parameters, not as captures: the closure is gone after this
    // statement, while the parameters live in the coroutine's frame until the load is done.
    [](TalentPanel* panel, int roleId, bool isUnlocked) -> Engine::Task<> {
        const std::string name = "Player_" + std::to_string(roleId);
        std::shared_ptr<const Engine::AnimationSet> data = co_await Mgr::ResMgr::Instance().GetAnimator(name);
        // A figure that arrives after another role was chosen is not shown.
        if (data == nullptr || roleId != TalentPanel::CurChoosedProId || panel->m_PlayerSkeleton == nullptr) co_return;
        panel->m_PlayerSkeleton->SetSkeletonData(std::move(data), name);
        panel->m_PlayerSkeleton->SetAnimation(0, kFigureAnimation, true);
        if (panel->m_PlayerImage != nullptr)
            panel->m_PlayerImage->SetColor(isUnlocked ? Engine::Color::White() : Engine::Color::Black());
        // Shows the first frame right away instead of at the next OnUpdate.
        panel->ShowFigureFrame();
    }(this, id, unlocked)
                                                               .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
                                                               .Forget();
}

std::string TalentPanel::FigureFrameSprite() const
{
    return m_PlayerSkeleton != nullptr ? m_PlayerSkeleton->FrameSprite() : std::string();
}

// The figure is a list of frame pictures: the image shows the one the running clip is at.
void TalentPanel::ShowFigureFrame()
{
    const std::string frame = FigureFrameSprite();
    // This runs on every update, so the sprite is set only when the frame has changed.
    if (frame.empty() || frame == shownFrame_) return;
    shownFrame_ = frame;
    SetSprite(m_PlayerImage, frame);
}

// --- talents -------------------------------------------------------------------------------------------

void TalentPanel::InitRoleLimitTalents()
{
    roleLimitTalentIds.clear();
    const Config::CharacterTempConfig* roles = Records().GetCharacterTempConfig();
    const std::size_t count = roles != nullptr ? roles->BaseItemList.size() : 0;
    // The position in this list is the role id. Each role gets an entry, even -1, so that the ones
    // behind it do not shift.
    for (std::size_t role = 0; role < count; ++role) roleLimitTalentIds.push_back(DrawRoleTalent(static_cast<int>(role), -1));
}

// A talent for the role's card: one of the role's own talents, or an ordinary one for a role without
// any; never currentId while another candidate exists, and currentId again when none does (a role with a
// single talent of its own keeps it). -1 when the configuration has no talent at all.
int TalentPanel::DrawRoleTalent(int roleId, int currentId) const
{
    std::vector<const Config::TalentData*> own = Records().GetRoleLimitTalentDatas(roleId);
    if (!own.empty()) {
        // With own talents 4 and 7 and currentId 7, only 4 is left to draw from. A currentId of -1
        // filters nothing, as in the first draw from InitRoleLimitTalents.
        if (currentId >= 0) std::erase_if(own, [currentId](const Config::TalentData* t) { return t->Id == currentId; });
        const Config::TalentData* pick = Mgr::GameMgr::GetRandData(own);
        return pick != nullptr ? pick->Id : currentId;
    }
    std::vector<int> exclude;
    if (currentId >= 0) exclude.push_back(currentId);
    const std::vector<const Config::TalentData*> drawn = Records().GetRandTalentByCount(1, &exclude);
    return drawn.empty() ? currentId : drawn.front()->Id;
}

// Draws another talent for the chosen role and writes it back to its list entry. It must run
// before DrawHand, which builds the first card from that entry.
void TalentPanel::RedrawCurRoleTalent()
{
    if (CurChoosedProId < 0 || static_cast<std::size_t>(CurChoosedProId) >= roleLimitTalentIds.size()) return;
    // Taken by reference, so that the assignment below changes the list and the old id is passed
    // on as the one to avoid.
    int& slot = roleLimitTalentIds[static_cast<std::size_t>(CurChoosedProId)];
    slot = DrawRoleTalent(CurChoosedProId, slot);
}

TalentUI* TalentPanel::CreateCard()
{
    if (m_TalentUITalentUI == nullptr || m_TalentContentRect == nullptr) return nullptr;
    Engine::GameObject* clone =
        Engine::GameObject::Instantiate(*m_TalentUITalentUI->GetGameObject(), m_TalentContentRect->GetGameObject());
    // OnInit switched the template off, so its copy has to be switched on.
    clone->SetActive(true);
    return GetOrAddComponect<TalentUI>(clone);
}

// Deals a new hand. The talents are settled in curTalentDatas first, including a possible swap for
// a Red one, and only then written to the cards, which are reused where possible. All earlier
// choices are dropped, and the extra card is made anew each time.
void TalentPanel::DrawHand()
{
    Mgr::ConfigDataMgr& config = Records();
    // 1. The role card, then four drawn talents.
    curTalentDatas.clear();
    std::vector<int> exclude;
    if (CurChoosedProId >= 0 && static_cast<std::size_t>(CurChoosedProId) < roleLimitTalentIds.size()) {
        if (const Config::TalentData* role =
                config.GetTalentById(roleLimitTalentIds[static_cast<std::size_t>(CurChoosedProId)])) {
            curTalentDatas.push_back(role);
            // Without this the role's talent could be drawn a second time as an ordinary card.
            exclude.push_back(role->Id);
        }
    }
    for (const Config::TalentData* drawn : config.GetRandTalentByCount(kDrawnTalentCount, &exclude))
        curTalentDatas.push_back(drawn);

    // 2. As many cards as talents: new ones from the template, surplus ones (the old extra card first).
    while (talentUIs.size() < curTalentDatas.size()) {
        TalentUI* card = CreateCard();
        // Without a template no card can be made, and the loop would not end. The later steps run
        // over the cards, so fewer cards than talents is allowed.
        if (card == nullptr) break;
        talentUIs.push_back(card);
    }
    while (talentUIs.size() > curTalentDatas.size()) {
        // CreateExtraCard puts the extra card at the end of the list. A full earlier hand has six
        // cards for five talents, so one step here removes just that card.
        talentUIs.back()->DestroySelf();
        talentUIs.pop_back();
    }
    // 3.
    TalentIds.clear();

    // 4. After an odd number of redraws paid by ad, a hand without a Red talent gets one.
    if (refreshTalentByAdCount % 2 == 1) {
        // Any quality above Orange counts, so a hand that already has such a talent is left as
        // drawn.
        const bool hasRed = std::any_of(curTalentDatas.begin(), curTalentDatas.end(), [](const Config::TalentData* t) {
            return static_cast<int>(t->ItemQuality) > static_cast<int>(Config::ItemQuality::Orange);
        });
        if (!hasRed) {
            if (const Config::TalentData* red = config.GetRandAimQualityTalent(Config::ItemQuality::Red)) {
                // Positions that may be replaced. Talents bound to a role are left out, so the
                // role's own card is not swapped away.
                std::vector<int> open;
                for (std::size_t i = 0; i < curTalentDatas.size(); ++i)
                    if (!curTalentDatas[i]->IsRoleLimit) open.push_back(static_cast<int>(i));
                // Changes the list only; the cards take it over in step 5, which is why the swap
                // must come first.
                if (!open.empty()) curTalentDatas[static_cast<std::size_t>(Mgr::GameMgr::GetRandData(open))] = red;
            }
        }
    }

    // 5.
    for (std::size_t i = 0; i < talentUIs.size(); ++i) {
        talentUIs[i]->Init(false, true);
        talentUIs[i]->RefreshInfo(*curTalentDatas[i]);
    }
    // 6.
    if (CanGetTalentCountLimit == kAllTalentLimit + 1) GetAllTalentHelp(true);

    // 7.
    CreateExtraCard();
    NameCards();
}

// The extra card, first among the cards: locked behind an ad until this life has its extra talent.
void TalentPanel::CreateExtraCard()
{
    Mgr::ConfigDataMgr& config = Records();
    // Cleared first, because NameCards takes a null here to mean that the last card is an ordinary
    // one.
    curAdTalentData = nullptr;
    Logic::PlayerLogic* player = Player();
    const std::vector<const Config::TalentData*> adTalents = config.GetAllAdTalents();
    if (player == nullptr || adTalents.empty()) return;
    curAdTalentData = Mgr::GameMgr::GetRandData(adTalents);
    TalentUI* extra = CreateCard();
    if (extra == nullptr) {
        curAdTalentData = nullptr;
        return;
    }
    extra->Init(true, false);
    extra->RefreshInfo(*curAdTalentData);
    // Once this life has its extra talent, a new extra card comes unlocked and no second ad is
    // needed.
    extra->SetIsAdTalent(player->extraTalentCount == 0);
    // Last in the list but first on screen. Index 0 must remain the role's card, which
    // RefreshCurRoleInfo updates by position, and DrawHand removes surplus cards from the end.
    talentUIs.push_back(extra);
    extra->GetGameObject()->SetAsFirstSibling();
}

// Hand cards "Talent0".."Talent4" in hand order, the extra card "TalentAd": each has a path of its own.
void TalentPanel::NameCards()
{
    for (std::size_t i = 0; i < talentUIs.size(); ++i) {
        // With five hand cards and an extra one, indices 0 to 4 are numbered and index 5 gets the
        // extra name.
        const bool extra = curAdTalentData != nullptr && i + 1 == talentUIs.size();
        talentUIs[i]->GetGameObject()->SetName(extra ? std::string(kExtraCardName) : kHandCardName + std::to_string(i));
    }
}

void TalentPanel::RefreshTalentCountInfo(int count)
{
    SetText(m_RefreshTalentInfoText, Logic::FormatText(kRefreshInfoFormat, {count}));
}

// Returns the chosen ids in the order of the card list, not in the order of the taps; a chosen
// extra card therefore comes last. Ids in TalentIds that no card shows any more are dropped.
std::vector<int> TalentPanel::ChosenTalentIdsInCardOrder() const
{
    std::vector<int> ids;
    for (const TalentUI* card : talentUIs)
        if (Contains(TalentIds, card->Id())) ids.push_back(card->Id());
    return ids;
}

// --- buttons -------------------------------------------------------------------------------------------

void TalentPanel::OnRefreshTalentBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    Logic::PlayerLogic* player = Player();
    if (player == nullptr) return;
    if (player->RefreshTalentCount() > 0) {
        RedrawCurRoleTalent();
        if (IsRoleUnlocked(CurChoosedProId)) {
            DrawHand();
            // Counted down only after a hand was really dealt; a locked role gets the tip and
            // keeps the count.
            player->SetRefreshTalentCount(player->RefreshTalentCount() - 1);
        } else {
            Logic::LogicContext::ShowTip(Logic::FormatText(kLockedTip, {RoleName(CurChoosedProId)}));
        }
        return;
    }
    // The question and the ad can outlast the panel. The reference is tested before this is used,
    // since the callbacks hold the panel as a bare pointer.
    const Engine::Ref<Engine::Object> life(Lifetime());
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kRefreshAdAsk).SetConfirmAction([this, life] {
        Mgr::ADMgr::WatchRewardedAd({Logic::AdType::RefreshTalent}, [this, life] {
            if (life.Get() == nullptr) return;
            RedrawCurRoleTalent();
            // Raised before DrawHand, which tests whether it is odd: the first redraw by ad has
            // count 1 and gets the Red check, the second has count 2 and does not.
            ++refreshTalentByAdCount;
            DrawHand();
        });
    }));
}

void TalentPanel::OnGetAllTalentBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    const Engine::Ref<Engine::Object> life(Lifetime());
    ConfirmPanel::Show(UI::ConfirmPara().SetDesc(kAllTalentAdAsk).SetConfirmAction([this, life] {
        Mgr::ADMgr::WatchRewardedAd({Logic::AdType::ExtraTalent}, [this, life] {
            if (life.Get() != nullptr) GetAllTalentHelp(false);
        });
    }));
}

// Checks whether the life can begin and asks for confirmation while choices are still open. Going
// on with fewer talents is allowed; the question only names how many are left.
void TalentPanel::OnStartBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (starting_) return;
    if (!IsRoleUnlocked(CurChoosedProId)) {
        Logic::LogicContext::ShowTip(Logic::FormatText(kLockedTip, {RoleName(CurChoosedProId)}));
        return;
    }
    Logic::PlayerLogic* player = Player();
    if (player == nullptr) return;
    // The hand may hold fewer cards than the limit allows (the whole hand granted): then nothing is left
    // to choose, and Start asks nothing.
    const int limit = CanGetTalentCountLimit + player->extraTalentCount;
    // With a limit of 3, six cards and one choice, min(3, 6) - 1 = 2 are left and the question
    // appears. With a limit of 7, six cards and all six chosen, the result is 0.
    const int remaining = std::min(limit, static_cast<int>(talentUIs.size())) - static_cast<int>(TalentIds.size());
    if (remaining > 0) {
        const Engine::Ref<Engine::Object> life(Lifetime());
        ConfirmPanel::Show(UI::ConfirmPara().SetDesc(Logic::FormatText(kStartAsk, {remaining})).SetConfirmAction([this, life] {
            if (life.Get() != nullptr) GoOn();
        }));
        return;
    }
    GoOn();
}

// Commits the role and starts the transition; the talents follow in HandOver. It is reached
// directly from Start or later from the confirmation.
void TalentPanel::GoOn()
{
    Logic::PlayerLogic* player = Player();
    // Tested again because the confirmation can come well after the check in OnStartBtnClick, and
    // the player must not be set up twice.
    if (starting_ || player == nullptr) return;
    starting_ = true;
    // Replaces the placeholder 0 from OnOpen, and must be done before Init so that the player is
    // set up with the chosen role.
    player->SetId(CurChoosedProId);
    player->Init();
    // Tells OnClose that this closing starts a life, so that it triggers the item effect and
    // saves.
    player->initOver = true;

    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    ui->Close<BeginSecondPage>();
    const Engine::Ref<Engine::Object> life(Lifetime());
    ui->Open<TransitionPanel>(OpenMode::Cover, UI::TransPara().SetMidAc([this, life] {
        if (life.Get() != nullptr) HandOver();
    }));
    // Refused while the panel is open; the closing at the hand-over writes it.
    Mgr::ProfileMgr::Get().SaveGeneralInfo();
}

void TalentPanel::HandOver()
{
    Logic::PlayerLogic* player = Player();
    if (player == nullptr) return;
    // Comes before the panel is closed, because OnClose triggers talent effects and saves the
    // player.
    player->AddTalent(ChosenTalentIdsInCardOrder());
    if (auto* ui = CoreHotFix::UI()) ui->Close<TalentPanel>();
    Logic::UIChannel::Current().OpenForm("MainPanel", {});

    for (const auto& equip : Logic::RouletteInfo::Instance().EquipList()) {
        // Only treasures on the wheel act in the new life. Their ids are noted with the player as
        // each takes effect, and the save below includes both.
        if (equip == nullptr || !equip->IsEquiped()) continue;
        player->curLifeRouletteEquips.push_back(equip->id);
        equip->TakeEffect();
    }
    Mgr::ProfileMgr::Get().Save();

    // The hand is used up. With an empty list the next opening deals a new one instead of showing
    // these talents again.
    for (TalentUI* card : talentUIs) card->DestroySelf();
    talentUIs.clear();

    Logic::TitleLogic::ApplyWornTitle();
    // The title changes the new life after the save above.
    Mgr::ProfileMgr::Get().Save();
    starting_ = false;
}

void TalentPanel::OnReturnBtnClick()
{
    UI::PlayClick(LibSounds::SoundClickClose);
    // The page behind is asked to show itself again. Unlike GoOn, this way out leaves initOver
    // alone and keeps the cards.
    Logic::LogicContext::Send("BeginSecondPageShowOrHidePanel", true);
    if (auto* ui = CoreHotFix::UI()) ui->Close<TalentPanel>();
}

} // namespace Halvek
