// The .NET side of the save interop test, compiled together with SaveClasses.cs (the saved classes).
// Built at test time with mcs into an assembly named Halvek 1.0.0.0.
//   write DIR      serializes the sample records to DIR/Player, DIR/GeneralInfo and DIR/RouletteInfo
//                  (bare graphs)
//   check DIR      deserializes GeneralInfo and RouletteInfo and prints their description
//   describe       prints the description of the sample itself
//   dump FILE      deserializes FILE and prints every member it holds (Dumper below)
//   sample NAME    prints the same for the sample record NAME (Player, GeneralInfo, RouletteInfo)
//   echo IN OUT    reads the player save graph IN into the C# classes and writes it again to OUT
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Collections;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;

namespace Halvek.Logic {
using Halvek.Config;
using Halvek.UI;
using Halvek.Other;
using Halvek.Event;
using EventEditor.Editor;

// Every member of a record, one line each: "path=value", members in the order BinaryFormatter writes
// them and under the names it writes. Texts are quoted (null is null), floats are their bits, date-times
// the raw word, enums their numbers; a class object seen before is "@" and the path where it was first.
// The game holds no null list or map (it reads one as empty), so a null collection prints as empty.
static class Dumper {
    class RefEq : IEqualityComparer<object> {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
    }

    public static string Dump(object root) {
        var sb = new StringBuilder();
        Value(sb, "root", root, typeof(object), new Dictionary<object, string>(new RefEq()));
        return sb.ToString();
    }

    static void Line(StringBuilder sb, string path, string value) { sb.Append(path).Append('=').Append(value).Append('\n'); }

    static string Quote(string s) {
        var q = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"' || c == '\\') q.Append('\\').Append(c);
            else if (c == '\n') q.Append("\\n");
            else q.Append(c);
        }
        return q.Append('"').ToString();
    }

    static bool IsGeneric(Type t, Type def) { return t.IsGenericType && t.GetGenericTypeDefinition() == def; }

