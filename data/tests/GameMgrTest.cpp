/*
 * Checks GameMgr's general helpers: random picks, list and value comparisons, names, sorting, and
 * operations on engine objects such as colouring, turning, copying and destroying. Random tests
 * queue the draws in a ScopedRandom, which keeps an engine source and a shared source apart and
 * records the ranges asked for, so a test can tell which source a helper used. Tests that create
 * game objects build a Harness first, and those that care about error reports read them from a
 * LogCapture. The cases often give the helpers null or empty input, because answering it quietly
 * is part of what callers get.
 */
#include "TestSupport.h"

#include "data/mgr/GameMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/Harness.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Halvek;
using Halvek::Config::CompareType;
using Halvek::Mgr::GameMgr;

TEST(GameMgr, WeightedPickWalksPositiveWeightsAndNeverAnswersAZeroWeight)
{
    Testing::ScopedRandom random;
    // The running totals are 0, 2, 2, 3. A pick needs a draw strictly below the total, so 0.0 and
    // 1.9 give index 1, while 2.0 passes both totals of 2 and gives index 3.
    const std::vector<float> weights{0, 2, 0, 1};
    struct Case {
        float draw;
        int expected;
    };
    // A draw of exactly the sum falls past every running total; it must not land on the weight-0 index 0.
    for (const Case c : {Case{0.0f, 1}, Case{1.9f, 1}, Case{2.0f, 3}, Case{2.9f, 3}, Case{3.0f, 3}}) {
        random.engine.floats = {c.draw};
        EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(weights), c.expected) << "draw " << c.draw;
    }
    // The draw ranges from 0 to the sum of the weights, here 3.
    EXPECT_EQ(random.engine.floatCalls.back(), (std::pair<float, float>{0.0f, 3.0f}));
    // Without any positive weight the answer is still index 0, even for an empty or null list, so
    // a caller must check the size before indexing with it.
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(std::vector<float>{0, 0}), 0);
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(std::vector<float>{}), 0);
    EXPECT_EQ(GameMgr::RandValueBaseWeightHelp(nullptr), 0);
    // Weighted picks draw floats from the engine source and leave the shared one alone.
    EXPECT_TRUE(random.shared.intCalls.empty());
}

TEST(GameMgr, TalentQualityFollowsTheWeights)
{
    Testing::ScopedRandom random;
    std::vector<Config::QualityWeight> qw(3);
    qw[0] = {Config::ItemQuality::White, 6};
    qw[1] = {Config::ItemQuality::Blue, 0};
    qw[2] = {Config::ItemQuality::Orange, 1};
    // The draws are used in order against the totals 6, 6, 7. 6.5 passes White and the zero-width
    // Blue and lands on Orange; 5.99 stays in White.
    random.engine.floats = {6.5f, 5.99f};
    EXPECT_EQ(GameMgr::GetRandTalentQua(qw), Config::ItemQuality::Orange);
    EXPECT_EQ(GameMgr::GetRandTalentQua(qw), Config::ItemQuality::White);
}

TEST(GameMgr, UniformPickUsesTheSharedSourceAndDefaultsOnEmpty)
{
    Testing::ScopedRandom random;
    random.shared.ints = {2};
    const std::vector<int> values{7, 8, 9};
    EXPECT_EQ(GameMgr::GetRandData(values), 9);
    // The upper bound is exclusive: three values ask for 0 to 3, and a draw of 2 picks the last
    // one.
    EXPECT_EQ(random.shared.intCalls.back(), (std::pair<int, int>{0, 3}));
    // An empty list gives the element type's default value and not an error, so 0 here cannot be
    // told from a drawn 0.
    EXPECT_EQ(GameMgr::GetRandData(std::vector<int>{}), 0);
    EXPECT_EQ(GameMgr::GetRandData<std::string>(nullptr), "");
    EXPECT_TRUE(random.engine.intCalls.empty());
}

