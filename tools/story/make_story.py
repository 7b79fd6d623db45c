#!/usr/bin/env python3
"""Writes the default story of the journey: the area graphs of continent 0, the first events and endings
of the four roles, the rest and death libraries, the event database, the area lists and the catalog
entries of the graphs.

Run from the repository root: python3 tools/story/make_story.py
It rewrites content/Events/*.json (except the travel graphs, which it only lists), the story's own
dialogues in content/Dialogs/ (others there are kept and may be played), ContinentConfig.json,
EveLvConfig.json, the EveAssets/EndEveAsset of CharacterTempConfig.json and the "Events" entries of
content/catalog.json, to which it adds its dialogues. Each graph is checked here before it is written:
known targets (a jumper's included), every node reached (a card checked per step counts as reached), no
cycle, 3 to 8 nodes unless a graph allows more; a dialogue node must name a dialogue that exists, with a
portrait for each of its speakers.
"""

import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
EVENTS = os.path.join(CONTENT, "Events")
DIALOGS_DIR = os.path.join(CONTENT, "Dialogs")
CONFIG = os.path.join(CONTENT, "Config")

# Travel graphs are kept as they are; they are listed in the database only.
TRAVEL = [("evt-travel-fork", {}), ("evt-travel-temple", {"ClockTimeTypes": ["DayTime"], "NeedUnlock": False})]


# --- Node builders ------------------------------------------------------------------------------------
# Each node is (id, kind, fields, next ids). The out-connections follow the order of the next ids.

def say(nid, text, nxt=None):
    return (nid, "StatementNode", {"statement": {"text": text}}, [nxt] if nxt else [])


# The cause of death, read by the summary as "最终因{cause}葬身在{place}"; never shown as a card.
def die_card(nid, text, nxt=None):
    return (nid, "DieInfoNode", {"statement": {"text": text}}, [nxt] if nxt else [])


def end_card(nid, text):
    return (nid, "EndInfoNode", {"statement": {"text": text}}, [])


def choose(nid, text, options):
    """options: (label, next id) pairs, or (label, next id, condition) for a choice offered only while the
    condition holds."""
    return (nid, "MultipleChoiceNode", {"statement": {"text": text},
                                        "choices": [(o[0], o[2] if len(o) > 2 else None) for o in options]},
            [o[1] for o in options])


def state_card(nid, text, condition, nxt):
    """A card the event turns to, once, after the first step at which condition holds (checked per step);
    the step's own target is passed over, and the card leads on to nxt."""
    return (nid, "StateConditionNode", {"checkPerStep": True, "statement": {"text": text}, "Condition": condition},
            [nxt])


def entry_card(nid, text, conditions, nxt):
    """A card that carries the conditions of its entry with it; the card reads as any other."""
    return (nid, "EntryConditionNode", {"statement": {"text": text}, "condition": conditions}, [nxt])


def delay_card(nid, text, nxt):
    """A card that stands for time passing. The journey screen shows it without its text, as a pause."""
    return (nid, "DelayNode", {"statement": {"text": text}, "condition": {"type": "DelayCondition", "Month": 1}},
            [nxt])


def pause(nid, nxt):
    """A bare end-condition card: a beat without text, tapped on by its only branch."""
    return (nid, "EndConditionNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"}]}, [nxt])


def finish(nid):
    """Ends the event there and then, as a success."""
    return (nid, "FinishNode", {"finishState": "Success"}, [])


def jump(nid, target):
    """Goes on at another node of the same graph; the target must lie ahead, never on the way back."""
    return (nid, "Jumper", {"target": target}, [])


def draw(nid, options):
    """A weighted draw of the branch: options are (weight, next id) pairs."""
    return (nid, "ProbabilitySelector", {"childOptions": [{"weight": w} for w, _ in options]}, [o[1] for o in options])


