/*
 * Drives a developer panel whose buttons grant things to the player, start fights, mini-games and
 * events, change the saves and print state to the log. InstallField() binds the widgets and builds
 * the action table; OnInit() then fills the menus and attaches the clicks, so it relies on
 * InstallField() having run. A click goes through Press(), which finds the table row by the
 * button's path and runs it. Actions that need a choice read a menu position and map it through
 * the id list filled beside that menu, so menu and list must change together.
 */
#include "services/DebugPanelNew.h"

#include "arcade/SmallGameType.h"
#include "data/config/ConfigAssets.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"
#include "framework/utility/Extension.h"
#include "journey/FightSetup.h"
#include "journey/JourneyParas.h"
#include "services/DebugOperationWindow.h"

#include <algorithm>
#include <memory>

namespace Halvek {

using Corvale::Framework::Runtime::Extension;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

namespace {

// Looked up anew on each call; callers test for null and then do nothing.
Logic::PlayerLogic* Player()
{
    return Mgr::GameMgr::Instance().Player();
}

// A std::any gives its value back only as the exact type put in, so the type at the call matters:
// 20.f is sent as a float, and a text must be wrapped in std::string or it would arrive as a const
// char pointer.
void Send(const std::string& key, std::any payload = {})
{
    Logic::LogicContext::Send(key, std::move(payload));
}

void OpenForm(const std::string& form, std::any para = {})
{
    Logic::UIChannel::Current().OpenForm(form, std::move(para));
}

void CloseForm(const std::string& form)
{
    Logic::UIChannel::Current().CloseForm(form);
}

// Covers the screen; `mid` runs once it is covered, `end` once the cover has gone.
void Transition(std::function<void()> mid, std::function<void()> end = {})
{
    // Without the UI component neither `mid` nor `end` runs, so actions started this way have no
    // effect at all.
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    UI::TransPara para;
    para.SetMidAc(std::move(mid));
    para.EndAc = std::move(end);
    ui->Open<TransitionPanel>(OpenMode::Cover, para);
}

// The option at the menu's position, mapped to the id list filled beside its options.
template <class T>
const T* AtMenu(const Engine::Dropdown* menu, const std::vector<T>& ids)
{
    // Null when the menu is missing or its position has no id, as with position 0 on an empty
    // list. The pointer leads into `ids` and is valid only until that list is refilled, so callers
    // use it at once.
    if (menu == nullptr) return nullptr;
    const int position = menu->Value();
    if (position < 0 || position >= static_cast<int>(ids.size())) return nullptr;
    return &ids[static_cast<std::size_t>(position)];
}

// Replaces the options and goes back to the first one. The position is set without notifying, so
// listeners do not run, and a menu that depends on this one must be refreshed by the caller, as
// InitMenus() does with RefreshItemIdMenu(0).
void Fill(Engine::Dropdown* menu, const std::vector<std::string>& options)
{
    if (menu == nullptr) return;
    menu->ClearOptions();
    menu->AddOptions(options);
    menu->SetValueWithoutNotify(0);
    menu->RefreshShownValue();
}

// A template because the item configs have different record types that share the fields ID and
// Name. Both lists grow by one for each record, which keeps a menu position and its id in step. A
// missing config adds nothing.
template <class Config>
void AppendItems(const Config* config, std::vector<int>& ids, std::vector<std::string>& names)
{
    if (config == nullptr) return;
    for (const auto& record : config->BaseItemList) {
        ids.push_back(record.ID);
        names.push_back(record.Name);
    }
}

void LogInfo(const std::string& line)
{
    Engine::Log::Info(line);
}

} // namespace

// Does nothing outside developer builds. F12 opens the panel if the UI component has none, and
// otherwise only folds its content in or out, so a second press does not open a second panel.
void DebugPanelNew::DeveloperKey()
{
    if (!Engine::Build::IsDeveloper()) return;
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    if (input == nullptr || !input->GetKeyDown(Engine::KeyCode::F12)) return;
    auto* ui = CoreHotFix::UI();
    if (ui == nullptr) return;
    if (DebugPanelNew* open = ui->Get<DebugPanelNew>()) {
        open->ToggleDebugInfo();
        return;
    }
    OpenForm(UIPrefabName);
}

DebugPanelNew::DebugPanelNew() = default;
// Defined here, where DebugOperationWindow is a complete type, because destroying the window held
// by operationWindow_ needs its definition.
DebugPanelNew::~DebugPanelNew() = default;

void DebugPanelNew::InstallField()
{
    const std::string content = kContent;
    m_DebugButton = BindField<Engine::Button>("Debug");
    m_DebugInfo = BindChild("DebugInfo");
    m_ChoosePartnerDropdown = BindField<Engine::Dropdown>(content + "GetPartner/ChoosePartner");
    m_SkillMenuDropdown = BindField<Engine::Dropdown>(content + "GetPartnerSkill/SkillMenu");
    m_ChooseItemTypeDropdown = BindField<Engine::Dropdown>(content + "GetItem/ChooseItemType");
    m_ChooseItemIdDropdown = BindField<Engine::Dropdown>(content + "GetItem/ChooseItemId");
    m_ChooseConDropdown = BindField<Engine::Dropdown>(content + "TriEve/ChooseCon");
    m_ChooseTerDropdown = BindField<Engine::Dropdown>(content + "TriEve/ChooseTer");
    m_TalentMenuDropdown = BindField<Engine::Dropdown>(content + "GetTalent/TalentMenu");
    m_FreeAdInfoText = BindField<Engine::Text>(content + "FreeAD/FreeAdInfo");
    // Must come before the loop below, which binds one button for each row of the action table.
    InitActions();
    // Emptied first so that a repeated call does not leave pairs with old buttons behind.
    buttons_.clear();
    for (const Action& action : actions_)
        buttons_.emplace_back(action.button, BindField<Engine::Button>(content + action.button));
    // Bound though nothing is done with it.
    BindField<Engine::Button>(content + "ResetCook");
    // A group without its button is only logged; the rest of the panel works without it.
    operationWindow_ = std::make_unique<Debugger::DebugOperationWindow>();
    if (!operationWindow_->Bind(BindChild(content + "DebugOperation"))) Engine::Log::Error("DebugPanelNew: 操作指令窗口缺少按钮");
}

// The base class runs first. The menus and clicks use the fields bound by InstallField(), and a
// widget that was not found is null and is skipped.
void DebugPanelNew::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_DebugButton != nullptr) m_DebugButton->OnClick().AddListener([this] { ToggleDebugInfo(); });
    InitMenus();
    BindActions();
}

