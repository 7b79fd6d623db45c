/*
 * Proves that saves mean the same to this code and to the .NET classes, by exchanging files with a
 * helper program run under Mono. Samples built here are mapped to NRBF graphs and written to a
 * temporary folder; the peer reads them and describes, dumps or rewrites them. Files the peer
 * writes are read back here, and both directions are judged by comparing text or graphs. The
 * sample builders and the two printers therefore have to agree with the peer's C# sources, down to
 * order and separators. When the peer cannot be compiled, the tests skip.
 */
#include "MetaTestSupport.h"
#include "engine/tests/servers/MonoPeer.h"

#include "data/logic/LogicFormat.h"
#include "data/save/SaveSchemas.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfText.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Halvek::Testing {
namespace {

using namespace Halvek::Logic;

// The peer program and the C# mirror of the saved classes, compiled together.
#define HALVEK_SAVE_PEER_OR_SKIP(peer)                                                                                           \
    std::string peer##WhyNot;                                                                                                    \
    const MonoPeer* peer = MonoPeer::Compile(                                                                                    \
        std::vector<std::string>{"data/tests/mono/SavePeer.cs", "data/tests/mono/SaveClasses.cs"}, "save-peer", &peer##WhyNot);  \
    if (!peer) GTEST_SKIP() << peer##WhyNot

// Casting to long long lets one template print integers and enums alike as numbers. {0, 3} gives
// "0,3" and an empty list gives an empty text.
template <class T>
std::string L(const std::vector<T>& l)
{
    std::string s;
    for (std::size_t i = 0; i < l.size(); ++i) s += (i ? "," : "") + std::to_string(static_cast<long long>(l[i]));
    return s;
}
std::string S(const std::vector<std::string>& l)
{
    std::string s;
    for (std::size_t i = 0; i < l.size(); ++i) s += (i ? "," : "") + l[i];
    return s;
}
// The caller's function prints each value, so dictionaries of lists work too: the values 5 and 6
// under one key come out as the key's number, a colon and "[5,6]". Entries keep the dictionary's
// own order, so a different order on the other side shows as a difference.
template <class D, class F>
std::string Dict(const D& d, F value)
{
    std::string s;
    bool first = true;
    for (const auto& e : d) {
        s += (first ? "" : ",") + std::to_string(static_cast<long long>(e.key)) + ":" + value(e.value);
        first = false;
    }
    return s;
}
std::string I(int i)
{
    return std::to_string(i);
}
// A digit avoids the spelling of booleans, which C# writes as True and False.
std::string B(bool b)
{
    return b ? "1" : "0";
}

// The same text as the peer's Describe, field by field.
std::string Describe(const GeneralInfo& g, const RouletteInfo& r)
{
    // The result is compared with the peer's output as one string, so labels, order and separators
    // all count. A new line here needs its twin in the peer.
    std::ostringstream o;
    o << "unlockedProfessionsList=" << L(g.unlockedProfessionsList) << '\n';
    o << "achieves=";
    for (std::size_t i = 0; i < g.achieves.size(); ++i) {
        // A null entry is printed and not skipped, so the positions of the others stay visible.
        // The second achievement of the sample gives "8/1/1".
        const auto& a = g.achieves[i];
        o << (i ? "," : "") << (a ? I(a->id) + "/" + B(a->hasReached) + "/" + B(a->hasGetReward) : "null");
    }
    o << '\n';
    o << "achieveProcessDic=" << Dict(g.achieveProcessDic, I) << '\n';
    o << "manualItemDic=" << Dict(g.manualItemDic, [](const std::vector<int>& l) { return "[" + L(l) + "]"; }) << '\n';
    o << "getManualRewardList=" << L(g.getManualRewardList) << '\n';
    o << "curTitleId=" << g.curTitleId << '\n';
    o << "unlockedTalentList=" << L(g.unlockedTalentList) << '\n';
    // Floats go through FloatText because a stream prints six significant digits by default and
    // would hide smaller differences.
    o << "curFightTimeScale=" << FloatText(g.curFightTimeScale) << '\n';
    o << "lastCharacterId=" << g.lastCharacterId << '\n';
    o << "finishGuides=" << L(g.finishGuides) << '\n';
    o << "r_FightCount=" << g.r_FightCount << '\n';
    o << "r_UseItemCount=" << Dict(g.r_UseItemCount, I) << '\n';
    o << "r_GetTotalAimTypeAttrValue=" << Dict(g.r_GetTotalAimTypeAttrValue, I) << '\n';
    o << "r_KillAimTypeEnemyCount=" << Dict(g.r_KillAimTypeEnemyCount, I) << '\n';
    o << "r_GetAimTypePartnerCount=" << Dict(g.r_GetAimTypePartnerCount, I) << '\n';
    o << "r_GetMaxAttrs=" << Dict(g.r_GetMaxAttrs, I) << '\n';
    o << "r_GetMaxFightAttrs=" << Dict(g.r_GetMaxFightAttrs, I) << '\n';
    o << "defeatAimCharacterId=" << L(g.defeatAimCharacterId) << '\n';
    o << "r_AimTypePartnerFightCounts=" << Dict(g.r_AimTypePartnerFightCounts, I) << '\n';
    o << "r_PlaySpellGameCount=" << g.r_PlaySpellGameCount << '\n';
    o << "r_FinishAimEvents=" << S(g.r_FinishAimEvents) << '\n';
    o << "r_PassWeatherCount=" << Dict(g.r_PassWeatherCount, I) << '\n';
    o << "totals=" << g.totalPlayTime << ',' << g.totalWinTime << ',' << g.totalFinishGameCount << '\n';
    o << "AdRecord=" << Dict(g.AdRecord, I) << '\n';
    o << "HasFreeAd=" << B(g.HasFreeAd) << '\n';
    o << "FirstEveIndexDic=" << Dict(g.FirstEveIndexDic, I) << '\n';
    o << "jump=" << B(g.hasJump2Tap) << B(g.canShowJump2TapTip) << '\n';
    o << "soul=" << FloatText(r._soulScore) << ',' << FloatText(r._canGetSoulScore) << ',' << FloatText(r._soulLv) << ','
      << r._soulAttrPoint << '\n';
    o << "_soulAttr=" << Dict(r._soulAttr, I) << '\n';
    o << "hasNewUnlockEquipTip=" << B(r.hasNewUnlockEquipTip) << '\n';
    o << "unlockWheelSlotsList=" << L(r.unlockWheelSlotsList) << '\n';
    o << "_soulAttrPointLimit=" << r._soulAttrPointLimit << '\n';
    for (const auto& e : r.equipList) {
        // C++ keeps no null text: an empty one stands for the peer's null.
        const auto text = [](const std::string& s) { return s.empty() ? std::string("null") : s; };
        // The two flags share one field without a separator: "11" is an equip that is both
        // equipped and unlocked.
        o << "equip=" << e->id << '/' << text(e->name) << '/' << text(e->description) << '/' << static_cast<int>(e->itemType)
          << '/' << e->count << '/' << e->_usedCount << '/' << e->_basePrice << '/' << e->_equipLv._value << ':'
          << e->_equipLv._limit << '/' << B(e->isEquiped) << B(e->isUnlocked) << '/' << e->curWheelSlotId << '\n';
    }
    o << "MetNpcNames=" << S(r.MetNpcNames) << '\n';
    return o.str();
}

// Every member of a record as the peer's Dumper prints it (see SavePeer.cs), from the save schema: the
// member names and order are those the game writes, so equal texts mean .NET holds every value under
// the name and in the place the game gave it.
class Dumper {
public:
    // Each call uses a new Dumper, so the objects seen in one dump cannot turn into references in
    // another. The lines start with the full path from "root", so the first line that differs
    // names the member at fault.
    template <class T>
    static std::string Of(const T& root)
    {
        Dumper d;
        d.Value("root", root);
        return d.text_;
    }

private:
    void Line(const std::string& path, const std::string& value) { text_ += path + "=" + value + "\n"; }

    // Escaping quotes, backslashes and newlines keeps each value on one line, and the quotes tell
    // an empty text from a null.
    static std::string Quote(std::string_view s)
    {
        std::string q = "\"";
        for (const char c : s) {
            // The comma joins both appends into one statement. The if has no braces, and the else
            // that follows depends on that.
            if (c == '"' || c == '\\') q += '\\', q += c;
            else if (c == '\n') q += "\\n";
            else q += c;
        }
        return q + "\"";
    }

    // Chooses the format from the static type and calls itself for the parts of containers, each
    // with a longer path. A type without a branch stops the build at the static_assert, so a new
    // kind of saved member cannot be left out silently.
    template <class T>
    void Value(const std::string& path, const T& v)
    {
        if constexpr (std::is_same_v<T, bool>) Line(path, v ? "true" : "false");
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) Line(path, std::to_string(v));
        else if constexpr (std::is_same_v<T, float>) {
            // Floats are compared by their bits, so decimal rounding can neither hide nor invent a
            // difference: 0.5f prints as f3F000000. These nine characters and the terminator fit
            // the buffer.
            char bits[16];
            std::snprintf(bits, sizeof bits, "f%08X", std::bit_cast<std::uint32_t>(v));
            Line(path, bits);
        } else if constexpr (std::is_same_v<T, NetString>) Line(path, v.IsNull() ? "null" : Quote(v));
        else if constexpr (std::is_same_v<T, std::string>) Line(path, Quote(v));
        else if constexpr (std::is_same_v<T, NetDateTime>) {
            // Packs the date into one word, ticks in the lower 62 bits and kind in the upper two.
            // Ticks of 638000000000000000 with kind 1 add 2^62 and print as dt5249686018427387904.
            const std::uint64_t word =
                (static_cast<std::uint64_t>(v.ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<std::uint64_t>(v.kind & 3) << 62);
            Line(path, "dt" + std::to_string(word));
        } else if constexpr (std::is_enum_v<T>) Line(path, std::to_string(static_cast<long long>(v)));
        else if constexpr (Save::IsVector<T>::value) {
            // The size comes first, so an empty list still leaves a line and a missing element
            // shows at once.
            Line(path, "list " + std::to_string(v.size()));
            for (std::size_t i = 0; i < v.size(); ++i) Value(path + "[" + std::to_string(i) + "]", v[i]);
        } else if constexpr (Save::IsDictionary<T>::value) {
            Line(path, "map " + std::to_string(v.Count()));
            std::size_t i = 0;
            for (const auto& e : v) {
                // Key and value get lines of their own, numbered by position, because a key can be
                // a whole object: leavingCharacters is keyed by a partner.
                Value(path + "{" + std::to_string(i) + "}.k", e.key);
                Value(path + "{" + std::to_string(i) + "}.v", e.value);
                ++i;
            }
        } else if constexpr (Save::IsTuple<T>::value) {
            Line(path, "tuple");
            std::size_t i = 0;
            // A fold over the comma runs from left to right, so the counter gives Item1, Item2 and
            // so on in tuple order, the names .NET uses.
            std::apply([&](const auto&... items) { (Value(path + ".Item" + std::to_string(++i), items), ...); }, v);
        } else if constexpr (Save::IsSharedPtr<T>::value) {
            if (!v) return Line(path, "null");
            // An object met before is printed as a reference to the path where it first appeared.
            // This shows sharing, and it ends the recursion on cycles. In the rich player,
            // partners[0] becomes @root._curEvePartner[0].
            if (auto it = seen_.find(v.get()); it != seen_.end()) return Line(path, "@" + it->second);
            // Entered before the members are visited, so that a member pointing back at its owner
            // already finds it.
            seen_.emplace(v.get(), path);
            // Visit hands over the object as its actual class. Without it, an item held through a
            // base pointer would print only the members of the base.
            Save::SaveHierarchy<std::remove_const_t<typename T::element_type>>::Visit(
                *v, [&](const auto& derived) { Class(path, derived); });
        } else if constexpr (Save::IsSaveClass<T>::value) Class(path, v);
        else static_assert(Save::kAlwaysFalse<T>, "no dump for this type");
    }

    template <class C>
    void Class(const std::string& path, const C& c)
    {
        Line(path, Save::SaveClass<C>::name);
        auto member = [&](const char* name, const auto& f) { Value(path + "." + name, f); };
        // Fields takes a non-const object, but the lambda receives each field by const reference,
        // so nothing is written through the cast.
        Save::SaveClass<C>::Fields(member, const_cast<C&>(c));
    }

    std::string text_;
    // Maps an object's address to the path of its first appearance. Addresses serve as identity
    // because the root keeps the dumped objects alive throughout.
    std::unordered_map<const void*, std::string> seen_;
};

// These values must equal the peer's own sample, since its "describe" output is compared with this
// object and the roulette below. Changing one here means changing it in the peer as well.
std::shared_ptr<GeneralInfo> SampleGeneral()
{
    auto g = std::make_shared<GeneralInfo>();
    g->unlockedProfessionsList = {0, 3};
    auto a = std::make_shared<AchieveLogic>();
    a->id = 7;
    a->hasReached = true;
    auto b = std::make_shared<AchieveLogic>();
    b->id = 8;
    b->hasReached = b->hasGetReward = true;
    g->achieves = {a, b};
    g->achieveProcessDic.Set(Config::AchieveActionType::CharacterType_Dead, 4);
    g->achieveProcessDic.Set(Config::AchieveActionType::BuildType_Shopping, 1);
    g->manualItemDic.Set(UI::ManualItemType::Title, {50});
    // Two numbers in this list and one in the list above show that the nested lists keep their own
    // lengths.
    g->manualItemDic.Set(UI::ManualItemType::Partner, {5, 6});
    g->getManualRewardList = {2};
    g->curTitleId = 50;
    g->unlockedTalentList = {11};
    g->curFightTimeScale = 2.f;
    g->lastCharacterId = 3;
    g->finishGuides = {UI::GuideType::HitDragon};
    g->r_FightCount = 12;
    g->r_UseItemCount.Set(Config::ItemType::Food, 3);
    g->r_GetTotalAimTypeAttrValue.Set(AttrType::Luck, 40);
    g->r_KillAimTypeEnemyCount.Set(Config::MonsterType::God, 2);
    g->r_GetAimTypePartnerCount.Set(Config::MonsterType::High, 1);
    g->r_GetMaxAttrs.Set(AttrType::Wish, 33);
    g->r_GetMaxFightAttrs.Set(FightAttrType::Atk, 30);
    g->defeatAimCharacterId = {101};
    g->r_AimTypePartnerFightCounts.Set(Config::MonsterType::Person, 9);
    g->r_PlaySpellGameCount = 1;
    g->r_FinishAimEvents = {"guid-a"};
    g->r_PassWeatherCount.Set(WeatherType::Snow, 5);
    g->totalPlayTime = 8;
    g->totalWinTime = 2;
    g->totalFinishGameCount = 7;
    g->AdRecord.Set(AdType::DoubleSoul, 3);
    g->HasFreeAd = true;
    g->FirstEveIndexDic.Set(0, 2);
    g->canShowJump2TapTip = true;
    return g;
}

std::shared_ptr<RouletteInfo> SampleRoulette()
{
    auto r = std::make_shared<RouletteInfo>();
    r->_soulScore = 42.5f;
    r->_soulLv = 3;
    r->_soulAttrPoint = 1;
    // An entry with the value 0 is still an entry: it has to be written and read back, not treated
    // like an absent key.
    r->_soulAttr.Set(AttrType::Wish, 0);
    r->_soulAttr.Set(AttrType::Luck, 2);
    r->hasNewUnlockEquipTip = true;
    r->unlockWheelSlotsList = {0, 1, 2, 5};
    auto e = std::make_shared<RouletteEquip>();
    e->id = 41;
    e->name = "珠";
    e->itemType = Config::ItemType::Equip;
    e->_basePrice = 8;
    e->_equipLv = Other::LimitValue(3, 5);
    e->isEquiped = e->isUnlocked = true;
    e->curWheelSlotId = 4;
    // Set apart from the first equip by a description, a count of 0 and a slot of -1, so a lost
    // zero, sign or text shows. The first one has no description and is described with "null"
    // there.
    auto f = std::make_shared<RouletteEquip>();
    f->id = 42;
    f->name = "镜";
    f->description = "照";
    f->count = 0;
    f->_equipLv = Other::LimitValue(1, 5);
    f->curWheelSlotId = -1;
    r->equipList = {e, f};
    r->MetNpcNames = {"甲"};
    return r;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that cannot
// be opened gives no bytes, and the refusal is left to the reader.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a bare graph, without the save container around it, and maps it to T. A failure is
// recorded with its reason and returns null, so callers have to check before they dereference.
template <class T>
std::shared_ptr<T> ReadGraphFile(const std::filesystem::path& file)
{
    const auto bytes = ReadAll(file);
    const auto read = Engine::NrbfReader::Read(bytes);
    // The message is evaluated only when the expectation fails, so error() is not asked of a good
    // read. EXPECT does not leave the function, hence the return before value() is used.
    EXPECT_TRUE(read.ok()) << file << ": " << read.error().message;
    if (!read.ok()) return nullptr;
    std::string error;
    auto object = Save::FromGraph<T>(read.value()->Root(), &error);
    EXPECT_NE(object, nullptr) << error;
    return object;
}

// The counterpart of ReadGraphFile, again without a container. It returns void because a fatal
// assertion needs that; the assertion ends only this helper, and the calling test goes on.
template <class T>
void WriteGraphFile(const T& object, const std::filesystem::path& file)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(object, graph));
    const Engine::Result<std::vector<std::uint8_t>> written = Engine::NrbfWriter::Write(graph);
    ASSERT_TRUE(written.ok()) << written.error();
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the peer is started on it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(written.value().data()), static_cast<std::streamsize>(written.value().size()));
}

