// The .NET side of the save interop test: the save classes of the three saves as the game declares them.
// Built at test time with mcs into an assembly named Halvek 1.0.0.0.
//   write DIR      serializes the sample records to DIR/GeneralInfo and DIR/RouletteInfo (bare graphs)
//   check DIR      deserializes both files and prints their description
//   describe       prints the description of the sample itself
//   echo IN OUT    reads the player save graph IN into the C# classes and writes it again to OUT
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

namespace Halvek {
public enum WeatherType { Normal, Snow, Drizzle, Sandstorm, Misty, Rainstorm }
}

namespace Halvek.UI {
public enum ManualItemType { Title, Partner }
public enum GuideType { Roulette, PartnerInfo, Catapult, HitDragon }
}

namespace Halvek.Config {
public enum ItemType { RestDrop, Pray, Equip, Formula, Food, MedicinalMat, Workshop, Blueprint, Sutra, T9, T10, T11, T12 }
public enum MonsterType { Primary, High, God, Person, None }
public enum AchieveActionType { A0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, A15, A16, A17, A18 }
}

namespace Halvek {
public enum FightEndState { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
}
namespace EventEditor.Editor {
public enum CookEndState { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
}
namespace EventEditor.Task.Action {
public enum NpcAttrType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
}
namespace Halvek.Config {
public enum ItemQuality { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum CharacterType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum SpecialFightAttr { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum SpecialEffectType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum EveLvType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum WorkshopLv { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum TravelAttrType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum ExpSkillType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum BabelItemType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum BabelEffectType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum HitDraEffectType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum HoldTimeType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
}

namespace Halvek.Config {
[Serializable]
public class KillEnemyPara {
    public float KillRate;
    public MonsterType MonsterType;
    public int Count;
}
}

namespace Halvek.UI {
[Serializable]
public class InfoConditionPara {
    public bool HasCondition;
    public Halvek.Logic.AttrType AttrType;
    public int NeedValue;
    public int CurValue;
    public bool IsSuit;
}
}

namespace Halvek.Event {
[Serializable]
public class EventNodeRecordPara {
    public string paraGuid;
    public int OptionIndex;
    public bool DiceNodeResult;
    public string CurExtraInfo;
    public ValueTuple<int, int> DiceResult;
    public Halvek.UI.InfoConditionPara InfoConditionPareRecord;
    public string ExtralInfo;
}
}

namespace Halvek.Other {
[Serializable]
public class LimitValue {
    public int _value;
    public int _limit;
    [NonSerialized] public Action<int> OnValue;
}

[Serializable]
public class AttrValue {
    public float fixedValue;
    public float perValue;
}
}

namespace Halvek.Logic {
using Halvek.Config;
using Halvek.UI;
using Halvek.Other;
using Halvek.Event;
using EventEditor.Editor;

public enum AttrType { Wish, Luck, Fatigue, Willpower, FatigueLimit, None }
public enum FightAttrType { Hp, HpLimit, Atk, Defence, AtkAimCount, AtkSpeed, Crit, CritDamage, OriAtkProcess, DefRate, FirstRoundAim, None }
public enum ConsumablesType { Money, WishPower, Soul }
public enum EmotionType { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15, V16, V17, V18, V19, V20, V21, V22, V23, V24, V25, V26, V27, V28, V29, V30, V31, V32, V33, V34, V35, V36, V37, V38, V39, V40, V41, V42, V43, V44, V45, V46, V47, V48, V49, V50, V51, V52, V53, V54, V55, V56, V57, V58, V59, V60, V61, V62, V63 }
public enum CharacterState { Normal, Begging }
public enum AdType { RefreshTalent, ExtraTalent, Dice, DoubleSoul, RestartCurEve, RestartRestEve, RefreshSkill, UnlockWheelSlot }

[Serializable]
public class AchieveLogic {
    public int id;
    public bool hasReached;
    public bool hasGetReward;
}

[Serializable]
public class Singleton<T> { }

[Serializable]
public class GeneralInfo : Singleton<GeneralInfo> {
    [NonSerialized] public static GeneralInfo instance;
    public List<int> unlockedProfessionsList = new List<int>();
    public List<AchieveLogic> achieves = new List<AchieveLogic>();
    public Dictionary<AchieveActionType, int> achieveProcessDic = new Dictionary<AchieveActionType, int>();
    public Dictionary<ManualItemType, List<int>> manualItemDic = new Dictionary<ManualItemType, List<int>>();
    public List<int> getManualRewardList = new List<int>();
    public int curTitleId = -1;
    public List<int> unlockedTalentList = new List<int>();
    public float curFightTimeScale = 1.5f;
    public int lastCharacterId;
    public List<GuideType> finishGuides = new List<GuideType>();
    public int r_FightCount;
    public Dictionary<ItemType, int> r_UseItemCount = new Dictionary<ItemType, int>();
    public Dictionary<AttrType, int> r_GetTotalAimTypeAttrValue = new Dictionary<AttrType, int>();
    public Dictionary<MonsterType, int> r_KillAimTypeEnemyCount = new Dictionary<MonsterType, int>();
    public Dictionary<MonsterType, int> r_GetAimTypePartnerCount = new Dictionary<MonsterType, int>();
    public Dictionary<AttrType, int> r_GetMaxAttrs = new Dictionary<AttrType, int>();
    public Dictionary<FightAttrType, int> r_GetMaxFightAttrs = new Dictionary<FightAttrType, int>();
    public List<int> defeatAimCharacterId = new List<int>();
    public Dictionary<MonsterType, int> r_AimTypePartnerFightCounts = new Dictionary<MonsterType, int>();
    public int r_PlaySpellGameCount;
    public List<string> r_FinishAimEvents = new List<string>();
    public Dictionary<WeatherType, int> r_PassWeatherCount = new Dictionary<WeatherType, int>();
    public int totalPlayTime;
    public int totalWinTime;
    public int totalFinishGameCount;
    public Dictionary<AdType, int> AdRecord = new Dictionary<AdType, int>();
    public bool HasFreeAd;
    public Dictionary<int, int> FirstEveIndexDic = new Dictionary<int, int>();
    public bool hasJump2Tap;
    public bool canShowJump2TapTip;
}

[Serializable]
public class BaseItemLogic {
    public int id;
    public string name;
    public string description;
    [NonSerialized] public object icon;
    public ItemType itemType;
    public int count;
    public int _usedCount;
}

[Serializable]
public class ItemLogic : BaseItemLogic {
    public int _basePrice;
}

[Serializable]
public class RouletteEquip : ItemLogic {
    public LimitValue _equipLv;
    public bool isEquiped;
    public bool isUnlocked;
    public int curWheelSlotId;
}

[Serializable]
public class RouletteInfo {
    [NonSerialized] public static RouletteInfo instance;
    public float _soulScore;
    public float _canGetSoulScore;
    public float _soulLv = 1;
    public int _soulAttrPoint;
    public Dictionary<AttrType, int> _soulAttr = new Dictionary<AttrType, int>();
    public bool hasNewUnlockEquipTip;
    public List<int> unlockWheelSlotsList = new List<int>();
    public int _soulAttrPointLimit;
    public List<RouletteEquip> equipList = new List<RouletteEquip>();
    [NonSerialized] public Action<float> OnSoulScore;
    [NonSerialized] public Action<int> OnSoulAttrPoint;
    public List<string> MetNpcNames = new List<string>();
}


[Serializable] public class DropItemLogic : ItemLogic { }
[Serializable] public class PrayItemLogic : ItemLogic { }
[Serializable] public class EquipLogic : ItemLogic { }
[Serializable] public class FormulaItemLogic : ItemLogic { }
[Serializable] public class FoodLogic : ItemLogic { }
[Serializable] public class BlueprintLogic : ItemLogic { }
[Serializable] public class SutraLogic : ItemLogic { }
[Serializable] public class MedicinalMatLogic : ItemLogic { }
[Serializable] public class WorkshopLogic : BaseItemLogic { }

[Serializable]
public class BabelEffectLogic {
    public BabelEffectType _effectType;
    public List<KillEnemyPara> _killEnemyParas;
    public Dictionary<FightAttrType, int> _fightAttr;
    public float _valueX;
    public float _valueY;
}

[Serializable]
public class BabelItemLogic : BaseItemLogic {
    public ConsumablesType _consumablesType;
    public int _price;
    public ItemQuality _itemQuality;
    public BabelItemType _babelItemType;
    public List<BabelEffectLogic> _effectLogics;
    public bool itemIsUsed;
}

[Serializable]
public class HitDraEffectLogic {
    public HitDraEffectType _effectType;
    public float _value;
    public HoldTimeType _holdTimeType;
    public float _duration;
}

[Serializable]
public class HitDraItemLogic : BaseItemLogic {
    public List<HitDraEffectLogic> _effectLogics;
}

[Serializable]
public class TalentLogic {
    public int id;
    public string name;
    public string description;
    public ItemQuality quality;
}

[Serializable]
public class NpcLogic {
    public int id;
    public string name;
    public Dictionary<EventEditor.Task.Action.NpcAttrType, int> npcAttrs;
}

[Serializable]
public class SkillLogic {
    public int _id;
    public string Name;
    public List<int> _effectId;
    public int _overDistance;
    public int EffectTimes;
    public int _effectCount;
}

[Serializable]
public class CharacterLogic {
    public string _name;
    public int _id;
    public bool _isDead;
    public bool _isCaught;
    public Dictionary<AttrType, int> _attrs;
    public CharacterType _curType;
    public Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> r_RandPartnerAddFAttrs;
    public float BodyRate;
    public int curDefence;
    public Dictionary<FightAttrType, int> _fightAttrs;
    public int CurFightHp;
    public int CurAtkCount;
    public int AtkRound;
    public Dictionary<FightAttrType, int> _extraFightAttrs;
    public List<SpecialFightAttr> SpecialFightAttrs;
    public int ActPartnerId;
    public float GetDefValue;
    public bool NearDeath;
    public Dictionary<SpecialEffectType, AttrValue> specialAttr;
    public int foundFoodCount;
}

[Serializable]
public class PartnerLogic : CharacterLogic {
    public string desc;
    public Dictionary<EmotionType, int> emotions;
    public List<EmotionType> curEmotion;
    public CharacterState _characterState;
    public float _begRate;
    public int _lv;
    public string OriName;
    public float addExpRate;
    public Dictionary<ExpSkillType, float> _extraExpAttr;
    public MonsterType _monsterType;
    public List<SkillLogic> _extraSkills;
    public int _favorability;
    public int PreFavor;
    public int PreFavorLv;
    public int FavorLv;
    public List<int> UnlockedStory;
    public int KillCount;
    public int TeamKill;
    public int MendicityCount;
    public List<int> NewlyUnlockedStory;
    public int _followDistance;
    public int TotalDistance;
    public int FightDistance;
    public int BaseDistance;
    public int BaseLv;
}

[Serializable]
public class PlayerLogic : CharacterLogic {
    public Dictionary<ConsumablesType, int> Consumables;
    public EventEditor.Editor.CookEndState cookEnd;
    public List<string> occuredEvent;
    public int chosenReasoningPerson;
    public Dictionary<int, int> rdPartnerIds;
    public string curEventGuid;
    public List<EventNodeRecordPara> curEventNodeOptions;
    public bool hasTriggerFirstEvent;
    public string LastestEveGuid;
    public Dictionary<AttrType, float> _curEveAttr;
    public Dictionary<FightAttrType, float> _curEveFightAttr;
    public List<BaseItemLogic> _curEveItem;
    public List<PartnerLogic> _curEvePartner;
    public bool IsMainEve;
    public List<string> _finishedEveGuid;
    public int CurContinentId;
    public int TerrainId;
    public List<string> TraveledEvents;
    public List<string> OverMainEves;
    public List<string> SkipMainEves;
    public Dictionary<EveLvType, int> FinishEveLvCounts;
    public List<string> _unlockedEvents;
    public EveLvType _curEveLvType;
    public float PartnerEveRate;
    public float DieEveRate;
    public int MainEveIndex;
    public List<string> OverChoice;
    public List<int> OverPartnerDialog;
    public bool IsRestEve;
    public bool curEventCanReStart;
    public FightEndState curFightEndState;
    public List<GodLogic> calledGod;
    public List<CharacterLogic> reinedCharacters;
    public Dictionary<PartnerLogic, int> leavingCharacters;
    public List<int> defeatEnemy;
    public int WinCount;
    public int _teamKill;
    public List<BabelItemLogic> BabelItemLogics;
    public PartnerLogic CurHelpGod;
    public List<BaseItemLogic> items;
    public List<long> mailGotRewardIds;
    public List<NpcLogic> npcs;
    public List<PartnerLogic> partners;
    public List<PartnerLogic> caughtPartner;
    public int beginLeafCount;
    public string CurPartnerGrade;
    public new Dictionary<SpecialEffectType, AttrValue> specialAttr;
    public bool CanFreeRefreshSkill;
    public int PrayCount;
    public DateTime leftTime;
    public bool initOver;
    public List<TalentLogic> talents;
    public int extraTalentCount;
    public int refreshTalentCount;
    public int influenceDiceValue;
    public Dictionary<AttrType, int> talentBattleReward;
    public Dictionary<FightAttrType, int> talentBattleRewardFA;
    public int curTitleId;
    public int titleAddGetItemCountRate;
    public Dictionary<AttrType, int> titleInfAttr;
    public int titleInfGetSoulScoreDead;
    public WeatherType CurWeatherType;
    public WorkshopLv WorkshopLv;
    public int tribulation;
    public bool isTriDeadEvent;
    public int addTravelSpeedPerMonth;
    public float curTravelDistance;
    public int month;
    public bool isTriggerEndEvent;
    public bool isTriAbandon;
    public int aniId;
    public bool _isLastEvent;
    public string desc;
    public float babelItemEffectRate;
    public int CurTravelMonth;
    public int fatigueConsumed;
    public int talentExtraWinRate;
    public ValueTuple<int, int> diceOutMoreThanPara;
    public bool curPlayTimeAdded;
    public Dictionary<TravelAttrType, float> _travelAttrs;
    public float _travelSpeed;
    public int distance;
    public int CurTravelItems;
    public int TravelItemLimit;
    public int MinDistance;
    public List<int> curLifeRouletteEquips;
    public List<int> curLifeGetTitle;
    public List<RouletteEquip> curLifeGetSoulEquips;
    public float curLifeGetSoulScore;
    public bool willRebornByAd;
    public int willRebornByAdCount;
    public bool hasGetDoubleSoulScore;
    public Dictionary<AttrType, int> r_AttrInf;
    public Dictionary<FightAttrType, int> r_FAttrInf;
    public ValueTuple<int, int> r_AttrIncByFood;
    public int r_FightWinCount;
    public Dictionary<int, ValueTuple<int, int, int>> r_AddIncByFightWinCounts;
    public Dictionary<int, int> r_CostFatigueDistance;
    public Dictionary<int, ValueTuple<AttrType, int, int>> r_GetExtraAttrList;
    public Dictionary<AttrType, int> r_CanBlockAttrDec;
    public ValueTuple<int, int> r_DecRandEnemiesSpeed;
    public Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> r_AllPartnerAddFAttrs;
    public new Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> r_RandPartnerAddFAttrs;
    public Dictionary<AttrType, int> r_AddFewAttrs;
    public int r_RewardYuanAfterSpell;
    public int r_PartnerEveRate;
    public Dictionary<int, int> r_IncAimPartnerEveRate;
}

[Serializable]
public class GodLogic : CharacterLogic {
    public int appearRound;
}

[Serializable]
public class RideLogic : CharacterLogic { }

static class Peer {
    static string F(float f) { return f.ToString("R", CultureInfo.InvariantCulture); }
    static string L<T>(List<T> l) { return l == null ? "null" : string.Join(",", l.Select(x => Convert.ToInt64(x).ToString())); }
    static string S(List<string> l) { return l == null ? "null" : string.Join(",", l); }
    static string D<K, V>(Dictionary<K, V> d, Func<V, string> v) {
        return d == null ? "null" : string.Join(",", d.Select(e => Convert.ToInt64(e.Key) + ":" + v(e.Value)));
    }
    static string I(int i) { return i.ToString(CultureInfo.InvariantCulture); }
    static string B(bool b) { return b ? "1" : "0"; }

