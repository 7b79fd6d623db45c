#!/usr/bin/env python3
"""Writes the default configuration pack, content/Config/<kind>.json, from the tables below.

Run from the repository root: python3 tools/make_config_pack.py
The output is committed; edit the tables here and run again rather than editing the JSON by hand.
The story script (tools/story/make_story.py) owns the area lists, the continent and the roles' event
assets, which this pack only seeds; it runs at the end, so that a new pack never loses the story.
Every file of the pack is listed in content/catalog.json under its kind's name with the label "Config",
which is how the game finds it; those entries are rewritten here too.
"""
import json
import os
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Config")

QUALITIES = ["White", "Blue", "PurPle", "Orange", "Red"]


def ev(guid, note="", conditions=None):
    e = {"Guid": guid, "Asset": "Events/" + guid + ".json", "Note": note}
    if conditions:
        e["Conditions"] = conditions
    return e


def item(id_, name, desc, quality, effects=None, price=None, icon=None):
    r = {"Icon": icon or "Sprites/Item_" + name, "ID": id_, "Name": name, "Description": desc, "Quality": quality}
    r["CurIcon"] = r["Icon"]
    if effects is not None:
        r["Effects"] = effects
    if price is not None:
        r["Price"] = price
    return r


def attr(attr_type, value):
    return {"EffectType": "Attribute", "AttrType": attr_type, "Value": value}


def fattr(fight_type, value):
    return {"EffectType": "FightAttribute", "FightAttrType": fight_type, "Value": value}


def write(name, data):
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


# ---- characters -----------------------------------------------------------------------------------------

def partner(id_, name, grade, base, mtype, can, fight, desc, special=None, stories=None, mend=None):
    r = {"Id": id_, "Name": grade + base, "CharacterType": "Monster", "Desc": desc,
         "Icon": "Sprites/Partner_%d" % id_, "Head": "Sprites/PartnerHead_%d" % id_,
         "FightAttr": fight, "MonsterType": mtype, "CanBePartner": can, "OriGrade": grade, "OriName": base,
         "BegRate": 0.5 if can else 0}
    if special:
        r["SpecialName"] = special
    if stories:
        r["StoryDatas"] = stories
    if mend:
        r["MendicityGroups"] = mend
    if can:
        r["TravelWords"] = ["西行路远，且慢些走。", "前面好像有人家。"]
        # The portrait the dialogue panel shows, and the figure's size on the road and in a fight.
        r["Bust"] = "Sprites/PartnerBust_%d" % id_
        r["BodyRate"] = BODY_RATES.get(id_, 1)
    return r


BODY_RATES = {1: 1, 5: 1.15, 9: 0.9, 13: 1.05, 70: 0.85}


def fa(hp, atk, defence=0, speed=10, crit=5):
    # A fight's action bar fills AtkSpeed / 50 of itself per second: speed 10 strikes about every 1.3 s.
    return {"HpLimit": hp, "Hp": hp, "Atk": atk, "Defence": defence, "AtkSpeed": speed * 4, "Crit": crit,
            "CritDamage": 150}


partners = [
    partner(1, "石灵", "悟", "石", "Primary", True, fa(60, 9, 2, 12), "山石中蹦出的灵猴，性子急，手脚快。",
            stories=[{"Id": 1, "Name": "花果旧梦", "Description": "它总说自己曾在一座开满野花的山上称王。",
                      "ConditionType": "Fight", "KillCount": 5}],
            mend=[{"Id": 0, "Rate": 2, "MendicityResult": "GoodSuccess"}, {"Id": 1, "MendicityResult": "Failed"}]),
    partner(5, "青鬃", "悟", "鬃", "Primary", True, fa(80, 7, 4, 8), "河边饮水的青鬃野马，认路极准。",
            stories=[{"Id": 1, "Name": "渡口夜雨", "Description": "它在渡口等过一个不会再回来的人。",
                      "ConditionType": "Distance", "Distance": 20000}],
            mend=[{"Id": 0, "MendicityResult": "NormalSuccess"}]),
    partner(9, "泥鳅精", "悟", "鳅", "High", True, fa(70, 8, 3, 11), "沼泽里修行百年的泥鳅，滑不留手。",
            stories=[{"Id": 1, "Name": "沼底明珠", "Description": "沼底埋着它攒了一百年的亮石子。",
                      "ConditionType": "FightAttr", "AttrNeedDatas": [{"AttrType": "Atk", "Value": 15}]}]),
    partner(13, "白鹤", "悟", "鹤", "High", True, fa(55, 10, 1, 14, 10), "云端落下的白鹤，通晓几句经文。",
            mend=[{"Id": 1, "MendicityResult": "SuperSuccess"}]),
    partner(70, "小沙弥", "悟", "净", "Person", True, fa(50, 6, 2, 9), "半路拜师的小沙弥，愿随师父西行。",
            special=["明", "心", "尘"]),
    partner(41, "石猴精", "", "石猴精", "Primary", False, fa(60, 8, 2, 11), "山洞里结伙的石猴，专挑落单的行人。"),
    partner(101, "山魈", "", "山魈", "Primary", False, fa(40, 6, 0, 8), "盘踞山道的山魈。"),
    partner(102, "狼妖", "", "狼妖", "Primary", False, fa(55, 8, 2, 10), "成群出没的灰狼精。"),
    partner(103, "黑熊精", "", "黑熊精", "High", False, fa(120, 12, 6, 6), "守着破庙的黑熊精。"),
    partner(104, "蛇妖", "", "蛇妖", "High", False, fa(90, 14, 3, 12, 15), "雾中吐信的青蛇妖。"),
    partner(105, "山贼", "", "山贼", "Person", False, fa(45, 7, 1, 9), "拦路劫财的山贼。"),
    partner(106, "黄风怪", "", "黄风怪", "High", False, fa(220, 18, 10, 9, 10), "卷起黄沙的大妖，是这一程的劲敌。"),
]

def later_partner_stories(records):
    # Stories told after long company, numbered on from the first in list order, as the detail's story
    # page counts them.
    later = {
        1: [{"Name": "石中岁月", "Description": "它记得自己在石头里听了五百年的风声，却说不清是谁把它叫醒的。",
             "ConditionType": "Fight", "KillCount": 30},
            {"Name": "一路向西", "Description": "它说跟着师父走，是它第一次不为自己赶路。",
             "ConditionType": "Distance", "Distance": 200000}],
        13: [{"Name": "云上旧巢", "Description": "它的旧巢筑在一座庙的飞檐上，每日听着晨钟暮鼓。",
              "ConditionType": "Distance", "Distance": 150000}],
    }
    for r in records:
        stories = r.setdefault("StoryDatas", []) if r["Id"] in later else None
        for story in later.get(r["Id"], []):
            stories.append(dict(story, Id=len(stories) + 1))


later_partner_stories(partners)


