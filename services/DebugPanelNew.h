#pragma once

#include "data/config/ConfigEnums.h"
#include "framework/ui/UIFormRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Dropdown;
class GameObject;
class Text;
} // namespace Engine

namespace Halvek {

namespace Debugger {
class DebugOperationWindow;
}

// The developer panel: some fifty actions on the current life, the journey, the mini-games and
// challenges, the meta state, the saves and the log. It exists in developer builds only (or a release
// started with --developer); a key of the journey screen and of the hub opens it. Its menus are filled
// once, at creation, from the configuration as it is then. Every menu maps its positions to the ids of
// the records it lists, and a record the configuration does not hold is left out rather than guessed.
class DebugPanelNew final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* UIPrefabName = "DebugPanelNew";
    static constexpr const char* kContent = "DebugInfo/Viewport/Content/";
    static constexpr const char* kFreeAdOn = "免广告";
    static constexpr const char* kFreeAdOff = "不免广告";

    DebugPanelNew();
    ~DebugPanelNew() override;

    // The key of the journey screen and the hub, F12, in a developer build: opens the panel, or shows or
    // hides its actions when it is open. Called once a frame by those screens.
    static void DeveloperKey();

    void InstallField() override;
    void OnInit(const std::any& userData) override;

    // Runs the action of the button of that name (as its tap would); false for a name with no action.
    bool Press(const std::string& button);
    // The buttons that have an action, in the template's order.
    std::vector<std::string> ActionNames() const;

    // The ids behind the menus' options, same order as the options.
    const std::vector<int>& ChooseIds() const { return chooseIds; }
    const std::vector<int>& SkillIds() const { return skillIds; }
    const std::vector<Config::ItemType>& ItemTypes() const { return itemTypes; }
    const std::vector<int>& ItemIds() const { return itemIds; }
    const std::vector<int>& ContinentIds() const { return continentIds; }
    const std::vector<int>& TerrainIds() const { return terrainIds; }
    const std::vector<int>& TalentIds() const { return talentIds; }
    bool TriggerZSZ() const { return triggerZSZ; }

    void RefreshItemIdMenu(int typePosition);
    void RefreshTerrainMenu(int continentPosition);

private:
    struct Action {
        std::string button;
        std::function<void()> run;
    };

    void InitMenus();
    void InitActions();
    void BindActions();
    void HideDebugInfo();
    void ToggleDebugInfo();

    // The current life's actions.
    void GetItem();
    void GetTalent();
    void GetPartner();
    void GetPartnerSkill();
    void TriEve();
    void StartFight();
    // The mini-games and challenges.
    void StartCatapult();
    void StartHitDragon();
    void StartPharmacy();
    void StartBottle();
    void OverBottle();
    void OpenOldTravel();
    // The meta state, the saves and the log.
    void UnlockPro();
    void GetTitle();
    void GetJp();
    void UnlockAllEquip();
    void FreeAD();
    void SaveGame();
    void DeleteCurSave();
    void ShowOverEve();
    void ShowEveLv();
    void ShowAdRecord();

    Engine::Button* m_DebugButton = nullptr;
    Engine::GameObject* m_DebugInfo = nullptr;
    Engine::Dropdown* m_ChoosePartnerDropdown = nullptr;
    Engine::Dropdown* m_SkillMenuDropdown = nullptr;
    Engine::Dropdown* m_ChooseItemTypeDropdown = nullptr;
    Engine::Dropdown* m_ChooseItemIdDropdown = nullptr;
    Engine::Dropdown* m_ChooseConDropdown = nullptr;
    Engine::Dropdown* m_ChooseTerDropdown = nullptr;
    Engine::Dropdown* m_TalentMenuDropdown = nullptr;
    Engine::Text* m_FreeAdInfoText = nullptr;
    std::vector<std::pair<std::string, Engine::Button*>> buttons_;
    std::unique_ptr<Debugger::DebugOperationWindow> operationWindow_;

    std::vector<Action> actions_;
    bool triggerZSZ = false;
    std::vector<int> chooseIds;
    std::vector<int> skillIds;
    std::vector<Config::ItemType> itemTypes;
    std::vector<int> itemIds;
    std::vector<int> continentIds;
    std::vector<int> terrainIds;
    std::vector<int> talentIds;
};

} // namespace Halvek
