#pragma once

#include "challenges/FightRules.h"
#include "framework/ui/UIFormRoot.h"

#include <any>
#include <string>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Halvek {

// The fight log, a developer tool: at each opening a fresh log of the party's fight attributes, and on
// request the enemies' on the fight screen, appended as snapshots; a button pauses and resumes the game.
// Party snapshots alternate between two colours so that consecutive ones stand apart. Closing puts the
// game speed back to what it was at the opening, also after a pause from here.
class LogPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kRefreshFightLog = "LogPanelRefreshFightLog";
    // Party snapshots: the first after an opening in the even colour, then alternating.
    static constexpr const char* kEvenColor = "FF2B00";
    static constexpr const char* kOddColor = "F5FF00";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Appends an enemy snapshot of the fighters in order, or a party snapshot without them, and shows
    // the whole log.
    void RefreshFightLog(const Fight::FightField::Side* curEnemy);

    // The party's text: the player's fight attributes, then each partner's.
    static std::string PartyText();
    // One enemy's block: its header and four attribute lines.
    static std::string EnemyText(const Fight::HitCharacter& enemy);

    const std::string& TipInfo() const { return tipInfo; }
    float PreGameSpeedScale() const { return preGameSpeedScale; }
    int RefreshCount() const { return refreshCount; }

private:
    void OnRefreshFightLogMsg(const std::any& payload);

    void OnStopFightClick();
    void OnShowEnemyInfoClick();
    void OnClearClick();
    void OnCloseClick();

    Engine::Text* m_LogInfoText = nullptr;
    Engine::Button* m_StopFightButton = nullptr;
    Engine::Button* m_ShowEnemyInfoButton = nullptr;
    Engine::Button* m_ClearButton = nullptr;
    Engine::Button* m_CloseButton = nullptr;

    std::string tipInfo;
    float preGameSpeedScale = 1.f;
    int refreshCount = 0;
};

} // namespace Halvek