void DebugPanelNew::ToggleDebugInfo()
{
    // Switches only the content. The form and its Debug button stay, so the button can bring the
    // content back.
    if (m_DebugInfo != nullptr) SetActive(m_DebugInfo, !m_DebugInfo->ActiveSelf());
}

void DebugPanelNew::HideDebugInfo()
{
    if (m_DebugInfo != nullptr) SetActive(m_DebugInfo, false);
}

// --- the menus ------------------------------------------------------------------------------------------

void DebugPanelNew::InitMenus()
{
    // Fills each menu and its id list in the same loop, so option N always belongs to id N. Apart
    // from the continent menu, a missing config gives an empty menu, and the action that reads it
    // then does nothing.
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();

    chooseIds.clear();
    std::vector<std::string> names;
    if (const Config::PartnerConfig* partners = config.GetPartnerConfig()) {
        for (const Config::PartnerData& record : partners->BaseItemList) {
            chooseIds.push_back(record.Id);
            names.push_back(record.Name);
        }
    }
    Fill(m_ChoosePartnerDropdown, names);

    skillIds.clear();
    names.clear();
    if (const Config::TrainSkillConfig* skills = config.GetTrainSkillConfig()) {
        for (const Config::TrainSkillData& record : skills->BaseItemList) {
            skillIds.push_back(record.Id);
            // The id is put before the name, so id 12 with the name "X" is shown as "12_X", and
            // records that share a name can be told apart.
            names.push_back(std::to_string(record.Id) + "_" + record.SkillName);
        }
    }
    Fill(m_SkillMenuDropdown, names);

    // The type menu is filled before the id menu, whose content depends on the chosen type. Fill()
    // does not notify, so the ids of the first type are loaded by an explicit call, and the
    // listener handles later choices.
    itemTypes = Mgr::GameMgr::GetFullEnum<Config::ItemType>();
    names.clear();
    for (const Config::ItemType type : itemTypes) names.push_back(Mgr::GameMgr::GetItemTypeName(type));
    Fill(m_ChooseItemTypeDropdown, names);
    RefreshItemIdMenu(0);
    if (m_ChooseItemTypeDropdown != nullptr)
        m_ChooseItemTypeDropdown->OnValueChanged().AddListener([this](int position) { RefreshItemIdMenu(position); });

    // Differs from the other menus: with no continents, the ids and the options are left as they
    // are, and the terrain menu is not refreshed either.
    if (const Config::ContinentConfig* continents = config.GetContinentConfig();
        continents && !continents->BaseItemList.empty()) {
        continentIds.clear();
        names.clear();
        for (const Config::ContinentData& record : continents->BaseItemList) {
            continentIds.push_back(record.Id);
            names.push_back(record.Name);
        }
        Fill(m_ChooseConDropdown, names);
        RefreshTerrainMenu(0);
    }
    if (m_ChooseConDropdown != nullptr)
        m_ChooseConDropdown->OnValueChanged().AddListener([this](int position) { RefreshTerrainMenu(position); });

    talentIds.clear();
    names.clear();
    if (const Config::TalentConfig* talents = config.GetTalentConfig()) {
        for (const Config::TalentData& record : talents->BaseItemList) {
            talentIds.push_back(record.Id);
            names.push_back(std::to_string(record.Id) + "_" + record.Name);
        }
    }
    Fill(m_TalentMenuDropdown, names);
}