def naming_records(records):
    # The base names a naming offers beside a partner's destined one: at least two for each partner who
    # can join, none of them the destined name.
    offered = {1: ["灵", "岩", "猿"], 5: ["风", "驹", "川"], 9: ["泽", "潜", "涟"], 13: ["云", "羽", "清"]}
    for r in records:
        if r["Id"] in offered and not r.get("SpecialName"):
            r["SpecialName"] = offered[r["Id"]]
    return records


partners = naming_records(partners)

lv_names = lambda words: [{"MinLv": lv, "Name": w} for lv, w in zip([1, 4, 7, 10, 13], words)]
write("PartnerConfig", {
    "$class": "PartnerConfig",
    "BaseItemList": partners,
    "PartnerNames": ["石", "鬃", "鳅", "鹤", "净"],
    "GradeNames": ["悟", "明", "觉", "慧", "空"],
    "LvInfoDatas": [
        {"Type": "Primary", "NameDatas": lv_names(["小妖", "山精", "灵怪", "妖王", "大圣"])},
        {"Type": "High", "NameDatas": lv_names(["灵兽", "仙兽", "神兽", "瑞兽", "圣兽"])},
        {"Type": "God", "NameDatas": lv_names(["散仙", "地仙", "天仙", "金仙", "大罗"])},
        {"Type": "Person", "NameDatas": lv_names(["沙弥", "行者", "比丘", "法师", "尊者"])},
        {"Type": "None", "NameDatas": lv_names(["无名", "无名", "无名", "无名", "无名"])},
    ],
    "HasAniPartners": [1, 5, 9, 13, 41, 70, 101, 102, 103, 104, 105, 106],
})

write("GodConfig", {"$class": "GodConfig", "BaseItemList": [
    {"Id": 201, "Name": "土地公", "CharacterType": "Varnholt", "Desc": "拄杖的老土地，见不得妖怪欺人。",
     "Icon": "Sprites/God_201", "AppearRound": 3,
     "NpcNeedDatas": [{"Id": 0, "PartnerIds": [1]}, {"Id": 1, "ItemNeedData": [{"ItemTypeData": {"Type": "Pray", "Id": 0}}]}],
     "FightEffects": [{"ExtraFightAttr": "RemoveDefence", "Value": 5}],
     "ReinDatas": [{"CharacterId": 101, "ReinRate": 0.5}, {"CharacterId": 102, "ReinRate": 0.3}]},
]})

roles = [
    (0, "游方僧", "背一卷旧经，从东土一步步走来。", {"Wish": 20, "Luck": 10, "Fatigue": 100, "Willpower": 10, "FatigueLimit": 100}, []),
    (1, "落第书生", "科场失意，索性西行求个明白。", {"Wish": 10, "Luck": 20, "Fatigue": 90, "Willpower": 12, "FatigueLimit": 100},
     [{"ConditionType": "PlayTime", "ConditionValue": 3}]),
    (2, "行脚郎中", "一路行医换斋饭，药箱比经卷还重。", {"Wish": 15, "Luck": 15, "Fatigue": 110, "Willpower": 8, "FatigueLimit": 110},
     [{"ConditionType": "GetAimItem", "AimItem": {"Type": "MedicinalMat", "Id": 2}}]),
    (3, "还俗武僧", "曾守山门十年，如今为寻一部失传的经。", {"Wish": 10, "Luck": 8, "Fatigue": 120, "Willpower": 20, "FatigueLimit": 120},
     [{"ConditionType": "WinTime", "ConditionValue": 1}, {"ConditionType": "KillEnemy", "ConditionValue": 50}]),
]
write("CharacterTempConfig", {"$class": "CharacterTempConfig", "BaseItemList": [
    {"Id": i, "Name": n, "Desc": d, "UnlockConditions": u, "BaseAttr": a,
     "BaseFightAttr": {"HpLimit": 100 + 10 * i, "Hp": 100 + 10 * i, "Atk": 10 + i, "Defence": 2, "AtkAimCount": 1,
                       "AtkSpeed": 40, "Crit": 5, "CritDamage": 150},
     "InitialPartners": [70] if i == 0 else [],
     "EveAssets": [ev("evt-open-%d" % i, "%s的西行从此开始" % n)], "EndEveAsset": ev("evt-end-%d" % i)}
    for i, n, d, a, u in roles]})

skill = lambda id_, name, desc, datas, limit=None: {
    "Id": id_, "SkillName": name, "SkillDesc": desc, "IsLimit": limit is not None, "CharacterId": limit or 0,
    "TrainDatas": datas}
write("PrimarySkillConfig", {"$class": "TrainSkillConfig", "BaseItemList": [
    skill(1, "铁骨", "{0}筋骨如铁，生命值上限提高。", [{"$type": "FightSkillData", "Id": 1, "FightAttrType": "HpLimit", "Value": 20, "EffectNormal": True}]),
    skill(2, "利爪", "{0}出手更狠，攻击力提高。", [{"$type": "FightSkillData", "Id": 1, "FightAttrType": "Atk", "Value": 3}]),
    skill(3, "勤学", "{0}学得快，历练所得更多。", [{"$type": "ExpSkillData", "Id": 1, "ExpSkillType": "Travel", "Value": 10}]),
    skill(4, "拾遗", "{0}边走边捡，每走一程得些愿力。", [{"$type": "GetAttrSkillData", "Id": 1, "Distance": 5000, "AttrType": "Wish", "Value": 1}]),
    skill(5, "同心", "{0}与同类同行时更勇。", [{"$type": "MonsTypeSkillData", "Id": 1, "type": "Primary", "ExtraRateByType": True,
                                             "FightAttrType": "Atk", "Value": 1}]),
    skill(6, "识途", "{0}认得近路，脚程更快。", [{"$type": "TravelSkillData", "Id": 1, "TravelAttrType": "Speed", "Value": 5}]),
    skill(7, "护主", "{0}见队友危急时挺身护盾。",
          [{"$type": "FightLimitSkillData", "Id": 1, "EffectRole": "AllPartner",
            "Conditions": [{"ConditionType": "LimitAttr", "FightAttrType": "Hp", "CompareType": "Less", "Value": 30}],
            "FightAttrDatas": [{"AttrType": "Defence", "Value": 5}]}]),
    skill(8, "七十二变", "{0}偶尔能分出一道影子替自己挨打。",
          [{"$type": "FightLimitSkillData", "Id": 1, "EffectRole": "Self", "IsSpecialEffect": True, "SpecialFightAttr": "Shadow",
            "Conditions": [{"ConditionType": "Rate", "Rate": 20}]}], limit=1),
    skill(9, "踏浪", "{0}过河时如履平地。", [{"$type": "EscapeSkillData", "Id": 1, "Value": 20}], limit=9),
]})

# ---- items ----------------------------------------------------------------------------------------------

food = [item(0, "粗面馍", "顶饿的干粮，恢复{0}点体力。", "White", [attr("Fatigue", 10)], 5),
        item(1, "野果", "路边采的酸果，恢复{0}点体力。", "White", [attr("Fatigue", 5)], 2),
        item(2, "素斋", "山寺施的一碗斋饭，恢复{0}点体力。", "Blue", [attr("Fatigue", 20)], 12),
        item(3, "仙桃", "据说吃了能添寿，恢复{0}点体力。", "Orange", [attr("Fatigue", 40), attr("Luck", 2)], 60)]
