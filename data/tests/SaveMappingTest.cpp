/*
 * Checks that save objects turned into NRBF graphs and bytes come back unchanged, and that bad
 * graphs are refused with a telling error. The basic path runs from object to graph to bytes, then
 * back to an object by two readers whose results are compared. Tests of odd layouts skip the first
 * step and build a graph by hand: a layout of named members, a node made from it, values set by
 * position or name, and that node as root. Where member names matter, the graph's root layout is
 * inspected directly.
 */
#include "LateGameSaves.h"
#include "MetaTestSupport.h"

#include "data/save/SaveCodec.h"
#include "data/save/SaveSchemas.h"
#include "engine/core/Log.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;

// Writes the object to bytes as a save would and maps them back to a new object twice: straight from
// the stream, as the game loads, and through the graph the strict reader builds. Both must give the
// same record (the same bytes when written again) or the same error.
template <class T>
std::shared_ptr<T> RoundTrip(const T& object, std::string* error = nullptr)
{
    // The graph is handed to ToGraph as well as given the result, because the nodes are made in it
    // and the returned value only refers to them. SetRoot must come before Write, which starts
    // from the root.
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(object, graph));
    const Engine::Result<std::vector<std::uint8_t>> written = Engine::NrbfWriter::Write(graph);
    EXPECT_TRUE(written.ok()) << written.error();
    const auto read = Engine::NrbfReader::Read(written.value());
    EXPECT_TRUE(read.ok()) << read.error().message;
    // A null result makes the caller's ASSERT_NE end its test. The caller's error string is left
    // untouched on this path, since the failure came before either mapping ran.
    if (!read.ok()) return nullptr;
    std::string graphError;
    const std::shared_ptr<T> viaGraph = Save::FromGraph<T>(read.value()->Root(), &graphError);
    std::string streamError;
    std::shared_ptr<T> viaStream = Save::Decode<T>(written.value(), &streamError);
    // The texts are compared on success too, so a reader that returns an object but still reports
    // an error fails here if the other one does not do the same.
    EXPECT_EQ(streamError, graphError);
    // Compares whether each result is null, not the pointers: the two loads build separate
    // objects, so their addresses differ even when both succeed.
    EXPECT_EQ(viaStream == nullptr, viaGraph == nullptr);
    if (viaStream && viaGraph) {
        // Writing both objects again compares them whole, without a list of members that would
        // need extending with each new one. It shows that the readers agree with each other; that
        // the values match the original is left to the caller's own checks.
        EXPECT_EQ(Save::Encode(*viaStream).value(), Save::Encode(*viaGraph).value());
    }
    // Callers get the stream reader's text and object, because that is the path a real load takes.
    // The graph reader's result serves as the comparison and is dropped here.
    if (error) *error = streamError;
    return viaStream;
}

