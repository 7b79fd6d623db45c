/*
 * Maps the C++ save records onto the class, member and enum names of the saved object graph. Each
 * SaveClass specialisation holds a class name, a Root type and a Fields function that hands a
 * visitor one name and member reference at a time, so one list can serve both reading and writing.
 * Derived classes finish their list by calling a base's Inherited, which shows the same base
 * members under the names they take inside a derived object. For the two polymorphic families,
 * items and characters, SaveHierarchy goes from an object to its exact type or from a saved name
 * to a new object, so that the matching Fields list is used.
 */
#pragma once

// The saved classes of the three saves: their .NET names and members in the order BinaryFormatter writes
// them. A class's own members come first, in declaration order; then the public members of its bases
// under their names; then the private members of each base, nearest base first, as "Base+name". A base
// member is private when its name starts with an underscore or the class reads it through a property
// (content/FORMAT.md lists them).

#include "data/logic/BabelEffectLogic.h"
#include "data/logic/BabelItemLogic.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/GodLogic.h"
#include "data/logic/HitDraItemLogic.h"
#include "data/logic/ItemLogic.h"
#include "data/logic/NpcLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/SkillLogic.h"
#include "data/logic/TalentLogic.h"
#include "data/logic/WorkshopLogic.h"
#include "data/save/NrbfMap.h"

#include <memory>
#include <string_view>
#include <typeinfo>

// Each line pairs a C++ enum with its full .NET name, the namespaces joined by dots instead of
// "::". The string belongs to the save format and the first argument to the C++ code, so renaming
// or moving an enum in C++ must leave its string as it is. The lines stand at global scope, which
// is why the enums are fully qualified; not all of them live under Halvek.
HALVEK_SAVE_ENUM(Halvek::Logic::AttrType, "Halvek.Logic.AttrType")
HALVEK_SAVE_ENUM(Halvek::Logic::FightAttrType, "Halvek.Logic.FightAttrType")
HALVEK_SAVE_ENUM(Halvek::Logic::ConsumablesType, "Halvek.Logic.ConsumablesType")
HALVEK_SAVE_ENUM(Halvek::Logic::EmotionType, "Halvek.Logic.EmotionType")
HALVEK_SAVE_ENUM(Halvek::Logic::CharacterState, "Halvek.Logic.CharacterState")
HALVEK_SAVE_ENUM(Halvek::Logic::AdType, "Halvek.Logic.AdType")
HALVEK_SAVE_ENUM(Halvek::WeatherType, "Halvek.WeatherType")
HALVEK_SAVE_ENUM(Halvek::FightEndState, "Halvek.FightEndState")
HALVEK_SAVE_ENUM(Halvek::UI::ManualItemType, "Halvek.UI.ManualItemType")
HALVEK_SAVE_ENUM(Halvek::UI::GuideType, "Halvek.UI.GuideType")
HALVEK_SAVE_ENUM(EventEditor::Editor::CookEndState, "EventEditor.Editor.CookEndState")
HALVEK_SAVE_ENUM(EventEditor::Task::Action::NpcAttrType, "EventEditor.Task.Action.NpcAttrType")
HALVEK_SAVE_ENUM(Halvek::Config::ItemType, "Halvek.Config.ItemType")
HALVEK_SAVE_ENUM(Halvek::Config::ItemQuality, "Halvek.Config.ItemQuality")
HALVEK_SAVE_ENUM(Halvek::Config::CharacterType, "Halvek.Config.CharacterType")
HALVEK_SAVE_ENUM(Halvek::Config::SpecialFightAttr, "Halvek.Config.SpecialFightAttr")
HALVEK_SAVE_ENUM(Halvek::Config::SpecialEffectType, "Halvek.Config.SpecialEffectType")
HALVEK_SAVE_ENUM(Halvek::Config::MonsterType, "Halvek.Config.MonsterType")
HALVEK_SAVE_ENUM(Halvek::Config::EveLvType, "Halvek.Config.EveLvType")
HALVEK_SAVE_ENUM(Halvek::Config::WorkshopLv, "Halvek.Config.WorkshopLv")
HALVEK_SAVE_ENUM(Halvek::Config::TravelAttrType, "Halvek.Config.TravelAttrType")
HALVEK_SAVE_ENUM(Halvek::Config::ExpSkillType, "Halvek.Config.ExpSkillType")
HALVEK_SAVE_ENUM(Halvek::Config::BabelItemType, "Halvek.Config.BabelItemType")
HALVEK_SAVE_ENUM(Halvek::Config::BabelEffectType, "Halvek.Config.BabelEffectType")
HALVEK_SAVE_ENUM(Halvek::Config::HitDraEffectType, "Halvek.Config.HitDraEffectType")
HALVEK_SAVE_ENUM(Halvek::Config::HoldTimeType, "Halvek.Config.HoldTimeType")
HALVEK_SAVE_ENUM(Halvek::Config::AchieveActionType, "Halvek.Config.AchieveActionType")

