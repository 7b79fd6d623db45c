/*
 * Carries out one effect of a tower item in the running fight. Init copies the kind of effect and
 * its two values from the config record; TakeEffect switches on that kind, acts through the
 * current fight screen or a message to the fight panel, and in several cases shows a tip.
 * TakeEffectByType does the same only when the given kind matches.
 */
#include "data/logic/BabelEffectLogic.h"

#include "data/logic/CombatScreens.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/mgr/GameMgr.h"

#include <memory>

namespace Halvek::Logic {

void BabelEffectLogic::Init(const Config::BabelEffectData& data)
{
    _effectType = data.EffectType;
    _valueX = data.ItemEffectValueX;
    _valueY = data.ItemEffectValueY;
    // Entries are appended, so Init belongs on a fresh object; a second call would list them
    // twice.
    for (const auto& para : data.KillEnemyParas) {
        _killEnemyParas.push_back(para);
    }
    for (const auto& [type, value] : data.FightAttr) {
        AddFightAttr(type, value);
    }
}

void BabelEffectLogic::AddFightAttr(FightAttrType type, int value)
{
    _fightAttr.Set(type, value);
}

void BabelEffectLogic::TakeEffect()
{
    using Config::BabelEffectType;
    auto& fight = CombatScreens::Current();
    const float x = _valueX;
    const float y = _valueY;
    // Used where a whole number of units is needed. The cast drops the fraction, so 2.9 becomes 2,
    // while the tip text is made from the uncast value.
    const int n = static_cast<int>(x);
    const std::string xs = FloatText(x);
    const std::string ys = FloatText(y);
    switch (_effectType) {
    case BabelEffectType::KillEnemy:
        // Outside the Fight state this effect does nothing.
        if (Mgr::GameMgr::Instance().GetPlayerState() == Mgr::PlayerState::Fight) {
            LogicContext::Send("FightPanelKillEnemyByGod", _killEnemyParas);
        }
        break;
    case BabelEffectType::ImmuneEnemyAttack:
        // The fight screen counts the registered effect down; a copy keeps the item's own effect whole, so
        // stacked and saved items do not wear each other out.
        fight.SetBabelItemEffect(_effectType, std::make_shared<BabelEffectLogic>(*this));
        LogicContext::ShowTip(FormatText("免疫敌方单位{0}次进攻", {xs}));
        break;
    case BabelEffectType::EnemyCanNotAttack:
        fight.SetBabelItemEffect(_effectType, std::make_shared<BabelEffectLogic>(*this));
        // With X 3 and Y 5 this passes 3 units and a time of 5, in the same order as the tip's
        // placeholders.
        fight.PauseRandCountEnemyAction(n, y);
        LogicContext::ShowTip(FormatText("敌方{0}个单位无法进攻{1}时间", {xs, ys}));
        break;
    case BabelEffectType::RevertSelfHp:
        fight.SetCurChoosePartnerFightAttr(FightAttrType::Hp, x);
        LogicContext::ShowTip(FormatText("恢复己方单位{0}点血量", {xs}));
        break;
    case BabelEffectType::HurtRandEnemy:
        fight.FightTakeEffectByType(_effectType, n, y);
        // Sent after the effect, which may have brought down the last enemy; the check has to see
        // that result.
        LogicContext::Send("FightPanelCheckFightIsOver");
        LogicContext::ShowTip(FormatText("对随机{0}个敌人造成{1}点伤害", {xs, ys}));
        break;
    case BabelEffectType::SelfGetShield:
        fight.SetCurChoosePartnerFightAttr(FightAttrType::Defence, x);
        LogicContext::ShowTip(FormatText("己方单位获得{0}点护盾值", {xs}));
        break;
    case BabelEffectType::BreakEnemyShield:
        fight.FightTakeEffectByType(_effectType, n, y);
        LogicContext::Send("FightPanelCheckFightIsOver");
        LogicContext::ShowTip(FormatText("击破随机{0}个敌人的{1}护盾", {xs, ys}));
        break;
    case BabelEffectType::ReduceRandEnemyHp:
        fight.FightTakeEffectByType(_effectType, n, y);
        LogicContext::Send("FightPanelCheckFightIsOver");
        LogicContext::ShowTip(FormatText("对随机{0}个敌方单位造成{1}点生命移除", {xs, ys}));
        break;
    default: break;
    }
}

void BabelEffectLogic::TakeEffectByType(Config::BabelEffectType type)
{
    if (type == _effectType) {
        TakeEffect();
    }
}

} // namespace Halvek::Logic