TEST(GameMgr, MultiPickDrawsFromTheRemainingPool)
{
    Testing::ScopedRandom random;
    const std::vector<char> letters{'a', 'b', 'c'};
    // Index 1 of a, b, c takes b; index 1 of the remaining a, c takes c; index 0 takes the a that
    // is left. The order of the others is kept after each removal.
    random.engine.ints = {1, 1, 0};
    EXPECT_EQ(GameMgr::GetRandDatasList(5, letters, false), (std::vector<char>{'b', 'c', 'a'}));
    // The shrinking upper bounds show that a taken letter leaves the pool, and that five requested
    // picks stop at the three available.
    EXPECT_EQ(random.engine.intCalls, (std::vector<std::pair<int, int>>{{0, 3}, {0, 2}, {0, 1}}));

    // With repeats allowed the pool does not shrink, yet the result is still capped at its size.
    // Four draws are queued, so the third pick is not the last for want of numbers.
    random.engine.ints = {2, 2, 2, 2};
    EXPECT_EQ(GameMgr::GetRandDatasList(5, letters, true), (std::vector<char>{'c', 'c', 'c'}));
    EXPECT_TRUE(GameMgr::GetRandDatasList(0, letters, false).empty());
    EXPECT_TRUE(GameMgr::GetRandDatasList<char>(2, nullptr, false).empty());
}

TEST(GameMgr, ShuffleIsAPermutationThatCanLeaveTheOrder)
{
    // A fixed seed makes the 200 shuffles repeatable, so the check on the orders seen cannot fail
    // by chance from run to run.
    Mgr::GameRandom::SeedStandIns(42);
    std::set<std::vector<int>> seen;
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list{1, 2, 3};
        auto& result = GameMgr::OutOfOrder(list);
        // The list is shuffled in place and the same object is returned, so a caller who needs the
        // old order must copy it first.
        EXPECT_EQ(&result, &list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(list);
    }
    // Every one of the six orders occurs, the unchanged one included.
    EXPECT_EQ(seen.size(), 6u);
    std::vector<int> one{5};
    EXPECT_EQ(GameMgr::OutOfOrder(one), (std::vector<int>{5}));
}

TEST(GameMgr, ListTests)
{
    const std::vector<int> a{1, 2, 3};
    const std::vector<int> twoTwos{2, 2};
    const std::vector<int> twoThree{3, 2};
    const std::vector<int> empty;
    // One 2 in the first list does not satisfy two 2s in the second, while 3, 2 passes although
    // its order differs.
    EXPECT_FALSE(GameMgr::JudgeListIntersect(&a, &twoTwos));
    EXPECT_TRUE(GameMgr::JudgeListIntersect(&a, &twoThree));
    // Null and empty are not interchangeable: two nulls pass and two empty lists pass, but null
    // against empty fails.
    EXPECT_TRUE(GameMgr::JudgeListIntersect<int>(nullptr, nullptr));
    EXPECT_FALSE(GameMgr::JudgeListIntersect<int>(nullptr, &empty));
    EXPECT_TRUE(GameMgr::JudgeListIntersect(&empty, &empty));
    // A single shared value is enough here, so the repeated 2 that failed above passes.
    EXPECT_TRUE(GameMgr::JudgeListHasIntersection(&a, &twoTwos));
    EXPECT_FALSE(GameMgr::JudgeListHasIntersection(&a, &empty));
    EXPECT_FALSE(GameMgr::JudgeListHasIntersection<int>(&a, nullptr));
}

TEST(GameMgr, JudgeValueComparesActualAgainstRecord)
{
    // Equality of floats has a tolerance: a difference of 0.005 counts as equal, 0.02 does not.
    EXPECT_TRUE(GameMgr::JudgeValue(1.005f, 1.0f, CompareType::Equal));
    EXPECT_FALSE(GameMgr::JudgeValue(1.02f, 1.0f, CompareType::Equal));
    // The actual value comes first and the record second, so 49 is Less than 50; swapping the
    // arguments would turn the answer round.
    EXPECT_TRUE(GameMgr::JudgeValue(49.0f, 50.0f, CompareType::Less));
    EXPECT_TRUE(GameMgr::JudgeValue(3, 3, CompareType::MoreEqual));
    EXPECT_FALSE(GameMgr::JudgeValue(3, 3, CompareType::More));
    EXPECT_TRUE(GameMgr::JudgeValue(2, 3, CompareType::LessEqual));
    // A compare type outside the known ones answers true here instead of failing.
    EXPECT_TRUE(GameMgr::JudgeValue(3, 3, static_cast<CompareType>(99)));
}