// The peer's description of its own sample is the yardstick for three comparisons: with the
// objects built here, with the files the peer wrote and this code read, and with the files this
// code wrote and the peer read.
TEST(SaveInteropTest, TheMetaAndWheelSavesCrossBetweenDotNetAndUs)
{
    HALVEK_SAVE_PEER_OR_SKIP(peer);
    const MonoPeer::Run described = peer->Execute({"describe"});
    // Fatal, because the output of a failed run would only add a misleading text difference.
    ASSERT_EQ(described.exitCode, 0) << described.error;
    EXPECT_EQ(Describe(*SampleGeneral(), *SampleRoulette()), described.out);

    MetaTempDir fromMono;
    const MonoPeer::Run written = peer->Execute({"write", fromMono.Path().string()});
    ASSERT_EQ(written.exitCode, 0) << written.error;
    const auto g = ReadGraphFile<GeneralInfo>(fromMono.Path() / "GeneralInfo");
    const auto r = ReadGraphFile<RouletteInfo>(fromMono.Path() / "RouletteInfo");
    // The reads have already reported their reasons; this stops the test before the null would be
    // dereferenced.
    ASSERT_TRUE(g && r);
    EXPECT_EQ(Describe(*g, *r), described.out);

    // A second folder, so that the peer cannot pick up the files it wrote itself.
    MetaTempDir fromUs;
    WriteGraphFile(*SampleGeneral(), fromUs.Path() / "GeneralInfo");
    WriteGraphFile(*SampleRoulette(), fromUs.Path() / "RouletteInfo");
    const MonoPeer::Run checked = peer->Execute({"check", fromUs.Path().string()});
    ASSERT_EQ(checked.exitCode, 0) << checked.error;
    EXPECT_EQ(checked.out, described.out);
}