// Gives the members values that differ from one another or from their start values where it can,
// so that a member dropped, or read into its neighbour, shows up below. For example
// curFightTimeScale is set to 2 because a new object starts at 1.5, and curTitleId to 9 because it
// starts at -1.
TEST(SaveMappingTest, GeneralInfoKeepsEveryMember)
{
    GeneralInfo g;
    g.unlockedProfessionsList = {0, 3};
    auto a = std::make_shared<AchieveLogic>();
    a->id = 7;
    a->hasReached = true;
    // The null entry checks that a gap in a list keeps its place: the list must come back with two
    // entries, the second null, rather than shrink to one.
    g.achieves = {a, nullptr};
    g.achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Dead, 4);
    g.manualItemDic.Set(UI::ManualItemType::Partner, {5, 6});
    g.getManualRewardList = {2};
    g.curTitleId = 9;
    g.unlockedTalentList = {11};
    g.curFightTimeScale = 2.f;
    g.lastCharacterId = 3;
    g.finishGuides = {UI::GuideType::HitDragon};
    g.r_FightCount = 12;
    g.r_UseItemCount.Set(Config::ItemType::Food, 3);
    g.r_GetTotalAimTypeAttrValue.Set(AttrType::Luck, 40);
    g.r_KillAimTypeEnemyCount.Set(Config::MonsterType::God, 2);
    g.r_GetMaxFightAttrs.Set(FightAttrType::Atk, 30);
    g.defeatAimCharacterId = {101};
    g.r_PlaySpellGameCount = 1;
    g.r_FinishAimEvents = {"guid-a"};
    g.r_PassWeatherCount.Set(WeatherType::Snow, 5);
    g.totalPlayTime = 8;
    g.totalWinTime = 2;
    g.totalFinishGameCount = 7;
    g.AdRecord.Set(AdType::DoubleSoul, 3);
    g.HasFreeAd = true;
    g.FirstEveIndexDic.Set(0, 2);
    g.canShowJump2TapTip = true;

    const auto back = RoundTrip(g);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->unlockedProfessionsList, g.unlockedProfessionsList);
    // ASSERT rather than EXPECT, here and on the next check, because the lines after them index
    // the list and follow its first pointer.
    ASSERT_EQ(back->achieves.size(), 2u);
    ASSERT_NE(back->achieves[0], nullptr);
    EXPECT_EQ(back->achieves[0]->id, 7);
    EXPECT_TRUE(back->achieves[0]->hasReached);
    // Not set above, so it must still be false. Next to hasReached, which is true, this tells the
    // two flags apart if they were ever swapped.
    EXPECT_FALSE(back->achieves[0]->hasGetReward);
    EXPECT_EQ(back->achieves[1], nullptr);
    EXPECT_EQ(back->achieveProcessDic.At(Config::AchieveActionType::CharacterType_Dead), 4);
    EXPECT_EQ(back->manualItemDic.At(UI::ManualItemType::Partner), (std::vector<int>{5, 6}));
    EXPECT_EQ(back->getManualRewardList, g.getManualRewardList);
    EXPECT_EQ(back->curTitleId, 9);
    EXPECT_EQ(back->unlockedTalentList, g.unlockedTalentList);
    EXPECT_EQ(back->curFightTimeScale, 2.f);
    EXPECT_EQ(back->lastCharacterId, 3);
    EXPECT_EQ(back->finishGuides, g.finishGuides);
    EXPECT_EQ(back->r_FightCount, 12);
    EXPECT_EQ(back->r_UseItemCount.At(Config::ItemType::Food), 3);
    EXPECT_EQ(back->r_GetTotalAimTypeAttrValue.At(AttrType::Luck), 40);
    EXPECT_EQ(back->r_KillAimTypeEnemyCount.At(Config::MonsterType::God), 2);
    EXPECT_EQ(back->r_GetMaxFightAttrs.At(FightAttrType::Atk), 30);
    EXPECT_EQ(back->defeatAimCharacterId, g.defeatAimCharacterId);
    EXPECT_EQ(back->r_PlaySpellGameCount, 1);
    EXPECT_EQ(back->r_FinishAimEvents, g.r_FinishAimEvents);
    EXPECT_EQ(back->r_PassWeatherCount.At(WeatherType::Snow), 5);
    EXPECT_EQ(back->totalPlayTime, 8);
    EXPECT_EQ(back->totalWinTime, 2);
    EXPECT_EQ(back->totalFinishGameCount, 7);
    EXPECT_EQ(back->AdRecord.At(AdType::DoubleSoul), 3);
    EXPECT_TRUE(back->HasFreeAd);
    EXPECT_EQ(back->FirstEveIndexDic.At(0), 2);
    // Left unset while canShowJump2TapTip is true, so reading one flag into the other would fail
    // one of these two checks.
    EXPECT_FALSE(back->hasJump2Tap);
    EXPECT_TRUE(back->canShowJump2TapTip);
}

// Pins the written layout itself, which a round trip cannot do: if writer and reader both used the
// same wrong name or order, the values would still come back. A new object is enough, as no values
// are looked at.
TEST(SaveMappingTest, GeneralInfoMembersAreInDeclaredOrderUnderTheirNames)
{
    GeneralInfo g;
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(g, graph));
    const Engine::NrbfClass* root = graph.Root().AsClass();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Halvek.Logic.GeneralInfo");
    const auto& names = root->Layout().memberNames;
    // The count guards the indexes below and fails when a member is added or removed. With 30
    // names, the last one stands at index 29.
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "unlockedProfessionsList");
    EXPECT_EQ(names[5], "curTitleId");
    EXPECT_EQ(names[25], "AdRecord");
    EXPECT_EQ(names.back(), "canShowJump2TapTip");
}

// RouletteEquip takes id, name, itemType and _basePrice from its bases, so the checks on the
// loaded entry cover members declared at several levels of the class tree.
TEST(SaveMappingTest, RouletteInfoKeepsEquipmentWithItsInheritedMembers)
{
    RouletteInfo r;
    r._soulScore = 42.5f;
    r._soulLv = 3;
    r._soulAttr.Set(AttrType::Luck, 2);
    r.unlockWheelSlotsList = {0, 1, 2, 5};
    auto e = std::make_shared<RouletteEquip>();
    e->id = 41;
    // Text outside ASCII takes more than one byte per character in UTF-8; this one takes three. A
    // length counted in characters instead of bytes would cut it short.
    e->name = "珠";
    e->itemType = Config::ItemType::Equip;
    e->_basePrice = 8;
    // Value and limit differ, 3 and 5, so that both halves of the pair are seen to be kept and in
    // the right order.
    e->_equipLv = Other::LimitValue(3, 5);
    e->isEquiped = true;
    e->isUnlocked = true;
    e->curWheelSlotId = 4;
    r.equipList = {e};
    r.MetNpcNames = {"甲"};
    // A listener is code, not data, and must not reach the save. The source object has one
    // listener here, and the loaded one must report zero at the end of the test.
    r.OnSoulScore.AddListener([](float) {});

    const auto back = RoundTrip(r);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_soulScore, 42.5f);
    EXPECT_EQ(back->_soulLv, 3.f);
    EXPECT_EQ(back->_soulAttr.At(AttrType::Luck), 2);
    EXPECT_EQ(back->unlockWheelSlotsList, r.unlockWheelSlotsList);
    // Guards the reference taken on the next line, which follows the first pointer of the list.
    ASSERT_EQ(back->equipList.size(), 1u);
    const RouletteEquip& b = *back->equipList[0];
    EXPECT_EQ(b.id, 41);
    EXPECT_EQ(b.name, "珠");
    EXPECT_EQ(b.itemType, Config::ItemType::Equip);
    EXPECT_EQ(b._basePrice, 8);
    EXPECT_EQ(b._equipLv.Value(), 3);
    EXPECT_EQ(b._equipLv.Limit(), 5);
    EXPECT_TRUE(b.isEquiped);
    EXPECT_EQ(b.curWheelSlotId, 4);
    EXPECT_EQ(back->MetNpcNames, r.MetNpcNames);
    EXPECT_EQ(back->OnSoulScore.ListenerCount(), 0u);
}

