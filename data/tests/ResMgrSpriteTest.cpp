/*
 * Checks how Mgr::ResMgr puts sprites and materials on images by address, what it keeps in its
 * caches and when it runs the caller's callback. The fixture gives the manager sources that count
 * their loads, so a test tells a cached answer from a fresh one by the count. A source that
 * answers at once makes the result visible right after the call, while a late one needs the
 * harness to step frames. The god test and the content pack tests also set process-wide objects,
 * which they reset as their last steps because some of them point at locals.
 */
#include "data/config/ItemRecords.h"
#include "data/logic/GodLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/AnimationSet.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "framework/core/FrameworkAssets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using namespace Halvek;

namespace {

// A sprite or material source that knows a few addresses, counts its loads and, when told, answers
// frames later.
template <class T>
class FakeSource {
public:
    // The returned callable captures this, so the source has to outlive its use by the manager it
    // is given to.
    std::function<Engine::Task<std::shared_ptr<const T>>(std::string)> Source()
    {
        return [this](std::string address) { return Load(std::move(address)); };
    }

    // Raised before the delay and before the outcome is known, so pending and failed loads count
    // too.
    std::map<std::string, int> loads;
    // Zero answers within the call itself; a positive value suspends the load for that many frames
    // first.
    int framesLate = 0;

private:
    // The address is taken by value because a coroutine keeps its parameters in its frame; a
    // reference could dangle once the load waits for frames.
    Engine::Task<std::shared_ptr<const T>> Load(std::string address)
    {
        ++loads[address];
        if (framesLate > 0) co_await Engine::DelayFrame(framesLate);
        // rfind from position 0 can match only at the start, so this is a prefix test:
        // "known_Gray" loads, while "Leaf_missing" gives null, which stands for a failed load.
        if (address.rfind("known_", 0) != 0) co_return nullptr;
        // Each load makes a new object named after its address. The name lets a test see which
        // address reached an image, and equal pointers on two images prove that both got one
        // cached object.
        if constexpr (std::is_same_v<T, Engine::Sprite>) co_return std::make_shared<Engine::Sprite>(address, nullptr);
        else co_return std::make_shared<Engine::Material>(address, Engine::MaterialEffect::Grayscale);
    }
};
using FakeSprites = FakeSource<Engine::Sprite>;

class ResMgrSprites : public ::testing::Test {
protected:
    void SetUp() override
    {
        res.SetSpriteSource(fake.Source());
        res.SetMaterialSource(materials.Source());
    }
    // The image starts with a recognisable sprite name, so one that was left alone still reads
    // "Template".
    Engine::Image* NewImage(const std::string& template_sprite = "Template")
    {
        auto* image = Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
        image->SetSprite(template_sprite);
        return image;
    }