// Rebuilds the id menu for the type at this position. A position outside the list changes nothing.
// A type without a case below gets an empty menu, so GetItem() has no id and does nothing for it.
void DebugPanelNew::RefreshItemIdMenu(int typePosition)
{
    if (itemTypes.empty() || typePosition < 0 || typePosition >= static_cast<int>(itemTypes.size())) return;
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    itemIds.clear();
    std::vector<std::string> names;
    switch (itemTypes[static_cast<std::size_t>(typePosition)]) {
    case Config::ItemType::RestDrop: AppendItems(config.GetRestDropConfig(), itemIds, names); break;
    case Config::ItemType::Pray: AppendItems(config.GetPrayConfig(), itemIds, names); break;
    case Config::ItemType::Equip: AppendItems(config.GetEquipConfig(), itemIds, names); break;
    case Config::ItemType::Formula: AppendItems(config.GetFormulaConfig(), itemIds, names); break;
    case Config::ItemType::Food: AppendItems(config.GetFoodConfig(), itemIds, names); break;
    case Config::ItemType::Blueprint: AppendItems(config.GetBlueprintConfig(), itemIds, names); break;
    case Config::ItemType::Babel:
        // Written out instead of using AppendItems(), because only the records of kind Props are
        // offered.
        if (const Config::BabelConfig* babel = config.GetBabelConfig()) {
            for (const Config::BabelItemData& record : babel->BaseItemList) {
                if (record.BabelItemType != Config::BabelItemType::Props) continue;
                itemIds.push_back(record.ID);
                names.push_back(record.Name);
            }
        }
        break;
    default: break;
    }
    Fill(m_ChooseItemIdDropdown, names);
}

void DebugPanelNew::RefreshTerrainMenu(int continentPosition)
{
    if (continentPosition < 0 || continentPosition >= static_cast<int>(continentIds.size())) return;
    const Config::ContinentData* continent =
        Mgr::ConfigDataMgr::Instance().GetContinentDataById(continentIds[static_cast<std::size_t>(continentPosition)]);
    // Tested before anything is cleared, so the terrain ids and the menu options are replaced
    // together or not at all.
    if (continent == nullptr || continent->TerrainDatas.empty()) return;
    terrainIds.clear();
    std::vector<std::string> names;
    for (const Config::TerrainData& terrain : continent->TerrainDatas) {
        terrainIds.push_back(terrain.Id);
        names.push_back(terrain.Name);
    }
    Fill(m_ChooseTerDropdown, names);
}

// --- the actions ----------------------------------------------------------------------------------------

