// The .NET side of the save interop test, compiled together with SaveClasses.cs (the saved classes).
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

namespace Halvek.Logic {
using Halvek.Config;
using Halvek.UI;
using Halvek.Other;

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