medicine = [item(0, "止血草", "敷在伤口上，恢复{0}点生命。", "White", [fattr("Hp", 20)], 6),
            item(1, "清心丹", "定神的小药丸，毅力提高{0}。", "Blue", [attr("Willpower", 2)], 20),
            item(2, "九转还魂丹", "传说中起死回生的丹药。", "Red", [fattr("HpLimit", 10), fattr("Hp", 100)], 300)]
write("FoodConfig", {"$class": "FoodConfig", "BaseItemList": food})
write("MedicinalMatConfig", {"$class": "MedicinalMatConfig", "BaseItemList": medicine})
write("RestDropConfig", {"$class": "RestDropConfig", "BaseItemList": [
    item(0, "旧蒲团", "歇脚时捡到的蒲团，愿力加{0}。", "White", [attr("Wish", 1)]),
    item(1, "铜铃", "叮当作响的小铜铃。", "Blue", [attr("Luck", 1)])],
    "Weights": [{"Id": 0, "Weight": 3}, {"Id": 1, "Weight": 1}]})
def trade_pray_item():
    """The prayer item the trade stop takes for a food (ID 4). No prayer group holds it: the folk house's
    begging brings it home."""
    return item(4, "朴青", "一束晒干的朴青草，集市上换得到吃食。", "White", [attr("Luck", 1)])


write("PrayConfig", {"$class": "PrayConfig", "BaseItemList": [
    item(0, "香烛", "敬神用的香烛，缘分加{0}。", "White", [attr("Luck", 1)]),
    item(1, "平安符", "庙里求来的符，愿力加{0}。", "Blue", [attr("Wish", 3)]),
    item(2, "金身像", "一尊小小的金身像。", "PurPle", [attr("Wish", 8)]), trade_pray_item()],
    "PrayGroups": [{"Weight": 5, "Items": [0, 1]}, {"Weight": 1, "Items": [2]}]})
write("EquipConfig", {"$class": "EquipConfig", "BaseItemList": [
    dict(item(0, "锡杖", "九环锡杖，战斗中攻击加{0}。", "Blue", [fattr("Atk", 3)]), EquipType="Battle", CanUse=True),
    dict(item(1, "紫金钵", "化缘用的钵，讨斋更容易。", "PurPle", []), EquipType="Help", EquipHelpType="Beg", CanUse=True),
    dict(item(2, "照妖镜", "照出妖物原形的古镜。", "Orange", []), EquipType="Event", UnlockCondition="Meet", MonsterId=104,
         UnlockRate=0.3)]})
def furnace_formulas():
    """The furnace's recipes, first match wins: two of them need a stack (two herbs, three fruits), so
    that a stack's chosen units count; the recipe without needs, last, yields the ash of ID 0."""
    need = lambda type_, id_, count=1: {"ItemTypeData": {"Type": type_, "Id": id_}, "Count": count}
    return {"$class": "FormulaConfig", "BaseItemList": [
        item(0, "炉灰", "炼坏了的残渣，聊胜于无。", "White", [attr("Wish", 1)]),
        item(1, "养气丹", "炼成的丹药，体力上限加{0}。", "Blue", [attr("FatigueLimit", 5)]),
        item(2, "金刚丹", "炼成的丹药，攻击加{0}。", "PurPle", [fattr("Atk", 5)]),
        item(3, "回神丹", "炼成的丹药，毅力加{0}。", "Blue", [attr("Willpower", 2)])],
        "Datas": [
            {"Id": 1, "ResultItem": 1, "NeedDatas": [need("MedicinalMat", 0, 2), need("Food", 1)]},
            {"Id": 2, "ResultItem": 2, "NeedDatas": [need("MedicinalMat", 0), need("MedicinalMat", 1)]},
            {"Id": 3, "ResultItem": 3, "NeedDatas": [need("Food", 1, 3)]},
            {"Id": 0, "ResultItem": 0}]}


write("FormulaConfig", furnace_formulas())
write("BlueprintConfig", {"$class": "BlueprintConfig", "BaseItemList": [
    dict(item(0, "丹方残页", "记着养气丹的炼法。", "Blue", []), FormulaId=1)]})
write("SutraConfig", {"$class": "SutraConfig", "BaseItemList": [
    item(0, "心经抄本", "手抄的心经，毅力加{0}。", "Blue", [attr("Willpower", 1)]),
    item(1, "贝叶经", "写在贝叶上的古经。", "Orange", [attr("Wish", 10)])]})
write("WorkshopConfig", {"$class": "WorkshopConfig", "BaseItemList": [
    {"Icon": "Sprites/Item_草鞋", "ID": 0, "Name": "草鞋", "Description": "编好的草鞋，走得更远。", "Quality": "White",
     "ItemQualities": ["White", "Blue"], "NeedDatas": [{"ItemTypeData": {"Type": "MedicinalMat", "Id": 0}, "Count": 2}], "Price": 8},
    {"Icon": "Sprites/Item_斗笠", "ID": 1, "Name": "斗笠", "Description": "遮风挡雨的斗笠。", "Quality": "Blue",
     "ItemQualities": ["Blue", "PurPle", "Orange"], "Price": 20}],
    "LvDatas": [
        {"WorkshopLv": "Normal", "SlotCount": 2, "ItemQuaWeights": [{"ItemQuality": "White", "Weight": 6}, {"ItemQuality": "Blue", "Weight": 1}]},
        {"WorkshopLv": "Middle", "SlotCount": 3, "ItemQuaWeights": [{"ItemQuality": "Blue", "Weight": 3}, {"ItemQuality": "PurPle", "Weight": 1}]},
        {"WorkshopLv": "High", "SlotCount": 4, "ItemQuaWeights": [{"ItemQuality": "PurPle", "Weight": 2}, {"ItemQuality": "Orange", "Weight": 1}]}]})
write("HitDragonConfig", {"$class": "HitDragonConfig", "BaseItemList": [
    {"Icon": "Sprites/Item_雷珠", "ID": 0, "Name": "雷珠", "Description": "一击之力倍增。", "Quality": "Blue",
     "EffectDatas": [{"EffectType": "Damage", "Value": 2, "HoldTimeType": "Duration", "Duration": 5}]},
    {"Icon": "Sprites/Item_沙漏", "ID": 1, "Name": "沙漏", "Description": "多出几秒时间。", "Quality": "White",
     "EffectDatas": [{"EffectType": "HoldTime", "Value": 3, "HoldTimeType": "Once"}]}],
    "DropItems": [{"ItemTypeData": {"Type": "Food", "Id": 1}, "Rate": 0.5}], "DropItemCount": 1})
write("MisItemConfig", {"$class": "MisItemConfig", "BaseItemList": [
    {"Icon": "Sprites/Item_通关文牒", "ID": 0, "Name": "通关文牒", "Description": "盖着各国印信的文牒。", "Quality": "Orange"}]})