    static string Describe(GeneralInfo g, RouletteInfo r) {
        var sb = new StringBuilder();
        sb.Append("unlockedProfessionsList=").Append(L(g.unlockedProfessionsList)).Append('\n');
        sb.Append("achieves=").Append(string.Join(",", g.achieves.Select(a => a == null ? "null" : I(a.id) + "/" + B(a.hasReached) + "/" + B(a.hasGetReward)))).Append('\n');
        sb.Append("achieveProcessDic=").Append(D(g.achieveProcessDic, I)).Append('\n');
        sb.Append("manualItemDic=").Append(D(g.manualItemDic, l => "[" + L(l) + "]")).Append('\n');
        sb.Append("getManualRewardList=").Append(L(g.getManualRewardList)).Append('\n');
        sb.Append("curTitleId=").Append(I(g.curTitleId)).Append('\n');
        sb.Append("unlockedTalentList=").Append(L(g.unlockedTalentList)).Append('\n');
        sb.Append("curFightTimeScale=").Append(F(g.curFightTimeScale)).Append('\n');
        sb.Append("lastCharacterId=").Append(I(g.lastCharacterId)).Append('\n');
        sb.Append("finishGuides=").Append(L(g.finishGuides)).Append('\n');
        sb.Append("r_FightCount=").Append(I(g.r_FightCount)).Append('\n');
        sb.Append("r_UseItemCount=").Append(D(g.r_UseItemCount, I)).Append('\n');
        sb.Append("r_GetTotalAimTypeAttrValue=").Append(D(g.r_GetTotalAimTypeAttrValue, I)).Append('\n');
        sb.Append("r_KillAimTypeEnemyCount=").Append(D(g.r_KillAimTypeEnemyCount, I)).Append('\n');
        sb.Append("r_GetAimTypePartnerCount=").Append(D(g.r_GetAimTypePartnerCount, I)).Append('\n');
        sb.Append("r_GetMaxAttrs=").Append(D(g.r_GetMaxAttrs, I)).Append('\n');
        sb.Append("r_GetMaxFightAttrs=").Append(D(g.r_GetMaxFightAttrs, I)).Append('\n');
        sb.Append("defeatAimCharacterId=").Append(L(g.defeatAimCharacterId)).Append('\n');
        sb.Append("r_AimTypePartnerFightCounts=").Append(D(g.r_AimTypePartnerFightCounts, I)).Append('\n');
        sb.Append("r_PlaySpellGameCount=").Append(I(g.r_PlaySpellGameCount)).Append('\n');
        sb.Append("r_FinishAimEvents=").Append(S(g.r_FinishAimEvents)).Append('\n');
        sb.Append("r_PassWeatherCount=").Append(D(g.r_PassWeatherCount, I)).Append('\n');
        sb.Append("totals=").Append(I(g.totalPlayTime)).Append(',').Append(I(g.totalWinTime)).Append(',').Append(I(g.totalFinishGameCount)).Append('\n');
        sb.Append("AdRecord=").Append(D(g.AdRecord, I)).Append('\n');
        sb.Append("HasFreeAd=").Append(B(g.HasFreeAd)).Append('\n');
        sb.Append("FirstEveIndexDic=").Append(D(g.FirstEveIndexDic, I)).Append('\n');
        sb.Append("jump=").Append(B(g.hasJump2Tap)).Append(B(g.canShowJump2TapTip)).Append('\n');
        sb.Append("soul=").Append(F(r._soulScore)).Append(',').Append(F(r._canGetSoulScore)).Append(',').Append(F(r._soulLv)).Append(',').Append(I(r._soulAttrPoint)).Append('\n');
        sb.Append("_soulAttr=").Append(D(r._soulAttr, I)).Append('\n');
        sb.Append("hasNewUnlockEquipTip=").Append(B(r.hasNewUnlockEquipTip)).Append('\n');
        sb.Append("unlockWheelSlotsList=").Append(L(r.unlockWheelSlotsList)).Append('\n');
        sb.Append("_soulAttrPointLimit=").Append(I(r._soulAttrPointLimit)).Append('\n');
        foreach (var e in r.equipList) {
            sb.Append("equip=").Append(I(e.id)).Append('/').Append(e.name ?? "null").Append('/').Append(e.description ?? "null")
              .Append('/').Append((int)e.itemType).Append('/').Append(I(e.count)).Append('/').Append(I(e._usedCount))
              .Append('/').Append(I(e._basePrice)).Append('/').Append(e._equipLv == null ? "null" : I(e._equipLv._value) + ":" + I(e._equipLv._limit))
              .Append('/').Append(B(e.isEquiped)).Append(B(e.isUnlocked)).Append('/').Append(I(e.curWheelSlotId)).Append('\n');
        }
        sb.Append("MetNpcNames=").Append(S(r.MetNpcNames)).Append('\n');
        return sb.ToString();
    }

