#pragma once

// Enumerations of the configuration records. Values are frozen: content and saves store them.

#include "data/config/EnumTraits.h"
#include "data/logic/LogicEnums.h"

// Shared
HALVEK_ENUM(Halvek::Config, ItemType, RestDrop, Pray, Equip, Formula, Food, MedicinalMat, Workshop, Blueprint, Sutra, HitDra,
            Mission, Babel, RouletteEquip)
HALVEK_ENUM(Halvek::Config, ItemQuality, White, Blue, PurPle, Orange, Red)
HALVEK_ENUM(Halvek::Config, CompareType, Equal, Less, More, LessEqual, MoreEqual)
HALVEK_ENUM(Halvek::Config, HistoryConditionType, Fight, FightAttr, Distance)
HALVEK_ENUM(Halvek::Config, ExtraFightAttr, ExtraDamage, RemoveDefence)
HALVEK_ENUM(Halvek::Config, MendicityResult, SuperSuccess, GoodSuccess, NormalSuccess, Failed)
HALVEK_ENUM(Halvek::Config, CharacterUnlockConditionType, None, WinTime, PlayTime, GetAimItem, Achieve, KillEnemy)
HALVEK_ENUM(Halvek::Config, StandPoint, Good, Bad)
// Characters
HALVEK_ENUM(Halvek::Config, CharacterType, Mortal, Varnholt, Monster)
HALVEK_ENUM(Halvek::Config, SpecialFightAttr, AtkTwice, Shadow, ActPartner, PerfectDef, BeatBack, NearDeath, GetDef, Disarm,
            Guard, AtkToDef)
HALVEK_ENUM(Halvek::Config, SpecialEffectType, BagCount, RescuedRate, FindFoodCount)
HALVEK_ENUM(Halvek::Config, MonsterType, Primary, High, God, Person, None)
HALVEK_ENUM(Halvek::Config, EveLvType, Normal, Middle, Hard, Hardest)
HALVEK_ENUM(Halvek::Config, WorkshopLv, Normal, Middle, High)
HALVEK_ENUM(Halvek::Config, TravelAttrType, Speed, CostFatigue)
HALVEK_ENUM(Halvek::Config, ExpSkillType, Travel, Fight)
// Items
HALVEK_ENUM(Halvek::Config, EquipType, Battle, Event, Help)
HALVEK_ENUM(Halvek::Config, EquipHelpType, Beg)
HALVEK_ENUM(Halvek::Config, UnlockCondition, FinishEvent, Meet)
HALVEK_ENUM(Halvek::Config, BabelItemType, Help, Props)
HALVEK_ENUM(Halvek::Config, TerrainType, City, Village, Forest)
HALVEK_ENUM(Halvek::Config, BabelEffectType, KillEnemy, IgnorePunishment, ExtraAttr, AppearBattle, ImmuneEnemyAttack,
            EnemyCanNotAttack, RevertSelfHp, HurtRandEnemy, SelfGetShield, BreakEnemyShield, ReduceRandEnemyHp)
HALVEK_ENUM(Halvek::Config, HitDraEffectType, Fever, Damage, HoldTime)
HALVEK_ENUM(Halvek::Config, HoldTimeType, Once, Duration, Forever)
// Events, travel, areas
HALVEK_ENUM(Halvek::Config, TravelItemType, Item, Branch, Npc, Building, Area)
HALVEK_ENUM(Halvek::Config, EveTag, Partner, EasyDie)
HALVEK_ENUM(Halvek::Config, PartnerConType, Count, AimGroup)
HALVEK_ENUM(Halvek::Config, EveBuildingType, Inn, Shop, Fight, Theater, Manufacture, PickUpMat, BabelTree, FolkHouse)
HALVEK_ENUM(Halvek::Config, ExistType, Always, SomeMinutes)
HALVEK_ENUM(Halvek::Config, BuildingEffect, SmallGame, Deal, Recovery, Refine, GetItem, AdvancedDeal, GetReward, WishPowerShop,
            FolkHouse)
HALVEK_ENUM(Halvek::Config, InteractionType, GetMatFromGround, SmallGame, Shop, EnterNormalInn, EnterAdvancedInn, GetTreeMat, Tip,
            ShopAfterTip, RestAfterTip, GetMatFromBrook, FightWildlife, WishPowerShop, FolkHouse)
