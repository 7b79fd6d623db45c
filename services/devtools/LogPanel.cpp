/*
 * Collects fight attributes as text snapshots in one growing string and shows that string in a
 * panel that can also pause the game. Opening resets the string, remembers the game speed and
 * appends a party snapshot. Later snapshots arrive as a UI message whose payload decides the kind:
 * none means the party, a fight side means its enemies. The enemy button sends that same message
 * rather than appending directly, so both routes end in RefreshFightLog. The remembered speed is
 * what resuming and closing write back.
 */
#include "services/devtools/LogPanel.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/CoreHotFix.h"
#include "framework/core/CorvaleFrameworkComponent.h"
#include "framework/setting/SettingComponent.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::CorvaleFrameworkComponent;
using Corvale::Framework::Runtime::SettingComponent;
using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Logic::FightAttrType;

constexpr const char* kButtons = "Rim/Buttons/";

SettingComponent* Setting()
{
    return CorvaleFrameworkComponent::GetFrameworkComponent<SettingComponent>();
}

// Without a setting component the speed is read from the engine's time scale, while SetGameSpeed
// then changes nothing.
float GameSpeed()
{
    const SettingComponent* setting = Setting();
    return setting != nullptr ? setting->GameSpeed() : Engine::Time::timeScale();
}

void SetGameSpeed(float speed)
{
    if (SettingComponent* setting = Setting()) setting->SetGameSpeed(speed);
}

// With the label 攻击力 and the value 25 this gives "攻击力值为：25" and a line break.
std::string AttrLine(const std::string& label, int value)
{
    return Engine::Format("{0}值为：{1}\n", label, value);
}

// One character's own fight attributes in the order they were added; HP and defence as they stand in
// the fight rather than as stored.
std::string CharacterLines(const Logic::CharacterLogic& c)
{
    std::string text;
    for (const auto& entry : c._fightAttrs) {
        int value = 0;
        if (entry.key == FightAttrType::Hp) value = c.CurFightHp;
        else if (entry.key == FightAttrType::Defence) value = c.curDefence;
        else value = c.GetFightAttr(entry.key);
        text += AttrLine(Logic::PlayerLogic::GetFightAttrTypeName(entry.key), value);
    }
    return text;
}

} // namespace

void LogPanel::InstallField()
{
    m_LogInfoText = BindField<Engine::Text>("Rim/LogSV/Viewport/LogInfo");
    m_StopFightButton = BindField<Engine::Button>(std::string(kButtons) + "StopFight");
    m_ShowEnemyInfoButton = BindField<Engine::Button>(std::string(kButtons) + "ShowEnemyInfo");
    m_ClearButton = BindField<Engine::Button>(std::string(kButtons) + "Clear");
    m_CloseButton = BindField<Engine::Button>(std::string(kButtons) + "Close");
}

void LogPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver(kRefreshFightLog, &LogPanel::OnRefreshFightLogMsg);
    // Depends on InstallField having filled the pointers; a button that was not bound is skipped
    // and simply has no action.
    if (m_StopFightButton != nullptr) m_StopFightButton->OnClick().AddListener([this] { OnStopFightClick(); });
    if (m_ShowEnemyInfoButton != nullptr) m_ShowEnemyInfoButton->OnClick().AddListener([this] { OnShowEnemyInfoClick(); });
    if (m_ClearButton != nullptr) m_ClearButton->OnClick().AddListener([this] { OnClearClick(); });
    if (m_CloseButton != nullptr) m_CloseButton->OnClick().AddListener([this] { OnCloseClick(); });
}

void LogPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The log and the counter must be reset before RefreshFightLog below, which appends to the one
    // and takes its colour from the other.
    tipInfo.clear();
    refreshCount = 0;
    preGameSpeedScale = GameSpeed();
    SetText(m_LogInfoText, tipInfo);
    RefreshFightLog(nullptr);
}

// --- the log --------------------------------------------------------------------------------------------