namespace Halvek::Save {

// The part common to the SaveClass specialisations below; the macro is undefined again at the end
// of the header. ROOT is the class itself for a type that stands alone, and the top of the family
// for a polymorphic one: BaseItemLogic for the items, CharacterLogic for the characters. Those two
// are the types that have a SaveHierarchy here, so a derived class that named itself as Root would
// lose its link to the family's type lookup.
#define HALVEK_SAVE_CLASS(TYPE, NAME, ROOT)                                                                                      \
    static constexpr const char* name = NAME;                                                                                    \
    using Root = ROOT;

// The simplest form of a schema: no bases, so Fields is the whole record. The visitor type V must
// be callable with a name and a reference to every member type in the list. The reference to c is
// mutable so that a visitor can also fill the members; a caller that holds a const object has to
// obtain a mutable reference before it can call Fields.
template <>
struct SaveClass<Logic::AchieveLogic> {
    HALVEK_SAVE_CLASS(Logic::AchieveLogic, "Halvek.Logic.AchieveLogic", Logic::AchieveLogic)
    template <class V>
    static void Fields(V& v, Logic::AchieveLogic& c)
    {
        v("id", c.id);
        v("hasReached", c.hasReached);
        v("hasGetReward", c.hasGetReward);
    }
};

// A flat record of 30 members with no inherited part. The strings are the saved names and the
// right-hand sides the C++ members; they match letter for letter here, including the mix of lower
// case, upper case and "r_" starts. A C++ member may be renamed freely as long as its string
// stays.
template <>
struct SaveClass<Logic::GeneralInfo> {
    HALVEK_SAVE_CLASS(Logic::GeneralInfo, "Halvek.Logic.GeneralInfo", Logic::GeneralInfo)
    template <class V>
    static void Fields(V& v, Logic::GeneralInfo& c)
    {
        v("unlockedProfessionsList", c.unlockedProfessionsList);
        v("achieves", c.achieves);
        v("achieveProcessDic", c.achieveProcessDic);
        v("manualItemDic", c.manualItemDic);
        v("getManualRewardList", c.getManualRewardList);
        v("curTitleId", c.curTitleId);
        v("unlockedTalentList", c.unlockedTalentList);
        v("curFightTimeScale", c.curFightTimeScale);
        v("lastCharacterId", c.lastCharacterId);
        v("finishGuides", c.finishGuides);
        v("r_FightCount", c.r_FightCount);
        v("r_UseItemCount", c.r_UseItemCount);
        v("r_GetTotalAimTypeAttrValue", c.r_GetTotalAimTypeAttrValue);
        v("r_KillAimTypeEnemyCount", c.r_KillAimTypeEnemyCount);
        v("r_GetAimTypePartnerCount", c.r_GetAimTypePartnerCount);
        v("r_GetMaxAttrs", c.r_GetMaxAttrs);
        v("r_GetMaxFightAttrs", c.r_GetMaxFightAttrs);
        v("defeatAimCharacterId", c.defeatAimCharacterId);
        v("r_AimTypePartnerFightCounts", c.r_AimTypePartnerFightCounts);
        v("r_PlaySpellGameCount", c.r_PlaySpellGameCount);
        v("r_FinishAimEvents", c.r_FinishAimEvents);
        v("r_PassWeatherCount", c.r_PassWeatherCount);
        v("totalPlayTime", c.totalPlayTime);
        v("totalWinTime", c.totalWinTime);
        v("totalFinishGameCount", c.totalFinishGameCount);
        v("AdRecord", c.AdRecord);
        v("HasFreeAd", c.HasFreeAd);
        v("FirstEveIndexDic", c.FirstEveIndexDic);
        v("hasJump2Tap", c.hasJump2Tap);
        v("canShowJump2TapTip", c.canShowJump2TapTip);
    }
};

// The underscores stay as plain parts of the names. A class's own private members are not
// prefixed; the "Class+" form appears only when a derived class holds them, and nothing in this
// header derives from this type.
template <>
struct SaveClass<Other::LimitValue> {
    HALVEK_SAVE_CLASS(Other::LimitValue, "Halvek.Other.LimitValue", Other::LimitValue)
    template <class V>
    static void Fields(V& v, Other::LimitValue& c)
    {
        v("_value", c._value);
        v("_limit", c._limit);
    }
};

template <>
struct SaveClass<Other::AttrValue> {
    HALVEK_SAVE_CLASS(Other::AttrValue, "Halvek.Other.AttrValue", Other::AttrValue)
    template <class V>
    static void Fields(V& v, Other::AttrValue& c)
    {
        v("fixedValue", c.fixedValue);
        v("perValue", c.perValue);
    }
};

// Has two lists for the same six members. Fields applies when the object is exactly a
// BaseItemLogic and uses bare names such as "id"; Inherited applies inside any derived item, where
// that member is called "BaseItemLogic+id". A member added to the class must go into both lists at
// the same position, or it is kept for one kind of object and lost for the other.
template <>
struct SaveClass<Logic::BaseItemLogic> {
    HALVEK_SAVE_CLASS(Logic::BaseItemLogic, "Halvek.Logic.BaseItemLogic", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::BaseItemLogic& c)
    {
        v("id", c.id);
        v("name", c.name);
        v("description", c.description);
        v("itemType", c.itemType);
        v("count", c.count);
        v("_usedCount", c._usedCount);
    }
    // As a derived class holds them: all private, as "BaseItemLogic+name".
    template <class V>
    static void Inherited(V& v, Logic::BaseItemLogic& c)
    {
        // The prefix is the short class name without its namespace: "BaseItemLogic+id", not
        // "Halvek.Logic.BaseItemLogic+id". It names the class that declares the member, so it
        // stays the same however many levels lie between that class and the object.
        v("BaseItemLogic+id", c.id);
        v("BaseItemLogic+name", c.name);
        v("BaseItemLogic+description", c.description);
        v("BaseItemLogic+itemType", c.itemType);
        v("BaseItemLogic+count", c.count);
        v("BaseItemLogic+_usedCount", c._usedCount);
    }
};

// The middle level of the item family. A plain ItemLogic has seven members: its own "_basePrice",
// then the six of BaseItemLogic with their prefix. Root is BaseItemLogic, not ItemLogic, because
// the family shares the single SaveHierarchy of its top class.
template <>
struct SaveClass<Logic::ItemLogic> {
    HALVEK_SAVE_CLASS(Logic::ItemLogic, "Halvek.Logic.ItemLogic", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::ItemLogic& c)
    {
        v("_basePrice", c._basePrice);
        SaveClass<Logic::BaseItemLogic>::Inherited(v, c);
    }
    // For classes below ItemLogic: "_basePrice" becomes "ItemLogic+_basePrice", and the
    // BaseItemLogic part follows, which keeps the nearest base first. Chaining the two calls gives
    // the right order only while neither base has a public saved member. A public one would have
    // to come before all the prefixed names of both bases, so the lists would then need splitting
    // into a public and a private pass.
    template <class V>
    static void Inherited(V& v, Logic::ItemLogic& c)
    {
        v("ItemLogic+_basePrice", c._basePrice);
        SaveClass<Logic::BaseItemLogic>::Inherited(v, c);
    }
};

// Makes the schema of an item class that adds no saved member of its own. #KIND turns the argument
// into text and the adjacent literals join, so DropItemLogic gives "Halvek.Logic.DropItemLogic".
// KIND must derive from ItemLogic, since c is passed on as one, and its record is the seven
// prefixed members: "ItemLogic+_basePrice" and six "BaseItemLogic+" names. The expansion ends in
// its own semicolon, so the uses carry none.
#define HALVEK_SAVE_ITEM_KIND(KIND)                                                                                              \
    template <>                                                                                                                  \
    struct SaveClass<Logic::KIND> {                                                                                              \
        HALVEK_SAVE_CLASS(Logic::KIND, "Halvek.Logic." #KIND, Logic::BaseItemLogic)                                              \
        template <class V>                                                                                                       \
        static void Fields(V& v, Logic::KIND& c)                                                                                 \
        {                                                                                                                        \
            SaveClass<Logic::ItemLogic>::Inherited(v, c);                                                                        \
        }                                                                                                                        \
    };
// A kind added to this list also needs a line in Visit, Create and Read of
// SaveHierarchy<BaseItemLogic>. Without them Visit hands the object on as a plain ItemLogic,
// Create returns null for its name, and Read would look for the bare BaseItemLogic names. A kind
// that has saved members of its own needs a full specialisation instead, as RouletteEquip has.
HALVEK_SAVE_ITEM_KIND(DropItemLogic)
HALVEK_SAVE_ITEM_KIND(PrayItemLogic)
HALVEK_SAVE_ITEM_KIND(EquipLogic)
HALVEK_SAVE_ITEM_KIND(FormulaItemLogic)
HALVEK_SAVE_ITEM_KIND(FoodLogic)
HALVEK_SAVE_ITEM_KIND(BlueprintLogic)
HALVEK_SAVE_ITEM_KIND(SutraLogic)
HALVEK_SAVE_ITEM_KIND(MedicinalMatLogic)
#undef HALVEK_SAVE_ITEM_KIND

template <>
struct SaveClass<Logic::RouletteEquip> {
    // Three levels deep: four own members, then "ItemLogic+_basePrice", then the six
    // "BaseItemLogic+" members, eleven in all. The call goes to ItemLogic's Inherited alone, which
    // brings in the BaseItemLogic part itself; calling that one here too would list those six
    // twice.
    HALVEK_SAVE_CLASS(Logic::RouletteEquip, "Halvek.Logic.RouletteEquip", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::RouletteEquip& c)
    {
        v("_equipLv", c._equipLv);
        // The spelling "isEquiped" is the saved name. Correcting it in the string would stop it
        // from matching the member in the save.
        v("isEquiped", c.isEquiped);
        v("isUnlocked", c.isUnlocked);
        v("curWheelSlotId", c.curWheelSlotId);
        SaveClass<Logic::ItemLogic>::Inherited(v, c);
    }
};

// A standalone record, not an item. Its member MonsterType has the same name as an enum in Config,
// but the string here is the name of the member; the name of the enum type is given separately in
// the enum table above.
template <>
struct SaveClass<Config::KillEnemyPara> {
    HALVEK_SAVE_CLASS(Config::KillEnemyPara, "Halvek.Config.KillEnemyPara", Config::KillEnemyPara)
    template <class V>
    static void Fields(V& v, Config::KillEnemyPara& c)
    {
        v("KillRate", c.KillRate);
        v("MonsterType", c.MonsterType);
        v("Count", c.Count);
    }
};

// Root is the class itself, so although effects belong with the Babel items they are not part of
// the item family and need no line in its SaveHierarchy.
template <>
struct SaveClass<Logic::BabelEffectLogic> {
    HALVEK_SAVE_CLASS(Logic::BabelEffectLogic, "Halvek.Logic.BabelEffectLogic", Logic::BabelEffectLogic)
    template <class V>
    static void Fields(V& v, Logic::BabelEffectLogic& c)
    {
        v("_effectType", c._effectType);
        v("_killEnemyParas", c._killEnemyParas);
        v("_fightAttr", c._fightAttr);
        v("_valueX", c._valueX);
        v("_valueY", c._valueY);
    }
};

// Sits directly on BaseItemLogic, so it ends with that class's Inherited and not with ItemLogic's.
// Its record has no "ItemLogic+_basePrice"; the price it saves is its own "_price". With six own
// members and six inherited ones it has twelve.
template <>
struct SaveClass<Logic::BabelItemLogic> {
    HALVEK_SAVE_CLASS(Logic::BabelItemLogic, "Halvek.Logic.BabelItemLogic", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::BabelItemLogic& c)
    {
        v("_consumablesType", c._consumablesType);
        v("_price", c._price);
        v("_itemQuality", c._itemQuality);
        v("_babelItemType", c._babelItemType);
        v("_effectLogics", c._effectLogics);
        v("itemIsUsed", c.itemIsUsed);
        SaveClass<Logic::BaseItemLogic>::Inherited(v, c);
    }
};

// Shares the member name "_effectType" with BabelEffectLogic. The two do not clash, because names
// need to be distinct only within one class, and each class has its own list.
template <>
struct SaveClass<Logic::HitDraEffectLogic> {
    HALVEK_SAVE_CLASS(Logic::HitDraEffectLogic, "Halvek.Logic.HitDraEffectLogic", Logic::HitDraEffectLogic)
    template <class V>
    static void Fields(V& v, Logic::HitDraEffectLogic& c)
    {
        v("_effectType", c._effectType);
        v("_value", c._value);
        v("_holdTimeType", c._holdTimeType);
        v("_duration", c._duration);
    }
};

// One own member followed by the six of BaseItemLogic. As with BabelItemLogic, ItemLogic is not
// among its bases here, so no base price is listed.
template <>
struct SaveClass<Logic::HitDraItemLogic> {
    HALVEK_SAVE_CLASS(Logic::HitDraItemLogic, "Halvek.Logic.HitDraItemLogic", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::HitDraItemLogic& c)
    {
        v("_effectLogics", c._effectLogics);
        SaveClass<Logic::BaseItemLogic>::Inherited(v, c);
    }
};

// Adds no member, yet its record differs from that of a plain BaseItemLogic: the same six values
// are called "BaseItemLogic+id" and so on, instead of "id". This is why an item must be handled by
// its exact type and not through the base's Fields.
template <>
struct SaveClass<Logic::WorkshopLogic> {
    HALVEK_SAVE_CLASS(Logic::WorkshopLogic, "Halvek.Logic.WorkshopLogic", Logic::BaseItemLogic)
    template <class V>
    static void Fields(V& v, Logic::WorkshopLogic& c)
    {
        SaveClass<Logic::BaseItemLogic>::Inherited(v, c);
    }
};

// Links the item family's objects and saved names to their schemas. Create turns a class name into
// an empty object, Read fills an existing object, and Visit passes an object on with its real
// type. The three functions list the same fourteen classes, BaseItemLogic and ItemLogic included,
// and must be extended together.
template <>
struct SaveHierarchy<Logic::BaseItemLogic> {
    // Calls f exactly once, with c cast to its real type, so that f, usually generic, can pick
    // SaveClass by the static type it receives. Since the calls are returned from a void function,
    // f must return void for every class listed. It must also compile for all of them, whichever
    // one c turns out to be.
    template <class F>
    static void Visit(const Logic::BaseItemLogic& c, F&& f)
    {
        // typeid on a reference to a polymorphic object gives the type of the object itself, not
        // of the reference. The tests below compare for equality, so a class matches only its own
        // line and never that of a base.
        const std::type_info& t = typeid(c);
        if (t == typeid(Logic::RouletteEquip)) return f(static_cast<const Logic::RouletteEquip&>(c));
        if (t == typeid(Logic::BabelItemLogic)) return f(static_cast<const Logic::BabelItemLogic&>(c));
        if (t == typeid(Logic::HitDraItemLogic)) return f(static_cast<const Logic::HitDraItemLogic&>(c));
        if (t == typeid(Logic::WorkshopLogic)) return f(static_cast<const Logic::WorkshopLogic&>(c));
        if (t == typeid(Logic::DropItemLogic)) return f(static_cast<const Logic::DropItemLogic&>(c));
        if (t == typeid(Logic::PrayItemLogic)) return f(static_cast<const Logic::PrayItemLogic&>(c));
        if (t == typeid(Logic::EquipLogic)) return f(static_cast<const Logic::EquipLogic&>(c));
        if (t == typeid(Logic::FormulaItemLogic)) return f(static_cast<const Logic::FormulaItemLogic&>(c));
        if (t == typeid(Logic::FoodLogic)) return f(static_cast<const Logic::FoodLogic&>(c));
        if (t == typeid(Logic::BlueprintLogic)) return f(static_cast<const Logic::BlueprintLogic&>(c));
        if (t == typeid(Logic::SutraLogic)) return f(static_cast<const Logic::SutraLogic&>(c));
        if (t == typeid(Logic::MedicinalMatLogic)) return f(static_cast<const Logic::MedicinalMatLogic&>(c));
        // Takes a plain ItemLogic, and also any class derived from it that has no line above. It
        // has to come after the exact tests: the cast succeeds for a RouletteEquip or a FoodLogic
        // as well, and placed first it would pass them on as ItemLogic, under the wrong class name
        // and without their own members.
        if (auto* item = dynamic_cast<const Logic::ItemLogic*>(&c)) return f(*item);
        // Reached by a plain BaseItemLogic, or by a derived class that is neither listed nor an
        // ItemLogic. The latter is treated as its base, so members of its own are not visited.
        f(c);
    }
    // Compares the whole name, with case, against the same constants the schemas carry, so the
    // order of the tests does not matter: "Halvek.Logic.ItemLogic" is not equal to
    // "Halvek.Logic.BaseItemLogic" although it looks like a part of it. The object comes back with
    // its default values; its members still have to be read.
    static std::shared_ptr<Logic::BaseItemLogic> Create(std::string_view name)
    {
        if (name == SaveClass<Logic::BaseItemLogic>::name) return std::make_shared<Logic::BaseItemLogic>();
        if (name == SaveClass<Logic::ItemLogic>::name) return std::make_shared<Logic::ItemLogic>();
        if (name == SaveClass<Logic::RouletteEquip>::name) return std::make_shared<Logic::RouletteEquip>();
        if (name == SaveClass<Logic::BabelItemLogic>::name) return std::make_shared<Logic::BabelItemLogic>();
        if (name == SaveClass<Logic::HitDraItemLogic>::name) return std::make_shared<Logic::HitDraItemLogic>();
        if (name == SaveClass<Logic::WorkshopLogic>::name) return std::make_shared<Logic::WorkshopLogic>();
        if (name == SaveClass<Logic::DropItemLogic>::name) return std::make_shared<Logic::DropItemLogic>();
        if (name == SaveClass<Logic::PrayItemLogic>::name) return std::make_shared<Logic::PrayItemLogic>();
        if (name == SaveClass<Logic::EquipLogic>::name) return std::make_shared<Logic::EquipLogic>();
        if (name == SaveClass<Logic::FormulaItemLogic>::name) return std::make_shared<Logic::FormulaItemLogic>();
        if (name == SaveClass<Logic::FoodLogic>::name) return std::make_shared<Logic::FoodLogic>();
        if (name == SaveClass<Logic::BlueprintLogic>::name) return std::make_shared<Logic::BlueprintLogic>();
        if (name == SaveClass<Logic::SutraLogic>::name) return std::make_shared<Logic::SutraLogic>();
        if (name == SaveClass<Logic::MedicinalMatLogic>::name) return std::make_shared<Logic::MedicinalMatLogic>();
        // A name outside the item family, or an item class not listed here, gives null. The caller
        // must test for that before passing the object to Read, which takes a reference.
        return nullptr;
    }
    // Chooses the member list by the object's real type, not by the name in cls, which is passed
    // through untouched. The object must therefore have been made for that class, as Create does.
    // The result is whatever ReadFields returns.
    template <class R, class K>
    static bool Read(R& r, const K& cls, Logic::BaseItemLogic& c)
    {
        // The cast on each line sets the static type that ReadFields sees. Passing c uncast for a
        // FoodLogic would select the list of BaseItemLogic, which asks for "id" where the save has
        // "BaseItemLogic+id".
        const std::type_info& t = typeid(c);
        if (t == typeid(Logic::RouletteEquip)) return r.ReadFields(cls, static_cast<Logic::RouletteEquip&>(c));
        if (t == typeid(Logic::BabelItemLogic)) return r.ReadFields(cls, static_cast<Logic::BabelItemLogic&>(c));
        if (t == typeid(Logic::HitDraItemLogic)) return r.ReadFields(cls, static_cast<Logic::HitDraItemLogic&>(c));
        if (t == typeid(Logic::WorkshopLogic)) return r.ReadFields(cls, static_cast<Logic::WorkshopLogic&>(c));
        if (t == typeid(Logic::ItemLogic)) return r.ReadFields(cls, static_cast<Logic::ItemLogic&>(c));
        if (t == typeid(Logic::DropItemLogic)) return r.ReadFields(cls, static_cast<Logic::DropItemLogic&>(c));
        if (t == typeid(Logic::PrayItemLogic)) return r.ReadFields(cls, static_cast<Logic::PrayItemLogic&>(c));
        if (t == typeid(Logic::EquipLogic)) return r.ReadFields(cls, static_cast<Logic::EquipLogic&>(c));
        if (t == typeid(Logic::FormulaItemLogic)) return r.ReadFields(cls, static_cast<Logic::FormulaItemLogic&>(c));
        if (t == typeid(Logic::FoodLogic)) return r.ReadFields(cls, static_cast<Logic::FoodLogic&>(c));
        if (t == typeid(Logic::BlueprintLogic)) return r.ReadFields(cls, static_cast<Logic::BlueprintLogic&>(c));
        if (t == typeid(Logic::SutraLogic)) return r.ReadFields(cls, static_cast<Logic::SutraLogic&>(c));
        if (t == typeid(Logic::MedicinalMatLogic)) return r.ReadFields(cls, static_cast<Logic::MedicinalMatLogic&>(c));
        // Among the classes Create can make, only the plain BaseItemLogic gets here; ItemLogic has
        // an exact test of its own above.
        return r.ReadFields(cls, c);
    }
};

// Has "id", "name" and "description" like a BaseItemLogic but is not derived from it here, so the
// names stay bare and Root is the class itself.
template <>
struct SaveClass<Logic::TalentLogic> {
    HALVEK_SAVE_CLASS(Logic::TalentLogic, "Halvek.Logic.TalentLogic", Logic::TalentLogic)
    template <class V>
    static void Fields(V& v, Logic::TalentLogic& c)
    {
        v("id", c.id);
        v("name", c.name);
        v("description", c.description);
        v("quality", c.quality);
    }
};

// The member called AttrType shares its name with an enum; as in KillEnemyPara, the string is the
// member's name.
template <>
struct SaveClass<UI::InfoConditionPara> {
    HALVEK_SAVE_CLASS(UI::InfoConditionPara, "Halvek.UI.InfoConditionPara", UI::InfoConditionPara)
    template <class V>
    static void Fields(V& v, UI::InfoConditionPara& c)
    {
        v("HasCondition", c.HasCondition);
        v("AttrType", c.AttrType);
        v("NeedValue", c.NeedValue);
        v("CurValue", c.CurValue);
        v("IsSuit", c.IsSuit);
    }
};

// "CurExtraInfo" and "ExtralInfo" are two separate members, and the unusual spelling of the
// second, like that of "InfoConditionPareRecord", is part of the saved name. Merging or correcting
// them in the strings would break the match.
template <>
struct SaveClass<Event::EventNodeRecordPara> {
    HALVEK_SAVE_CLASS(Event::EventNodeRecordPara, "Halvek.Event.EventNodeRecordPara", Event::EventNodeRecordPara)
    template <class V>
    static void Fields(V& v, Event::EventNodeRecordPara& c)
    {
        v("paraGuid", c.paraGuid);
        v("OptionIndex", c.OptionIndex);
        v("DiceNodeResult", c.DiceNodeResult);
        v("CurExtraInfo", c.CurExtraInfo);
        v("DiceResult", c.DiceResult);
        v("InfoConditionPareRecord", c.InfoConditionPareRecord);
        v("ExtralInfo", c.ExtralInfo);
    }
};

// Has an id and a name but is not one of the characters: Root is the class itself, and the
// SaveHierarchy of CharacterLogic has no line for it.
template <>
struct SaveClass<Logic::NpcLogic> {
    HALVEK_SAVE_CLASS(Logic::NpcLogic, "Halvek.Logic.NpcLogic", Logic::NpcLogic)
    template <class V>
    static void Fields(V& v, Logic::NpcLogic& c)
    {
        v("id", c.id);
        v("name", c.name);
        v("npcAttrs", c.npcAttrs);
    }
};

// Own members keep their declaration order whether or not they start with an underscore: "Name"
// stands between "_id" and "_effectId". Grouping public before private applies only to what a
// derived class holds from its bases.
template <>
struct SaveClass<Logic::SkillLogic> {
    HALVEK_SAVE_CLASS(Logic::SkillLogic, "Halvek.Logic.SkillLogic", Logic::SkillLogic)
    template <class V>
    static void Fields(V& v, Logic::SkillLogic& c)
    {
        v("_id", c._id);
        v("Name", c.Name);
        v("_effectId", c._effectId);
        v("_overDistance", c._overDistance);
        v("EffectTimes", c.EffectTimes);
        v("_effectCount", c._effectCount);
    }
};

// Lists the same twenty members twice, in two orders. Fields, for an object that is exactly a
// CharacterLogic, follows the declarations; Inherited takes the eight public ones first and then
// the twelve private ones. BodyRate, for example, is eighth in Fields and first in Inherited. A
// new member goes into both, and in Inherited its visibility decides the group and whether it gets
// the prefix.
template <>
struct SaveClass<Logic::CharacterLogic> {
    HALVEK_SAVE_CLASS(Logic::CharacterLogic, "Halvek.Logic.CharacterLogic", Logic::CharacterLogic)
    template <class V>
    static void Fields(V& v, Logic::CharacterLogic& c)
    {
        v("_name", c._name);
        v("_id", c._id);
        v("_isDead", c._isDead);
        v("_isCaught", c._isCaught);
        v("_attrs", c._attrs);
        v("_curType", c._curType);
        v("r_RandPartnerAddFAttrs", c.r_RandPartnerAddFAttrs);
        v("BodyRate", c.BodyRate);
        v("curDefence", c.curDefence);
        v("_fightAttrs", c._fightAttrs);
        v("CurFightHp", c.CurFightHp);
        v("CurAtkCount", c.CurAtkCount);
        v("AtkRound", c.AtkRound);
        v("_extraFightAttrs", c._extraFightAttrs);
        v("SpecialFightAttrs", c.SpecialFightAttrs);
        v("ActPartnerId", c.ActPartnerId);
        v("GetDefValue", c.GetDefValue);
        v("NearDeath", c.NearDeath);
        v("specialAttr", c.specialAttr);
        v("foundFoodCount", c.foundFoodCount);
    }
    // The members as a derived class holds them, after its own: the public ones under their names, then
    // the private ones as "CharacterLogic+name", each group in declaration order.
    template <class V>
    static void Inherited(V& v, Logic::CharacterLogic& c)
    {
        v("BodyRate", c.BodyRate);
        v("CurFightHp", c.CurFightHp);
        v("CurAtkCount", c.CurAtkCount);
        v("AtkRound", c.AtkRound);
        v("SpecialFightAttrs", c.SpecialFightAttrs);
        v("ActPartnerId", c.ActPartnerId);
        v("GetDefValue", c.GetDefValue);
        v("NearDeath", c.NearDeath);
        // From here on the names carry the prefix. An underscore is not what decides it:
        // r_RandPartnerAddFAttrs, curDefence, specialAttr and foundFoodCount have none and still
        // belong to this private group.
        v("CharacterLogic+_name", c._name);
        v("CharacterLogic+_id", c._id);
        v("CharacterLogic+_isDead", c._isDead);
        v("CharacterLogic+_isCaught", c._isCaught);
        v("CharacterLogic+_attrs", c._attrs);
        v("CharacterLogic+_curType", c._curType);
        v("CharacterLogic+r_RandPartnerAddFAttrs", c.r_RandPartnerAddFAttrs);
        v("CharacterLogic+curDefence", c.curDefence);
        v("CharacterLogic+_fightAttrs", c._fightAttrs);
        v("CharacterLogic+_extraFightAttrs", c._extraFightAttrs);
        v("CharacterLogic+specialAttr", c.specialAttr);
        v("CharacterLogic+foundFoodCount", c.foundFoodCount);
    }
};

// Has 25 members of its own and the twenty of CharacterLogic, 45 in all. Its own "_lv" or
// "_favorability" stay bare, while the base's "_name" arrives as "CharacterLogic+_name".
template <>
struct SaveClass<Logic::PartnerLogic> {
    HALVEK_SAVE_CLASS(Logic::PartnerLogic, "Halvek.Logic.PartnerLogic", Logic::CharacterLogic)
    template <class V>
    static void Fields(V& v, Logic::PartnerLogic& c)
    {
        v("desc", c.desc);
        v("emotions", c.emotions);
        v("curEmotion", c.curEmotion);
        v("_characterState", c._characterState);
        v("_begRate", c._begRate);
        v("_lv", c._lv);
        v("OriName", c.OriName);
        v("addExpRate", c.addExpRate);
        v("_extraExpAttr", c._extraExpAttr);
        v("_monsterType", c._monsterType);
        v("_extraSkills", c._extraSkills);
        v("_favorability", c._favorability);
        v("PreFavor", c.PreFavor);
        v("PreFavorLv", c.PreFavorLv);
        v("FavorLv", c.FavorLv);
        v("UnlockedStory", c.UnlockedStory);
        v("KillCount", c.KillCount);
        v("TeamKill", c.TeamKill);
        v("MendicityCount", c.MendicityCount);
        v("NewlyUnlockedStory", c.NewlyUnlockedStory);
        v("_followDistance", c._followDistance);
        v("TotalDistance", c.TotalDistance);
        v("FightDistance", c.FightDistance);
        v("BaseDistance", c.BaseDistance);
        v("BaseLv", c.BaseLv);
        SaveClass<Logic::CharacterLogic>::Inherited(v, c);
    }
};

// One own member before the twenty inherited ones. The own member must stay ahead of the call to
// Inherited, because the class's own part comes first.
template <>
struct SaveClass<Logic::GodLogic> {
    HALVEK_SAVE_CLASS(Logic::GodLogic, "Halvek.Logic.GodLogic", Logic::CharacterLogic)
    template <class V>
    static void Fields(V& v, Logic::GodLogic& c)
    {
        v("appearRound", c.appearRound);
        SaveClass<Logic::CharacterLogic>::Inherited(v, c);
    }
};

// Adds nothing to CharacterLogic, but still needs its own schema: the class name differs, and the
// base members appear in the order and under the names of Inherited, not of Fields.
template <>
struct SaveClass<Logic::RideLogic> {
    HALVEK_SAVE_CLASS(Logic::RideLogic, "Halvek.Logic.RideLogic", Logic::CharacterLogic)
    template <class V>
    static void Fields(V& v, Logic::RideLogic& c)
    {
        SaveClass<Logic::CharacterLogic>::Inherited(v, c);
    }
};

// The longest list: 107 own members, then the twenty of CharacterLogic, 127 in all. A new member
// belongs at the place of its declaration, not at the end, and before the call to Inherited.
template <>
struct SaveClass<Logic::PlayerLogic> {
    HALVEK_SAVE_CLASS(Logic::PlayerLogic, "Halvek.Logic.PlayerLogic", Logic::CharacterLogic)
    template <class V>
    static void Fields(V& v, Logic::PlayerLogic& c)
    {
        v("Consumables", c.Consumables);
        v("cookEnd", c.cookEnd);
        v("occuredEvent", c.occuredEvent);
        v("chosenReasoningPerson", c.chosenReasoningPerson);
        v("rdPartnerIds", c.rdPartnerIds);
        v("curEventGuid", c.curEventGuid);
        v("curEventNodeOptions", c.curEventNodeOptions);
        v("hasTriggerFirstEvent", c.hasTriggerFirstEvent);
        v("LastestEveGuid", c.LastestEveGuid);
        v("_curEveAttr", c._curEveAttr);
        v("_curEveFightAttr", c._curEveFightAttr);
        v("_curEveItem", c._curEveItem);
        v("_curEvePartner", c._curEvePartner);
        v("IsMainEve", c.IsMainEve);
        v("_finishedEveGuid", c._finishedEveGuid);
        v("CurContinentId", c.CurContinentId);
        v("TerrainId", c.TerrainId);
        v("TraveledEvents", c.TraveledEvents);
        v("OverMainEves", c.OverMainEves);
        v("SkipMainEves", c.SkipMainEves);
        v("FinishEveLvCounts", c.FinishEveLvCounts);
        v("_unlockedEvents", c._unlockedEvents);
        v("_curEveLvType", c._curEveLvType);
        v("PartnerEveRate", c.PartnerEveRate);
        v("DieEveRate", c.DieEveRate);
        v("MainEveIndex", c.MainEveIndex);
        v("OverChoice", c.OverChoice);
        v("OverPartnerDialog", c.OverPartnerDialog);
        v("IsRestEve", c.IsRestEve);
        v("curEventCanReStart", c.curEventCanReStart);
        v("curFightEndState", c.curFightEndState);
        v("calledGod", c.calledGod);
        v("reinedCharacters", c.reinedCharacters);
        v("leavingCharacters", c.leavingCharacters);
        v("defeatEnemy", c.defeatEnemy);
        v("WinCount", c.WinCount);
        v("_teamKill", c._teamKill);
        v("BabelItemLogics", c.BabelItemLogics);
        v("CurHelpGod", c.CurHelpGod);
        v("items", c.items);
        v("mailGotRewardIds", c.mailGotRewardIds);
        v("npcs", c.npcs);
        v("partners", c.partners);
        v("caughtPartner", c.caughtPartner);
        v("beginLeafCount", c.beginLeafCount);
        v("CurPartnerGrade", c.CurPartnerGrade);
        // The record has both "specialAttr" and, from Inherited, "CharacterLogic+specialAttr".
        // Here c is a PlayerLogic, so name lookup tries that class's own member first; Inherited
        // receives the same object as a CharacterLogic and takes the base's member. The differing
        // names keep the two entries apart.
        v("specialAttr", c.specialAttr);
        v("CanFreeRefreshSkill", c.CanFreeRefreshSkill);
        v("PrayCount", c.PrayCount);
        v("leftTime", c.leftTime);
        v("initOver", c.initOver);
        v("talents", c.talents);
        v("extraTalentCount", c.extraTalentCount);
        v("refreshTalentCount", c.refreshTalentCount);
        v("influenceDiceValue", c.influenceDiceValue);
        v("talentBattleReward", c.talentBattleReward);
        v("talentBattleRewardFA", c.talentBattleRewardFA);
        v("curTitleId", c.curTitleId);
        v("titleAddGetItemCountRate", c.titleAddGetItemCountRate);
        v("titleInfAttr", c.titleInfAttr);
        v("titleInfGetSoulScoreDead", c.titleInfGetSoulScoreDead);
        v("CurWeatherType", c.CurWeatherType);
        v("WorkshopLv", c.WorkshopLv);
        v("tribulation", c.tribulation);
        v("isTriDeadEvent", c.isTriDeadEvent);
        v("addTravelSpeedPerMonth", c.addTravelSpeedPerMonth);
        v("curTravelDistance", c.curTravelDistance);
        v("month", c.month);
        v("isTriggerEndEvent", c.isTriggerEndEvent);
        v("isTriAbandon", c.isTriAbandon);
        v("aniId", c.aniId);
        v("_isLastEvent", c._isLastEvent);
        v("desc", c.desc);
        v("babelItemEffectRate", c.babelItemEffectRate);
        v("CurTravelMonth", c.CurTravelMonth);
        v("fatigueConsumed", c.fatigueConsumed);
        v("talentExtraWinRate", c.talentExtraWinRate);
        v("diceOutMoreThanPara", c.diceOutMoreThanPara);
        v("curPlayTimeAdded", c.curPlayTimeAdded);
        v("_travelAttrs", c._travelAttrs);
        v("_travelSpeed", c._travelSpeed);
        v("distance", c.distance);
        v("CurTravelItems", c.CurTravelItems);
        v("TravelItemLimit", c.TravelItemLimit);
        v("MinDistance", c.MinDistance);
        v("curLifeRouletteEquips", c.curLifeRouletteEquips);
        v("curLifeGetTitle", c.curLifeGetTitle);
        v("curLifeGetSoulEquips", c.curLifeGetSoulEquips);
        v("curLifeGetSoulScore", c.curLifeGetSoulScore);
        v("willRebornByAd", c.willRebornByAd);
        v("willRebornByAdCount", c.willRebornByAdCount);
        v("hasGetDoubleSoulScore", c.hasGetDoubleSoulScore);
        v("r_AttrInf", c.r_AttrInf);
        v("r_FAttrInf", c.r_FAttrInf);
        v("r_AttrIncByFood", c.r_AttrIncByFood);
        v("r_FightWinCount", c.r_FightWinCount);
        v("r_AddIncByFightWinCounts", c.r_AddIncByFightWinCounts);
        v("r_CostFatigueDistance", c.r_CostFatigueDistance);
        v("r_GetExtraAttrList", c.r_GetExtraAttrList);
        v("r_CanBlockAttrDec", c.r_CanBlockAttrDec);
        v("r_DecRandEnemiesSpeed", c.r_DecRandEnemiesSpeed);
        v("r_AllPartnerAddFAttrs", c.r_AllPartnerAddFAttrs);
        // Another name that occurs at both levels, like specialAttr: the entry here is the
        // player's, and Inherited adds "CharacterLogic+r_RandPartnerAddFAttrs" for the base.
        v("r_RandPartnerAddFAttrs", c.r_RandPartnerAddFAttrs);
        v("r_AddFewAttrs", c.r_AddFewAttrs);
        v("r_RewardYuanAfterSpell", c.r_RewardYuanAfterSpell);
        v("r_PartnerEveRate", c.r_PartnerEveRate);
        v("r_IncAimPartnerEveRate", c.r_IncAimPartnerEveRate);
        SaveClass<Logic::CharacterLogic>::Inherited(v, c);
    }
};

// The counterpart of the item hierarchy for the five character classes, with the same split
// between Visit, Create and Read. A new character class needs a schema whose Root is
// CharacterLogic and a line in each of the three.
template <>
struct SaveHierarchy<Logic::CharacterLogic> {
    template <class F>
    static void Visit(const Logic::CharacterLogic& c, F&& f)
    {
        const std::type_info& t = typeid(c);
        if (t == typeid(Logic::PlayerLogic)) return f(static_cast<const Logic::PlayerLogic&>(c));
        if (t == typeid(Logic::PartnerLogic)) return f(static_cast<const Logic::PartnerLogic&>(c));
        if (t == typeid(Logic::GodLogic)) return f(static_cast<const Logic::GodLogic&>(c));
        if (t == typeid(Logic::RideLogic)) return f(static_cast<const Logic::RideLogic&>(c));
        // Takes a plain CharacterLogic and any derived class without a line above. Unlike the item
        // family there is no middle class to try first, since the four derived classes sit
        // directly on CharacterLogic.
        f(c);
    }
    // Makes an object with default values for one of five full class names. The shared_ptr to the
    // base still destroys the object as the class it was made with.
    static std::shared_ptr<Logic::CharacterLogic> Create(std::string_view name)
    {
        if (name == SaveClass<Logic::CharacterLogic>::name) return std::make_shared<Logic::CharacterLogic>();
        if (name == SaveClass<Logic::PlayerLogic>::name) return std::make_shared<Logic::PlayerLogic>();
        if (name == SaveClass<Logic::PartnerLogic>::name) return std::make_shared<Logic::PartnerLogic>();
        if (name == SaveClass<Logic::GodLogic>::name) return std::make_shared<Logic::GodLogic>();
        if (name == SaveClass<Logic::RideLogic>::name) return std::make_shared<Logic::RideLogic>();
        // Also the answer for a name that is valid elsewhere in this header, such as
        // "Halvek.Logic.NpcLogic": only classes whose Root is CharacterLogic can be made here.
        return nullptr;
    }
    // Works on the real type of c, so a PlayerLogic is read with its full list even though the
    // caller holds it as a CharacterLogic. Through the base's Fields the names would be wrong too:
    // "_name" instead of "CharacterLogic+_name".
    template <class R, class K>
    static bool Read(R& r, const K& cls, Logic::CharacterLogic& c)
    {
        const std::type_info& t = typeid(c);
        if (t == typeid(Logic::PlayerLogic)) return r.ReadFields(cls, static_cast<Logic::PlayerLogic&>(c));
        if (t == typeid(Logic::PartnerLogic)) return r.ReadFields(cls, static_cast<Logic::PartnerLogic&>(c));
        if (t == typeid(Logic::GodLogic)) return r.ReadFields(cls, static_cast<Logic::GodLogic&>(c));
        if (t == typeid(Logic::RideLogic)) return r.ReadFields(cls, static_cast<Logic::RideLogic&>(c));
        return r.ReadFields(cls, c);
    }
};

// A flat record without bases, so its underscored members appear bare. The order is that of the
// members, not of their subject: "_soulAttrPointLimit" comes four places after "_soulAttrPoint"
// and must not be moved next to it.
template <>
struct SaveClass<Logic::RouletteInfo> {
    HALVEK_SAVE_CLASS(Logic::RouletteInfo, "Halvek.Logic.RouletteInfo", Logic::RouletteInfo)
    template <class V>
    static void Fields(V& v, Logic::RouletteInfo& c)
    {
        v("_soulScore", c._soulScore);
        v("_canGetSoulScore", c._canGetSoulScore);
        v("_soulLv", c._soulLv);
        v("_soulAttrPoint", c._soulAttrPoint);
        v("_soulAttr", c._soulAttr);
        v("hasNewUnlockEquipTip", c.hasNewUnlockEquipTip);
        v("unlockWheelSlotsList", c.unlockWheelSlotsList);
        v("_soulAttrPointLimit", c._soulAttrPointLimit);
        v("equipList", c.equipList);
        v("MetNpcNames", c.MetNpcNames);
    }
};

#undef HALVEK_SAVE_CLASS

} // namespace Halvek::Save