def babel_items():
    # Six goods of each kind for the babel shop's shelf; 0 and 1 are the two the bag and fight use.
    def babel(id_, name, desc, quality, price, kind, effect):
        return {"Icon": f"Sprites/Item_{name}", "ID": id_, "Name": name, "Description": desc, "Quality": quality,
                "Price": price, "ConsumablesType": "WishPower", "BabelItemType": kind, "EffectDatas": [effect]}

    def fx(kind, desc, x=0, y=0):
        e = {"EffectType": kind, "ItemEffectDesc": desc}
        if x:
            e["ItemEffectValueX"] = x
        if y:
            e["ItemEffectValueY"] = y
        return e
    kill = {"EffectType": "KillEnemy", "KillEnemyParas": [{"KillRate": 1, "MonsterType": "Primary", "Count": 1}],
            "ItemEffectDesc": "斩杀一只小妖"}
    items = [
        dict(babel(0, "降魔杵", "斩去一只敌人。", "PurPle", 30, "Props", kill), TerrainType=["Forest"], ContinentIds=[0]),
        dict(babel(1, "金钟罩", "挡下一次攻击。", "Blue", 15, "Help", fx("ImmuneEnemyAttack", "免疫一次攻击", 1)),
             TerrainType=["City", "Village"]),
        babel(2, "定身符", "敌人一时动弹不得。", "Blue", 20, "Props", fx("EnemyCanNotAttack", "定住一个敌人", 1, 5)),
        babel(3, "甘露瓶", "洒下甘露，疗愈伤势。", "White", 10, "Help", fx("RevertSelfHp", "恢复三十点血量", 30)),
        babel(4, "火尖枪", "随手一掷，伤及两敌。", "Blue", 18, "Props", fx("HurtRandEnemy", "两个敌人各受二十点伤害", 2, 20)),
        babel(5, "护身佛珠", "佛珠护体，添得护盾。", "White", 12, "Help", fx("SelfGetShield", "获得十点护盾", 10)),
        babel(6, "破甲锥", "专破妖物的护身。", "Blue", 16, "Props", fx("BreakEnemyShield", "击破一个敌人的护盾", 1, 10)),
        babel(7, "紫金铃", "摇铃三声，妖气消散。", "Orange", 40, "Props", fx("ReduceRandEnemyHp", "三个敌人各失十五点生命", 3, 15)),
        babel(8, "避水珠", "含在口中，水火不侵。", "PurPle", 25, "Help", fx("ImmuneEnemyAttack", "免疫两次攻击", 2)),
        babel(9, "仙丹", "一粒下肚，精神百倍。", "PurPle", 28, "Help", fx("RevertSelfHp", "恢复八十点血量", 80)),
        babel(10, "金刚琢", "套住一个敌人，任它挣扎。", "Orange", 45, "Props", fx("EnemyCanNotAttack", "定住两个敌人", 2, 8)),
        babel(11, "袈裟", "披上袈裟，刀枪难入。", "Orange", 35, "Help", fx("SelfGetShield", "获得三十点护盾", 30)),
    ]
    write("BabelConfig", {"$class": "BabelConfig", "BaseItemList": items})


babel_items()

# ---- roads, areas and stops -----------------------------------------------------------------------------

terrains = [(0, "长安城外", "City"), (1, "两界山", "Forest"), (2, "鹰愁涧", "Village"), (3, "观音禅院", "Village"),
            (4, "黑风山", "Forest"), (5, "高老庄", "Village"), (6, "黄风岭", "Forest")]
write("ContinentConfig", {"$class": "ContinentConfig", "BaseItemList": [
    {"Id": 0, "Name": "南赡部洲", "EveLimit": 1, "TerrainDatas": [
        {"Id": t, "Name": n, "TerrainType": k,
         "EventGroups": [{"Id": 0, "MainEventGroup": [ev("evt-0_%d-main" % t, n)],
                          "NormalEvents": [ev("evt-0_%d-side" % t)]}],
         "Buildings": [0, 1] if k != "Forest" else [2], "DailyEve": [0]} for t, n, k in terrains]}]})
write("DailyEveConfig", {"$class": "DailyEveConfig", "BaseItemList": [{"Id": 0, "EveData": ev("evt-daily-rest", "歇一歇脚")}]})
write("EveBuildingConfig", {"$class": "EveBuildingConfig", "BaseItemList": [
    {"Icon": "Sprites/Building_Inn", "Id": 0, "Name": "客栈", "BuildingType": "Inn", "BuildingEffect": "Recovery", "InteractionType": "EnterNormalInn"},
    {"Icon": "Sprites/Building_Shop", "Id": 1, "Name": "杂货铺", "BuildingType": "Shop", "BuildingEffect": "Deal", "InteractionType": "Shop"},
    {"Icon": "Sprites/Building_Herb", "Id": 2, "Name": "药草坡", "BuildingType": "PickUpMat", "BuildingEffect": "GetItem",
     "InteractionType": "GetMatFromGround", "DropItems": [{"Type": "MedicinalMat", "Id": 0}]}]})
pool = lambda entries: [{"Id": i, "Note": "0_%d" % t, "ContinentId": 0, "TerId": t, "Tags": tags,
                         **({"Conditions": [{"$type": "PartnerCondition", "PartnerConType": "Count", "NeedCount": 1,
                                             "CompareType": "MoreEqual"}]} if "Partner" in tags else {})}
                        for i, (t, tags) in enumerate(entries)]
write("EveLvConfig", {"$class": "EveLvConfig",
                      "FirstLvEvents": pool([(0, []), (1, ["Partner"]), (3, ["Partner"]), (5, ["Partner"])]),
                      "SecondLvEvents": pool([(2, []), (4, ["EasyDie"]), (1, ["Partner"])]),
                      "ThirdLvEvents": pool([(6, ["EasyDie"]), (5, ["Partner"])])})
write("TravelConfig", {"$class": "TravelConfig", "BaseItemList": [
    {"ID": 0, "Name": "路边拾得", "TravelItemType": "Item", "CurIcon": "Sprites/Travel_Item", "Weight": 4,
     "ItemsData": [{"Type": "Food", "Id": 0}, {"Type": "Food", "Id": 1}, {"Type": "MedicinalMat", "Id": 0},
                   {"Type": "RestDrop", "Id": 0}, {"Type": "Pray", "Id": 0}]},
    {"ID": 1, "Name": "岔路", "TravelItemType": "Branch", "CurIcon": "Sprites/Travel_Branch", "Weight": 2, "ExtraWeight": -0.5,
     "Events": [ev("evt-travel-fork"), ev("evt-travel-temple")]},
    {"ID": 2, "Name": "过路人", "TravelItemType": "Npc", "CurIcon": "Sprites/Travel_Npc", "Weight": 1},
    {"ID": 3, "Name": "路边小店", "TravelItemType": "Building", "CurIcon": "Sprites/Travel_Building", "Weight": 1},
    {"ID": 4, "Name": "前方地界", "TravelItemType": "Area", "CurIcon": "Sprites/Travel_Area", "Weight": 0.5}],
    "ItemTypeWeights": [{"CurType": "Food", "Weight": 5}, {"CurType": "MedicinalMat", "Weight": 2},
                        {"CurType": "RestDrop", "Weight": 1}, {"CurType": "Pray", "Weight": 1}],
    "WeatherWeights": [{"Type": "Normal", "Desc": "晴", "Weight": 10}, {"Type": "Snow", "Desc": "大雪", "Weight": 1},
                       {"Type": "Drizzle", "Desc": "细雨", "Weight": 3}, {"Type": "Sandstorm", "Desc": "风沙", "Weight": 1},
                       {"Type": "Misty", "Desc": "大雾", "Weight": 2}, {"Type": "Rainstorm", "Desc": "暴雨", "Weight": 1}]})