TEST(GameMgr, EnumHelpers)
{
    const auto attrs = GameMgr::GetFullEnum<Logic::AttrType>();
    // Adding an attribute, or putting one after FatigueLimit, changes these two expectations.
    EXPECT_EQ(attrs.size(), 5u);
    EXPECT_EQ(attrs.back(), Logic::AttrType::FatigueLimit);
    EXPECT_EQ(GameMgr::ToEnum<Config::ItemType>("Babel"), Config::ItemType::Babel);
    // The name must match exactly, case included; an unmatched one throws, so callers with free
    // text must be ready for the exception.
    EXPECT_THROW(GameMgr::ToEnum<Config::ItemType>("babel"), std::invalid_argument);
}

TEST(GameMgr, DisplayNames)
{
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::Mission), "法宝");
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::Babel), "愿力道具");
    EXPECT_EQ(GameMgr::GetItemTypeName(Config::ItemType::RouletteEquip), "法宝");
    EXPECT_EQ(GameMgr::GetCharacterTypeName(static_cast<Config::CharacterType>(7)), "凡人");
    EXPECT_EQ(GameMgr::GetEquipTypeName(Config::EquipType::Help), "辅助");
    EXPECT_EQ(GameMgr::GetAchieveActionTypeName(Config::AchieveActionType::CharacterType_WinCount), "通关次数");
    EXPECT_EQ(GameMgr::GetAchieveActionTypeName(static_cast<Config::AchieveActionType>(19)), "");
    GameMgr mgr;
    EXPECT_EQ(mgr.GetChineseNumName(0), "零");
    EXPECT_EQ(mgr.GetChineseNumName(10), "");
    EXPECT_EQ(mgr.GetChineseUnitName(4), "万");
    EXPECT_EQ(mgr.GetChineseUnitName(0), "");
}

TEST(GameMgr, DictonarySortIsStableByValue)
{
    // The output starts with an old entry to show that it is replaced and not appended to. b and c
    // share the value 2 and keep their input order.
    std::vector<std::pair<std::string, int>> sorted{{"old", 1}};
    GameMgr::DictonarySort({{"b", 2}, {"a", 1}, {"c", 2}, {"d", 0}}, sorted);
    EXPECT_EQ(sorted, (std::vector<std::pair<std::string, int>>{{"d", 0}, {"a", 1}, {"b", 2}, {"c", 2}}));
    // Among equal minima the first index wins, 1 and not 2.
    EXPECT_EQ(GameMgr::GetMinValueIndex({3, 1, 1}), 1);
}

namespace {

// Says when it goes, so that the order of destruction can be read.
class DestroyProbe : public Engine::ComponentOf<DestroyProbe> {
public:
    // Borrowed from the test, so the vector must live until the object is really destroyed; null
    // switches the recording off.
    std::vector<std::string>* order = nullptr;

protected:
    void OnDestroy() override
    {
        if (order != nullptr) order->push_back(GetGameObject()->Name());
    }
};

// Holds a string and a vector besides the number, so a copy that shared any storage would show
// when one side is changed.
struct Fighter {
    std::string name;
    int hp = 0;
    std::vector<int> items;
};

// The virtual destructor makes the type polymorphic, which lets the real type behind a base
// pointer be found at run time.
struct BaseRecord {
    virtual ~BaseRecord() = default;
    int id = 0;
};
struct DerivedRecord : BaseRecord {
    std::string extra;
};

} // namespace