void LogPanel::RefreshFightLog(const Fight::FightField::Side* curEnemy)
{
    if (curEnemy != nullptr) {
        for (const auto& enemy : *curEnemy) {
            if (enemy != nullptr) tipInfo += EnemyText(*enemy);
        }
        // Enemy text carries no colour tag, so it takes the component's own colour; party
        // snapshots bring their colour in their tags. An empty side adds no text but still sets
        // the colour.
        if (m_LogInfoText != nullptr) m_LogInfoText->SetColor(Engine::Color::Black());
    } else {
        // The counter is read before it is raised: the first party snapshot takes 0 and gets
        // kEvenColor, the second takes 1 and gets kOddColor. Enemy snapshots leave it alone, so
        // they do not disturb the alternation.
        const int taken = refreshCount++;
        tipInfo += "\n";
        tipInfo += Engine::Format("<color=#{0}>{1}</color>", taken % 2 == 1 ? kOddColor : kEvenColor, PartyText());
    }
    SetText(m_LogInfoText, tipInfo);
}

std::string LogPanel::PartyText()
{
    std::string text = "--------------《师傅》 战斗属性如下-----------------\n";
    const Logic::PlayerLogic* player = Logic::LogicContext::Player();
    // Without a player the snapshot is the header line alone.
    if (player == nullptr) return text;
    text += CharacterLines(*player);
    for (const auto& partner : player->partners) {
        if (partner == nullptr) continue;
        text += Engine::Format("--------------《徒弟》：{0} 战斗属性如下-----------------\n", partner->Name());
        text += CharacterLines(*partner);
    }
    return text;
}

std::string LogPanel::EnemyText(const Fight::HitCharacter& enemy)
{
    const Logic::CharacterLogic* c = enemy.CurCharacter();
    // A fighter without a character yields an empty string, so it adds nothing to the log, not
    // even a header.
    if (c == nullptr) return {};
    std::string text = Engine::Format("--------------《敌人》：{0} 战斗属性如下-----------------\n", c->Name());
    // A fixed list in a fixed order, unlike the party's lines, which follow each character's own
    // attribute list.
    const std::pair<const char*, FightAttrType> lines[] = {{"攻击力", FightAttrType::Atk},
                                                           {"攻击速度", FightAttrType::AtkSpeed},
                                                           {"当前血量", FightAttrType::Hp},
                                                           {"血量上限", FightAttrType::HpLimit}};
    for (const auto& [label, type] : lines) text += AttrLine(label, c->GetFightAttr(type));
    return text;
}

void LogPanel::OnRefreshFightLogMsg(const std::any& payload)
{
    if (!payload.has_value()) {
        RefreshFightLog(nullptr);
        return;
    }
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. The
    // payload must hold a Side itself, not a pointer to one; anything else ends in the warning and
    // leaves the log unchanged.
    if (const auto* enemies = std::any_cast<Fight::FightField::Side>(&payload)) {
        RefreshFightLog(enemies);
        return;
    }
    Engine::Log::Warning(std::string(kRefreshFightLog) + ": unexpected payload (" + payload.type().name() + "), ignored");
}

// --- buttons --------------------------------------------------------------------------------------------

void LogPanel::OnStopFightClick()
{
    // Opened at speed 2, the first press sets 0 and the next sets 2 again. The exact comparison
    // works because pausing writes exactly 0.
    SetGameSpeed(GameSpeed() == 0.f ? preGameSpeedScale : 0.f);
}

void LogPanel::OnShowEnemyInfoClick()
{
    // Outside a fight the enemy side is simply empty.
    const Fight::FightField* field = Fight::FightField::Current();
    // An empty Side is sent rather than no payload, since the receiver would answer a missing
    // payload with a party snapshot.
    if (auto* ui = CoreHotFix::UI())
        ui->SendUIMessage(kRefreshFightLog, field != nullptr ? field->curRight : Fight::FightField::Side{});
}

void LogPanel::OnClearClick()
{
    // Only the shown text: the next snapshot brings the whole log back.
    SetText(m_LogInfoText, "");
}

void LogPanel::OnCloseClick()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<LogPanel>();
    // Written back whether or not the game was paused here, so a speed set elsewhere while the log
    // was open is overwritten too.
    SetGameSpeed(preGameSpeedScale);
}

} // namespace Halvek