// Builds a player with what is hard to carry over: shared objects, mixed classes in one list,
// members hidden by a derived class, empty next to null texts, tuples, and objects as dictionary
// keys. The tests rely on some positions in its lists.
std::shared_ptr<PlayerLogic> RichPlayer()
{
    auto p = std::make_shared<PlayerLogic>();
    p->_name = "行者";
    p->_id = 2;
    p->_isDead = true;
    p->curDefence = 4;
    p->foundFoodCount = 3;
    p->NearDeath = true;
    p->GetDefValue = 0.5f;
    p->CurPartnerGrade = "";
    p->_extraFightAttrs.Set(FightAttrType::Atk, 1);
    // The player has a specialAttr of its own that hides the one of CharacterLogic, and the cast
    // reaches the hidden one. Both are saved, so they get different contents: RescuedRate here,
    // BagCount further down. The same holds for r_RandPartnerAddFAttrs, with key 9 here and key 2
    // there.
    static_cast<CharacterLogic&>(*p).specialAttr.Set(Config::SpecialEffectType::RescuedRate, {3.f, 0.f});
    static_cast<CharacterLogic&>(*p).r_RandPartnerAddFAttrs[9].emplace_back(Config::MonsterType::Primary, FightAttrType::Hp, 1);
    p->_attrs.Set(AttrType::Wish, 12);
    p->_fightAttrs.Set(FightAttrType::Hp, 80);
    p->SpecialFightAttrs = {Config::SpecialFightAttr::Shadow};
    p->Consumables.Set(ConsumablesType::Money, 300);
    p->cookEnd = EventEditor::Editor::CookEndState::Done;
    p->occuredEvent = {"e1", "e2"};
    p->rdPartnerIds.Set(1, 5);
    p->curEventGuid = "guid";
    auto partner = std::make_shared<PartnerLogic>();
    partner->_name = "徒";
    partner->_id = 17;
    partner->desc = "";
    partner->_isCaught = true;
    partner->curDefence = 6;
    partner->CurFightHp = 20;
    partner->_extraFightAttrs.Set(FightAttrType::Crit, 5);
    partner->specialAttr.Set(Config::SpecialEffectType::FindFoodCount, {1.f, 50.f});
    partner->_lv = 3;
    partner->emotions.Set(EmotionType::Anger, 2);
    partner->curEmotion = {EmotionType::Fear};
    partner->_monsterType = Config::MonsterType::High;
    auto skill = std::make_shared<SkillLogic>();
    skill->_id = 9;
    skill->Name = "技";
    skill->_effectId = {1, 2};
    partner->_extraSkills = {skill};
    partner->r_RandPartnerAddFAttrs[4].emplace_back(Config::MonsterType::God, FightAttrType::Crit, 2);
    p->partners = {partner};
    // The same partner is in partners, here, among the keys of leavingCharacters and in
    // reinedCharacters. It has to come back as one object.
    p->_curEvePartner = {partner};
    p->leavingCharacters.Set(partner, 2);
    auto god = std::make_shared<GodLogic>();
    god->appearRound = 2;
    god->_name = "神";
    god->_id = 4;
    god->curDefence = 3;
    god->foundFoodCount = 2;
    god->BodyRate = 1.5f;
    p->calledGod = {god};
    // One list with three different classes, so the actual class of each element has to be saved
    // with it.
    p->reinedCharacters = {partner, god, std::make_shared<RideLogic>()};
    auto food = std::make_shared<FoodLogic>();
    food->id = 5;
    food->name = "饼";
    food->itemType = Config::ItemType::Food;
    auto babel = std::make_shared<BabelItemLogic>();
    babel->id = 6;
    auto effect = std::make_shared<BabelEffectLogic>();
    effect->_killEnemyParas = {Config::KillEnemyPara{0.5f, Config::MonsterType::God, 2}};
    effect->_fightAttr.Set(FightAttrType::Atk, 4);
    babel->_effectLogics = {effect};
    auto hit = std::make_shared<HitDraItemLogic>();
    // These effects are stored by value and not through pointers as in the babel item, so resizing
    // creates the element to fill.
    hit->_effectLogics.resize(1);
    hit->_effectLogics[0]._value = 1.5f;
    auto equip = std::make_shared<RouletteEquip>();
    equip->id = 41;
    equip->name = "珠";
    equip->description = "";
    equip->count = 2;
    equip->_usedCount = 1;
    equip->_basePrice = 8;
    equip->_equipLv = Other::LimitValue(3, 5);
    // The order matters to the tests: items[1] must be the babel item that BabelItemLogics shares,
    // and items[4] the equip with base price 8.
    p->items = {food, babel, hit, std::make_shared<WorkshopLogic>(), equip};
    int id = 200;
    // One item of each of these classes, filled only through the base pointer. What is tested is
    // that the class and the base members survive together.
    for (std::shared_ptr<ItemLogic> item : std::vector<std::shared_ptr<ItemLogic>>{
             std::make_shared<DropItemLogic>(), std::make_shared<PrayItemLogic>(), std::make_shared<EquipLogic>(),
             std::make_shared<FormulaItemLogic>(), std::make_shared<BlueprintLogic>(), std::make_shared<SutraLogic>(),
             std::make_shared<MedicinalMatLogic>()}) {
        // The values follow from the id, so that swapped members or items show. The ids run from
        // 201 to 207: 201 gets item type 3, count 1, used count 0, price 402 and no description,
        // while 202 gets an empty description.
        item->id = ++id;
        item->name = "物" + std::to_string(id);
        if (id % 2 == 0) item->description = "";
        item->itemType = static_cast<Config::ItemType>(id % 9);
        item->count = id % 5;
        item->_usedCount = id % 3;
        item->_basePrice = id * 2;
        p->items.push_back(item);
    }
    p->BabelItemLogics = {babel};
    p->_curEveItem = {food};
    auto npc = std::make_shared<NpcLogic>();
    npc->id = 3;
    npc->npcAttrs.Set(EventEditor::Task::Action::NpcAttrType::Favorability, 5);
    p->npcs = {npc};
    auto step = std::make_shared<Event::EventNodeRecordPara>();
    step->paraGuid = "node-1";
    // Empty here, but left unset in the second node added below. The dump must show "" for the one
    // and null for the other.
    step->ExtralInfo = "";
    step->CurExtraInfo = "x";
    step->DiceResult = {3, 4};
    step->InfoConditionPareRecord = std::make_shared<UI::InfoConditionPara>();
    step->InfoConditionPareRecord->NeedValue = 6;
    p->curEventNodeOptions = {step, std::make_shared<Event::EventNodeRecordPara>()};
    auto talent = std::make_shared<TalentLogic>();
    talent->id = 48;
    talent->quality = Config::ItemQuality::Red;
    p->talents = {talent};
    p->leftTime = {638000000000000000LL, 1};
    // 2^40 is 1099511627776, which does not fit into 32 bits, so a side that narrows the ids would
    // be caught.
    p->mailGotRewardIds = {1LL << 40};
    p->r_GetExtraAttrList.Set(3, {AttrType::Luck, 2, 50});
    p->r_AddIncByFightWinCounts.Set(41, {1, 2, 3});
    p->r_AllPartnerAddFAttrs[7].emplace_back(Config::MonsterType::God, FightAttrType::Atk, 3);
    p->r_RandPartnerAddFAttrs[2].emplace_back(Config::MonsterType::High, FightAttrType::Defence, 5);
    p->specialAttr.Set(Config::SpecialEffectType::BagCount, {2.f, 0.5f});
    p->_travelAttrs.Set(Config::TravelAttrType::Speed, 1.25f);
    p->curLifeGetSoulEquips = {std::make_shared<RouletteEquip>()};
    p->distance = 50000;
    return p;
}