// Covers what a tree of plain values lacks: one object reached from several members, derived
// objects in lists of a base type, an object used as a map key, and null pointers.
TEST(SaveMappingTest, PlayerKeepsSharedObjectsSharedAndNullsNull)
{
    PlayerLogic p;
    p._name = "行者";
    p._attrs.Set(AttrType::Wish, 12);
    auto partner = std::make_shared<PartnerLogic>();
    partner->_name = "徒";
    partner->_lv = 3;
    partner->_monsterType = Config::MonsterType::High;
    p.partners = {partner};
    p._curEvePartner = {partner};
    // The partner is now a map key as well as an entry in two lists, and the next line adds it to
    // a third. On loading, those places must lead to one object, not to copies that would drift
    // apart once the game changes one of them.
    p.leavingCharacters.Set(partner, 2);
    // The list is typed by the common base, so the class of each entry has to come from the file.
    // A partner and a god side by side make sure that it is not taken from the list's type.
    p.reinedCharacters = {partner, std::make_shared<GodLogic>()};
    auto food = std::make_shared<FoodLogic>();
    food->id = 5;
    food->itemType = Config::ItemType::Food;
    p.items = {food, std::make_shared<RouletteEquip>()};
    p._curEveItem = {food};
    auto step = std::make_shared<Event::EventNodeRecordPara>();
    step->paraGuid = "node-1";
    step->OptionIndex = 2;
    step->DiceResult = {3, 4};
    // The first step gets a nested object and the second, added below, has none, so both the
    // filled and the null form of the same member are written.
    step->InfoConditionPareRecord = std::make_shared<UI::InfoConditionPara>();
    step->InfoConditionPareRecord->NeedValue = 6;
    p.curEventNodeOptions = {step, std::make_shared<Event::EventNodeRecordPara>()};
    auto talent = std::make_shared<TalentLogic>();
    talent->id = 48;
    talent->quality = Config::ItemQuality::Red;
    p.talents = {talent};
    // The tick count does not fit in 32 bits, so a narrower read or write along the way would
    // change it.
    p.leftTime = {638000000000000000LL, 1};
    // This is 1099511627776, whose low 32 bits are all zero: an id cut down to 32 bits would come
    // back as 0.
    p.mailGotRewardIds = {1LL << 40};
    p.r_GetExtraAttrList.Set(3, {AttrType::Luck, 2, 50});
    p.r_AllPartnerAddFAttrs[7].emplace_back(Config::MonsterType::God, FightAttrType::Atk, 3);
    // PlayerLogic and its base CharacterLogic both declare a member of this name, and the derived
    // one hides the other. The qualified name reaches the base's map. The derived map stays empty
    // on purpose, so the checks below can tell whether the entry landed in the right one.
    p.CharacterLogic::r_RandPartnerAddFAttrs[1].emplace_back(Config::MonsterType::Person, FightAttrType::Hp, 1);
    p.specialAttr.Set(Config::SpecialEffectType::BagCount, {2.f, 0.5f});
    p.distance = 50000;

    const auto back = RoundTrip(p);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->_name, "行者");
    EXPECT_EQ(back->_attrs.At(AttrType::Wish), 12);
    ASSERT_EQ(back->partners.size(), 1u);
    EXPECT_EQ(back->partners[0]->_lv, 3);
    EXPECT_EQ(back->partners[0]->_monsterType, Config::MonsterType::High);
    // Compares addresses, not contents: two equal copies of the partner would fail here, which is
    // the point of the test.
    EXPECT_EQ(back->partners[0], back->_curEvePartner[0]);
    EXPECT_EQ(back->partners[0], back->reinedCharacters[0]);
    // The pointer's static type is the base, so the cast shows which class was really built. An
    // object made as the plain base would give null.
    EXPECT_NE(dynamic_cast<GodLogic*>(back->reinedCharacters[1].get()), nullptr);
    EXPECT_EQ(back->leavingCharacters.Count(), 1u);
    // The lookup uses the loaded partner, because the keys are rebuilt together with the objects.
    // The partner made by the test is a different object.
    EXPECT_TRUE(back->leavingCharacters.ContainsKey(back->partners[0]));
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_NE(dynamic_cast<FoodLogic*>(back->items[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<RouletteEquip*>(back->items[1].get()), nullptr);
    EXPECT_EQ(back->items[0], back->_curEveItem[0]);
    // This pointer was not set, and must not come back as an empty object.
    EXPECT_EQ(back->CurHelpGod, nullptr);
    ASSERT_EQ(back->curEventNodeOptions.size(), 2u);
    EXPECT_EQ(back->curEventNodeOptions[0]->paraGuid, "node-1");
    EXPECT_EQ(back->curEventNodeOptions[0]->DiceResult, (std::tuple<int, int>{3, 4}));
    ASSERT_NE(back->curEventNodeOptions[0]->InfoConditionPareRecord, nullptr);
    EXPECT_EQ(back->curEventNodeOptions[0]->InfoConditionPareRecord->NeedValue, 6);
    EXPECT_EQ(back->curEventNodeOptions[1]->InfoConditionPareRecord, nullptr);
    EXPECT_EQ(back->talents[0]->id, 48);
    EXPECT_EQ(back->talents[0]->quality, Config::ItemQuality::Red);
    EXPECT_EQ(back->leftTime.ticks, 638000000000000000LL);
    EXPECT_EQ(back->leftTime.kind, 1);
    EXPECT_EQ(back->mailGotRewardIds, p.mailGotRewardIds);
    EXPECT_EQ(back->r_GetExtraAttrList.At(3), (std::tuple<AttrType, int, int>{AttrType::Luck, 2, 50}));
    EXPECT_EQ(back->r_AllPartnerAddFAttrs.At(7).size(), 1u);
    EXPECT_EQ(back->CharacterLogic::r_RandPartnerAddFAttrs.At(1).size(), 1u);
    // The entry was put in the base's map, so the derived map must still be empty. Together with
    // the check above, this catches the two hidden names being mixed up.
    EXPECT_TRUE(back->r_RandPartnerAddFAttrs.Empty());
    EXPECT_EQ(back->specialAttr.At(Config::SpecialEffectType::BagCount).perValue, 0.5f);
    EXPECT_EQ(back->distance, 50000);
}

// Some runtimes write a hidden base member under its plain name after the derived one.
TEST(SaveMappingTest, AHiddenBaseMemberIsTheSecondOfItsName)
{
    Engine::NrbfGraph graph;
    const Engine::NrbfType bonus = Save::TypeOf<PartnerFightBonusMap>();
    // The layout is made by hand because the writer of this program gives the base's member a
    // prefix and so would not write one plain name twice.
    auto layout =
        graph.GameLayout("Halvek.Logic.PlayerLogic", {{"r_RandPartnerAddFAttrs", bonus}, {"r_RandPartnerAddFAttrs", bonus}});
    Engine::NrbfClass* root = graph.NewClass(layout);
    // The writer is bound to the same graph as the root, so the values it returns can be stored in
    // the root's members.
    Save::GraphWriter writer(graph);
    PartnerFightBonusMap own;
    own[1].emplace_back(Config::MonsterType::God, FightAttrType::Atk, 3);
    PartnerFightBonusMap base;
    base[2].emplace_back(Config::MonsterType::High, FightAttrType::Hp, 1);
    // Indexing a key that is not there adds it with an empty list. The base map thus has two keys,
    // 2 and 3, against one in the derived map, and the counts alone show which map went where.
    base[3];
    // Set by position, since a lookup by name could not tell the two members apart. Position 0
    // stands for the derived class's map and position 1 for the base's.
    root->At(0) = writer.Put(own);
    root->At(1) = writer.Put(base);
    graph.SetRoot(Engine::NrbfValue::Object(root));
    const auto p = Save::FromGraph<PlayerLogic>(graph.Root());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->r_RandPartnerAddFAttrs.Count(), 1u);
    EXPECT_TRUE(p->r_RandPartnerAddFAttrs.ContainsKey(1));
    EXPECT_EQ(p->CharacterLogic::r_RandPartnerAddFAttrs.Count(), 2u);
}

