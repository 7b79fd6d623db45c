/*
 * Declares the enumerations of characters, fights, weather and events through HALVEK_ENUM, which
 * takes the namespace, the type name and then the enumerators.
 */
#pragma once

// Enumerations of the run state. Values are frozen: saves store them.

#include "data/config/EnumTraits.h"

// The names carry no explicit numbers, so reordering or inserting one can change what values in
// existing saves mean.
HALVEK_ENUM(Halvek::Logic, AttrType, Wish, Luck, Fatigue, Willpower, FatigueLimit, None)
HALVEK_ENUM(Halvek::Logic, FightAttrType, Hp, HpLimit, Atk, Defence, AtkAimCount, AtkSpeed, Crit, CritDamage, OriAtkProcess,
            DefRate, FirstRoundAim, None)
HALVEK_ENUM(Halvek::Logic, ConsumablesType, Money, WishPower, Soul)
HALVEK_ENUM(Halvek::Logic, EmotionType, Happiness, Anger, Sadness, Fear, Love, Resentment, Desire)
HALVEK_ENUM(Halvek::Logic, CharacterState, Normal, Begging)
HALVEK_ENUM(Halvek, WeatherType, Normal, Snow, Drizzle, Sandstorm, Misty, Rainstorm)
HALVEK_ENUM(Halvek, FightEndState, Win, Lose, Draw)
HALVEK_ENUM(Halvek::UI, ManualItemType, Title, Partner)
HALVEK_ENUM(EventEditor::Editor, CookEndState, Escape, Done)
HALVEK_ENUM(EventEditor::Task::Action, NpcAttrType, Favorability)