def shop_goods():
    # The shop draws four goods of tier 0, two of tier 1 and two of tier 2; the inn eight of tier 0.
    def goods(id_, note, type_, item_id, price, lv, weight, buildings):
        return {"Id": id_, "Note": note, "ItemTypeData": {"Type": type_, "Id": item_id}, "Price": price, "ItemLv": lv,
                "Weight": weight, "BuildingType": buildings}
    return {"$class": "ShopConfig", "BaseItemList": [
        goods(0, "干粮", "Food", 0, 5, 0, 3, ["Shop", "Inn"]),
        goods(1, "伤药", "MedicinalMat", 0, 8, 0, 2, ["Shop"]),
        goods(2, "清心丹", "MedicinalMat", 1, 25, 2, 1, ["Shop"]),
        goods(3, "野果", "Food", 1, 2, 0, 2, ["Shop", "Inn"]),
        goods(4, "素斋", "Food", 2, 12, 1, 2, ["Shop", "Inn"]),
        goods(5, "伤药包", "MedicinalMat", 0, 15, 1, 1, ["Shop"]),
        goods(6, "仙桃", "Food", 3, 60, 2, 1, ["Shop"]),
        goods(7, "客栈酒菜", "Food", 2, 10, 0, 1, ["Inn"])],
        "ItemLv": [0, 1, 2]}


write("ShopConfig", shop_goods())
write("MendicityConfig", {"$class": "MendicityConfig", "BaseItemList": [
    {"Id": 0, "Note": "讨得斋饭", "Datas": [{"Type": "Food", "Ids": [0, 2]}]},
    {"Id": 1, "Note": "只讨到野果", "Datas": [{"Type": "Food", "Ids": [1]}]}]})
write("BegConfig", {"$class": "BegConfig", "ItemTypeDatas": [
    {"Type": "Food", "Id": 0, "Quality": "White"}, {"Type": "Food", "Id": 2, "Quality": "Blue"},
    {"Type": "Pray", "Id": 1, "Quality": "Blue"}, {"Type": "Pray", "Id": 4, "Quality": "White"}]})
write("MissionConfig", {"$class": "MissionConfig", "BaseItemList": [
    {"Id": 0, "MissionType": "Normal", "Desc": "替客栈老板采两株止血草", "Tip": "药草坡上多的是",
     "ConditionData": {"$type": "CollectCondition", "MissionCondition": "Collect",
                       "NeedData": {"ItemTypeData": {"Type": "MedicinalMat", "Id": 0}, "Count": 2}},
     "DeliveryData": {"DeliveryType": "Person"},
     "Rewards": [{"RewardType": "Consumables", "ConsumablesType": "Money", "ConsumableValue": 20}]}]})
write("MainMissionConfig", {"$class": "MissionConfig", "BaseItemList": [
    {"Id": 0, "MissionType": "Main", "Desc": "击退黄风岭的妖怪", "Tip": "黄风怪盘踞在岭上",
     "ConditionData": {"$type": "FightCondition", "Id": 106},
     "Rewards": [{"RewardType": "Item", "ItemReward": {"ItemTypeData": {"Type": "Sutra", "Id": 0}}}]}]})
def rest_stop_chats():
    # The rest stop's chats beyond the first group: one anybody may start (a pilgrim alone chats too),
    # one that names the two partners in its lines, and one for the little monk. A group that aims at
    # nobody draws its speaker among the figures; its entry names a known partner all the same.
    return [
        {"GroupId": 1, "Note": "河边闲话", "NeedAimPartner": False,
         "ChatDatas": [{"PartnerId": 1, "Info": ["河水真清，洗把脸再走。", "歇一歇，腿脚就又有劲了。"]}]},
        {"GroupId": 2, "Note": "青鬃劝石灵", "NeedAimPartner": True, "PartnerIds": [1, 5],
         "ChatDatas": [{"PartnerId": 5, "Info": ["{0}，别往河里扔石子了。"]},
                       {"PartnerId": 1, "Info": ["{1}也来扔一个？", "看谁打的水漂多！"]}]},
        {"GroupId": 3, "Note": "小沙弥看河", "NeedAimPartner": True, "PartnerIds": [70],
         "ChatDatas": [{"PartnerId": 70, "Info": ["师父，这河水能照见人影呢。"]}]},
    ]


write("ChatConfig", {"$class": "ChatConfig", "BaseItemList": [
    {"GroupId": 0, "Note": "石灵与青鬃", "NeedAimPartner": True, "PartnerIds": [1, 5],
     "ChatDatas": [{"PartnerId": 1, "Info": ["你走得这么慢，天黑前到不了。"]}, {"PartnerId": 5, "Info": ["慢些才不会迷路。"]}]}]
    + rest_stop_chats()})
write("PartnerDialogConfig", {"$class": "PartnerDialogConfig", "BaseItemList": [
    {"Id": 0, "Note": "篝火夜谈", "Conditions": [{"ConditionType": "PartnerCount", "Value": 2}],
     "DialogTreeAsset": "Dialogs/campfire.json", "DialogParas": [{"PartnerId": 1, "ActorId": 0}, {"PartnerId": 70, "ActorId": 1}]},
    {"Id": 1, "Note": "路远", "Conditions": [{"ConditionType": "PartnerCount", "Value": 1}],
     "DialogTreeAsset": "Dialogs/road_alone.json", "DialogParas": []},
    {"Id": 2, "Note": "石灵与青鬃斗嘴", "Conditions": [{"ConditionType": "AimPartner", "PartnerId": [1, 5]}],
     "DialogTreeAsset": "Dialogs/road_pair.json", "DialogParas": [{"PartnerId": 1, "ActorId": 0}, {"PartnerId": 5, "ActorId": 1}]},
    # The middle speaker is any third partner: the record asks for three.
    {"Id": 3, "Note": "干粮", "Conditions": [{"ConditionType": "AimPartner", "PartnerId": [1, 70]},
                                          {"ConditionType": "PartnerCount", "Value": 3}],
     "DialogTreeAsset": "Dialogs/road_trio.json", "DialogParas": [{"PartnerId": 1, "ActorId": 0}, {"PartnerId": 70, "ActorId": 2}]}]})

# ---- meta progression -----------------------------------------------------------------------------------