    // Members are destroyed in reverse order: res goes first, then the sources its callables point
    // to, and the harness last.
    Engine::Testing::Harness harness;
    FakeSprites fake;
    FakeSource<Engine::Material> materials;
    Mgr::ResMgr res;
};

// Sprites and materials by address go through their own caches the same way.
TEST_F(ResMgrSprites, AnAddressIsLoadedOnceAndAFailedLoadSetsNothing)
{
    // The material an image has before the call. A failed load must leave it in place, which the
    // test sees by its name, "none".
    const auto before = Engine::Material::OfEffect(Engine::MaterialEffect::None);
    struct Case {
        const char* address;
        bool loads;
    };
    for (const Case& c : {Case{"known_Leaf_finish", true}, Case{"Leaf_missing", false}}) {
        // Each round uses a new image, so in the second round the sprite can come only from the
        // manager and not from what the first round left behind.
        for (int round = 1; round <= 2; ++round) {
            Engine::Image* image = NewImage();
            image->SetMaterial(before);
            int called = 0;
            int materialCalled = 0;
            // The tasks are not awaited. With framesLate at 0 they are done when the call returns,
            // so the checks can follow directly.
            res.SetSpriteHelp(image, c.address, [&] { ++called; }).Forget();
            res.SetMaterialHelp(image, c.address, [&] { ++materialCalled; }).Forget();
            EXPECT_EQ(image->SpriteName(), c.loads ? c.address : "Template") << c.address << " round " << round;
            EXPECT_EQ(image->GetMaterial()->Name(), c.loads ? c.address : "none") << c.address << " round " << round;
            EXPECT_EQ(called, c.loads ? 1 : 0) << c.address << " round " << round;
            EXPECT_EQ(materialCalled, c.loads ? 1 : 0) << c.address << " round " << round;
            // What loaded comes from the cache the second time; a failed load is tried again.
            EXPECT_EQ(fake.loads[c.address], c.loads ? 1 : round) << c.address;
            EXPECT_EQ(materials.loads[c.address], c.loads ? 1 : round) << c.address;
            // A failed address leaves no entry at all. If null were stored, the second round would
            // find it and the load count would stay at 1 instead of reaching 2.
            EXPECT_EQ(res.SpriteDic().count(c.address), c.loads ? 1u : 0u) << c.address;
            EXPECT_EQ(res.MaterialDic().count(c.address), c.loads ? 1u : 0u) << c.address;
        }
    }
}

// The overload that takes an item record loads the address in CurIcon but leaves SpriteDic alone,
// unlike the overload that takes an address. With no icon or a null record the image stays as it
// was and the source is not asked.
TEST_F(ResMgrSprites, ARecordShowsItsIconUncachedAndNothingWithoutOne)
{
    Config::BaseItemData withIcon;
    withIcon.CurIcon = "known_PartnerIcon_3";
    Config::BaseItemData withoutIcon;
    Config::BaseItemData brokenIcon;
    brokenIcon.CurIcon = "PartnerIcon_gone";
    struct Case {
        const char* what;
        const Config::BaseItemData* record;
        const char* shown;
        int loadsOfTwo;
    };
    const Case cases[] = {
        {"an icon", &withIcon, "known_PartnerIcon_3", 2},
        {"no icon reference", &withoutIcon, "Template", 0},
        {"no record", nullptr, "Template", 0},
        {"an icon that does not load", &brokenIcon, "Template", 2},
    };
    for (const Case& c : cases) {
        // Cleared so that the sum below counts the loads of this case alone.
        fake.loads.clear();
        int called = 0;
        // Two calls per case tell caching from loading: an icon kept after the first call would
        // give one load where two are expected.
        for (int i = 0; i < 2; ++i) {
            Engine::Image* image = NewImage();
            res.SetSpriteHelp(image, c.record, [&] { ++called; });
            EXPECT_EQ(image->SpriteName(), c.shown) << c.what;
        }
        // Summed over whatever addresses were asked for, so a load of an unexpected address would
        // show up as well.
        int loads = 0;
        for (const auto& [address, count] : fake.loads) loads += count;
        EXPECT_EQ(loads, c.loadsOfTwo) << c.what;
        // The callback runs once per image that got its icon, so twice or not at all. Making one
        // side a std::string compares the text; two const char* would compare pointers.
        EXPECT_EQ(called, c.shown == std::string("Template") ? 0 : 2) << c.what;
    }
    EXPECT_TRUE(res.SpriteDic().empty());
}

// The three images ask for one address before any load has finished. The cache is still empty
// then, so each starts its own load: three loads, one cache entry, and two callbacks, since the
// third image no longer exists.
TEST_F(ResMgrSprites, LoadsInFlightShareTheCacheAndSkipAnImageDestroyedMeanwhile)
{
    fake.framesLate = 2;
    materials.framesLate = 2;
    Engine::Image* first = NewImage();
    Engine::Image* second = NewImage();
    Engine::Image* gone = NewImage();
    int called = 0;
    int materialCalled = 0;
    for (Engine::Image* image : {first, second, gone}) {
        res.SetSpriteHelp(image, "known_Gray", [&] { ++called; }).Forget();
        res.SetMaterialHelp(image, "known_Gray", [&] { ++materialCalled; }).Forget();
    }
    // Nothing may change while the loads wait. A new image has no material, hence the null.
    EXPECT_EQ(first->SpriteName(), "Template");
    EXPECT_EQ(first->GetMaterial(), nullptr);
    // Destroyed while its two loads are pending, so both resume with an image that is gone. They
    // must neither touch it nor run its callback.
    Engine::GameObject::DestroyImmediate(gone->GetGameObject());
    // Three steps cover the delay of two frames with one to spare.
    harness.StepFrames(3);
    EXPECT_EQ(first->SpriteName(), "known_Gray");
    EXPECT_EQ(second->SpriteName(), "known_Gray");
    EXPECT_EQ(first->GetSprite(), second->GetSprite()); // the first load to finish is the cached one
    EXPECT_EQ(called, 2);
    EXPECT_EQ(fake.loads["known_Gray"], 3);
    EXPECT_EQ(res.SpriteDic().size(), 1u);
    ASSERT_NE(first->GetMaterial(), nullptr);
    EXPECT_EQ(first->GetMaterial(), second->GetMaterial());
    // The images hold the cached object itself: a load that finishes later uses the entry already
    // there and not its own result.
    EXPECT_EQ(first->GetMaterial(), res.MaterialDic().at("known_Gray"));
    EXPECT_EQ(materialCalled, 2);
    EXPECT_EQ(materials.loads["known_Gray"], 3);
}

// A god's portrait comes through the shared sprite helper, and only for a god with a record.
TEST_F(ResMgrSprites, AGodShowsTheIconOfItsRecord)
{
    // The portrait is loaded through the shared manager and not through the fixture's res, so the
    // counting source has to be set there too. The fixture's res supplies only the config text.
    Mgr::ResMgr::Instance().SetSpriteSource(fake.Source());
    // God 1 has an icon, god 2 has a record without one and god 3 has no record, which gives the
    // three outcomes checked below.
    res.IndexConfigAsset("GodConfig", R"({"BaseItemList":[{"Id":1,"Name":"天王","Icon":"known_God_1"},{"Id":2,"Name":"无像"}]})");
    Mgr::ConfigDataMgr config(res);
    Mgr::ConfigDataMgr::SetInstance(&config);
    struct Case {
        int id;
        const char* shown;
    };
    for (const Case& c : {Case{1, "known_God_1"}, Case{2, "Template"}, Case{3, "Template"}}) {
        Logic::GodLogic god;
        god.SetId(c.id);
        Engine::Image* image = NewImage();
        god.SetGodIconHelp(image);
        EXPECT_EQ(image->SpriteName(), c.shown) << "god " << c.id;
    }
    // The size counts distinct addresses: only the icon of god 1 ever reached the source.
    EXPECT_EQ(fake.loads.size(), 1u);
    // config is a local and the source captures the fixture's fake, so neither shared object may
    // keep them after the test.
    Mgr::ConfigDataMgr::SetInstance(nullptr);
    Mgr::ResMgr::Instance().SetSpriteSource({});
}

// No source is replaced here: the animator comes from the content root set on the sprite library.
// An unknown name has to give a null result.
TEST(ResMgr, AnAnimatorComesFromTheContentPackByAddress)
{
    Engine::Testing::Harness harness;
    Engine::SpriteLibrary::Instance().SetContentRoot(HALVEK_CONTENT_DIR);
    Mgr::ResMgr res;
    std::shared_ptr<const Engine::AnimationSet> figure = res.GetAnimator("Figure").Result();
    // A fatal check, because the next line dereferences the set.
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->FindClip("Idle_1"), nullptr);
    EXPECT_EQ(res.GetAnimator("NoSuchAnimator").Result(), nullptr);
    Engine::SpriteLibrary::Instance().Clear();
}