// The member names of a class's record, as the game writes them.
template <class T>
std::vector<std::string> MemberNames(const T& object)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(object, graph));
    const Engine::NrbfClass* root = graph.Root().AsClass();
    // The names are returned as a copy, because the graph they are read from ends with this call.
    // A root that is not a class gives an empty list.
    return root ? root->Layout().memberNames : std::vector<std::string>{};
}

// BinaryFormatter's order and names: own members, the public members of the bases, then the private
// members of each base as "Base+name", nearest base first.
TEST(SaveMappingTest, BaseMembersAreNamedAndOrderedAsBinaryFormatterWritesThem)
{
    // The indexes sit on the borders between the three groups: 0 to 24 are the class's own
    // members, 25 to 32 the public ones of the base, 33 to 44 the private ones with a prefix. That
    // makes 25 + 8 + 12 = 45, and a member moved from one group to another shifts a border.
    const auto partner = MemberNames(PartnerLogic());
    ASSERT_EQ(partner.size(), 45u);
    EXPECT_EQ(partner[0], "desc");
    EXPECT_EQ(partner[24], "BaseLv");
    EXPECT_EQ(partner[25], "BodyRate");
    EXPECT_EQ(partner[32], "NearDeath");
    EXPECT_EQ(partner[33], "CharacterLogic+_name");
    EXPECT_EQ(partner[40], "CharacterLogic+curDefence");
    EXPECT_EQ(partner[44], "CharacterLogic+foundFoodCount");

    const auto player = MemberNames(PlayerLogic());
    EXPECT_EQ(player.front(), "Consumables");
    // The name is declared in both the class and its base, so it must occur once plain and once
    // with the prefix. Two plain ones, or one lost, would make the file ambiguous or incomplete.
    EXPECT_EQ(std::count(player.begin(), player.end(), "specialAttr"), 1);
    EXPECT_EQ(std::count(player.begin(), player.end(), "CharacterLogic+specialAttr"), 1);
    EXPECT_EQ(player.back(), "CharacterLogic+foundFoodCount");

    // The full list for a class with two levels of bases: four own members, then one of ItemLogic,
    // the nearer base, then six of BaseItemLogic.
    const std::vector<std::string> equip = {"_equipLv",
                                            "isEquiped",
                                            "isUnlocked",
                                            "curWheelSlotId",
                                            "ItemLogic+_basePrice",
                                            "BaseItemLogic+id",
                                            "BaseItemLogic+name",
                                            "BaseItemLogic+description",
                                            "BaseItemLogic+itemType",
                                            "BaseItemLogic+count",
                                            "BaseItemLogic+_usedCount"};
    EXPECT_EQ(MemberNames(RouletteEquip()), equip);
    // Skipping the first four names leaves the seven inherited ones, so this also states that
    // FoodLogic adds no saved members of its own.
    EXPECT_EQ(MemberNames(FoodLogic()), std::vector<std::string>(equip.begin() + 4, equip.end()));
    EXPECT_EQ(MemberNames(GodLogic()).front(), "appearRound");
    EXPECT_EQ(MemberNames(BabelItemLogic())[6], "BaseItemLogic+id");
    EXPECT_EQ(MemberNames(RideLogic()).front(), "BodyRate");
}