talent = lambda id_, name, desc, quality, effects, **extra: dict(
    {"Id": id_, "Name": name, "Description": desc, "EffectDes": desc, "ItemQuality": quality, "EffectData": effects}, **extra)
write("TalentConfig", {"$class": "TalentConfig", "BaseItemList": [
    talent(0, "脚力", "体力上限+10", "White", [attr("FatigueLimit", 10)]),
    talent(1, "善缘", "缘+3", "White", [attr("Luck", 3)]),
    talent(2, "发愿", "愿+5", "Blue", [attr("Wish", 5)]),
    talent(3, "坚忍", "毅+3", "Blue", [attr("Willpower", 3)]),
    talent(4, "金刚身", "生命值上限+30", "PurPle", [fattr("HpLimit", 30)]),
    talent(5, "慧眼", "骰子判定更易成功", "Orange", [{"EffectType": "DiceWinRateAdd", "Value": 10}]),
    talent(6, "佛缘深厚", "愿、缘各+10", "Red", [attr("Wish", 10), attr("Luck", 10)], NeedUnlock=True,
           UnlockConditions=[{"ConditionType": "FinishGameCount", "UnlockValue": 1}]),
    talent(7, "拳脚功夫", "攻击力+5（武僧专属）", "PurPle", [fattr("Atk", 5)], IsRoleLimit=True, LimitCharacterId=3),
    talent(8, "福至心灵", "看一段广告，获得好运", "Blue", [attr("Luck", 5)], IsAdLimit=True),
    talent(9, "游子", "多玩几次才能领悟：体力上限+20", "Orange", [attr("FatigueLimit", 20)], NeedUnlock=True,
           UnlockConditions=[{"ConditionType": "PlayGameCount", "UnlockValue": 3}]),
    # role talents: each role draws one of its own
    talent(10, "晨钟暮鼓", "愿+12", "PurPle", [attr("Wish", 12)], IsRoleLimit=True, LimitCharacterId=0),
    talent(11, "托钵化缘", "缘+8", "Blue", [attr("Luck", 8)], IsRoleLimit=True, LimitCharacterId=0),
    talent(12, "十年寒窗", "毅+6", "PurPle", [attr("Willpower", 6)], IsRoleLimit=True, LimitCharacterId=1),
    talent(13, "巧舌如簧", "骰子判定更易成功", "Blue", [{"EffectType": "DiceWinRateAdd", "Value": 8}],
           IsRoleLimit=True, LimitCharacterId=1),
    talent(14, "悬壶济世", "生命值上限+40", "PurPle", [fattr("HpLimit", 40)], IsRoleLimit=True, LimitCharacterId=2),
    talent(15, "遍尝百草", "体力上限+15", "Blue", [attr("FatigueLimit", 15)], IsRoleLimit=True, LimitCharacterId=2),
    talent(16, "铁布衫", "护盾+5", "Orange", [fattr("Defence", 5)], IsRoleLimit=True, LimitCharacterId=3),
    # ordinary talents
    talent(17, "天命西行", "愿+15，毅+5", "Red", [attr("Wish", 15), attr("Willpower", 5)]),
    talent(18, "金身不坏", "生命值上限+80", "Red", [fattr("HpLimit", 80)]),
    talent(19, "菩萨垂怜", "愿、缘、毅各+8", "Red", [attr("Wish", 8), attr("Luck", 8), attr("Willpower", 8)],
           IsAdLimit=True),
    talent(20, "一念虔诚", "愿+3", "White", [attr("Wish", 3)]),
    talent(21, "心如止水", "毅+2", "White", [attr("Willpower", 2)]),
    talent(22, "行善积德", "缘+6", "Blue", [attr("Luck", 6)]),
    talent(23, "皮糙肉厚", "护盾+3", "Blue", [fattr("Defence", 3)]),
    talent(24, "伏虎拳", "攻击力+4", "PurPle", [fattr("Atk", 4)]),
    talent(25, "福星高照", "缘+12", "Orange", [attr("Luck", 12)])],
    "QualityWeights": [{"Quality": q, "Weight": w} for q, w in zip(QUALITIES, [50, 30, 12, 6, 2])]})
write("TitleConfig", {"$class": "TitleConfig", "BaseItemList": [
    {"Id": 0, "Title": "初出长安", "EffectDes": "拾取物品时有10%几率多得一件",
     "Effects": [{"EffectType": "TitleAddGetItemCountRate", "Value": 10}]},
    {"Id": 1, "Title": "降妖行者", "EffectDes": "完成主线事件后毅+1",
     "Effects": [{"EffectType": "TitleGetAttrFinishMainEvent", "Value": 1, "Value_Z": "Willpower"}]},
    {"Id": 2, "Title": "功德圆满", "EffectDes": "身死时额外获得5点精魄",
     "Effects": [{"EffectType": "TitleGetSoulScoreDead", "Value": 5}]}]})
roulette = lambda id_, name, desc, quality, kind, cond, cdesc, x, effects, **extra: dict(
    {"Icon": "Sprites/Roulette_%d" % id_, "ID": id_, "Name": name, "Description": desc, "Quality": quality,
     "CurIcon": "Sprites/Roulette_%d" % id_, "EquipType": kind, "RUnlockCondition": cond, "RUnlockConditionDesc": cdesc,
     "Value_X": x, "Effects": effects}, **extra)
# A level table of a treasure: one entry for each of its five levels.
levels = lambda first, step: [{"Level": l, "Value": first + step * (l - 1)} for l in range(1, 6)]
# A treasure's effect whose amounts grow with its level ({0} of the description is Value_X, {1} Value_Y).
leveled = lambda effect, x, y=None, **fields: dict(
    {"$type": "ConditionEffectData", "EffectType": effect, "IsInfByLevelValue": True, "Value_X": x},
    **({"Value_Y": y} if y else {}), **fields)
def partner_bonus_treasures():
    # A treasure that strengthens every partner who joins while it is worn (the naming applies it).
    return [roulette(7, "同心结", "徒弟入门时攻击力+{0}", "PurPle", "Battle", "AimTypePartnerFight", "徒弟累计出战50次", 50,
                     [leveled("AddAllPartnerAttr", levels(2, 1), Value_W="None", Value_ZF="Atk", Value=2)],
                     Value_W="None", Icon="Sprites/Roulette_2", CurIcon="Sprites/Roulette_2")]