// Goes through the same mapping as the saves, so two players can be compared as strings without a
// comparison for each class.
std::string GraphText(const PlayerLogic& p)
{
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(p, graph));
    return Engine::NrbfToText(graph.Root());
}

// Mono reads our player save into the C# classes and writes it again; what comes back maps to the same
// player, member for member, the base members the player hides included.
TEST(SaveInteropTest, ThePlayerSaveCrossesDotNetAndBack)
{
    HALVEK_SAVE_PEER_OR_SKIP(peer);
    MetaTempDir dir;
    const auto original = RichPlayer();
    WriteGraphFile(*original, dir.Path() / "Player");
    const MonoPeer::Run echoed = peer->Execute({"echo", (dir.Path() / "Player").string(), (dir.Path() / "Echo").string()});
    ASSERT_EQ(echoed.exitCode, 0) << echoed.out << echoed.error;
    const auto back = ReadGraphFile<PlayerLogic>(dir.Path() / "Echo");
    ASSERT_NE(back, nullptr);
    const std::string want = GraphText(*original);
    const std::string got = GraphText(*back);
    // Not fatal, so that on a mismatch the block below still runs. It puts both texts and the
    // peer's file next to the test's folder, where they can be compared in full.
    EXPECT_EQ(got, want);
    if (got != want) {
        std::ofstream(dir.Path().parent_path() / "halvek-player-want.txt") << want;
        std::ofstream(dir.Path().parent_path() / "halvek-player-got.txt") << got;
        // Without overwrite_existing, copy_file would throw if an earlier mismatch had already
        // left a file there.
        std::filesystem::copy_file(dir.Path() / "Echo", dir.Path().parent_path() / "halvek-player-echo",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // These compare pointers: both lists must refer to one object after the trip, not to two equal
    // copies.
    EXPECT_EQ(back->partners[0], back->_curEvePartner[0]);
    EXPECT_EQ(back->items[1], back->BabelItemLogics[0]);
}

// The game writes its three saves; Mono reads each into the C# classes, and every member, base members
// included, holds what the game wrote.
TEST(SaveInteropTest, DotNetReadsEveryMemberOfTheGamesSaves)
{
    HALVEK_SAVE_PEER_OR_SKIP(peer);
    MetaTempDir dir;
    const auto player = RichPlayer();
    const auto general = SampleGeneral();
    const auto roulette = SampleRoulette();
    WriteGraphFile(*player, dir.Path() / "Player");
    WriteGraphFile(*general, dir.Path() / "GeneralInfo");
    WriteGraphFile(*roulette, dir.Path() / "RouletteInfo");
    // The dumper gets the shared pointers and not the objects, so the root is recorded as seen as
    // well, and a reference back to it would print as @root.
    const std::pair<std::string, std::string> cases[] = {
        {"Player", Dumper::Of(player)}, {"GeneralInfo", Dumper::Of(general)}, {"RouletteInfo", Dumper::Of(roulette)}};
    for (const auto& [name, want] : cases) {
        const MonoPeer::Run dumped = peer->Execute({"dump", (dir.Path() / name).string()});
        ASSERT_EQ(dumped.exitCode, 0) << name << ": " << dumped.error;
        EXPECT_EQ(dumped.out, want) << name;
    }
    // What the test relies on: the base members are there under their .NET names.
    const std::string text = Dumper::Of(player);
    // The name before the plus is the class that declares the member, which is how .NET's
    // serializer names fields taken from a base class. The newline added to each search text pins
    // the end of the line: without it, curDefence=6 would also match curDefence=60.
    for (const char* line : {"root.CharacterLogic+_name=\"行者\"", "root._curEvePartner[0].CharacterLogic+curDefence=6",
                             "root.items[4].ItemLogic+_basePrice=8", "root.items[4].BaseItemLogic+description=\"\"",
                             "root.curEventNodeOptions[0].ExtralInfo=\"\"", "root.curEventNodeOptions[1].ExtralInfo=null"})
        EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line;
}

// Mono writes its own three saves; the game reads every member of each back.
TEST(SaveInteropTest, TheGameReadsEveryMemberOfDotNetsSaves)
{
    HALVEK_SAVE_PEER_OR_SKIP(peer);
    MetaTempDir dir;
    const MonoPeer::Run written = peer->Execute({"write", dir.Path().string()});
    ASSERT_EQ(written.exitCode, 0) << written.error;
    // The folder is not passed on, so this text comes from the peer's own sample and not from the
    // files under test.
    const auto sample = [&](const char* name) {
        const MonoPeer::Run run = peer->Execute({"sample", name});
        // A fatal assertion is not possible in a lambda that returns a value, so a failed run is
        // recorded and its output still goes into the comparison.
        EXPECT_EQ(run.exitCode, 0) << run.error;
        return run.out;
    };
    // Has to start before the reads, as it is their log lines that are looked through below.
    Engine::LogCapture log;
    const auto player = ReadGraphFile<PlayerLogic>(dir.Path() / "Player");
    const auto general = ReadGraphFile<GeneralInfo>(dir.Path() / "GeneralInfo");
    const auto roulette = ReadGraphFile<RouletteInfo>(dir.Path() / "RouletteInfo");
    ASSERT_TRUE(player && general && roulette);
    EXPECT_EQ(Dumper::Of(player), sample("Player"));
    EXPECT_EQ(Dumper::Of(general), sample("GeneralInfo"));
    EXPECT_EQ(Dumper::Of(roulette), sample("RouletteInfo"));
    // .NET writes exactly the members the game knows.
    for (const Engine::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("save: "), std::string::npos) << line.text;
    // The peer's player shares other objects than the one built here: its first partner is also
    // CurHelpGod, and the shared item is at items[10] instead of items[1]. Again the pointers have
    // to be equal.
    EXPECT_EQ(player->partners[0], player->CurHelpGod);
    EXPECT_EQ(player->items[10], player->BabelItemLogics[0]);
}

} // namespace
} // namespace Halvek::Testing