void DebugPanelNew::InitActions()
{
    // Wraps an action on the player into one without arguments. The player is looked up at the
    // press and not when the table is built, so a player created or replaced in between is the one
    // acted on. Without a player the press has no effect.
    auto onPlayer = [](std::function<void(Logic::PlayerLogic&)> act) {
        return [act = std::move(act)] {
            if (Logic::PlayerLogic* player = Player()) act(*player);
        };
    };
    // The same wrapping for the first partner in the party. An empty party or a null first entry
    // makes the press do nothing; the other partners are not touched.
    auto onFirstPartner = [](std::function<void(Logic::PartnerLogic&)> act) {
        return [act = std::move(act)] {
            Logic::PlayerLogic* player = Player();
            if (player != nullptr && !player->partners.empty() && player->partners.front()) act(*player->partners.front());
        };
    };
    using Logic::AttrType;
    // In each row the text is both the button's path under the content node and the key that
    // Press() searches for, so renaming a button on the panel means renaming it here. Rows that
    // capture `this` read the menus or change the panel; the others need only the shared services.
    actions_ =
        {
            // The current life.
            {"GetWishPower", onPlayer([](Logic::PlayerLogic& p) {
                 p.SetAttr(AttrType::Wish, 1000, true);
                 p.AddConsumables(Logic::ConsumablesType::WishPower, 1000);
             })},
            {"GetLuck", onPlayer([](Logic::PlayerLogic& p) { p.SetAttr(AttrType::Luck, 100, true); })},
            {"GetWillPower", onPlayer([](Logic::PlayerLogic& p) { p.SetAttr(AttrType::Willpower, 20, true); })},
            {"GetFood", onPlayer([](Logic::PlayerLogic& p) {
                 // The value is the limit the player has at the moment of the press, so it follows
                 // any change of that limit.
                 p.SetAttr(AttrType::Fatigue, p.GetAttrLimitValue(AttrType::Fatigue), false);
             })},
            {"Hungry", onPlayer([](Logic::PlayerLogic& p) { p.SetAttr(AttrType::Fatigue, 0, false); })},
            {"OverDistance", onPlayer([](Logic::PlayerLogic& p) { p.ChangeDistance(108000); })},
            {"Reborn", onPlayer([](Logic::PlayerLogic& p) {
                 p.Reborn();
                 // Sent after Reborn(), so the main panel reacts to the player's new state and not
                 // to the old one.
                 Send("MainPanelRebornPlayer");
             })},
            {"GetItem", [this] { GetItem(); }},
            {"GetTalent", [this] { GetTalent(); }},
            {"GetPartner", [this] { GetPartner(); }},
            {"UpgradePartner", onFirstPartner([](Logic::PartnerLogic& p) { p.UpgradeLv(); })},
            {"GetPartnerSkill", [this] { GetPartnerSkill(); }},
            {"ClearPartnerSkill", onFirstPartner([](Logic::PartnerLogic& p) { p.ClearSkill(); })},
            {"ShowExpInfo", onPlayer([](Logic::PlayerLogic& p) {
                 for (const auto& partner : p.partners)
                     if (partner) partner->ShowExpInfo();
             })},
            {"StartFight", [this] { StartFight(); }},
            {"TriEve", [this] { TriEve(); }},
            {"ContinueEve", [] { Send("MainPanelContinueEvent"); }},
            {"ContinueTravel", [] { Send("MainPanelChangeTravelPauseState", false); }},
            {"RefreshWeather", [] { Send("MainPanelRefreshChangeWeather", 20.f); }},
            {"ShowReEve", [] { Send("MainPanelSetRestartButtonState", true); }},
            {"TestEvent", [] { Send("MainPanelCreateEventByKey", std::string("4acb0b0b-1424-490d-88bd-60391010c03d")); }},
            {"FightOver", [] { Send("FightPanelFightOver", FightEndState::Win); }},
            {"CloseDialog", [] { Send("DialogPanelHideBkg"); }},
            // The two journey screens nothing in play leads to.
            {"StageSum", [] { OpenForm("StageSumPanel"); }},
            {"OldTravel", [this] { OpenOldTravel(); }},
            // The mini-games and challenges.
            {"StartCatapult", [this] { StartCatapult(); }},
            {"OverCatapult", [] { Send("CatapultPanelCatapultOver", false); }},
            {"StartHitDragon", [this] { StartHitDragon(); }},
            {"Pharmacy", [this] { StartPharmacy(); }},
            {"StartFootlog",
             [this] {
        HideDebugInfo();
        OpenForm("FootlogPanel");
             }},
            {"OverFootlog", [] { CloseForm("FootlogPanel"); }},
            {"PlankGame",
             [this] {
        HideDebugInfo();
        OpenForm("PlankPanel");
             }},
    {"CloseEscape", [] { CloseForm("EscapePanel"); }}, {"StartBottle", [this] { StartBottle(); }},
    {"OverBottle", [this] { OverBottle(); }},
    // The meta state, the saves and the log.
        {"UnlockPro", [this] { UnlockPro(); }},
    {"AddFinishCount", [] { Logic::GeneralInfo::Instance().totalFinishGameCount += 1; }}, {"GetTitle", [this] { GetTitle(); }},
    {"GetJp", [this] { GetJp(); }}, {"UnlockAllEquip", [this] { UnlockAllEquip(); }}, {"FreeAD", [this] { FreeAD(); }},
    {"SaveGame", [this] { SaveGame(); }}, {"DeleteCurSave", [this] { DeleteCurSave(); }},
    {"ShowOverEve", [this] { ShowOverEve(); }}, {"ShowEveTag", [] { Mgr::EventMgr::Instance().ShowEveTags(); }},
    {"ShowEveLv", [this] { ShowEveLv(); }}, {"ShowAdRecord", [this] { ShowAdRecord(); }},
    {"PrintPartnerAttr", [] { OpenForm("LogPanel"); }}, {"TriggerZSZ", [this] { triggerZSZ = !triggerZSZ; }},
    };
}