def process(nid, won, lost):
    """A fight the party fights by itself on the process panel; its odds fall as the life goes on."""
    return (nid, "ProcessNode", {"CurType": "Fight",
                                 "conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                {"type": "EndCondition", "CurEndState": "Fail"}]}, [won, lost])


def talk(nid, dialogue, actors, nxt):
    """Plays the dialogue graph content/Dialogs/<dialogue>.json (one of DIALOGS, or one kept as it is);
    actors maps its speakers, in their order, to their portraits."""
    data = DIALOGS.get(dialogue)
    if data is None:
        path = os.path.join(DIALOGS_DIR, dialogue + ".json")
        if not os.path.isfile(path):
            sys.exit(f"{nid}: unknown dialogue {dialogue}")
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    speakers = [a["name"] for a in data["actorParameters"]]
    if list(actors) != speakers:
        sys.exit(f"{dialogue}: portraits for {list(actors)}, speakers {speakers}")
    return (nid, "TriDialogNode", {"AimDialogue": f"Dialogs/{dialogue}.json", "ActorDic": actors}, [nxt])


def check(nid, condition, passed, failed):
    return (nid, "ConditionNode", {"condition": condition}, [passed, failed])


def dice(nid, passed, failed):
    return (nid, "DiceNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                             {"type": "EndCondition", "CurEndState": "Fail"}]}, [passed, failed])


def fight(nid, enemy, win, lose):
    return (nid, "FightNode", {"EnemyId": enemy,
                               "conditions": [{"type": "FightEndCondition", "CurState": "Win"},
                                              {"type": "FightEndCondition", "CurState": "Lose"}]}, [win, lose])


def waves(nid, mains, extras, win, lose, draw):
    """A fight against waves of three: the extras drawn by the life's progress come first, then the mains."""
    return (nid, "MulFightNode", {"MainEnemies": mains, "ExtraEnemies": extras,
                                  "conditions": [{"type": "FightEndCondition", "CurState": "Win"},
                                                 {"type": "FightEndCondition", "CurState": "Lose"},
                                                 {"type": "FightEndCondition", "CurState": "Draw"}]},
            [win, lose, draw])


def astrology(nid, eve_id, met, missed):
    """Reads the stars of the astrology event eve_id (-1: a random one); met when the aimed card is chosen."""
    return (nid, "AstrologyNode", {"Id": eve_id,
                                   "conditions": [{"type": "AstEndCondition", "AstEndType": "Satisfied"},
                                                  {"type": "AstEndCondition", "AstEndType": "Unsatisfied"}]},
            [met, missed])


def bottle(nid, broke, beaten):
    """The word duel against a bottle monster; broke when the bottle breaks, beaten when the partners do."""
    return (nid, "BottleNode", {"conditions": [{"type": "BottleEndCondition", "CurState": "Success"},
                                               {"type": "BottleEndCondition", "CurState": "Failed"}]},
            [broke, beaten])


def spell(nid, icon, suc, fail, calm, lost):
    """The scripture game against the opponent pictured by icon: calm when the time runs out, lost when the
    bar fills; the texts of the end overlay are suc and fail."""
    return (nid, "SpellNode", {"Icon": icon, "SucDesc": suc, "FailDesc": fail, "TitleDesc": "",
                               "conditions": [{"type": "SpellEndCondition", "CurEndState": "LoseControl"},
                                              {"type": "SpellEndCondition", "CurEndState": "UnderControl"}]},
            [lost, calm])


def pharmacy(nid, found, lost):
    """The pharmacy maze: found when the exit is reached in time, lost when the time runs out."""
    return (nid, "PharmacyNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                 {"type": "EndCondition", "CurEndState": "Fail"}]}, [found, lost])


def footlog(nid, across, fell):
    """The log bridge: across when the walker reaches the far end, fell when it leaves the log."""
    return (nid, "FootlogNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                {"type": "EndCondition", "CurEndState": "Fail"}]}, [across, fell])
def dragon(nid, beaten, lost):
    """The dragon whack: beaten when the dragon falls, lost when the morale or the time runs out."""
    return (nid, "HitDragonNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                  {"type": "EndCondition", "CurEndState": "Fail"}]}, [beaten, lost])


def washing_side_event():
    """The washerwoman by the stream, whose stream a many-headed dragon haunts: the dragon whack."""
    return graph(sid(2, "side"), "涧边洗衣", [
        say("start", "涧边洗衣的大娘问你从*东土*来可累不累。", "meal"),
        say("meal", "她塞给你两个*热馍*。", "eat"),
        act("eat", gain("Fatigue", 15), "stream"),
        choose("stream", "涧水忽然翻涌，一条*多头水龙*探出脑袋，大娘吓得丢了棒槌。",
               [("抄起棒槌打龙头", "whack"), ("拉着大娘躲开", "hide")]),
        dragon("whack", "beaten", "fled"),
        say("beaten", "水龙被打得*晕头转向*，缩回涧底，大娘塞给你几枚铜钱。", "coins"),
        act("coins", money(10)),
        say("fled", "龙头越打越多，你只好拉着大娘*逃开*。"),
        say("hide", "你拉着大娘躲到*石后*，水龙翻了个身沉了下去。"),
    ], max_nodes=10)
def catapult(nid, won, lost):
    """The paddle against the chained monster: won when the monster is down, lost at the spike wall or
    when the minute runs out."""
    return (nid, "CatapultNode", {"conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                 {"type": "EndCondition", "CurEndState": "Fail"}]}, [won, lost])


def reasoning(nid, text, nxt):
    """Questions the palace suspects on the interrogation screen; the accused one is read by reasoning()."""
    return (nid, "ReasoningNode", {"statement": {"text": text}}, [nxt])


def accused(person_ids):
    return {"type": "ReasoningCondition", "PersonIds": person_ids}


def palace_theft_event():
    """The theft in the palace: the guard let the thief in, and the clues of the others point at him."""
    return graph(sid(0, "main-c"), "宫中失窃", [
        say("start", "*长安*宫中丢了娘娘的玉佩，官差拦住你，请法师帮着查案。", "ask"),
        reasoning("ask", "宫中失窃，嫌疑人都在殿中。\n盘问他们，找出真凶。", "judge"),
        check("judge", accused([3]), "right", "wrong"),
        say("right", "侍卫低头认罪，官差连声称谢，送你一份*谢礼*。", "reward"),
        act("reward", money(20)),
        say("wrong", "你指错了人，真凶趁乱溜走，官差*悻悻*而去。"),
    ])


def roll_stone(nid, safe, hit):
    """The falling stones: safe when the figure lasts the countdown, hit when two stones knock it out."""
    return (nid, "RollStoneNode", {"conditions": [None, None]}, [safe, hit])


def hunter_path_event():
    """The hunter's short cut under the cliff: a shower of stones to dodge; the fox child's path to the old
    temple, talked through with him and ended by the stone monkey spirit; or the long way round."""
    return graph(sid(1, "side"), "猎户指路", [
        say("start", "一个*猎户*扛着弓从林中走出。", "talk"),
        choose("talk", "他指给你一条贴着山崖的近路，能少走半日*山路*。林边还站着个*狐童*，说认得去古寺的小路。",
               [("走近路", "cliff"), ("跟狐童走小路", "fox"), ("还是走大路", "road")]),
        talk("fox", "MountainPath", {"行者": "Character_Pilgrim", "狐童": "PartnerIcon_3_Fox"}, "temple"),
        say("temple", "狐童领你绕过山梁，远远望见*古寺*，树上忽然扑下一只*石猴精*！", "monkey"),
        fight("monkey", 41, "chased", "robbed"),
        say("chased", "石猴精挨了几下，吱吱叫着*逃进*了林子。", "lucky"),
        act("lucky", gain("Luck", 1)),
        say("robbed", "石猴精抢走了你的*干粮*，一溜烟没了踪影。", "hungry"),
        act("hungry", gain("Fatigue", -10)),
        say("cliff", "走到半山，头顶*碎石*哗啦啦滚落下来！", "stones"),
        roll_stone("stones", "safe", "hit"),
        say("safe", "你左躲右闪，毫发无伤地穿过了*山崖*。", "gain"),
        act("gain", gain("Fatigue", 10)),
        say("hit", "一块石头砸在肩头，你咬牙*挪*过了山崖。", "hurt"),
        act("hurt", gain("Fatigue", -10)),
        say("road", "你谢过猎户，沿着大路慢慢*翻山*。"),
    ], max_nodes=16)
def cook(nid, state, nxt=None):
    """Drops the pilgrim into the pot of the pot escape (ToPot), or closes its form (Escape)."""
    return act(nid, {"type": "ChangeCookState", "AniState": state}, nxt)


def sand_elder_event():
    """The old man in the sandstorm: his eye drops, or his cave, where the tiger demon's imps put the
    pilgrim into the pot. The pot escape takes the choice between flight and a cry for help, then the race
    against the boiling water. The area's second main event, and met after the ridge's rest by whoever
    answers his wave (an area keeps the variant its life drew first, so few lives draw this one)."""
    return graph(sid(6, "main-b"), "沙中老者", [
        say("start", "风沙里坐着一位*老者*，问你要不要眼药。", "ask"),
        choose("ask", "老者说药不要钱，只看*缘分*。",
               [("收下眼药", "eye"), ("随老者进洞取药", "cave"), ("谢过不要", "no")]),
        say("eye", "点了药，你的眼睛*清亮*起来，风沙也不怕了。", "luck"),
        act("luck", gain("Luck", 2)),
        say("no", "老者摇头，身形化作一缕*黄烟*散去。"),
        say("cave", "老者领你进了山洞，忽然现出*虎形*，小妖们一拥而上把你捆了。", "caught"),
        ("caught", "CookNode", {}, ["plea"]),
        ("plea", "CookMulNode", {"statement": {"text": "洞中架起一口*大锅*，小妖们七手八脚地烧水。"},
                                 "conditions": [None, None]}, ["run", "call"]),
        say("run", "你挣开绳索往洞口跑，没跑几步就被虎怪拎了回来。", "toPot"),
        say("call", "你高声呼救，洞外只有风沙呼啸。", "toPot"),
        cook("toPot", "ToPot", "boil"),
        ("boil", "CookEndMulNode", {"statement": {"text": "锅里的水*咕嘟*作响，越来越烫。"},
                                    "conditions": [{"type": "CookEndCondition", "CurEndState": "Escape"},
                                                   {"type": "CookEndCondition", "CurEndState": "Done"}]},
         ["out", "cooked"]),
        say("out", "你扒住锅沿翻身*爬出*大锅，趁小妖们乱作一团逃出了山洞。", "away"),
        cook("away", "Escape"),
        say("cooked", "锅里的水滚开了，你再也没能*爬出来*。", "dead"),
        act("dead", DEAD, "why"),
        die_card("why", "被虎怪下锅煮了"),
    ], max_nodes=18)


def apprentice(nid, partner_id, taken, refused):
    """The apprentice's leaf game for `partner_id`: taken when seven golden leaves are caught, refused when
    the time runs out. A partner already in the party goes on by the refused branch without the game."""
    return (nid, "ApprenticeNode", {"PartnerId": partner_id,
                                    "conditions": [{"type": "ApprenticeCondition", "Result": "Success"},
                                                   {"type": "ApprenticeCondition", "Result": "Failed"}]},
            [taken, refused])


def fishing_village_event():
    """The fishing village by the river of drifting sand: a loach spirit caught in the nets asks to follow
    the pilgrim, if he catches the golden leaves of the old willow; a word with the village head first lets
    it slip away."""
    return graph(sid(7, "side"), "渔村晒网", [
        say("start", "渔村的孩子们围着你问*东土*的事。", "tell"),
        say("tell", "你讲了一夜故事，孩子们送你一串*干鱼*。", "fish"),
        act("fish", gain("Fatigue", 10), "net"),
        choose("net", "晒网时，网里钻出一条*泥鳅精*，想拜你为师。它说岸边老柳正落*金叶*，你若接住七片，它便随你西行。",
               [("把它放回河里", "free"), ("先去问问村长", "elder"), ("站到柳树下接落叶", "leaves")]),
        talk("elder", "village", {"村长": "portrait_village"}, "gone"),
        say("gone", "你回到河边，网里的泥鳅精早已*溜走*，只留下几个破洞。"),
        apprentice("leaves", 9, "taken", "refused"),
        say("taken", "七片*金叶*落进你的手心，泥鳅精欢天喜地地跟在你身后。"),
        say("refused", "金叶落了一地，泥鳅精叹了口气，*钻回*了河里。"),
        say("free", "泥鳅精摆摆尾巴，*游*进了流沙河。"),
    ], max_nodes=10)


def workshop(nid, need_id, made, closed):
    """The workshop: made when refining gives the workshop item `need_id`, closed when the pilgrim leaves."""
    return (nid, "WorkshopNode", {"NeedItemId": need_id,
                                  "conditions": [{"type": "EndCondition", "CurEndState": "Success"},
                                                 {"type": "EndCondition", "CurEndState": "Fail"}]}, [made, closed])


def sandal_workshop(nid, nxt):
    """The straw-sandal maker by the gate: the workshop, asked for a pair of sandals from the bag's herbs."""
    return [
        say(nid, "街角的*草鞋铺*里，老匠人请你用行囊里的*止血草*编一双草鞋：“路上用得着。”", f"{nid}-bench"),
        workshop(f"{nid}-bench", 0, f"{nid}-made", f"{nid}-left"),
        say(f"{nid}-made", "一双结实的*草鞋*编成了，老匠人连声叫好。", nxt),
        say(f"{nid}-left", "你谢过老匠人，*出了*铺子。", nxt),
    ]


def act(nid, action, nxt=None):
    return (nid, "ActionNode", {"action": action}, [nxt] if nxt else [])


# Conditions: a fatigue check and a partner count decide at once; any other attribute opens the dice panel.
def fatigue_over(n):
    return {"type": "AttrCondition", "CurAttr": "Fatigue", "CompareValue": n, "CompareType": "More"}


def attr_over(attr, n):
    return {"type": "AttrCondition", "CurAttr": attr, "CompareValue": n, "CompareType": "More"}


def partners_at_least(n):
    return {"type": "PartnerCount", "NeedCount": n, "CompareType": "MoreEqual"}


def has_partner(partner_id):
    return {"type": "HasAimPartner", "PartnerId": partner_id}


# Actions.
def gain(attr, value):
    return {"type": "EffectAttrAction", "CurAttr": attr, "Value": value, "IsAdd": True}


def money(value):
    return {"type": "GetConsumable", "CurType": "Money", "Value": value}


def unlock(guid):
    return {"type": "UnlockEvent", "CurEventTree": guid}


def join(partner_id):
    """A partner joins the team; the naming form continues the event (at once when no one joins)."""
    return {"type": "GetPartner", "PartnerId": partner_id}


DEAD = {"type": "PlayerStateAction", "AimState": "Dead"}
LAST = {"type": "PlayerStateAction", "AimState": "End"}


# --- Graph assembly and checks ------------------------------------------------------------------------

def build(guid, name, nodes, min_nodes=3, max_nodes=8):
    ids = [n[0] for n in nodes]
    if len(set(ids)) != len(ids):
        sys.exit(f"{guid}: duplicate node ids")
    if not (min_nodes <= len(nodes) <= max_nodes):
        sys.exit(f"{guid}: {len(nodes)} nodes, want {min_nodes} to {max_nodes}")
    by_id = {n[0]: n for n in nodes}
    # A jumper's target counts as its way on.
    ways = {nid: nxt + ([fields["target"]] if kind == "Jumper" else []) for nid, kind, fields, nxt in nodes}
    for nid, nxt in ways.items():
        for t in nxt:
            if t not in by_id:
                sys.exit(f"{guid}: {nid} leads to unknown node {t}")
    # Every node reached from the first (or, for a card checked per step, entered by its check), and no way
    # back to a node on the current path.
    seen, path = set(), set()

    def walk(nid):
        if nid in path:
            sys.exit(f"{guid}: cycle through {nid}")
        if nid in seen:
            return
        seen.add(nid)
        path.add(nid)
        for t in ways[nid]:
            walk(t)
        path.discard(nid)

    walk(ids[0])
    for nid, _, fields, _ in nodes:
        if fields.get("checkPerStep"):
            walk(nid)
    if seen != set(ids):
        sys.exit(f"{guid}: unreached nodes {sorted(set(ids) - seen)}")

    out_nodes, connections = [], []
    for nid, kind, fields, nxt in nodes:
        node = {"id": nid, "kind": kind}
        for key, value in fields.items():
            if key == "choices":
                node["availableChoices"] = []
                for i, (label, condition) in enumerate(value):
                    choice = {"guid": f"{guid}-{nid}-{i}", "statement": {"text": label}}
                    if condition:
                        choice["condition"] = condition
                    node["availableChoices"].append(choice)
            else:
                node[key] = value
        out_nodes.append(node)
        connections += [{"from": nid, "to": t} for t in nxt]
    return {"guid": guid, "name": name, "prime": ids[0], "nodes": out_nodes, "connections": connections}


GRAPHS = {}

# The dialogue graphs the story plays (content/Dialogs/<name>.json): speakers, then lines in order, the
# last one closing the dialogue.
DIALOGS = {}


def dialogue(name, title, speakers, lines):
    """speakers: (name, id) pairs; lines: (speaker, text) pairs, shown one after another."""
    if name in DIALOGS:
        sys.exit(f"dialogue {name} written twice")
    known = {n for n, _ in speakers}
    for who, _ in lines:
        if who not in known:
            sys.exit(f"dialogue {name}: unknown speaker {who}")
    nodes = [{"id": f"l{i}", "kind": "StatementNode", "actorName": who, "statement": {"text": text}}
             for i, (who, text) in enumerate(lines)]
    nodes.append({"id": "end", "kind": "FinishNode", "finishState": True})
    DIALOGS[name] = {"guid": "dlg-" + name.replace("_", "-"), "name": title,
                     "actorParameters": [{"name": n, "id": i} for n, i in speakers], "prime": "l0", "nodes": nodes,
                     "connections": [{"from": a["id"], "to": b["id"]} for a, b in zip(nodes, nodes[1:])]}
    return name


# The queen's evening talk in the women's kingdom.
dialogue("queen_night", "宫灯夜话", [("女王", "actor-queen"), ("行者", "actor-pilgrim")], [
    ("女王", "御弟远道而来，何不就在此安住？这一国的富贵，都可与你同享。"),
    ("行者", "陛下厚意，贫僧心领。只是西天未到，经书未取，不敢停步。"),
    ("女王", "我早知留你不住。也罢，明日我亲自送你出城。"),
    ("行者", "多谢陛下成全。"),
])


def graph(guid, name, nodes, **kw):
    if guid in GRAPHS:
        sys.exit(f"graph {guid} written twice")
    GRAPHS[guid] = build(guid, name, nodes, **kw)
    return guid


# --- The areas of continent 0 -------------------------------------------------------------------------
# (id, name, terrain type, buildings, level list, tags, main graphs, normal graph)
AREAS = []


def area(tid, name, ttype, level, tags, mains, side):
    buildings = {"City": [0, 1], "Village": [0, 1], "Forest": [2]}[ttype]
    AREAS.append({"id": tid, "name": name, "type": ttype, "buildings": buildings, "level": level, "tags": tags,
                  "mains": mains, "side": side})


def sid(t, suffix):
    return f"evt-0_{t}-{suffix}"


# 0 长安城外
area(0, "长安城外", "City", "First", [], [
    graph(sid(0, "main"), "城门送别", [
        say("start", "出了*长安*西门，送行的乡亲塞给你一包干粮。", "ask"),
        choose("ask", "一位老丈拉住你，问西行可曾备好*盘缠*。",
               [("收下老丈的铜钱", "coin"), ("婉言谢过", "thank"), ("不走大路，抄小路进山", "path")]),
        act("coin", money(15), "coin2"),
        say("coin2", "老丈笑道：“*路上*用得着。”你把铜钱贴身收好。", "shop"),
        # The apothecary by the gate: the pharmacy maze, played for a sick child.
        choose("shop", "城门边的*药铺*里，掌柜急得团团转：药柜乱了，病人等着一味药。",
               [("继续赶路", "novice"), ("进药铺帮忙抓药", "maze")]),
        pharmacy("maze", "cured", "lost"),
        say("cured", "你在药柜间找到那味药，掌柜连声道谢，塞给你些*铜钱*。", "fee"),
        act("fee", money(10), "novice"),
        say("lost", "药柜层层叠叠，你转了半晌也没*找到*，只好告辞。", "novice"),
        say("thank", "老丈点头：“有*志气*。”你心中一暖。", "will"),
        act("will", gain("Willpower", 2), "gate"),
        # The fortune-teller at the gate: the stars of a random omen, read on the astrology screen.
        choose("gate", "城门边有个*卦摊*，卦师招呼你坐下卜问前程。",
               [("坐下卜一卦", "stars"), ("摆手走开", "novice"), ("去街角的草鞋铺", "craft")]),
        *sandal_workshop("craft", "novice"),
        astrology("stars", -1, "met", "missed"),
        say("met", "卦师抚掌笑道：“星象应验，此去必有*福报*。”", "blessed"),
        act("blessed", gain("Wish", 1), "novice"),
        say("missed", "卦师摇头叹道：“星象难明，*前路*多加小心。”", "novice"),
        say("novice", "城楼上飞下一只*白鹤*，落在你的肩头，不肯离去。", "join"),
        act("join", join(13)),
        # The short cut over the hills: a fight few can win this early, and death if it is lost.
        say("path", "你离开大路，钻进一条荒僻的*山道*，林中忽然卷起一阵腥风。", "beast"),
        fight("beast", 106, "escape", "mauled"),
        say("escape", "你打退了*妖风*，狼狈地绕回大路。", "novice"),
        say("mauled", "妖风把你卷上半空，又重重*摔下*。", "dead"),
        act("dead", DEAD, "why"),
        die_card("why", "被妖风卷下山崖"),
    ], max_nodes=30),
    graph(sid(0, "main-b"), "渭水渡口", [
        # Upstream of the ferry a single log spans the river: the log bridge saves the fare.
        choose("start", "*渭水*边只有一条破船，船家要价不低。上游倒横着一根窄窄的*独木*。",
               [("搭船过河", "luck"), ("走上游的独木桥", "log")]),
        footlog("log", "across", "fell"),
        say("across", "你迎着河风稳住身子，一步步走过*独木桥*，省下了船钱。", "horse"),
        say("fell", "一阵风来，你扑通掉进*渭水*，好不容易才爬上对岸。", "wet"),
        act("wet", gain("Fatigue", -10), "horse"),
        check("luck", attr_over("Luck", 8), "cheap", "dear"),
        say("cheap", "船家认出你是*西行*的僧人，分文不取。", "horse"),
        say("dear", "船家要你帮着*拉纤*抵船钱，你累出一身汗。", "pay"),
        act("pay", gain("Fatigue", -10), "horse"),
        say("horse", "上了对岸，一匹*青鬃野马*一路跟着你，赶也赶不走。", "join"),
        act("join", join(5), "jar"),
        # A bottle monster at the ferry picks a quarrel with the party: the word duel.
        choose("jar", "渡口石缝里卡着一只*青瓷瓶*，瓶中妖怪叫骂不休，要与你的徒弟们斗法。",
               [("让徒弟们应战", "duel"), ("捂住耳朵快走", "away")]),
        bottle("duel", "broke", "beaten"),
        say("broke", "瓶子怪骂不过徒弟们，*瓷瓶*啪地裂开，滚出几枚铜钱。", "coins"),
        act("coins", money(20)),
        say("beaten", "徒弟们被骂得*垂头丧气*，你只好领着他们赶路。", "sulk"),
        act("sulk", gain("Fatigue", -10)),
        say("away", "你捂住耳朵，领着徒弟们快步上了*大路*。"),
    ], max_nodes=19),
    palace_theft_event(),
], graph(sid(0, "side"), "茶摊闲话", [
    say("start", "城外茶摊上，茶客们说起西边*妖怪*横行。", "hear"),
    say("hear", "你默默记下几处*险地*的名字。", "mad"),
    # A man beside himself with fear: the scripture game calms him or not.
    choose("mad", "邻桌一个汉子听得*心惊*，掀了茶桌大叫大嚷。", [("为他诵经安神", "chant"), ("起身走开", "wish")]),
    spell("chant", "Icon_SpellMonk", "汉子安静下来", "汉子夺门而去", "calm", "lost"),
    say("calm", "汉子渐渐*平静*，向你合十道谢。", "wish"),
    say("lost", "汉子推开众人跑远了，你*叹息*一声。"),
    act("wish", gain("Wish", 1)),
]))

# 1 两界山
area(1, "两界山", "Forest", "First", ["EasyDie"], [
    graph(sid(1, "main"), "山下石匣", [
        say("start", "*两界山*下有一只贴着封条的石匣，匣缝里透出微光。", "tired"),
        check("tired", fatigue_over(40), "open", "rest"),
        say("open", "你撬开*石匣*，一只石头里蹦出的灵猴跳了出来，跟在你身后。", "sutra"),
        act("sutra", gain("Wish", 2), "spirit"),
        act("spirit", join(1), "follow"),
        state_card("glad", "灵猴抓耳挠腮，翻了个*跟头*，抢过你的行囊背在肩上。", has_partner(1), "follow"),
        say("follow", "你们一前一后，走下了*两界山*。"),
        say("rest", "你太*疲惫*，只在匣边坐了坐便走了。"),
    ]),
], hunter_path_event())

# 2 鹰愁涧
area(2, "鹰愁涧", "Village", "First", [], [
    graph(sid(2, "main"), "涧中蛇影", [
        say("start", "*鹰愁涧*水声如雷，涧中游出一条大蛇。", "fight"),
        fight("fight", 104, "win", "lose"),
        say("win", "*蛇妖*负伤潜回深水，村民向你道谢。", "reward"),
        act("reward", money(20)),
        say("lose", "你被蛇尾扫倒，挣扎着爬上*岸边*。", "hurt"),
        act("hurt", gain("Fatigue", -20)),
    ]),
    graph(sid(2, "main-b"), "狼群夜袭", [
        say("start", "夜宿*鹰愁涧*边，林中亮起一双双绿眼。", "wolves"),
        waves("wolves", [102, 102, 101, 102], [101, 105], "won", "lost", "even"),
        say("won", "*狼群*一波接一波扑来，终被你们杀退。", "pelt"),
        act("pelt", money(25)),
        say("lost", "狼群撕开*行囊*，抢走了干粮。", "hungry"),
        act("hungry", gain("Fatigue", -20)),
        say("even", "双方都已*力竭*，狼群悄悄退入林中。"),
    ]),
], washing_side_event())

# 3 观音禅院
area(3, "观音禅院", "Village", "First", ["Partner"], [
    graph(sid(3, "main"), "禅院借宿", [
        say("start", "暮色里，*观音禅院*的老院主留你们借宿。", "count"),
        check("count", partners_at_least(2), "many", "few"),
        say("many", "院主见你*同伴*众多，心生贪念，半夜放火。", "flee"),
        say("flee", "你们冒烟逃出，*袈裟*烧了一角。", "tired"),
        act("tired", gain("Fatigue", -15)),
        say("few", "一夜无事，晨钟唤你*起身*。", "rest"),
        act("rest", gain("Fatigue", 20)),
    ]),
    graph(sid(3, "main-b"), "宝衣之争", [
        say("start", "院主捧出一件*锦襕袈裟*，要与你比宝。", "ask"),
        choose("ask", "众僧围着看热闹，你如何应对？",
               [("拿出旧经相比", "sutra"), ("一笑了之", "smile"), ("夜里去追偷袈裟的黑汉", "chase")]),
        say("sutra", "院主翻了两页，竟看得*入了神*。", "wish"),
        act("wish", gain("Wish", 2)),
        say("smile", "你说*宝物*在心不在身，众僧默然。", "will"),
        act("will", gain("Willpower", 1)),
        say("chase", "半夜一个*黑汉*翻墙而去，你提着锡杖追进山林。", "bear"),
        fight("bear", 103, "robe", "clawed"),
        say("robe", "黑汉丢下*袈裟*逃走，众僧提着灯笼来迎你。", "wish"),
        say("clawed", "黑汉现出*熊形*，一掌把你拍倒在林中。", "dead"),
        act("dead", DEAD, "why"),
        die_card("why", "追贼反被熊精所伤"),
    ], max_nodes=16),
], graph(sid(3, "side"), "扫塔", [
    say("start", "小沙弥请你帮忙扫一扫*佛塔*。", "sweep"),
    # A monster chained at the top of the tower: the paddle knocks it back into its chains or not.
    choose("sweep", "扫到第七层，塔顶一只*妖怪*被锁链缚着，正撞着屏障要逃。",
           [("弹起石丸，把它打回锁链", "plank"), ("悄悄下塔", "hills")]),
    catapult("plank", "won", "fled"),
    say("won", "石丸连连击中，妖怪*缩回*锁链里，小沙弥拍手称快。", "wish"),
    say("fled", "石丸落了空，妖怪挣断一根*锁链*，你只好下塔报信。"),
    say("hills", "你轻手轻脚下了塔，望见西边*连绵群山*。", "wish"),
    act("wish", gain("Wish", 1)),
]))

# 4 黑风山
area(4, "黑风山", "Forest", "Second", ["EasyDie"], [
    graph(sid(4, "main"), "黑风洞前", [
        say("start", "*黑风洞*口腥风扑面，一头黑熊拦住去路。", "fight"),
        fight("fight", 103, "win", "lose"),
        say("win", "*黑熊精*败走，洞里滚出几块碎银。", "loot"),
        act("loot", money(30)),
        say("lose", "熊掌落下，你眼前一黑，再没*起来*。", "dead"),
        act("dead", DEAD, "why"),
        die_card("why", "被黑熊精一掌拍倒"),
    ]),
], graph(sid(4, "side"), "山风", [
    say("start", "*黑风*卷着落叶呼啸而过。", "hold"),
    check("hold", fatigue_over(30), "walk", "crawl"),
    say("walk", "你裹紧衣衫，一步步顶风走过*山梁*。"),
    say("crawl", "你实在走不动，只好伏在*石后*等风停。"),
]))

# 5 高老庄
area(5, "高老庄", "Village", "First", ["Partner"], [
    graph(sid(5, "main"), "庄上招婿", [
        say("start", "*高老庄*的庄主愁眉不展，说女婿是个妖怪。", "ask"),
        check("ask", partners_at_least(1), "help", "alone"),
        say("help", "你的*同伴*守了一夜，把那妖怪吓跑了。", "pay"),
        act("pay", money(25)),
        say("alone", "你独自一人，只能劝庄主*另请高明*。"),
    ]),
], graph(sid(5, "side"), "喜宴", [
    say("start", "庄上正办*喜宴*，主人家请你入席。", "eat"),
    act("eat", gain("Fatigue", 15), "bye"),
    say("bye", "吃饱喝足，你谢过主人，*继续西行*。"),
]))

# 6 黄风岭
area(6, "黄风岭", "Forest", "Second", [], [
    graph(sid(6, "main"), "三昧神风", [
        say("start", "*黄风岭*上飞沙走石，一个黄毛怪物拦路。", "fight"),
        fight("fight", 106, "win", "lose"),
        say("win", "*黄风怪*收了风，钻回洞里不敢出来。", "will"),
        act("will", gain("Willpower", 2)),
        say("lose", "一阵*怪风*吹得你双眼刺痛，摸索半日才下山。", "hurt"),
        act("hurt", gain("Fatigue", -25)),
    ]),
    sand_elder_event(),
], graph(sid(6, "side"), "岭上歇马", [
    say("start", "岭上有间*歇马亭*，亭柱上刻满行人的名字。", "carve"),
    say("carve", "你也刻下一行字：*西行*至此。", "elder"),
    # The old man of the sand waves from the dust: whoever goes to him meets him (and his cave) after the
    # rest, whichever of the ridge's main events the area drew. The wish comes after the answer, so that
    # its line does not come between the question and the answers.
    choose("elder", "亭外风沙里，一位*老者*远远地朝你招手。",
           [("紧了紧行囊，下岭去", "down"), ("过去看看", "meet"), ("在亭中歇歇脚", "sit")]),
    say("down", "你迎着风沙，一步步走下*黄风岭*。", "wish"),
    act("meet", unlock(sid(6, "main-b")), "wish"),
    say("sit", "你在亭中坐了片刻，等风沙*小*些才下岭。", "wish"),
    act("wish", gain("Wish", 1)),
]))

# 7 流沙河
area(7, "流沙河", "Village", "First", [], [
    graph(sid(7, "main"), "八百流沙", [
        say("start", "*流沙河*宽八百里，鹅毛也浮不起来。", "raft"),
        say("raft", "渔村的人说，得靠运气才能找准*浅滩*。", "dice"),
        dice("dice", "cross", "sink"),
        say("cross", "你踩着浅滩一步步*渡过*了河。"),
        say("sink", "流沙没过腰际，你拼命爬回*岸上*。", "tired"),
        act("tired", gain("Fatigue", -20)),
    ]),
], fishing_village_event())

# 8 五庄观
area(8, "五庄观", "City", "First", [], [
    graph(sid(8, "main"), "观中仙果", [
        say("start", "*五庄观*的道童说观主云游未归，请你进观喝茶。", "ask"),
        choose("ask", "道童又问：要不要去后园看看*仙果树*？", [("随道童去后园", "garden"), ("喝完茶便走", "leave")]),
        say("garden", "道童悄悄约你*今夜*再来后园。", "later"),
        act("later", unlock(sid(8, "follow"))),
        say("leave", "你谢过道童，*清茶*一盏便上路。", "rest"),
        act("rest", gain("Fatigue", 10)),
    ]),
], graph(sid(8, "side"), "观前卖符", [
    say("start", "观门前有个小道士在*画符*。", "buy"),
    choose("buy", "小道士说平安符只送*有缘人*。", [("求一张", "luck"), ("不求", "go")]),
    act("luck", gain("Luck", 2), "keep"),
    say("keep", "你把*平安符*折好，贴身收着。"),
    say("go", "小道士撇撇嘴，又去招呼*别的客人*。"),
]))

# The follow-up of 五庄观: unlocked by its main event and run from the queue after it.
FOLLOW = graph(sid(8, "follow"), "夜访后园", [
    say("start", "夜深了，道童领你进了*后园*。", "tree"),
    say("tree", "树上结着一枚*人参果*，形如婴孩。", "ask"),
    choose("ask", "道童把果子递给你。", [("吃下仙果", "eat"), ("放回树上", "back")]),
    act("eat", gain("Fatigue", 50), "full"),
    say("full", "果子入口即化，你*精神*百倍。"),
    say("back", "道童一愣，向你深深*一拜*。", "will"),
    act("will", gain("Willpower", 3)),
])

# 9 白虎岭
area(9, "白虎岭", "Forest", "Second", ["EasyDie"], [
    graph(sid(9, "main"), "三番变化", [
        say("start", "*白虎岭*上，一个村姑提着饭罐迎面走来。", "doubt"),
        check("doubt", attr_over("Willpower", 12), "see", "fooled"),
        say("see", "你看出饭罐里全是*蛆虫*，转身绕开了她。"),
        say("fooled", "你跟着村姑走了半日，才发觉被*妖精*引着兜圈子。", "lose"),
        act("lose", gain("Fatigue", -15)),
    ]),
], graph(sid(9, "side"), "白骨", [
    say("start", "路边一堆*白骨*，不知是谁的。", "bury"),
    say("bury", "你捧土掩埋，念了一段*往生咒*。", "wish"),
    act("wish", gain("Wish", 2)),
]))

# 10 宝象国
area(10, "宝象国", "City", "Second", [], [
    graph(sid(10, "main"), "驿馆倒换", [
        say("start", "*宝象国*驿丞要你倒换通关文牒。", "ask"),
        choose("ask", "驿丞暗示要些*好处*。", [("送他一卷抄好的经", "pay"), ("据理力争", "argue"), ("去求见国王", "king")]),
        act("pay", gain("Wish", -1), "stamp"),
        say("stamp", "大印盖下，你顺利*出城*。"),
        draw("argue", [(1, "yield"), (2, "angry")]),
        say("yield", "驿丞被你说得*哑口无言*，只好取出大印。", "toStamp"),
        jump("toStamp", "stamp"),
        say("angry", "驿丞恼了，让你在驿馆*多等三日*。", "tired"),
        act("tired", gain("Fatigue", -10)),
        say("king", "国王听你讲了*西行*之事，亲手盖印。"),
    ], max_nodes=10),
], graph(sid(10, "side"), "市集", [
    say("start", "*宝象国*的市集上人声鼎沸。", "sell"),
    say("sell", "你替人抄了一篇经，得了几文*润笔*。", "coin"),
    act("coin", money(10)),
]))

# 11 平顶山
area(11, "平顶山", "Forest", "Second", ["Partner"], [
    graph(sid(11, "main"), "莲花洞", [
        say("start", "*平顶山*莲花洞里窜出一群狼妖。", "count"),
        check("count", partners_at_least(2), "team", "fight"),
        say("team", "你的*同伴*们一拥而上，狼妖四散。"),
        fight("fight", 102, "win", "lose"),
        say("win", "你打退了*狼妖*，从洞口拾到些干粮。", "food"),
        act("food", gain("Fatigue", 10)),
        say("lose", "你被*狼妖*追得满山跑，天黑才脱身。", "hurt"),
        act("hurt", gain("Fatigue", -20)),
    ]),
], graph(sid(11, "side"), "樵夫", [
    say("start", "一个*樵夫*提醒你：山里有两个妖王爱拿葫芦装人。", "thanks"),
    say("thanks", "你谢过他，把*葫芦*二字记在心上。", "luck"),
    act("luck", gain("Luck", 1)),
]))

# 12 乌鸡国
area(12, "乌鸡国", "City", "Second", [], [
    graph(sid(12, "main"), "井中国王", [
        say("start", "夜宿*乌鸡国*宝林寺，梦中有人自称国王，说自己被推进了井里。", "go"),
        choose("go", "醒来后，你要不要去御花园*探井*？", [("下井一探", "dice"), ("当作一梦", "dream")]),
        dice("dice", "found", "fall"),
        say("found", "井底果然有一具*龙袍*尸身，你报知太子，得了赏钱。", "reward"),
        act("reward", money(40)),
        say("fall", "井绳断了，你摔得*浑身*是伤。", "hurt"),
        act("hurt", gain("Fatigue", -25)),
        say("dream", "你收拾行囊，只当*一梦*。"),
    ]),
], graph(sid(12, "side"), "宝林寺斋饭", [
    entry_card("start", "*宝林寺*山门上贴着告示：结伴远来的僧人，可进斋堂用斋。", [partners_at_least(1)], "meal"),
    say("meal", "寺里的僧人端来一碗*素面*。", "eat"),
    act("eat", gain("Fatigue", 15), "bow"),
    say("bow", "你合十谢过，面汤*暖*到心里。当夜你在禅房歇下。", "night"),
    delay_card("night", "禅房里钟声悠悠，一夜过去。", "dawn"),
    say("dawn", "天亮了，知客僧送你出了*山门*。", "done"),
    finish("done"),
]))

# 13 火云洞
area(13, "火云洞", "Forest", "Third", ["EasyDie"], [
    graph(sid(13, "main"), "三昧真火", [
        say("start", "*火云洞*前烈焰冲天，一个红衣童子咯咯直笑。", "ask"),
        choose("ask", "童子说：你若能闯过火海，便放你过去。",
               [("闯火海", "fight"), ("让徒弟们开路", "brawl", partners_at_least(1)), ("绕道而行", "round")]),
        process("brawl", "cleared", "scorched"),
        say("cleared", "徒弟们一拥而上，*红衣童子*招架不住，火海让开了一条路。"),
        say("scorched", "徒弟们被*真火*燎得焦头烂额，你们只好退下山去。", "singed"),
        act("singed", gain("Fatigue", -20)),
        fight("fight", 101, "win", "burn"),
        say("win", "你冲出火海，童子气得*跺脚*，只好放你过去。"),
        say("round", "你绕着山走了三天，*火光*总在身后。"),
        say("burn", "*真火*裹住了你，再也没能走出来。", "dead"),
        act("dead", DEAD, "why"),
        die_card("why", "被三昧真火焚身"),
    ], max_nodes=14),
    graph(sid(13, "main-b"), "枯松涧", [
        say("start", "*枯松涧*边的松树上吊着一个哭泣的孩童。", "save"),
        check("save", fatigue_over(50), "help", "weak"),
        say("help", "你爬上松树解下孩童，孩童却*化作青烟*。", "luck"),
        act("luck", gain("Luck", -2)),
        say("weak", "你*力气*不够，只能在树下念经为他祈福。"),
    ]),
], graph(sid(13, "side"), "焦土", [
    say("start", "满地*焦土*，连草都不长。", "thirst"),
    say("thirst", "你口干舌燥，咬牙走出这片*火地*。", "tired"),
    act("tired", gain("Fatigue", -10)),
]))

# 14 黑水河
area(14, "黑水河", "Village", "First", [], [
    graph(sid(14, "main"), "黑水渡", [
        say("start", "*黑水河*边有个艄公，说能渡你过河。", "tired"),
        check("tired", fatigue_over(50), "swim", "boat"),
        say("swim", "你精神尚好，沿着河岸找到一座*石桥*。"),
        say("boat", "你累得不想多走，只好上了*艄公*的船。", "pay"),
        act("pay", gain("Luck", -2), "shore"),
        say("shore", "船到对岸，艄公*一言不发*地走了，你心里发毛。"),
    ]),
], graph(sid(14, "side"), "河神庙", [
    say("start", "河边有座小小的*河神庙*。", "pray"),
    say("pray", "你上了一炷香，求个*顺风顺水*，静静看着香烟袅袅升起。", "smoke"),
    pause("smoke", "luck"),
    act("luck", gain("Luck", 1)),
]))

# 15 车迟国
area(15, "车迟国", "City", "Third", [], [
    graph(sid(15, "main"), "斗法求雨", [
        say("start", "*车迟国*大旱，国师要与你登坛比试求雨。", "pray"),
        check("pray", attr_over("Wish", 15), "rain", "dry"),
        say("rain", "你诵经三遍，天降*甘霖*，百姓跪地叩拜。", "reward"),
        act("reward", money(50)),
        say("dry", "天上一丝云也没有，国师冷笑着把你*赶出城*。", "tired"),
        act("tired", gain("Fatigue", -15)),
    ]),
], graph(sid(15, "side"), "苦役僧", [
    say("start", "城外沙滩上，一群*僧人*正在拉车服苦役。", "give"),
    choose("give", "他们饿得面黄肌瘦。", [("分些干粮", "share"), ("低头走过", "pass")]),
    act("share", gain("Wish", 2), "tired"),
    act("tired", gain("Fatigue", -5)),
    say("pass", "你走出很远，心里仍*不是滋味*。"),
]))

# 16 通天河
area(16, "通天河", "Village", "Third", ["Partner"], [
    graph(sid(16, "main"), "河上坚冰", [
        say("start", "*通天河*一夜封冻，冰面光滑如镜。", "count"),
        check("count", partners_at_least(1), "rope", "alone"),
        say("rope", "你和*同伴*用绳子连在一起，相互扶着过河。", "dice"),
        dice("dice", "over", "crack"),
        say("over", "你们平安到了*对岸*。"),
        say("crack", "冰面裂开，你们落水又爬出，冻得*直哆嗦*。", "cold"),
        act("cold", gain("Fatigue", -20)),
        say("alone", "一个人不敢走冰，你沿着河岸*绕了三天*。"),
    ]),
], graph(sid(16, "side"), "陈家庄", [
    say("start", "*陈家庄*的老人请你吃了一顿年饭。", "eat"),
    act("eat", gain("Fatigue", 20), "wish"),
    say("wish", "老人说，过了河就离*灵山*不远了。"),
]))

# 17 女儿国
area(17, "女儿国", "City", "Third", [], [
    graph(sid(17, "main"), "国王留客", [
        say("start", "*女儿国*的国王要留你在宫中做御弟。", "ask"),
        choose("ask", "宫灯如昼，国王殷切相望。", [("谢恩辞行", "go"), ("与国王夜话", "night"), ("多留几日", "stay")]),
        talk("night", "queen_night", {"女王": "portrait_Queen", "行者": "Character_Pilgrim"}, "dawn"),
        say("dawn", "次日清晨，国王亲自送你出了*城门*，一路无言。", "will"),
        say("go", "你双手合十：“*西天*未到，不敢久留。”", "will"),
        act("will", gain("Willpower", 3)),
        say("stay", "宫中锦衣玉食，你却一夜*未眠*。", "wish"),
        act("wish", gain("Wish", -2)),
    ]),
], graph(sid(17, "side"), "子母河", [
    say("start", "*子母河*水清见底，你却想起不可乱饮。", "thirst"),
    check("thirst", fatigue_over(20), "hold", "drink"),
    say("hold", "你忍着口渴，走到*井边*才喝了水。"),
    say("drink", "你渴极了，掬了一口河水，肚子*隐隐作痛*。", "ache"),
    act("ache", gain("Fatigue", -10)),
]))


# --- First events and endings of the four roles -------------------------------------------------------
ROLES = [
    # (first events [(guid suffix, note, cards)], ending cards)
    ([("0", "游方僧的西行从此开始", [
        "晨钟响过，你立在*长安*城门下，背上是一卷旧经。",
        "守门的兵卒验过度牒，挥手放你*出城*。",
        "西风吹起僧衣，你迈出了*西行*的第一步。"]),
      ("0b", "游方僧又一次从长安出发", [
        "*长安*城门刚开，你又一次站在这里。",
        "这一回，你把*旧经*仔细缝进了包袱里。"])],
     ["远远望见*灵山*，祥云缭绕，钟磬齐鸣。", "你捧着旧经走上石阶，双脚早已*磨破*。"],
     "十万八千里走完，真经到手，游方僧的功德圆满。"),
    ([("1", "落第书生的西行从此开始", [
        "*长安*城门下，你把落第的榜文揉成一团。",
        "书箱里换上了经卷，你要去西天*求个明白*。"])],
     ["*灵山*就在眼前，你忽然想起当年的考场。", "原来要问的*答案*，一路上早已写在心里。"],
     "书生在灵山脚下放下书箱，心中再无疑问。"),
    ([("2", "行脚郎中的西行从此开始", [
        "*长安*城门口，你替守门的老兵抓了一副药。",
        "老兵说：“西边缺*郎中*，去吧。”",
        "你背起药箱，朝着*落日*走去。"])],
     ["*灵山*脚下，一路医过的病人仿佛都在身后。", "药箱空了，你的*心*却满了。"],
     "郎中走完西行路，药香留在了十万八千里的路上。"),
    ([("3", "还俗武僧的西行从此开始", [
        "你在*长安*城门前拄着一根铁棍，十年山门岁月恍如昨日。",
        "那部*失传的经*，据说就在西天。"])],
     ["*灵山*的山门与你守过的那扇很像。", "你放下铁棍，第一次*空着手*走进山门。"],
     "武僧寻回了失传的经，这一世的修行到此圆满。"),
]

OPEN, END = [], []
for role, (firsts, cards, final) in enumerate(ROLES):
    entries = []
    for suffix, note, texts in firsts:
        # Every life sets out with the little novice, so that the road has a partner from the start.
        texts = texts + ["城门边一个*小沙弥*追上来，说要随你去西天取经。"]
        nodes = [say(f"c{i}", t, f"c{i + 1}" if i + 1 < len(texts) else "join") for i, t in enumerate(texts)]
        nodes.append(act("join", join(70)))
        guid = graph(f"evt-open-{suffix}", "启程", nodes, min_nodes=2)
        entries.append((guid, note))
    OPEN.append(entries)
    nodes = [say(f"c{i}", t, f"c{i + 1}" if i + 1 < len(cards) else "last") for i, t in enumerate(cards)]
    nodes += [act("last", LAST, "final"), end_card("final", final)]
    END.append(graph(f"evt-end-{role}", "灵山", nodes))

# --- Rest and death -----------------------------------------------------------------------------------
REST = [
    graph("evt-daily-rest", "路边茶棚", [
        say("start", "你走得*脚底发软*，在路边茶棚坐下歇脚。", "rest"),
        act("rest", gain("Fatigue", 40), "go"),
        say("go", "一碗粗茶下肚，你又有了*力气*，起身上路。"),
    ]),
    graph("evt-rest-shade", "树下小憩", [
        say("start", "路旁一棵老槐树，*树荫*正好。", "rest"),
        act("rest", gain("Fatigue", 40), "go"),
        say("go", "你靠着树干打了个盹，醒来*神清气爽*。"),
    ]),
]

DEATH = [
    graph("evt-dead-0", "客死他乡", [
        say("start", "你倒在*西行*的路上，再也没有起来。", "after"),
        say("after", "过路的行人把你葬在路边，立了一块*无字碑*。"),
    ], min_nodes=2),
    graph("evt-dead-1", "魂归东土", [
        say("start", "恍惚间，你又看见了*长安*的城门。", "after"),
        say("after", "这一世的*西行*，就走到这里了。"),
    ], min_nodes=2),
]


# --- Writing ------------------------------------------------------------------------------------------

def dump(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def record(guid, note="", **extra):
    r = {"Guid": guid, "Asset": f"Events/{guid}.json", "Note": note}
    r.update(extra)
    return r


def main():
    for name in os.listdir(EVENTS):
        keep = name == "EventDataBase.json" or any(name == g + ".json" for g, _ in TRAVEL)
        if name.endswith(".json") and not keep and name[:-5] not in GRAPHS:
            os.remove(os.path.join(EVENTS, name))
    for guid, data in GRAPHS.items():
        dump(os.path.join(EVENTS, guid + ".json"), data)
    for name, data in DIALOGS.items():
        dump(os.path.join(DIALOGS_DIR, name + ".json"), data)

    mains = [record(g) for a in AREAS for g in a["mains"]]
    sides = [record(a["side"]) for a in AREAS] + [record(FOLLOW)]
    dump(os.path.join(EVENTS, "EventDataBase.json"), {"libraries": [
        {"key": "open", "Name": "开局", "EventAssets": [record(g, "长安") for e in OPEN for g, _ in e]},
        {"key": "end", "Name": "终局", "EventAssets": [record(g, "灵山") for g in END]},
        {"key": "main", "Name": "主线", "EventAssets": mains},
        {"key": "side", "Name": "支线", "EventAssets": sides},
        {"key": "rest", "Name": "歇脚", "EventAssets": [record(g) for g in REST]},
        {"key": "Dead", "Name": "身故", "EventAssets": [record(g) for g in DEATH]},
        {"key": "travel", "Name": "路遇", "EventAssets": [record(g, **x) for g, x in TRAVEL]},
    ]})

    dump(os.path.join(CONFIG, "ContinentConfig.json"), {"$class": "ContinentConfig", "BaseItemList": [{
        "Id": 0, "Name": "南赡部洲", "EveLimit": 1,
        "TerrainDatas": [{
            "Id": a["id"], "Name": a["name"], "TerrainType": a["type"],
            "EventGroups": [{"Id": 0, "MainEventGroup": [record(g, a["name"]) for g in a["mains"]],
                             "NormalEvents": [record(a["side"])]}],
            "Buildings": a["buildings"], "DailyEve": [0]} for a in AREAS]}]})

    partner_condition = [{"$type": "PartnerCondition", "PartnerConType": "Count", "NeedCount": 1,
                          "CompareType": "MoreEqual"}]
    levels = {}
    for a in AREAS:
        lst = levels.setdefault(a["level"], [])
        r = {"Id": len(lst), "Note": f"0_{a['id']}", "ContinentId": 0, "TerId": a["id"], "Tags": a["tags"]}
        if "Partner" in a["tags"]:
            r["Conditions"] = partner_condition
        lst.append(r)
    dump(os.path.join(CONFIG, "EveLvConfig.json"), {"$class": "EveLvConfig",
                                                   "FirstLvEvents": levels["First"],
                                                   "SecondLvEvents": levels["Second"],
                                                   "ThirdLvEvents": levels["Third"]})

    chars_path = os.path.join(CONFIG, "CharacterTempConfig.json")
    with open(chars_path, encoding="utf-8") as f:
        chars = json.load(f)
    for c in chars["BaseItemList"]:
        role = c["Id"]
        if 0 <= role < len(ROLES):
            c["EveAssets"] = [record(g, note) for g, note in OPEN[role]]
            c["EndEveAsset"] = record(END[role], "灵山")
    dump(chars_path, chars)

    catalog_path = os.path.join(CONTENT, "catalog.json")
    with open(catalog_path, encoding="utf-8") as f:
        catalog = json.load(f)
    entries = catalog["entries"]
    first = next(i for i, e in enumerate(entries) if e["file"].startswith("Events/") and e["address"] != "EventDataBase")
    kept = [e for e in entries if not (e["file"].startswith("Events/") and e["address"] != "EventDataBase")]
    names = list(GRAPHS) + [g for g, _ in TRAVEL]
    graphs = [{"address": f"Events/{g}.json", "file": f"Events/{g}.json", "labels": ["Events"]} for g in names]
    insert_at = sum(1 for e in entries[:first] if e in kept)
    entries = kept[:insert_at] + graphs + kept[insert_at:]
    # The story's dialogues join the other dialogues, after the last of them.
    listed = {e["address"] for e in entries}
    last = max(i for i, e in enumerate(entries) if "Dialogs" in e.get("labels", []))
    mine = [{"address": f"Dialogs/{n}.json", "file": f"Dialogs/{n}.json", "labels": ["Dialogs"]}
            for n in DIALOGS if f"Dialogs/{n}.json" not in listed]
    catalog["entries"] = entries[:last + 1] + mine + entries[last + 1:]
    with open(catalog_path, "w", encoding="utf-8") as f:
        f.write(catalog_text(catalog))


def catalog_text(catalog):
    # One entry a line, as the file has always been kept.
    lines = [json.dumps(e, ensure_ascii=False) for e in catalog["entries"]]
    rest = {k: v for k, v in catalog.items() if k != "entries"}
    head = "{\n" + "".join(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)},\n" for k, v in rest.items())
    return head + '  "entries": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n"


if __name__ == "__main__":
    main()