// Files of earlier builds named base members plainly; both forms load.
TEST(SaveMappingTest, BaseMembersLoadUnderEitherName)
{
    // The first round uses the plain names and the second the prefixed ones. The values and checks
    // are the same for both, and the flag is printed on failure to tell the rounds apart.
    for (const bool prefixed : {false, true}) {
        Engine::NrbfGraph graph;
        auto layout = graph.GameLayout("Halvek.Logic.FoodLogic",
                                       {{prefixed ? "BaseItemLogic+id" : "id", Engine::NrbfType::Int32()},
                                        {prefixed ? "BaseItemLogic+name" : "name", Engine::NrbfType::String()},
                                        {prefixed ? "ItemLogic+_basePrice" : "_basePrice", Engine::NrbfType::Int32()}});
        Engine::NrbfClass* root = graph.NewClass(layout);
        root->At(0) = Engine::NrbfValue::Int32(5);
        root->At(1) = Engine::NrbfValue::String("饼");
        root->At(2) = Engine::NrbfValue::Int32(12);
        graph.SetRoot(Engine::NrbfValue::Object(root));
        std::string error;
        // Asks for the base type, so the class name in the graph decides what is built. The cast
        // below confirms that a FoodLogic came out of it.
        const auto item = Save::FromGraph<BaseItemLogic>(graph.Root(), &error);
        ASSERT_NE(item, nullptr) << error;
        const auto* food = dynamic_cast<const FoodLogic*>(item.get());
        ASSERT_NE(food, nullptr);
        EXPECT_EQ(food->id, 5) << prefixed;
        EXPECT_EQ(food->name, "饼") << prefixed;
        EXPECT_EQ(food->_basePrice, 12) << prefixed;
    }
}

// An empty text and a null one are different values to .NET: both survive a load and a save.
TEST(SaveMappingTest, EmptyAndNullTextsStayApart)
{
    Event::EventNodeRecordPara step;
    step.paraGuid = "node";
    // Assigning an empty text makes the member a text, while CurExtraInfo is not touched and stays
    // null. The ASSERT makes sure that the two really start out different, or the rest would prove
    // nothing.
    step.ExtralInfo = "";
    ASSERT_TRUE(step.CurExtraInfo.IsNull());
    const auto back = RoundTrip(step);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->ExtralInfo.IsNull());
    EXPECT_EQ(back->ExtralInfo, "");
    EXPECT_TRUE(back->CurExtraInfo.IsNull());
    // A second trip starts from a loaded object rather than one made by the test, so a difference
    // lost in loading but hidden by the first check would show up in the next save.
    const auto again = RoundTrip(*back);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->ExtralInfo.IsNull());
    EXPECT_TRUE(again->CurExtraInfo.IsNull());

    // Looks at the graph itself, to make sure that the difference is carried by the kind of value
    // written, a string against a null, and not restored by some rule of the reader.
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(*again, graph));
    const Engine::NrbfClass* root = graph.Root().AsClass();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->Member("ExtralInfo")->IsString());
    EXPECT_TRUE(root->Member("CurExtraInfo")->IsNull());

    // Text added to a null member is kept; an assigned empty text is a text.
    Logic::NetString text;
    text += "a";
    EXPECT_FALSE(text.IsNull());
    text = "";
    EXPECT_FALSE(text.IsNull());
    // Null has to be asked for by name here: assigning an empty text, as above, does not lead back
    // to it.
    text.SetNull();
    EXPECT_TRUE(text.IsNull());
}