void DebugPanelNew::BindActions()
{
    // Attaches a click to each button that was found. The name is copied into the lambda, which
    // runs long after the loop variable is gone. A row whose button is missing gets no click but
    // can still be run through Press().
    for (const auto& [name, button] : buttons_) {
        if (button == nullptr) continue;
        button->OnClick().AddListener([this, name = name] { Press(name); });
    }
}

// False only when no row has this name. True means that a row was run, not that it changed
// anything: GetItem without a player also returns true.
bool DebugPanelNew::Press(const std::string& button)
{
    const auto it = std::find_if(actions_.begin(), actions_.end(), [&](const Action& a) { return a.button == button; });
    if (it == actions_.end()) return false;
    it->run();
    return true;
}

// The names come in table order, and each of them is accepted by Press().
std::vector<std::string> DebugPanelNew::ActionNames() const
{
    std::vector<std::string> names;
    for (const Action& action : actions_) names.push_back(action.button);
    return names;
}

void DebugPanelNew::GetItem()
{
    Logic::PlayerLogic* player = Player();
    const Config::ItemType* type = AtMenu(m_ChooseItemTypeDropdown, itemTypes);
    // The id list matches the chosen type because the type menu's listener refills it on every
    // change. One piece of the item is given.
    const int* id = AtMenu(m_ChooseItemIdDropdown, itemIds);
    if (player == nullptr || type == nullptr || id == nullptr) return;
    player->GetItemByType(*type, *id, 1, true);
}

void DebugPanelNew::GetTalent()
{
    Logic::PlayerLogic* player = Player();
    const int* id = AtMenu(m_TalentMenuDropdown, talentIds);
    if (player != nullptr && id != nullptr) player->AddTalent(*id, true);
}

void DebugPanelNew::GetPartner()
{
    // Adds the chosen partner unless the party already has one with the same id, so repeated
    // presses do not create doubles.
    Logic::PlayerLogic* player = Player();
    const int* id = AtMenu(m_ChoosePartnerDropdown, chooseIds);
    if (player == nullptr || id == nullptr) return;
    const bool inParty =
        std::any_of(player->partners.begin(), player->partners.end(), [id](const auto& p) { return p && p->Id() == *id; });
    if (inParty) return;
    const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(*id);
    if (record == nullptr) return;
    // Initialised from its config record before it is added, so the party does not receive an
    // empty partner.
    auto partner = std::make_shared<Logic::PartnerLogic>();
    partner->Init(*record, true);
    player->AddPartner(partner, {}, true);
}