    static void Value(StringBuilder sb, string path, object v, Type declared, Dictionary<object, string> seen) {
        if (v == null) {
            if (IsGeneric(declared, typeof(List<>))) Line(sb, path, "list 0");
            else if (IsGeneric(declared, typeof(Dictionary<,>))) Line(sb, path, "map 0");
            else Line(sb, path, "null");
            return;
        }
        var t = v.GetType();
        if (v is string) { Line(sb, path, Quote((string)v)); return; }
        if (v is bool) { Line(sb, path, (bool)v ? "true" : "false"); return; }
        if (t.IsEnum || v is int || v is long) { Line(sb, path, Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture)); return; }
        if (v is float) { Line(sb, path, "f" + BitConverter.ToInt32(BitConverter.GetBytes((float)v), 0).ToString("X8")); return; }
        if (v is DateTime) {
            var d = (DateTime)v;
            Line(sb, path, "dt" + ((ulong)d.Ticks | ((ulong)d.Kind << 62)).ToString(CultureInfo.InvariantCulture));
            return;
        }
        if (t.IsValueType && t.FullName.StartsWith("System.ValueTuple`")) {
            Line(sb, path, "tuple");
            foreach (var f in t.GetFields().OrderBy(f => f.Name)) Value(sb, path + "." + f.Name, f.GetValue(v), f.FieldType, seen);
            return;
        }
        if (IsGeneric(t, typeof(List<>))) {
            var list = (IList)v;
            Line(sb, path, "list " + list.Count);
            var element = t.GetGenericArguments()[0];
            for (int i = 0; i < list.Count; ++i) Value(sb, path + "[" + i + "]", list[i], element, seen);
            return;
        }
        if (IsGeneric(t, typeof(Dictionary<,>))) {
            var map = (IDictionary)v;
            Line(sb, path, "map " + map.Count);
            var args = t.GetGenericArguments();
            int i = 0;
            foreach (DictionaryEntry e in map) {
                Value(sb, path + "{" + i + "}.k", e.Key, args[0], seen);
                Value(sb, path + "{" + i + "}.v", e.Value, args[1], seen);
                ++i;
            }
            return;
        }
        string first;
        if (seen.TryGetValue(v, out first)) { Line(sb, path, "@" + first); return; }
        seen[v] = path;
        Line(sb, path, t.FullName);
        foreach (FieldInfo f in FormatterServices.GetSerializableMembers(t)) Value(sb, path + "." + f.Name, f.GetValue(v), f.FieldType, seen);
    }
}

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
            sb.Append("equip=").Append(I(e.Id)).Append('/').Append(e.Name ?? "null").Append('/').Append(e.Description ?? "null")
              .Append('/').Append((int)e.ItemType).Append('/').Append(I(e.Count)).Append('/').Append(I(e.UsedCount))
              .Append('/').Append(I(e.BasePrice)).Append('/').Append(e._equipLv == null ? "null" : I(e._equipLv._value) + ":" + I(e._equipLv._limit))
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
        r.equipList.Add(new RouletteEquip { Id = 41, Name = "珠", Description = null, ItemType = ItemType.Equip, Count = 1,
            BasePrice = 8, _equipLv = new LimitValue { _value = 3, _limit = 5 }, isEquiped = true, isUnlocked = true, curWheelSlotId = 4 });
        r.equipList.Add(new RouletteEquip { Id = 42, Name = "镜", Description = "照", Count = 0, _equipLv = new LimitValue { _value = 1, _limit = 5 }, curWheelSlotId = -1 });
        r.MetNpcNames.Add("甲");
        return r;
    }


    static PlayerLogic SamplePlayer() {
        var p = new PlayerLogic();
        p.Name = "行者";
        p.Id = 2;
        p.IsCaught = true;
        p.Attrs[AttrType.Wish] = 12;
        p.Attrs[AttrType.Fatigue] = 3;
        p.CurType = CharacterType.V0;
        p.R_RandPartnerAddFAttrs[1] = new List<ValueTuple<MonsterType, FightAttrType, int>> { ValueTuple.Create(MonsterType.High, FightAttrType.Atk, 2) };
        p.BodyRate = 1.25f;
        p.CurDefence = 4;
        p.FightAttrs[FightAttrType.Hp] = 80;
        p.CurFightHp = 70;
        p.CurAtkCount = 2;
        p.ExtraFightAttrs[FightAttrType.Crit] = 5;
        p.SpecialFightAttrs.Add(SpecialFightAttr.V1);
        p.ActPartnerId = 9;
        p.GetDefValue = 0.5f;
        p.NearDeath = true;
        p.SpecialAttr[SpecialEffectType.V2] = new AttrValue { fixedValue = 1, perValue = 50 };
        p.FoundFoodCount = 3;
        p.Consumables = new Dictionary<ConsumablesType, int> { { ConsumablesType.Money, 300 }, { ConsumablesType.Soul, 4 } };
        p.cookEnd = CookEndState.V1;
        p.occuredEvent = new List<string> { "e1", "", "e2" };
        p.curEventGuid = "";
        p.LastestEveGuid = null;
        p.curEventNodeOptions = new List<EventNodeRecordPara> {
            new EventNodeRecordPara { paraGuid = "node-1", OptionIndex = 2, DiceResult = ValueTuple.Create(3, 4), CurExtraInfo = null, ExtralInfo = "",
                InfoConditionPareRecord = new InfoConditionPara { HasCondition = true, AttrType = AttrType.Luck, NeedValue = 6 } },
            new EventNodeRecordPara { paraGuid = "node-2", ExtralInfo = null, CurExtraInfo = "x" } };
        var partner = new PartnerLogic { desc = "", OriName = "原", _lv = 3, _monsterType = MonsterType.High, KillCount = 5, BaseLv = 2 };
        partner.Name = "徒";
        partner.Id = 17;
        partner.CurType = CharacterType.V2;
        partner.FightAttrs[FightAttrType.Atk] = 11;
        partner.CurDefence = 6;
        partner.FoundFoodCount = 1;
        partner.emotions = new Dictionary<EmotionType, int> { { EmotionType.V1, 2 } };
        partner.curEmotion = new List<EmotionType> { EmotionType.V3 };
        partner._extraSkills = new List<SkillLogic> { new SkillLogic { _id = 9, Name = "技", _effectId = new List<int> { 1, 2 }, EffectTimes = 1 } };
        partner.UnlockedStory = new List<int> { 1 };
        var second = new PartnerLogic { desc = null, _lv = 1 };
        second.Name = null;
        second.IsDead = true;
        p.partners = new List<PartnerLogic> { partner, second };
        p._curEvePartner = new List<PartnerLogic> { partner };
        p.leavingCharacters = new Dictionary<PartnerLogic, int> { { second, 2 } };
        p.caughtPartner = new List<PartnerLogic> { second };
        p.CurHelpGod = partner;
        var god = new GodLogic { appearRound = 2 };
        god.Name = "神";
        god.Id = 4;
        god.CurType = CharacterType.V1;
        var ride = new RideLogic();
        ride.Name = "马";
        ride.BodyRate = 2;
        p.calledGod = new List<GodLogic> { god };
        p.reinedCharacters = new List<CharacterLogic> { ride, god };
        var items = new List<BaseItemLogic>();
        int id = 100;
        foreach (var item in new ItemLogic[] { new DropItemLogic(), new PrayItemLogic(), new EquipLogic(), new FormulaItemLogic(),
                                               new FoodLogic(), new BlueprintLogic(), new SutraLogic(), new MedicinalMatLogic() }) {
            item.Id = ++id;
            item.Name = "物" + id;
            item.Description = id % 2 == 0 ? "" : null;
            item.ItemType = (ItemType)(id % 9);
            item.Count = id % 5;
            item.UsedCount = id % 3;
            item.BasePrice = id * 2;
            items.Add(item);
        }
        var workshop = new WorkshopLogic { Id = 120, Name = "坊", ItemType = ItemType.Workshop, Count = 1 };
        var equip = new RouletteEquip { Id = 121, Name = "珠", Description = "珍", ItemType = ItemType.Equip, Count = 2, UsedCount = 1, BasePrice = 8,
            _equipLv = new LimitValue { _value = 3, _limit = 5 }, isEquiped = true, curWheelSlotId = 4 };
        var babel = new BabelItemLogic { Id = 122, Name = "塔", Count = 3, _consumablesType = ConsumablesType.Soul, _price = 40, _itemQuality = ItemQuality.V2,
            _babelItemType = BabelItemType.V1, itemIsUsed = true,
            _effectLogics = new List<BabelEffectLogic> { new BabelEffectLogic { _effectType = BabelEffectType.V3, _valueX = 1.5f, _valueY = 2,
                _killEnemyParas = new List<KillEnemyPara> { new KillEnemyPara { KillRate = 0.5f, MonsterType = MonsterType.God, Count = 2 } },
                _fightAttr = new Dictionary<FightAttrType, int> { { FightAttrType.Atk, 4 } } } } };
        var hit = new HitDraItemLogic { Id = 123, Name = "龙", _effectLogics = new List<HitDraEffectLogic> {
            new HitDraEffectLogic { _effectType = HitDraEffectType.V1, _value = 1.5f, _holdTimeType = HoldTimeType.V1, _duration = 3 } } };
        items.Add(workshop);
        items.Add(equip);
        items.Add(babel);
        items.Add(hit);
        p.items = items;
        p.BabelItemLogics = new List<BabelItemLogic> { babel };
        p._curEveItem = new List<BaseItemLogic> { items[4] };
        p.curLifeGetSoulEquips = new List<RouletteEquip> { equip };
        p.npcs = new List<NpcLogic> { new NpcLogic { id = 3, name = "", npcAttrs = new Dictionary<EventEditor.Task.Action.NpcAttrType, int> { { EventEditor.Task.Action.NpcAttrType.V0, 5 } } } };
        p.talents = new List<TalentLogic> { new TalentLogic { id = 48, name = "天", description = null, quality = ItemQuality.V5 } };
        p.mailGotRewardIds = new List<long> { 1L << 40 };
        p.leftTime = new DateTime(638000000000000000L, DateTimeKind.Utc);
        p.CurPartnerGrade = "";
        p.desc = null;
        p.diceOutMoreThanPara = ValueTuple.Create(5, 6);
        p.r_GetExtraAttrList = new Dictionary<int, ValueTuple<AttrType, int, int>> { { 3, ValueTuple.Create(AttrType.Luck, 2, 50) } };
        p.r_AddIncByFightWinCounts = new Dictionary<int, ValueTuple<int, int, int>> { { 41, ValueTuple.Create(1, 2, 3) } };
        p.r_AllPartnerAddFAttrs = new Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> { { 7, new List<ValueTuple<MonsterType, FightAttrType, int>> { ValueTuple.Create(MonsterType.God, FightAttrType.Atk, 3) } } };
        p.r_RandPartnerAddFAttrs = new Dictionary<int, List<ValueTuple<MonsterType, FightAttrType, int>>> { { 2, new List<ValueTuple<MonsterType, FightAttrType, int>> { ValueTuple.Create(MonsterType.High, FightAttrType.Defence, 5) } } };
        p.specialAttr = new Dictionary<SpecialEffectType, AttrValue> { { SpecialEffectType.V0, new AttrValue { fixedValue = 2, perValue = 0.5f } } };
        p._travelAttrs = new Dictionary<TravelAttrType, float> { { TravelAttrType.V1, 1.25f } };
        p.distance = 50000;
        p.WorkshopLv = WorkshopLv.V2;
        p.CurWeatherType = WeatherType.Snow;
        p.curFightEndState = FightEndState.V3;
        p._curEveLvType = EveLvType.V1;
        return p;
    }

    static object Sample(string name) {
        if (name == "Player") return SamplePlayer();
        if (name == "GeneralInfo") return SampleGeneral();
        if (name == "RouletteInfo") return SampleRoulette();
        return null;
    }

    static int Main(string[] args) {
        Console.OutputEncoding = new UTF8Encoding(false);
        var f = new BinaryFormatter();
        if (args.Length == 1 && args[0] == "describe") {
            Console.Write(Describe(SampleGeneral(), SampleRoulette()));
            return 0;
        }
        if (args.Length == 2 && args[0] == "write") {
            foreach (var name in new[] { "Player", "GeneralInfo", "RouletteInfo" }) {
                using (var s = File.Create(Path.Combine(args[1], name))) f.Serialize(s, Sample(name));
            }
            return 0;
        }
        if (args.Length == 2 && args[0] == "dump") {
            object o;
            using (var s = File.OpenRead(args[1])) o = f.Deserialize(s);
            Console.Write(Dumper.Dump(o));
            return 0;
        }
        if (args.Length == 2 && args[0] == "sample") {
            var o = Sample(args[1]);
            if (o == null) { Console.Error.WriteLine("no sample " + args[1]); return 2; }
            Console.Write(Dumper.Dump(o));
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
        Console.Error.WriteLine("usage: describe | write DIR | check DIR | dump FILE | sample NAME | echo IN OUT");
        return 2;
    }
}
}
