#pragma once

#include "data/config/EnumTraits.h"

// The kinds of configuration asset; the asset of a kind is the one named exactly like the member.
HALVEK_ENUM(Halvek::Mgr, ConfigType, PartnerConfig, TalentConfig, EquipConfig, SpellConfig, PrayConfig, ChatConfig,
            RestDropConfig, FormulaConfig, FoodConfig, MendicityConfig, ReasoningNpcConfig, GodConfig, PrimarySkillConfig,
            BottleInfoConfig, RouletteConfig, CharacterTempConfig, MedicinalMatConfig, WorkshopConfig, AstrologyConfig,
            ContinentConfig, EveBuildingConfig, MissionConfig, DailyEveConfig, MainMissionConfig, BlueprintConfig, ShopConfig,
            HitDragonConfig, PharmacyConfig, SutraConfig, MisItemConfig, BabelConfig, BegConfig, TravelConfig, EveLvConfig,
            AchieveConfig, ManualRewardConfig, BuddhaConfig, PartnerDialogConfig, TitleConfig, LimitBuddhaConfig)