// A member the game does not know and a member the file lacks are each logged once per class and
// member, however many objects and files have them; the file loads.
TEST(SaveMappingTest, UnknownAndMissingMembersAreLoggedOnce)
{
    // Must exist before the first load, so that the lines logged by both files are collected.
    Engine::LogCapture log;
    // Two files of three objects give six meetings with the unknown member, yet one line is
    // expected. Logging per object would give six, and logging per file two.
    for (int file = 0; file < 2; ++file) {
        Engine::NrbfGraph graph;
        auto achieve = graph.GameLayout("Halvek.Logic.AchieveLogic",
                                        {{"id", Engine::NrbfType::Int32()}, {"zzNotInTheGame", Engine::NrbfType::Int32()}});
        std::vector<Engine::NrbfValue> items;
        for (int i = 0; i < 3; ++i) {
            Engine::NrbfClass* a = graph.NewClass(achieve);
            a->At(0) = Engine::NrbfValue::Int32(i);
            a->At(1) = Engine::NrbfValue::Int32(9);
            items.push_back(Engine::NrbfValue::Object(a));
        }
        auto general =
            graph.GameLayout("Halvek.Logic.GeneralInfo",
                             {{"achieves", Engine::NrbfType::ListOf(Engine::NrbfType::Class("Halvek.Logic.AchieveLogic"))}});
        Engine::NrbfClass* root = graph.NewClass(general);
        root->At(0) = graph.List(Engine::NrbfType::Class("Halvek.Logic.AchieveLogic"), items);
        graph.SetRoot(Engine::NrbfValue::Object(root));
        const auto g = Save::FromGraph<GeneralInfo>(graph.Root());
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->achieves.size(), 3u);
        // The third object has id 2. Reading it correctly shows that the unknown value after each
        // id was skipped by its proper size, and did not shift what follows.
        EXPECT_EQ(g->achieves[2]->id, 2);
    }
    std::size_t unknown = 0;
    std::size_t missing = 0;
    for (const Engine::LogLine& line : log.Lines()) {
        if (line.text.find("zzNotInTheGame") != std::string::npos) {
            ++unknown;
            EXPECT_EQ(line.level, Engine::LogLevel::Warning);
            // The line must name the class as well as the member, as a member name alone would not
            // tell a maintainer where to look.
            EXPECT_NE(line.text.find("Halvek.Logic.AchieveLogic"), std::string::npos) << line.text;
        }
        if (line.text.find("hasGetReward") != std::string::npos) ++missing;
    }
    // This count can be exact, because the made-up name is used in no other test here, so no
    // earlier load can have logged it.
    EXPECT_EQ(unknown, 1u);
    EXPECT_LE(missing, 1u); // earlier tests of this process may have logged it already
}