void DebugPanelNew::GetPartnerSkill()
{
    Logic::PlayerLogic* player = Player();
    const int* id = AtMenu(m_SkillMenuDropdown, skillIds);
    // The skill goes to the first partner only. Null is tested as well as the empty party, since
    // the list may hold empty entries.
    if (player == nullptr || id == nullptr || player->partners.empty() || !player->partners.front()) return;
    player->partners.front()->GetNewSkill(*id);
}

void DebugPanelNew::TriEve()
{
    // Both a continent and a terrain must be chosen; otherwise the running event is left alone.
    const int* continent = AtMenu(m_ChooseConDropdown, continentIds);
    const int* terrain = AtMenu(m_ChooseTerDropdown, terrainIds);
    if (continent == nullptr || terrain == nullptr) return;
    EvePara para;
    para.SetContinentId(*continent).SetTerrainId(*terrain);
    // The running event is given up before the new one is triggered: its guid is taken out of the
    // list of occurred events and the current guid is emptied, so the interrupted event does not
    // count as having happened. Only the first matching entry is removed.
    if (Logic::PlayerLogic* player = Player(); player != nullptr && !player->curEventGuid.empty()) {
        auto& occurred = player->occuredEvent;
        if (const auto it = std::find(occurred.begin(), occurred.end(), player->curEventGuid); it != occurred.end())
            occurred.erase(it);
        player->curEventGuid = std::string();
    }
    Send("MainPanelTriggerEveByTerId", para);
}

void DebugPanelNew::StartFight()
{
    // The test fight's enemies whose records are missing are left out of their waves.
    OpenForm("FightPanel", FightSetup::DeveloperFightPara());
}

void DebugPanelNew::StartCatapult()
{
    // The content is folded away first so that it does not lie over the game. The panels are
    // swapped in the transition's mid action, when the screen is covered.
    HideDebugInfo();
    Transition([] {
        OpenForm("CatapultPanel", SmallGameType::EveGame);
        CloseForm("MainPanel");
    });
}

void DebugPanelNew::StartHitDragon()
{
    // Opened over the main panel, which stays open beneath it, as with StartPharmacy().
    // StartCatapult() and StartBottle() close the main panel instead.
    Transition([] { OpenForm("HitDragonPanel", SmallGameType::BuildingGame); });
}

void DebugPanelNew::StartPharmacy()
{
    Transition([] { OpenForm("PharmacyPanel"); });
}

void DebugPanelNew::StartBottle()
{
    HideDebugInfo();
    Transition([] {
        OpenForm("BottleSpacePanel");
        CloseForm("MainPanel");
    });
}

void DebugPanelNew::OverBottle()
{
    // The way back from StartBottle(). The main panel is opened while the screen is covered, and
    // the message to continue the event is sent only after the cover has gone, when the panel is
    // there to receive it.
    Transition(
        [] {
        OpenForm("MainPanel");
        CloseForm("BottleSpacePanel");
        },
        [] { Send("MainPanelContinueEvent", 1); });
}

void DebugPanelNew::OpenOldTravel()
{
    HideDebugInfo();
    Transition([] {
        OpenForm("TravelPanel");
        CloseForm("MainPanel");
    });
}

void DebugPanelNew::UnlockPro()
{
    // Unlocked first and announced second, so the talent panel redraws its icons from the new
    // state.
    Logic::GeneralInfo::Instance().UnlockProfession({0, 1, 2, 3});
    Send("TalentPanelRefreshProfessionIcon");
}