HALVEK_ENUM(Halvek::Config, MissionType, Main, Normal, Other)
HALVEK_ENUM(Halvek::Config, MissionCondition, Collect, Talk, Fight, Building)
HALVEK_ENUM(Halvek::Config, DeliveryType, None, Person, Area)
HALVEK_ENUM(Halvek::Config, DeliveryNpc, MysteryMan)
HALVEK_ENUM(Halvek::Config, RewardType, Item, Consumables)
HALVEK_ENUM(Halvek::Config, DialogConditionType, PartnerCount, AimPartner)
HALVEK_ENUM(Halvek::Config, ClockTimeType, Morning, DayTime, Night)
HALVEK_ENUM(Halvek::Config, MoveDirection, Up, Down, Left, Right)
// Meta progression, challenges
HALVEK_ENUM(Halvek::Config, AchieveActionMainType, InterBuildings, CharacterAction, FinishMis)
HALVEK_ENUM(Halvek::Config, AchieveActionType, BuildType_Shopping, BuildType_Rest, CharacterType_Refine, CharacterType_Pick,
            CharacterType_PlayMiniGame, CharacterType_Defeat, CharacterType_Dead, CharacterType_GetSoulEquip,
            CharacterType_GetNewCharacter, FinishEvent_Travel, FinishEvent_Main, CharacterType_FixedTeamType,
            CharacterType_GetApprentice, CharacterType_TravelDis, CharacterType_DiceOutSuccess, CharacterType_DiceOutGreater,
            CharacterType_GetAimApprentice0, CharacterType_DefeatAimEnemy, CharacterType_WinCount)
HALVEK_ENUM(Halvek::Config, AchieveActionTarget, Collections, MiniGame, Battle, Buildings, Apprentice, Dead)
HALVEK_ENUM(Halvek::Config, AchieveRewardType, SoulEquip, SoulScore, Title, Character, UnlockWheelSlot)
HALVEK_ENUM(Halvek::Config, UnlockConditionType, PlayGameCount, FinishGameCount)
HALVEK_ENUM(Halvek::Config, RUnlockConditionType, Fight, GetTotalAtt, KillAimTypeEnemy, GetAimTypePartner, DieSomeTime,
            CharacterAttrReach, DefeatAimEnemy, AimTypePartnerFight, PlaySpellGame, FinishEvent, UseItem, PassWeather,
            CharacterFightAttrReach, PlayCount)
HALVEK_ENUM(Halvek::Config, BuddhaConditionType, KillCount, Distance, Attr, FightScore, DefeatAimEnemy)
HALVEK_ENUM(Halvek::Config, BuddhaLevel, Low, Middle, High)
HALVEK_ENUM(Halvek::Config, AstEveType, Small, Middle, Large)
HALVEK_ENUM(Halvek::Config, AstEveResultType, Good, Bad)
HALVEK_ENUM(Halvek::Config, MainStarType, Treasure, Reputation, Strength)
HALVEK_ENUM(Halvek::Config, AuxStarType, VeryGood, MiddleGood, LittleGood, Normal, Bad, VeryBad)
HALVEK_ENUM(Halvek::Config, HopefulState, Good, Bad)
HALVEK_ENUM(Halvek::Config, AnswerState, Good, Bad)
// Effects
HALVEK_ENUM(Halvek::Config, EffectType, Attribute, GetPartner, BeCaught, Emotion, RemovePartner, PlayerDie, FightAttribute,
            FirstPartnerFightAttr, AllPartnerFightAttr, GetPartnerGameBaseCountChange, AimPartnerFightAttr, AddPartnerExpIncSpeed,
            GetAttrByConsumeTi, AddItemEffect, SetAverageAttr, AddTravelSpeedPerMonth, CopySelf, InfluenceDice,
            GetAttrAfterBattleWin, GetAttrAfterUseFood, AtkIncAfterFightWin, ConsumeStrengDecInSandstorm, GetExtraAttr,
            BlockAttrDec, DecEnemySpeed, AddAllPartnerAttr, AddRandPartnerAttr, GetFewAttrWhileAttrEmpty,
            GetWishAttrAfterMiniGame, IncPartnerEventOccurRate, IncAimPartnerEventOccurRate, DiceOutMoreThan, DiceWinRateAdd,
            GetFAttrAfterBattleWin, GetAttrByEvent, GetFAttrByEvent, TitleAddGetItemCountRate, TitleGetAttrFinishMainEvent,
            TitleGetFAttrEquipedREquips, TitleGetSoulScoreDead)
HALVEK_ENUM(Halvek::Config, EventType, Event_All, Event_Main, Event_Travel)
HALVEK_ENUM(Halvek::Config, ConditionType, Attribute, HasAimPartner, PartnerCount, PartnerFight, EveryEat, WinCount, Weather,
            Rate, Fight)
HALVEK_ENUM(Halvek::Config, EffectRole, Self, AllPartner, AimPartner, AllEnemies, AtkAim, AtkSelf)
HALVEK_ENUM(Halvek::Config, LimitConditionType, OnlyPartner, LimitAttr, Rate, Atk, PerRound, DuraRound, EnemiesCount,
            LimitMonsType, TurnDamage)