// The shipped source: through the framework's asset system and its catalog when there is one, else the
// content folder's Materials/. Addresses that are not there, or that leave the folder, show nothing.
TEST(ResMgr, AMaterialComesFromTheContentPackByAddress)
{
    Engine::Testing::Harness harness;
    Engine::LogCapture log;
    Engine::SpriteLibrary::Instance().SetContentRoot(HALVEK_CONTENT_DIR);
    Engine::Assets assets(HALVEK_CONTENT_DIR);
    // No frame is stepped in this test, so the asset system has to answer within the call for the
    // callback to have run when it is checked.
    assets.SetTestMode(Engine::AssetTestMode::Immediate);
    struct Case {
        const char* address;
        bool loads;
    };
    // The null round takes the folder path and the second one the asset system; both must give the
    // same results for the same addresses.
    for (Engine::Assets* system : {static_cast<Engine::Assets*>(nullptr), &assets}) {
        Corvale::Framework::Runtime::SetFrameworkAssets(system);
        // A new manager per round starts with empty caches, so the second round cannot be served
        // by what the first one loaded.
        Mgr::ResMgr res;
        for (const Case& c : {Case{"Gray", true}, Case{"NoSuchMaterial", false}, Case{"../Config/TalentConfig", false}}) {
            Engine::Image* image = Engine::GameObject::Create("Rim")->AddComponent<Engine::Image>();
            bool called = false;
            res.SetMaterialHelp(image, c.address, [&] { called = true; }).Forget();
            const char* where = system != nullptr ? "through the asset system" : "from the folder";
            EXPECT_EQ(called, c.loads) << c.address << " " << where;
            // Fatal, because the effect of the material is read next when one is expected.
            ASSERT_EQ(image->GetMaterial() != nullptr, c.loads) << c.address << " " << where;
            if (c.loads) {
                EXPECT_EQ(image->GetMaterial()->Effect(), Engine::MaterialEffect::Grayscale);
            }
        }
    }
    // assets is a local, so the global pointer to it is cleared before it goes out of scope.
    Corvale::Framework::Runtime::SetFrameworkAssets(nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "material address \"../Config/TalentConfig\" leaves the content folder"));
    Engine::SpriteLibrary::Instance().Clear();
}

} // namespace