void DebugPanelNew::GetTitle()
{
    // Gives one random title that is not owned yet. With titles 1, 2, 3 and 2 owned, the choice is
    // between 1 and 3. No entry for titles in the collection means that none is owned, so every
    // title is a candidate.
    const Config::TitleConfig* titles = Mgr::ConfigDataMgr::Instance().GetTitleConfig();
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    const std::vector<int>* owned = info.ManualItemDic().Find(UI::ManualItemType::Title);
    std::vector<int> missing;
    if (titles != nullptr) {
        for (const Config::TitleItemData& record : titles->BaseItemList) {
            if (owned == nullptr || std::find(owned->begin(), owned->end(), record.Id) == owned->end())
                missing.push_back(record.Id);
        }
    }
    // Also reached when the title config is missing, because the list of candidates is then empty
    // too.
    if (missing.empty()) {
        Logic::LogicContext::ShowTip("已获得全部称号！");
        return;
    }
    if (const int* id = Extension::GetRandom(missing)) info.GetTitle(*id);
}

void DebugPanelNew::GetJp()
{
    // Adds 500 to the present score, so 120 becomes 620, and saves the roulette state at once so
    // that the gain is kept.
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    wheel.SetSoulScore(wheel.SoulScore() + 500);
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
}

void DebugPanelNew::UnlockAllEquip()
{
    // Each press adds at most one equip: the first config record whose id is not owned yet. With
    // records 1, 2, 3 and 1 owned, a press adds 2 and the next one adds 3. The roulette state is
    // saved even when nothing was added.
    Logic::RouletteInfo& wheel = Logic::RouletteInfo::Instance();
    if (const Config::RouletteConfig* config = Mgr::ConfigDataMgr::Instance().GetRouletteConfig()) {
        for (const Config::RouletteEquipData& record : config->BaseItemList) {
            const auto& owned = wheel.EquipList();
            const bool has = std::any_of(owned.begin(), owned.end(), [&](const auto& e) { return e && e->Id() == record.ID; });
            if (has) continue;
            auto equip = std::make_shared<Logic::RouletteEquip>();
            equip->Init(record);
            wheel.GetEquip(equip, true);
            break;
        }
    }
    Mgr::ProfileMgr::Get().SaveRouletteInfo();
}

void DebugPanelNew::FreeAD()
{
    Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    // Flips the flag and then shows its new state. Nothing is written to the save here.
    info.HasFreeAd = !info.HasFreeAd;
    SetText(m_FreeAdInfoText, info.HasFreeAd ? kFreeAdOn : kFreeAdOff);
}

void DebugPanelNew::SaveGame()
{
    Mgr::ProfileMgr::Get().Save();
    Logic::LogicContext::ShowTip("保存成功！");
}

void DebugPanelNew::DeleteCurSave()
{
    // The order matters: the save is deleted, then every panel is closed and released, and only
    // then is the start page opened, since CloseAll() would otherwise close it as well. No member
    // of this panel is used after the release.
    Mgr::ProfileMgr::Get().DeleteSave();
    // This panel goes with the others; the form manager keeps a released panel until the frame's end.
    if (auto* ui = CoreHotFix::UI()) {
        ui->CloseAll();
        ui->ReleaseAll();
    }
    OpenForm("BeginPage");
}

void DebugPanelNew::ShowOverEve()
{
    if (Logic::PlayerLogic* player = Player())
        LogInfo("已经结束的主线事件数量：" + std::to_string(player->GetFinishedEveCount()));
}

void DebugPanelNew::ShowEveLv()
{
    // Writes two entries to the log: a line for the player's present event level, then the
    // player's own summary of finished events by level.
    Logic::PlayerLogic* player = Player();
    if (player == nullptr) return;
    switch (player->CurEveLvType()) {
    case Config::EveLvType::Normal: LogInfo("当前为保姆级难度事件"); break;
    case Config::EveLvType::Middle: LogInfo("当前为一级难度事件"); break;
    case Config::EveLvType::Hard: LogInfo("当前为二级难度事件"); break;
    case Config::EveLvType::Hardest: LogInfo("当前为三级难度事件"); break;
    }
    LogInfo(player->ShowFinishEveLvInfo());
}

void DebugPanelNew::ShowAdRecord()
{
    const Logic::GeneralInfo& info = Logic::GeneralInfo::Instance();
    LogInfo(info.ShowAdRecord());
    // Find() gives null when no defeat has been recorded, and the line is then left out instead of
    // showing 0.
    if (const int* defeated = info.achieveProcessDic.Find(Config::AchieveActionType::CharacterType_Defeat))
        LogInfo("击败敌人数：" + std::to_string(*defeated));
}

} // namespace Halvek