# The first treasure (id 17) is every new wheel's; the others are won by their conditions. Each kind and
# the qualities White to Red are there.
write("RouletteConfig", {"$class": "RouletteConfig", "BaseItemList": [
    roulette(17, "菩提念珠", "每一世启程时愿+{0}", "White", "Help", "FinishEvent", "初入轮回即得", 0,
             [leveled("Attribute", levels(2, 1), AttrType="Wish")]),
    roulette(1, "斋钵", "吃食物时有{0}%几率额外恢复{1}点体力", "Blue", "Help", "UseItem", "累计使用20次食物", 20,
             [leveled("GetAttrAfterUseFood", levels(30, 5), levels(5, 2), TriggerPerc=30, Value=5, Value_Z="Fatigue")],
             Value_T="Food"),
    roulette(2, "护法金刚", "每一世启程时攻击力+{0}", "PurPle", "Battle", "Fight", "累计战斗10次", 10,
             [leveled("FightAttribute", levels(2, 1), FightAttrType="Atk", Value=2)]),
    roulette(3, "行脚鞋", "每月脚程加快，愿+{0}", "PurPle", "Event", "CharacterAttrReach", "愿达到50", 50,
             [leveled("AddTravelSpeedPerMonth", levels(1, 1), AttrType="Wish", Value=1)],
             Value_Z="Wish", UnlockRate=50),
    roulette(4, "伏魔珠", "每次战斗胜利后攻击力+{0}，最多+{1}", "Orange", "Battle", "KillAimTypeEnemy", "击败30只小妖", 30,
             [leveled("AtkIncAfterFightWin", levels(1, 1), levels(5, 2), Value=1)], Value_W="Primary"),
    roulette(5, "姻缘红线", "每一世启程时缘+{0}", "Blue", "Event", "PlayCount", "累计轮回3世", 3,
             [leveled("Attribute", levels(2, 1), AttrType="Luck")]),
    roulette(6, "金刚护甲", "每一世启程时护盾+{0}", "Red", "Battle", "DieSomeTime", "累计身死5次", 5,
             [leveled("FightAttribute", levels(1, 1), FightAttrType="Defence", Value=1)])] + partner_bonus_treasures()})
def collection_achievements():
    """Achievements the first life of the default story reaches: an apprentice taken gives the first
    title, which the collection manual can then put on for the next life."""
    return [{"Id": 8, "Name": "师徒同心", "ConditionDesc": "收下1个徒弟", "CurMainType": "CharacterAction",
             "ActionType": "CharacterType_GetApprentice", "ActionCount": 1,
             "ActionRewards": [{"RewardType": "Title", "TitleId": 0, "RewardDesc": "称号<初出长安>"},
                               {"RewardType": "SoulScore", "Count": 5, "RewardDesc": "精魄+5"}]}]


write("AchieveConfig", {"$class": "AchieveConfig", "BaseItemList": [
    {"Id": 0, "Name": "初涉红尘", "ConditionDesc": "完成1次旅途事件", "CurMainType": "CharacterAction", "ActionType": "FinishEvent_Travel",
     "ActionCount": 1, "ActionRewards": [{"RewardType": "SoulScore", "Count": 10, "RewardDesc": "精魄+10"}]},
    {"Id": 1, "Name": "降妖除魔", "ConditionDesc": "击败20个敌人", "CurMainType": "CharacterAction", "ActionType": "CharacterType_Defeat",
     "ActionCount": 20, "ActionRewards": [{"RewardType": "Title", "TitleId": 1, "RewardDesc": "称号<降妖行者>"}]},
    {"Id": 2, "Name": "收徒", "ConditionDesc": "收下第一个徒弟", "CurMainType": "CharacterAction", "ActionType": "CharacterType_GetApprentice",
     "ActionCount": 1, "ActionRewards": [{"RewardType": "SoulEquip", "EquipId": 2, "RewardDesc": "获得护法金刚"}]},
    {"Id": 3, "Name": "无法无天", "ConditionDesc": "击败50个敌人", "CurMainType": "CharacterAction", "ActionType": "CharacterType_Defeat",
     "ActionCount": 50, "ActionRewards": [{"RewardType": "UnlockWheelSlot", "UnlockWheelSlotId": 3, "RewardDesc": "解锁法宝莲轮第四槽位"}]},
    {"Id": 4, "Name": "西行功成", "ConditionDesc": "通关1次", "CurMainType": "CharacterAction", "ActionType": "CharacterType_WinCount",
     "ActionCount": 1, "ActionRewards": [{"RewardType": "Character", "CharacterId": 3, "RewardDesc": "解锁还俗武僧"},
                                         {"RewardType": "Title", "TitleId": 2, "RewardDesc": "称号<功德圆满>"}]},
    {"Id": 5, "Name": "生死轮转", "ConditionDesc": "死亡3次", "CurMainType": "CharacterAction", "ActionType": "CharacterType_Dead",
     "ActionCount": 3, "ActionRewards": [{"RewardType": "SoulScore", "Count": 20, "RewardDesc": "精魄+20"}]},
    # A dice check counts here when its total is above this record's count, which is also the count to reach.
    {"Id": 6, "Name": "天命所归", "ConditionDesc": "掷骰总点数超过90达90次", "CurMainType": "CharacterAction",
     "ActionType": "CharacterType_DiceOutSuccess", "ActionCount": 90,
     "ActionRewards": [{"RewardType": "SoulScore", "Count": 10, "RewardDesc": "精魄+10"}]},
    {"Id": 7, "Name": "功德圆满", "ConditionDesc": "通关3次", "CurMainType": "CharacterAction", "ActionType": "CharacterType_WinCount",
     "ActionCount": 3, "ActionRewards": [{"RewardType": "UnlockWheelSlot", "UnlockWheelSlotId": 4, "RewardDesc": "解锁法宝莲轮第五槽位"}]}]
    + collection_achievements()})
write("ManualRewardConfig", {"$class": "ManualRewardConfig", "BaseItemList": [
    {"Icon": "Sprites/Manual_0", "ID": 0, "Name": "结伴同行", "Description": "图鉴收录2位徒弟", "Quality": "Blue",
     "ManualItemType": "Partner", "CollectCount": 2,
     "Rewards": [{"RewardType": "Consumables", "ConsumablesType": "Soul", "ConsumableValue": 10}]},
    {"Icon": "Sprites/Manual_1", "ID": 1, "Name": "声名渐起", "Description": "获得2个称号", "Quality": "PurPle",
     "ManualItemType": "Title", "CollectCount": 2, "Rewards": [{"RewardType": "Item", "ItemReward": {"ItemTypeData": {"Type": "Food", "Id": 3}}}]}]})
buddha_cond = lambda names, lv, value: {"Names": names, "BuddhaLevel": lv, "CompareType": "MoreEqual", "Value": value}
write("BuddhaConfig", {"$class": "BuddhaConfig", "BaseItemList": [
    {"Id": 0, "Note": "走得远", "Desc": "走过万里山河", "IsPlayer": True, "ConditionType": "Distance",
     "Conditions": [buddha_cond(["行脚僧"], "Low", 10000), buddha_cond(["苦行尊者"], "Middle", 50000),
                    buddha_cond(["行道佛"], "High", 100000)]},
    {"Id": 1, "Note": "愿力深", "Desc": "愿力深厚", "IsPlayer": True, "ConditionType": "Attr", "AttrType": "Wish",
     "Conditions": [buddha_cond(["发愿菩萨"], "Middle", 80), buddha_cond(["大愿佛"], "High", 200)]},
    {"Id": 2, "Note": "徒弟勇猛", "Desc": "斩妖伏魔", "ConditionType": "KillCount",
     "Conditions": [buddha_cond(["护法"], "Low", 10), buddha_cond(["金刚"], "Middle", 50), buddha_cond(["斗战佛"], "High", 150)]},
    {"Id": 3, "Note": "降伏劲敌", "Desc": "降伏了黄风怪", "IsPlayer": True, "ConditionType": "DefeatAimEnemy", "AimEnemyId": [106],
     "Conditions": [buddha_cond(["伏魔菩萨"], "High", 1)]}]})