// Crafted files: one object used as two classes, or an object inside itself. Each is refused with a
// clear error (no cast of an object to a class it was not made as, no shared_ptr cycle).
TEST(SaveMappingTest, RefusesOneObjectAsTwoClassesAndObjectsInsideThemselves)
{
    using Engine::NrbfType;
    using Engine::NrbfValue;
    // The builder returns the class as text because the type given to Decode is fixed at compile
    // time; the loop below turns the text into the matching call. The error is a fragment to be
    // found in the message, not the whole of it.
    struct Case {
        const char* what;
        std::function<std::string(Engine::NrbfGraph&)> build; // builds the graph, returns the class to read
        const char* error;
    };
    const NrbfType achieveList = NrbfType::ListOf(NrbfType::Class("Halvek.Logic.AchieveLogic"));
    const NrbfType partnerList = NrbfType::ListOf(NrbfType::Class("Halvek.Logic.PartnerLogic"));
    const NrbfType characterList = NrbfType::ListOf(NrbfType::Class("Halvek.Logic.CharacterLogic"));
    const NrbfType itemList = NrbfType::ListOf(NrbfType::Class("Halvek.Logic.BaseItemLogic"));
    const NrbfType babelList = NrbfType::ListOf(NrbfType::Class("Halvek.Logic.BabelItemLogic"));
    const Case cases[] =
        {
            {"a GeneralInfo whose achieves hold the root",
             [&](Engine::NrbfGraph& g) {
        Engine::NrbfClass* root = g.NewClass(g.GameLayout("Halvek.Logic.GeneralInfo", {{"achieves", achieveList}}));
        // The root is put into a list held by the root itself. As a GeneralInfo it cannot also
        // serve as an AchieveLogic, so the clash of classes is what gets reported, although the
        // graph is circular too.
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.AchieveLogic"), {NrbfValue::Object(root)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("GeneralInfo");
             },
             "two different classes"},
            {"a player among its own partners",
             [&](Engine::NrbfGraph& g) {
        Engine::NrbfClass* root = g.NewClass(g.GameLayout("Halvek.Logic.PlayerLogic", {{"partners", partnerList}}));
        // PlayerLogic and PartnerLogic share a base, but neither is the other, so the expected
        // error is again the one about classes.
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.PartnerLogic"), {NrbfValue::Object(root)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("Player");
             },
             "two different classes"},
               {"a player among its own reined characters",
                [&](Engine::NrbfGraph& g) {
        Engine::NrbfClass* root = g.NewClass(g.GameLayout("Halvek.Logic.PlayerLogic", {{"reinedCharacters", characterList}}));
        // Here the list is typed by CharacterLogic, which is a base of PlayerLogic, so the class
        // alone is no ground for refusal. What remains is the circle: a player that owns itself
        // through a shared_ptr would not be freed.
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.CharacterLogic"), {NrbfValue::Object(root)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("Player");
                },
                "refers back to itself"},
        {"a tower item that is also a wheel treasure",
         [&](Engine::NrbfGraph& g) {
        // One node goes into three lists. The first two fit it, being typed by its own class and
        // by its base BaseItemLogic; the third wants a RouletteEquip, which it is not.
        Engine::NrbfClass* babel =
            g.NewClass(g.GameLayout("Halvek.Logic.BabelItemLogic", {{"BaseItemLogic+id", NrbfType::Int32()}}));
        babel->At(0) = NrbfValue::Int32(3);
        Engine::NrbfClass* root =
            g.NewClass(g.GameLayout("Halvek.Logic.PlayerLogic",
                                    {{"BabelItemLogics", babelList},
                                     {"items", itemList},
                                     {"curLifeGetSoulEquips", NrbfType::ListOf(NrbfType::Class("Halvek.Logic.RouletteEquip"))}}));
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.BabelItemLogic"), {NrbfValue::Object(babel)});
        root->At(1) = g.List(NrbfType::Class("Halvek.Logic.BaseItemLogic"), {NrbfValue::Object(babel)});
        root->At(2) = g.List(NrbfType::Class("Halvek.Logic.RouletteEquip"), {NrbfValue::Object(babel)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("Player");
         },
         "two different classes"},
        {"a talent that is also an NPC",
         [&](Engine::NrbfGraph& g) {
        Engine::NrbfClass* talent = g.NewClass(g.GameLayout("Halvek.Logic.TalentLogic", {{"id", NrbfType::Int32()}}));
        talent->At(0) = NrbfValue::Int32(1);
        Engine::NrbfClass* root =
            g.NewClass(g.GameLayout("Halvek.Logic.PlayerLogic",
                                    {{"talents", NrbfType::ListOf(NrbfType::Class("Halvek.Logic.TalentLogic"))},
                                     {"npcs", NrbfType::ListOf(NrbfType::Class("Halvek.Logic.NpcLogic"))}}));
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.TalentLogic"), {NrbfValue::Object(talent)});
        // The node names itself a TalentLogic, which has no place in a list of NpcLogic. The
        // expected text is therefore the one for a class name that the member does not accept, not
        // the one about two classes.
        root->At(1) = g.List(NrbfType::Class("Halvek.Logic.NpcLogic"), {NrbfValue::Object(talent)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("Player");
         },
         "not allowed"},
        {"a wheel save whose root is one of its own treasures",
         [&](Engine::NrbfGraph& g) {
        Engine::NrbfClass* root = g.NewClass(g.GameLayout(
            "Halvek.Logic.RouletteInfo", {{"equipList", NrbfType::ListOf(NrbfType::Class("Halvek.Logic.RouletteEquip"))}}));
        root->At(0) = g.List(NrbfType::Class("Halvek.Logic.RouletteEquip"), {NrbfValue::Object(root)});
        g.SetRoot(NrbfValue::Object(root));
        return std::string("RouletteInfo");
         },
         "two different classes"},
        };
    for (const Case& c : cases) {
        Engine::NrbfGraph graph;
        // Filling the graph has to come before the write below, and the returned text says which
        // type to ask for.
        const std::string kind = c.build(graph);
        // Through the bytes of a file, as a save is read.
        const Engine::Result<std::vector<std::uint8_t>> written = Engine::NrbfWriter::Write(graph);
        // The crafted graphs are valid as files: NRBF stores an object once and refers to it by
        // id, so shared and circular references can be written. A failure here would mean that the
        // mapping under test was not reached.
        ASSERT_TRUE(written.ok()) << c.what << ": " << written.error();
        std::string error;
        bool refused = false;
        // Text other than the two names tested here falls through to PlayerLogic, which serves the
        // cases that return "Player". A case for a further root class needs its own branch, or it
        // would be read as a player.
        if (kind == "GeneralInfo") refused = Save::Decode<GeneralInfo>(written.value(), &error) == nullptr;
        else if (kind == "RouletteInfo") refused = Save::Decode<RouletteInfo>(written.value(), &error) == nullptr;
        else refused = Save::Decode<PlayerLogic>(written.value(), &error) == nullptr;
        // EXPECT lets the loop go on, so one run reports each case that is wrongly accepted.
        EXPECT_TRUE(refused) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

// A graph that names a class where the schema does not allow it, or has a member of the wrong shape, is
// refused with the member's path; nothing is built from the name.
TEST(SaveMappingTest, RefusesForeignClassesAndWrongShapes)
{
    {
        Engine::NrbfGraph graph;
        // The class has a member with a familiar name and type, so the refusal must rest on the
        // class name and not on a lack of known members.
        auto layout = graph.GameLayout("System.Diagnostics.Process", {{"id", Engine::NrbfType::Int32()}});
        graph.SetRoot(Engine::NrbfValue::Object(graph.NewClass(layout)));
        std::string error;
        EXPECT_EQ(Save::FromGraph<GeneralInfo>(graph.Root(), &error), nullptr);
        EXPECT_NE(error.find("not allowed"), std::string::npos) << error;
    }
    {
        Engine::NrbfGraph graph;
        // Class and member name are right, but the member is declared as a string where the game
        // has an int. The error must name the member, so that a damaged file can be traced to the
        // value at fault.
        auto layout = graph.GameLayout("Halvek.Logic.GeneralInfo", {{"curTitleId", Engine::NrbfType::String()}});
        Engine::NrbfClass* root = graph.NewClass(layout);
        root->Set("curTitleId", Engine::NrbfValue::String("x"));
        graph.SetRoot(Engine::NrbfValue::Object(root));
        std::string error;
        EXPECT_EQ(Save::FromGraph<GeneralInfo>(graph.Root(), &error), nullptr);
        EXPECT_NE(error.find("curTitleId"), std::string::npos) << error;
    }
    {
        // A missing member keeps its start value: files of older builds still load.
        Engine::NrbfGraph graph;
        auto layout = graph.GameLayout("Halvek.Logic.GeneralInfo", {{"totalWinTime", Engine::NrbfType::Int32()}});
        Engine::NrbfClass* root = graph.NewClass(layout);
        root->Set("totalWinTime", Engine::NrbfValue::Int32(4));
        graph.SetRoot(Engine::NrbfValue::Object(root));
        const auto g = Save::FromGraph<GeneralInfo>(graph.Root());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->totalWinTime, 4);
        // These two start values are not zero, which shows that a member absent from the file is
        // left alone rather than cleared: the title stays -1 and the time scale 1.5.
        EXPECT_EQ(g->curTitleId, -1);
        EXPECT_EQ(g->curFightTimeScale, 1.5f);
    }
}

TEST(SaveMappingTest, LateGameSavesMapAlikeFromTheStreamAndFromTheGraph)
{
    // Large saves with every shape: shared objects, derived classes in base lists, maps and enums.
    const auto player = Bench::LateGamePlayer();
    const auto general = Bench::LateGameGeneralInfo();
    const auto wheel = Bench::LateGameRouletteInfo();
    // A non-null result is all that is asked here, since RoundTrip already compares the errors and
    // the bytes of the two readers.
    ASSERT_NE(RoundTrip(*player), nullptr);
    ASSERT_NE(RoundTrip(*general), nullptr);
    ASSERT_NE(RoundTrip(*wheel), nullptr);
    // Reading one save after another on one thread: nothing of the first leaks into the second.
    const auto playerBytes = Save::Encode(*player).value();
    const auto wheelBytes = Save::Encode(*wheel).value();
    // The loop runs a good player, a refused one and a good wheel, then repeats. So in the second
    // round the player is read after both a failure and another class, and leftovers from either
    // would change its bytes.
    for (int round = 0; round < 2; ++round) {
        const auto p = Save::Decode<PlayerLogic>(playerBytes);
        ASSERT_NE(p, nullptr);
        // Equal to the bytes it was read from, so loading and saving again without a change gives
        // the same file, down to the order of objects and map entries.
        EXPECT_EQ(Save::Encode(*p).value(), playerBytes);
        std::string error;
        // Wheel bytes read as a player are refused at the root because of its class name. The next
        // line that decodes them as a wheel must not be affected by this failed read.
        EXPECT_EQ(Save::Decode<PlayerLogic>(wheelBytes, &error), nullptr);
        EXPECT_NE(error.find("not allowed"), std::string::npos) << error;
        const auto w = Save::Decode<RouletteInfo>(wheelBytes);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Save::Encode(*w).value(), wheelBytes);
    }
}

} // namespace
} // namespace Halvek::Testing