TEST(GameMgr, AnHtmlColourStringColoursImagesAndLabelsAndABadOneIsLoggedAndChangesNothing)
{
    Engine::Testing::Harness harness;
    struct Case {
        const char* html;
        bool parses;
    };
    // Four different channel values, so a failed call that touched any one of them, alpha
    // included, is noticed.
    const Engine::Color before{0.1f, 0.2f, 0.3f, 0.4f};
    // The eight-digit form carries alpha and a plain colour name is accepted. The refused ones
    // include five digits, digits that are not hexadecimal, and a missing hash sign.
    for (const Case c : {Case{"#422929", true}, Case{"#81D0FF80", true}, Case{"red", true}, Case{"#EE6A5", false},
                         Case{"#GG0000", false}, Case{"422929", false}, Case{"", false}, Case{"no colour", false}}) {
        auto* image = Engine::GameObject::Create("Img")->AddComponent<Engine::Image>();
        auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::RichLabel>();
        // Both pointers are cast to the common base so that the list has one element type; the
        // helper must work on any Graphic, not just on images.
        for (Engine::Graphic* graphic : {static_cast<Engine::Graphic*>(image), static_cast<Engine::Graphic*>(label)}) {
            graphic->SetColor(before);
            // A fresh capture for each graphic, so that exactly one logged line belongs to one
            // failed call.
            Engine::LogCapture log;
            EXPECT_EQ(GameMgr::SetColorByHtmlStr(graphic, c.html), c.parses) << c.html;
            if (c.parses) {
                EXPECT_EQ(graphic->GetColor(), *Engine::ParseHtmlColor(c.html)) << c.html;
                EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
            } else {
                EXPECT_EQ(graphic->GetColor(), before) << c.html;
                ASSERT_EQ(log.Lines().size(), 1u) << c.html;
                EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Error);
                EXPECT_EQ(log.Lines()[0].text, std::string("Error html color string : ") + c.html);
            }
        }
    }
    Engine::LogCapture log;
    // A null target is no parsing error: the call answers false but logs nothing.
    EXPECT_FALSE(GameMgr::SetColorByHtmlStr(nullptr, "#422929")) << "nothing was coloured";
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(GameMgr, AlphaSettersKeepRedGreenAndBlue)
{
    Engine::Testing::Harness harness;
    auto* image = Engine::GameObject::Create("Img")->AddComponent<Engine::Image>();
    auto* sprite = Engine::GameObject::Create("Sprite")->AddComponent<Engine::Image>();
    auto* label = Engine::GameObject::Create("Label")->AddComponent<Engine::RichLabel>();
    image->SetColor({0.5f, 0.25f, 0.75f, 1.f});
    sprite->SetColor({0.1f, 0.2f, 0.3f, 0.f});
    label->SetColor({1.f, 0.f, 0.f, 0.5f});

    GameMgr::SetImgAlpha(image, 0.3f);
    GameMgr::SetSpriteAlpha(sprite, 1.f);
    // This setter takes a label as well as an image, which SetImgAlpha is not asked to do here.
    GameMgr::SetSpriteAlpha(label, 0.f);
    // Null targets are ignored by both setters.
    GameMgr::SetImgAlpha(nullptr, 0.5f);
    GameMgr::SetSpriteAlpha(nullptr, 0.5f);

    EXPECT_EQ(image->GetColor(), (Engine::Color{0.5f, 0.25f, 0.75f, 0.3f}));
    EXPECT_EQ(sprite->GetColor(), (Engine::Color{0.1f, 0.2f, 0.3f, 1.f}));
    EXPECT_EQ(label->GetColor(), (Engine::Color{1.f, 0.f, 0.f, 0.f}));
}

TEST(GameMgr, AxisLookAtTurnsTheGivenLocalAxisTowardsThePoint)
{
    Engine::Testing::Harness harness;
    struct Case {
        const char* what;
        float parentRotation;
        float rotation;
        Engine::Vector2 axis;
        Engine::Vector2 offset; // of the point from the object's pivot
        float expected;         // local rotation afterwards
    };
    // The expected local angle is the point's direction minus the axis's own angle minus the
    // parent's rotation. Under the parent turned by 45 degrees that is 0 - 0 - 45 = -45. In the
    // already pointing case the point lies at 110 degrees and the y axis at 90, which leaves 20.
    // An opposite point or one on the pivot leaves the rotation as it was.
    for (const Case c : {
             Case{"x axis up", 0.f, 0.f, {1.f, 0.f}, {0.f, 100.f}, 90.f},
             Case{"y axis right", 0.f, 0.f, {0.f, 1.f}, {100.f, 0.f}, -90.f},
             Case{"turned x axis back to the right", 0.f, 30.f, {1.f, 0.f}, {100.f, 0.f}, 0.f},
             Case{"diagonal", 0.f, 10.f, {1.f, 0.f}, {100.f, 100.f}, 45.f},
             Case{"under a turned parent", 45.f, 0.f, {1.f, 0.f}, {100.f, 0.f}, -45.f},
             Case{"already pointing", 0.f, 20.f, {0.f, 1.f}, {-34.2020f, 93.9693f}, 20.f},
             Case{"opposite: no turning axis", 0.f, 0.f, {1.f, 0.f}, {-100.f, 0.f}, 0.f},
             Case{"the point itself", 0.f, 15.f, {1.f, 0.f}, {0.f, 0.f}, 15.f},
         }) {
        Engine::GameObject* parent = Engine::GameObject::Create("Parent");
        parent->Transform()->SetLocalRotation(c.parentRotation);
        Engine::GameObject* self = Engine::GameObject::Create("Self", parent);
        self->Transform()->SetLocalRotation(c.rotation);
        // The offset is added to the object's position, so the case depends only on direction and
        // not on where the object stands.
        GameMgr::AxisLookAt(self->Transform(), self->Transform()->Position() + c.offset, c.axis);
        EXPECT_NEAR(self->Transform()->LocalRotation(), c.expected, 0.01f) << c.what;
    }
    GameMgr::AxisLookAt(nullptr, {0.f, 0.f}, {1.f, 0.f});
}

