// The saved classes of the three saves, as the game declares them, for .NET peers of the tests and
// benchmarks. Compiled with mcs together with a peer's program into an assembly named Halvek 1.0.0.0;
// self-contained (no entry point, nothing but the classes, their enums and the assembly version).
// Fields a base class keeps private are private here too, so that BinaryFormatter writes them as
// "Base+field" exactly as the game's saves hold them; their properties give the peers access.
using System;
using System.Collections.Generic;
using System.Reflection;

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
    int id;
    string name;
    string description;
    [NonSerialized] object icon;
    ItemType itemType;
    int count = 1;
    int _usedCount;

    public int Id { get { return id; } set { id = value; } }
    public string Name { get { return name; } set { name = value; } }
    public string Description { get { return description; } set { description = value; } }
    public object Icon { get { return icon; } set { icon = value; } }
    public ItemType ItemType { get { return itemType; } set { itemType = value; } }
    public int Count { get { return count; } set { count = value; } }
    public int UsedCount { get { return _usedCount; } set { _usedCount = value; } }
}

[Serializable]
public class ItemLogic : BaseItemLogic {
    int _basePrice;

    public int BasePrice { get { return _basePrice; } set { _basePrice = value; } }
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
    string _name;
    int _id;
    bool _isDead;
    bool _isCaught;
    Dictionary<AttrType, int> _attrs = new Dictionary<AttrType, int>();
    CharacterType _curType;
    Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> r_RandPartnerAddFAttrs = new Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>>();
    public float BodyRate = 1;
    int curDefence;
    Dictionary<FightAttrType, int> _fightAttrs = new Dictionary<FightAttrType, int>();
    public int CurFightHp;
    public int CurAtkCount;
    public int AtkRound = 1;
    Dictionary<FightAttrType, int> _extraFightAttrs = new Dictionary<FightAttrType, int>();
    public List<SpecialFightAttr> SpecialFightAttrs = new List<SpecialFightAttr>();
    public int ActPartnerId;
    public float GetDefValue;
    public bool NearDeath;
    Dictionary<SpecialEffectType, AttrValue> specialAttr = new Dictionary<SpecialEffectType, AttrValue>();
    int foundFoodCount;

    public string Name { get { return _name; } set { _name = value; } }
    public int Id { get { return _id; } set { _id = value; } }
    public bool IsDead { get { return _isDead; } set { _isDead = value; } }
    public bool IsCaught { get { return _isCaught; } set { _isCaught = value; } }
    public Dictionary<AttrType, int> Attrs { get { return _attrs; } set { _attrs = value; } }
    public CharacterType CurType { get { return _curType; } set { _curType = value; } }
    public Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> R_RandPartnerAddFAttrs { get { return r_RandPartnerAddFAttrs; } set { r_RandPartnerAddFAttrs = value; } }
    public int CurDefence { get { return curDefence; } set { curDefence = value; } }
    public Dictionary<FightAttrType, int> FightAttrs { get { return _fightAttrs; } set { _fightAttrs = value; } }
    public Dictionary<FightAttrType, int> ExtraFightAttrs { get { return _extraFightAttrs; } set { _extraFightAttrs = value; } }
    public Dictionary<SpecialEffectType, AttrValue> SpecialAttr { get { return specialAttr; } set { specialAttr = value; } }
    public int FoundFoodCount { get { return foundFoodCount; } set { foundFoodCount = value; } }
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

}