    static GeneralInfo SampleGeneral() {
        var g = new GeneralInfo();
        g.unlockedProfessionsList.AddRange(new[] { 0, 3 });
        g.achieves.Add(new AchieveLogic { id = 7, hasReached = true });
        g.achieves.Add(new AchieveLogic { id = 8, hasReached = true, hasGetReward = true });
        g.achieveProcessDic[AchieveActionType.A6] = 4;
        g.achieveProcessDic[AchieveActionType.A0] = 1;
        g.manualItemDic[ManualItemType.Title] = new List<int> { 50 };
        g.manualItemDic[ManualItemType.Partner] = new List<int> { 5, 6 };
        g.getManualRewardList.Add(2);
        g.curTitleId = 50;
        g.unlockedTalentList.Add(11);
        g.curFightTimeScale = 2f;
        g.lastCharacterId = 3;
        g.finishGuides.Add(GuideType.HitDragon);
        g.r_FightCount = 12;
        g.r_UseItemCount[ItemType.Food] = 3;
        g.r_GetTotalAimTypeAttrValue[AttrType.Luck] = 40;
        g.r_KillAimTypeEnemyCount[MonsterType.God] = 2;
        g.r_GetAimTypePartnerCount[MonsterType.High] = 1;
        g.r_GetMaxAttrs[AttrType.Wish] = 33;
        g.r_GetMaxFightAttrs[FightAttrType.Atk] = 30;
        g.defeatAimCharacterId.Add(101);
        g.r_AimTypePartnerFightCounts[MonsterType.Person] = 9;
        g.r_PlaySpellGameCount = 1;
        g.r_FinishAimEvents.Add("guid-a");
        g.r_PassWeatherCount[WeatherType.Snow] = 5;
        g.totalPlayTime = 8;
        g.totalWinTime = 2;
        g.totalFinishGameCount = 7;
        g.AdRecord[AdType.DoubleSoul] = 3;
        g.HasFreeAd = true;
        g.FirstEveIndexDic[0] = 2;
        g.canShowJump2TapTip = true;
        return g;
    }