TEST(GameMgr, DeepCopyGivesAnObjectTheCallerCanChangeAlone)
{
    Engine::LogCapture log;
    EXPECT_EQ(GameMgr::DeepCopy(7), 7);
    EXPECT_EQ(GameMgr::DeepCopy(std::string("悟空")), "悟空");
    // A null pointer copies to null without an error.
    EXPECT_EQ(GameMgr::DeepCopy(std::shared_ptr<Fighter>()), nullptr);

    auto original = std::make_shared<Fighter>(Fighter{"悟空", 30, {1, 2}});
    std::shared_ptr<Fighter> copy = GameMgr::DeepCopy(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original.get());
    EXPECT_EQ(copy->name, "悟空");
    EXPECT_EQ(copy->hp, 30);
    EXPECT_EQ(copy->items, (std::vector<int>{1, 2}));
    // Every field of the copy is changed, the vector included, so that any sharing with the
    // original would show below.
    copy->name = "悟空(分身)";
    copy->hp = 18;
    copy->items.push_back(3);
    EXPECT_EQ(original->name, "悟空");
    EXPECT_EQ(original->hp, 30);
    EXPECT_EQ(original->items, (std::vector<int>{1, 2}));

    const BaseRecord plain;
    // The real type matches the pointer's type here, so the copy succeeds. The derived record
    // behind the same kind of pointer gives null and one logged error, so callers holding base
    // pointers must check the result.
    EXPECT_NE(GameMgr::DeepCopy(&plain), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
    const DerivedRecord derived;
    EXPECT_EQ(GameMgr::DeepCopy(static_cast<const BaseRecord*>(&derived)), nullptr) << "it would lose its derived part";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST(GameMgr, ClearObjectListDestroysFromTheLastToTheFirstAndEmptiesTheList)
{
    Engine::Testing::Harness harness;
    std::vector<std::string> order;
    std::vector<Engine::Ref<Engine::GameObject>> list;
    for (const char* name : {"a", "b", "c"}) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        object->AddComponent<DestroyProbe>()->order = &order;
        list.emplace_back(object);
    }
    // These references outlive the cleared list and show that the objects themselves are gone, not
    // just the entries.
    const std::vector<Engine::Ref<Engine::GameObject>> kept = list;
    // An empty reference in the middle must be skipped without stopping the walk, so a is still
    // destroyed after it.
    list.insert(list.begin() + 1, Engine::Ref<Engine::GameObject>()); // one already gone

    GameMgr::ClearObjectList(&list);
    EXPECT_TRUE(list.empty());
    // The order is read only after a frame has passed, so the test does not depend on destruction
    // taking place inside the call.
    harness.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
    for (const auto& ref : kept) EXPECT_EQ(ref.Get(), nullptr);

    std::vector<Engine::Ref<Engine::GameObject>> empty;
    GameMgr::ClearObjectList(&empty);
    GameMgr::ClearObjectList(nullptr);
    EXPECT_TRUE(empty.empty());
}

TEST(GameMgr, ToSpriteGivesTheWholePictureOfATexture)
{
    Engine::Testing::Harness harness;
    const auto picture = std::make_shared<const Engine::Sprite>("test/game_mgr_whole", nullptr);
    // The library is shared by the whole process, hence a sprite name that belongs to this test.
    // The lookup must return the very same object and not an equal one.
    Engine::SpriteLibrary::Instance().Add(picture);
    EXPECT_EQ(GameMgr::ToSprite("test/game_mgr_whole"), picture);
    EXPECT_EQ(GameMgr::ToSprite(""), nullptr);
}