# ---- challenges and mini-games --------------------------------------------------------------------------

write("SpellConfig", {"$class": "SpellConfig", "ChangeSpeed": 20, "BaseItemList": [
    {"Id": 0, "Name": "净心偈", "SpellInfos": ["心若止水", "不染尘埃", "一念清净", "万法归一"], "ExtraValue": 2},
    {"Id": 1, "Name": "行路偈", "SpellInfos": ["千山万水", "一步一心", "莫问归期", "但向西行"], "ExtraValue": 3}]})
matrix = [["VeryGood", "MiddleGood", "LittleGood", "Normal", "Bad", "VeryBad"][i:] +
          ["VeryGood", "MiddleGood", "LittleGood", "Normal", "Bad", "VeryBad"][:i] for i in range(6)]
write("AstrologyConfig", {"$class": "AstrologyConfig", "BaseItemList": [
    {"Id": 0, "Note": "小吉", "AstEveType": "Small", "ResultType": "Good", "Desc": "途中捡到些盘缠", "RangeValue": {"MinValue": 5, "MaxValue": 10}, "MainStarType": "Treasure"},
    {"Id": 1, "Note": "中凶", "AstEveType": "Middle", "ResultType": "Bad", "Desc": "名声受损", "RangeValue": {"MinValue": 3, "MaxValue": 6}, "MainStarType": "Reputation"},
    {"Id": 2, "Note": "大吉", "AstEveType": "Large", "ResultType": "Good", "Desc": "气力大增", "RangeValue": {"MinValue": 10, "MaxValue": 20}, "MainStarType": "Strength"},
    {"Id": 3, "Note": "中吉", "AstEveType": "Middle", "ResultType": "Good", "Desc": "沿途施主慕名相迎", "RangeValue": {"MinValue": 3, "MaxValue": 6}, "MainStarType": "Reputation"},
    {"Id": 4, "Note": "大凶", "AstEveType": "Large", "ResultType": "Bad", "Desc": "行囊恐遭盗贼", "RangeValue": {"MinValue": 10, "MaxValue": 20}, "MainStarType": "Treasure"},
    {"Id": 5, "Note": "平", "AstEveType": "Small", "ResultType": "Bad", "Desc": "脚下山路平平", "RangeValue": {"MinValue": 1, "MaxValue": 3}, "MainStarType": "Strength"}],
    "MainStarDatas": [{"Id": 0, "Name": "财帛星", "MainStarType": "Treasure"}, {"Id": 1, "Name": "声名星", "MainStarType": "Reputation"},
                      {"Id": 2, "Name": "力士星", "MainStarType": "Strength"}, {"Id": 7, "Name": "天府星", "MainStarType": "Treasure"},
                      {"Id": 8, "Name": "太阳星", "MainStarType": "Reputation"}, {"Id": 9, "Name": "武曲星", "MainStarType": "Strength"}],
    "AuxStarDatas": [{"Id": i, "Name": n, "AuxStarType": t} for i, (n, t) in enumerate(
        [("天喜", "VeryGood"), ("红鸾", "MiddleGood"), ("文曲", "LittleGood"), ("太阴", "Normal"), ("擎羊", "Bad"), ("陀罗", "VeryBad")])],
    "LabledMatrix": matrix})
write("BottleInfoConfig", {"$class": "BottleInfoConfig",
    "BottleAtkInfo": ["你这和尚，也敢来此？", "看我一口吞了你！"],
    "FirstStageInfo": ["妖怪冷笑一声。"], "SecondStageInfo": ["妖怪有些动摇。"],
    "ThirdStageInfo": ["妖怪面露惧色。"], "FourthStageInfo": ["妖怪哑口无言。"],
    "FirstStageTip": ["先稳住心神"], "SecondStageTip": ["趁势追问"], "ThirdStageTip": ["再进一言"], "FourthStageTip": ["一锤定音"],
    "PlayerAtkInfo": ["出家人不打诳语。", "你作恶多端，必有报应！"], "UnusefulInfo": ["这话说得没什么分量。"]})
def reasoning_npc_config():
    """Four palace suspects, each with two conversations of which one reveals something, and the
    conversations the pressure game ends in."""
    suspects = [(0, "店小二", "clerk"), (1, "樵夫", "woodman"), (2, "宫女", "maid"), (3, "侍卫", "guard")]
    return {"$class": "ReasoningNpcConfig", "BaseItemList": [
        {"Id": i, "Name": name, "Icon": "Npc_%d" % i,
         "NormalDialog": [{"Id": 0, "DialogAsset": "Dialogs/%s_0.json" % key, "HasInfo": True},
                          {"Id": 1, "DialogAsset": "Dialogs/%s_1.json" % key}],
         "SuccessDialog": "Dialogs/%s_win.json" % key, "FailedDialog": "Dialogs/%s_lose.json" % key}
        for i, name, key in suspects],
        "UnUsefulWords": [{"Id": 0, "Words": "今天天气不错。"}, {"Id": 1, "Words": "我什么也不知道。"},
                          {"Id": 2, "Words": "大人明鉴，小的冤枉啊！"}, {"Id": 3, "Words": "这与我何干？"}]}


write("ReasoningNpcConfig", reasoning_npc_config())
write("PharmacyConfig", {"$class": "PharmacyConfig", "BaseCoin": 10, "ExtraCoin": 5, "AimExitCoin": 30})
write("LimitBuddhaConfig", {})



def write_catalog():
    # The pack's entries replace those of the last run where they stood (at the end the first time);
    # the rest of the catalog is kept as it is, one entry a line.
    path = os.path.join(OUT, "..", "catalog.json")
    with open(path, encoding="utf-8") as f:
        catalog = json.load(f)
    entries = catalog["entries"]
    kinds = sorted(n[:-len(".json")] for n in os.listdir(OUT) if n.endswith(".json"))
    pack = [{"address": k, "file": "Config/" + k + ".json", "labels": ["Config"], "bundle": "config"} for k in kinds]
    ours = [i for i, e in enumerate(entries) if "Config" in e.get("labels", [])]
    at = ours[0] if ours else len(entries)
    kept = [e for e in entries if "Config" not in e.get("labels", [])]
    catalog["entries"] = kept[:at] + pack + kept[at:]
    lines = [json.dumps(e, ensure_ascii=False) for e in catalog["entries"]]
    rest = "".join(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)},\n" for k, v in catalog.items() if k != "entries")
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n" + rest + '  "entries": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n")


write_catalog()
print("wrote", len(os.listdir(OUT)), "files to", os.path.normpath(OUT))
subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "story", "make_story.py")],
               check=True)