    static RouletteInfo SampleRoulette() {
        var r = new RouletteInfo();
        r._soulScore = 42.5f;
        r._soulLv = 3;
        r._soulAttrPoint = 1;
        r._soulAttr[AttrType.Wish] = 0;
        r._soulAttr[AttrType.Luck] = 2;
        r.hasNewUnlockEquipTip = true;
        r.unlockWheelSlotsList.AddRange(new[] { 0, 1, 2, 5 });
        r.equipList.Add(new RouletteEquip { id = 41, name = "珠", description = null, itemType = ItemType.Equip, count = 1,
            _basePrice = 8, _equipLv = new LimitValue { _value = 3, _limit = 5 }, isEquiped = true, isUnlocked = true, curWheelSlotId = 4 });
        r.equipList.Add(new RouletteEquip { id = 42, name = "镜", description = "照", _equipLv = new LimitValue { _value = 1, _limit = 5 }, curWheelSlotId = -1 });
        r.MetNpcNames.Add("甲");
        return r;
    }

    static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        var f = new BinaryFormatter();
        if (args.Length == 1 && args[0] == "describe") {
            Console.Write(Describe(SampleGeneral(), SampleRoulette()));
            return 0;
        }
        if (args.Length == 2 && args[0] == "write") {
            using (var s = File.Create(Path.Combine(args[1], "GeneralInfo"))) f.Serialize(s, SampleGeneral());
            using (var s = File.Create(Path.Combine(args[1], "RouletteInfo"))) f.Serialize(s, SampleRoulette());
            return 0;
        }
        if (args.Length == 2 && args[0] == "check") {
            GeneralInfo g;
            RouletteInfo r;
            using (var s = File.OpenRead(Path.Combine(args[1], "GeneralInfo"))) g = (GeneralInfo)f.Deserialize(s);
            using (var s = File.OpenRead(Path.Combine(args[1], "RouletteInfo"))) r = (RouletteInfo)f.Deserialize(s);
            Console.Write(Describe(g, r));
            return 0;
        }
        if (args.Length == 3 && args[0] == "echo") {
            object o;
            using (var s = File.OpenRead(args[1])) o = f.Deserialize(s);
            if (!(o is PlayerLogic)) { Console.Error.WriteLine("not a PlayerLogic: " + o.GetType()); return 1; }
            using (var s = File.Create(args[2])) f.Serialize(s, o);
            return 0;
        }
        Console.Error.WriteLine("usage: describe | write DIR | check DIR | echo IN OUT");
        return 2;
    }
}
}
