/*
 * Tests the treasure detail panel through the hub's own UI: each test prepares the wheel record,
 * opens RouletteEquipInfo with a ShowSoulEquipInfoPara, then taps its buttons and answers its
 * questions. Results are read from four places: the panel's widgets, the messages caught by the
 * fixture, the live wheel record and the wheel record loaded back from disk. The wheel's soul
 * score has to be set before the tap that spends it. The panel is closed between two openings, so
 * each opening starts from a fresh payload.
 */
#include "HubFixture.h"

#include "data/config/MetaRecords.h"
#include "data/logic/RouletteEquip.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/MessageReceiver.h"
#include "hub/BaseSoulEquipUI.h"
#include "hub/RouletteEquipInfo.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

using namespace Halvek;
using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;
using Halvek::Testing::HubFixture;

namespace {

const std::string kPanel = "RouletteEquipInfo/";
const std::string kUpgrade = kPanel + "ChooseOptions/Upgrade";
const std::string kUse = kPanel + "ChooseOptions/Use";
const std::string kBkg = kPanel + "Bkg";
const std::string kDesc = kPanel + "EquipDescPart/EquipDescInfo";
constexpr const char* kEquipped = "装备成功！";
// A record of the fixture whose value lists are short: two entries of Value_X, five of Value_Y.
constexpr int kShortListId = 90;

// Listens to the two messages whose payloads the tests check, the tips and the put-on or take-off
// notice, and keeps them in order of arrival. The helpers below build treasures, open the panel
// and read back what it shows.
class TreasureDetailTest : public HubFixture {
protected:
    void SetUp() override
    {
        HubFixture::SetUp();
        UI().RegisterUIMessageReceiver("TipPanelShowTip", MessageReceiver::Of(this, "tips", [this](const std::any& a) {
                                           // The pointer form of any_cast gives null for another
                                           // payload type, so a tip sent as anything but a
                                           // std::string is left out of the list instead of
                                           // throwing.
                                           if (const auto* text = std::any_cast<std::string>(&a)) tips.push_back(*text);
                                       }));
        UI().RegisterUIMessageReceiver(RouletteEquipInfo::kTakeOnKey,
                                       MessageReceiver::Of(this, "takeOn", [this](const std::any& a) {
                                           if (const auto* para = std::any_cast<Logic::ShowSoulEquipInfoPara>(&a))
                                               takeOns.push_back(*para);
                                       }));
    }
    void TearDown() override
    {
        // An empty text means that the test never touched the configuration. The restore runs
        // before the base teardown; the resource manager is a singleton, so an added record would
        // otherwise still be there for the next test.
        if (!originalConfig.empty()) Mgr::ResMgr::Instance().ReplaceConfigAsset("RouletteConfig", originalConfig);
        HubFixture::TearDown();
    }

    Logic::RouletteInfo& Wheel() { return Logic::RouletteInfo::Instance(); }
    // A treasure made from its record, not owned.
    static std::shared_ptr<Logic::RouletteEquip> Treasure(int id)
    {
        // EXPECT is used because ASSERT needs a function returning void. With an unknown id the
        // failure is noted and an equip without Init comes back, so callers never get a null
        // pointer.
        const Config::RouletteEquipData* record = Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(id);
        EXPECT_NE(record, nullptr) << id;
        auto equip = std::make_shared<Logic::RouletteEquip>(id);
        if (record) equip->Init(*record);
        return equip;
    }
    // A treasure of the wheel record, owned at that level.
    std::shared_ptr<Logic::RouletteEquip> Owned(int id, int level)
    {
        // Gives the treasure to the wheel directly, without the panel: no tip is sent and no soul
        // is taken, so tests can set an exact score first and compare the whole tip list
        // afterwards. The loop ends only once the asked level is reached, so ask for a level the
        // treasure can have; the calls here use 1 to 3.
        auto equip = Treasure(id);
        Wheel().GetEquip(equip, false);
        while (equip->EquipLv().Value() < level) equip->Upgrade();
        return equip;
    }
    // Waits slightly longer than the fade, so that the panel is fully in before a test taps it or
    // reads its alpha. For payloads of another type, go through UI().Open as the bad-opening test
    // does.
    RouletteEquipInfo* Open(const Logic::ShowSoulEquipInfoPara& para)
    {
        RouletteEquipInfo* panel = OpenPanel<RouletteEquipInfo>(para);
        StepSeconds(RouletteEquipInfo::kFadeDura + 0.05f);
        return panel;
    }
    // Null when the panel is not open, which is how the tests check that it has closed.
    RouletteEquipInfo* Detail() { return UI().Get<RouletteEquipInfo>(); }
    // Closes without the background or a button, and steps two frames before looking, so the
    // result tells whether the panel is really gone.
    bool CloseDetail()
    {
        UI().Close<RouletteEquipInfo>();
        Step(2);
        return Detail() == nullptr;
    }
    // The path starts below the panel's root, as in "ChooseOptions/Use", while Tap and Text take
    // the full path beginning with kPanel. Gives null when the panel is closed.
    Engine::GameObject* Widget(const std::string& path) { return Detail() ? Detail()->SceneObject()->Find(path) : nullptr; }
    // A closed panel and a path that is not found also read as not shown, so a check for a hidden
    // widget means most while the panel is known to be open.
    bool Shown(const std::string& path)
    {
        Engine::GameObject* o = Widget(path);
        return o && o->ActiveSelf();
    }
    // A tap on the background beside the frame (the driver taps a widget's centre, which the frame covers
    // and keeps from the background).
    bool TapBackground()
    {
        Engine::Image* frame = Image("Frame");
        frame->SetRaycastTarget(false);
        // The result is held until the frame blocks taps again, so the frame is restored whether
        // or not the tap landed.
        const bool tapped = Tap(kBkg);
        frame->SetRaycastTarget(true);
        return tapped;
    }
    // Has no null check, like Image() below: the panel must be open and the path must exist.
    float X(const std::string& path) { return Widget(path)->Transform()->AnchoredPosition().x; }
    Engine::Image* Image(const std::string& path) { return Widget(path)->GetComponent<Engine::Image>(); }
    bool IsGray(const std::string& path)
    {
        // A widget with no material of its own counts as not grey.
        const auto& material = Image(path)->GetMaterial();
        return material && material->Effect() == Engine::MaterialEffect::Grayscale;
    }
    // The stars as drawn: 'Y' yellow, 'G' grey, '-' hidden.
    std::string Stars()
    {
        const auto& dic = Mgr::ResMgr::Instance().SpriteDic();
        std::string row;
        // Sprites are compared by identity with the catalog's entries. The hidden check comes
        // first, so a hidden star gives '-' whatever sprite it carries, and '?' marks a visible
        // star with neither sprite. A treasure at level 2 reads "YYGGG".
        for (Engine::Image* star : Detail()->EquipLvs()) {
            const auto sprite = star->GetSprite();
            const auto yellow = dic.find(RouletteEquipInfo::kStarYellow);
            const auto grey = dic.find(RouletteEquipInfo::kStarGrey);
            if (!star->GetGameObject()->ActiveSelf()) row += '-';
            else if (yellow != dic.end() && sprite == yellow->second) row += 'Y';
            else if (grey != dic.end() && sprite == grey->second) row += 'G';
            else row += '?';
        }
        return row;
    }
    int Count(const std::string& tip) const { return static_cast<int>(std::count(tips.begin(), tips.end(), tip)); }
    // The wheel record as it is on disk now.
    std::shared_ptr<Logic::RouletteInfo> SavedWheel()
    {
        // Flush comes first so that a save still waiting is written out. A separate ProfileMgr
        // then loads the record, so the result is a new object and not the live wheel.
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        return reader.LoadRouletteInfo();
    }
    static std::shared_ptr<Logic::RouletteEquip> SavedEquip(const Logic::RouletteInfo& wheel, int id)
    {
        // Skips empty entries and gives null when the id is not in the list. The shared pointer
        // keeps the treasure alive even after the loaded wheel is dropped.
        for (const auto& e : wheel.equipList) {
            if (e && e->id == id) return e;
        }
        return nullptr;
    }
    // The default configuration with the short-list record added; TearDown puts the default back.
    void AddShortListRecord()
    {
        std::ifstream in(harness->ContentDir() / "Config" / "RouletteConfig.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        originalConfig = text.str();
        // The original text is already stored at this point, so TearDown can restore it whatever
        // happens next. ordered_json keeps the keys in the order of the file, where plain json
        // would sort them.
        nlohmann::ordered_json config = nlohmann::ordered_json::parse(originalConfig);
        // The ID has to equal kShortListId, by which the test finds the record. In the description
        // {0} takes its number from Value_X and {1} from Value_Y.
        config["BaseItemList"].push_back(nlohmann::ordered_json::parse(R"({
            "ID": 90, "Name": "试炼铃", "Description": "愿+{0}，缘+{1}", "Quality": "Blue", "CurIcon": "Sprites/Roulette_1",
            "EquipType": "Help", "RUnlockConditionDesc": "试炼",
            "Effects": [{"$type": "ConditionEffectData", "EffectType": "Attribute",
                         "Value_X": [{"Level": 1, "Value": 7}, {"Level": 2, "Value": 8}],
                         "Value_Y": [{"Level": 1, "Value": 11}, {"Level": 2, "Value": 12}, {"Level": 3, "Value": 13},
                                     {"Level": 4, "Value": 14}, {"Level": 5, "Value": 15}]}]})"));
        // A failed ASSERT here leaves only this helper; the calling test goes on and then fails
        // when it looks for the record.
        ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("RouletteConfig", config.dump()));
    }

    // Several tests compare this whole list, so they clear it before a second part whose tips must
    // stand alone.
    std::vector<std::string> tips;
    // Not cleared by any test here, so the expected sizes count from the start of the test.
    std::vector<Logic::ShowSoulEquipInfoPara> takeOns;
    // Empty until AddShortListRecord() fills it; TearDown uses that as its sign that there is
    // something to restore.
    std::string originalConfig;
};

} // namespace

TEST_F(TreasureDetailTest, EachQualityAsksItsOwnUnlockAndUpgradePrice)
{
    struct Case {
        int id;
        int quality;
        const char* unlockAsk;
        const char* upgradeAsk;
    };
    // The prices follow the quality: unlocking asks 50 + 25 × quality and upgrading 30 + 5 ×
    // quality. Quality 2 therefore gives 100 and 40, quality 4 gives 150 and 50.
    const Case cases[] = {
        {17, 0, "是否确认消耗50<sprite=1>解锁？", "是否确认消耗30<sprite=1>\n进行升级？"},
        {1, 1, "是否确认消耗75<sprite=1>解锁？", "是否确认消耗35<sprite=1>\n进行升级？"},
        {2, 2, "是否确认消耗100<sprite=1>解锁？", "是否确认消耗40<sprite=1>\n进行升级？"},
        {4, 3, "是否确认消耗125<sprite=1>解锁？", "是否确认消耗45<sprite=1>\n进行升级？"},
        {6, 4, "是否确认消耗150<sprite=1>解锁？", "是否确认消耗50<sprite=1>\n进行升级？"},
    };
    // More than any price in the table, so no upgrade is turned down for lack of soul before its
    // question appears.
    Wheel().SetSoulScore(1000.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(static_cast<int>(Mgr::ConfigDataMgr::Instance().GetAimRouletteEquipDataById(c.id)->Quality), c.quality);
        // The treasure not owned must come before the owned one. Once the wheel holds a treasure
        // with this id, the detail shows the held one in place of the object passed in, and the
        // unlock question would not come up.
        ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Treasure(c.id))), nullptr);
        ASSERT_TRUE(Tap(kUpgrade));
        EXPECT_EQ(DialogText(), c.unlockAsk);
        ASSERT_TRUE(Answer(kCancel));
        EXPECT_TRUE(CloseDetail());

        ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Owned(c.id, 1))), nullptr);
        ASSERT_TRUE(Tap(kUpgrade));
        EXPECT_EQ(DialogText(), c.upgradeAsk);
        ASSERT_TRUE(Answer(kCancel));
        EXPECT_TRUE(CloseDetail());
    }
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 1000.f) << "a cancelled question costs nothing";
}

TEST_F(TreasureDetailTest, UnlockingAQualityTwoTreasureGivesLevelOneAndSavesTheWheel)
{
    // 130 less the price of 100 leaves the 30 expected below, in the live record and in the saved
    // one.
    Wheel().SetSoulScore(130.f);
    const auto equip = Treasure(2);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsEquip(true)), nullptr);
    EXPECT_EQ(Text(kPanel + "EquipTitle/EquipName"), "护法金刚");
    EXPECT_EQ(Text(kPanel + "EquipType"), "高 战斗类法宝");
    EXPECT_EQ(Text(kPanel + "UnlockCondition"), "累计战斗10次");
    EXPECT_EQ(Text(kPanel + "EquipDescPart/EquipDesTitle/EquipDesTitle"), "法宝介绍");
    EXPECT_EQ(Text(kDesc), "每一世启程时攻击力+2");
    EXPECT_EQ(Text(kUpgrade + "/Info"), "解锁");
    // Not owned: only the unlock button, alone in the middle; the treasure is grey.
    EXPECT_FALSE(Shown("ChooseOptions/Use"));
    ASSERT_TRUE(Shown("ChooseOptions/Upgrade"));
    EXPECT_FLOAT_EQ(X("ChooseOptions/Upgrade"), 0.f);
    EXPECT_TRUE(IsGray("ItemRim/EquipMask/EquipIcon"));
    EXPECT_TRUE(IsGray("ItemRim"));
    EXPECT_EQ(Stars(), "GGGGG");

    ASSERT_TRUE(Tap(kUpgrade));
    EXPECT_EQ(DialogText(), "是否确认消耗100<sprite=1>解锁？");
    EXPECT_TRUE(tips.empty()) << "nothing is checked before the question";
    ASSERT_TRUE(Answer(kConfirm));
    Step(3);

    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 30.f);
    // The unlock changes the very object passed in, so the test's own pointer sees the new state
    // and level.
    EXPECT_TRUE(equip->IsUnlocked());
    EXPECT_EQ(equip->EquipLv().Value(), 1);
    EXPECT_TRUE(Wheel().JudgeUnlockAimEquipById(2));
    // Comparing the whole list also proves that there was one tip only, with no second message for
    // the save or the refresh.
    EXPECT_EQ(tips, std::vector<std::string>{"获得转生法宝<护法金刚>"});
    EXPECT_TRUE(channel.Sent(RouletteEquipInfo::kRefreshEquipsKey));
    ASSERT_NE(Detail(), nullptr);
    EXPECT_EQ(Stars(), "YGGGG");
    EXPECT_EQ(Text(kUpgrade + "/Info"), "升级");
    EXPECT_EQ(Text(kUse + "/UseInfo"), "装备");
    EXPECT_FLOAT_EQ(X("ChooseOptions/Use"), RouletteEquipInfo::kUseButtonX);
    EXPECT_FLOAT_EQ(X("ChooseOptions/Upgrade"), RouletteEquipInfo::kUpgradeButtonX);
    EXPECT_FALSE(IsGray("ItemRim/EquipMask/EquipIcon"));
    EXPECT_FALSE(IsGray("ItemRim"));
    // The rim of its quality, found by its long address in the catalog.
    const auto& dic = Mgr::ResMgr::Instance().SpriteDic();
    const auto rim = dic.find("Assets/Arts/UI/UI_reincarnationShop/soulCoreWheel/window/window_quality2.png");
    // Stops here if the address is not in the catalog, because the next lines dereference the
    // iterator.
    ASSERT_NE(rim, dic.end());
    EXPECT_FALSE(rim->second->Missing());
    EXPECT_EQ(Image("ItemRim")->GetSprite(), rim->second);

    const auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->SoulScore(), 30.f);
    const auto savedEquip = SavedEquip(*saved, 2);
    ASSERT_NE(savedEquip, nullptr);
    EXPECT_TRUE(savedEquip->IsUnlocked());
    EXPECT_EQ(savedEquip->EquipLv().Value(), 1);
}

TEST_F(TreasureDetailTest, ADoubleTapOnUnlockAsksTwiceButChargesOnce)
{
    // Enough for two charges on purpose. If the second answer also unlocked, 50 would be left; if
    // it counted as an upgrade at 40, 110 would be left and the level would be 2. Only a second
    // answer that does nothing leaves 150 and level 1.
    Wheel().SetSoulScore(250.f);
    const auto equip = Treasure(2);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    Engine::Button* unlock = Widget("ChooseOptions/Upgrade")->GetComponent<Engine::Button>();
    // The click event is invoked directly, so both clicks fall in the same frame with no step
    // between them.
    unlock->OnClick().Invoke();
    unlock->OnClick().Invoke(); // before the dialog has arrived to cover the detail
    for (int question = 0; question < 2; ++question) {
        SCOPED_TRACE(question);
        EXPECT_EQ(DialogText(), "是否确认消耗100<sprite=1>解锁？");
        ASSERT_TRUE(Tap(kConfirm));
        // Lets the answered dialog finish its closing animation, so that the next round reads the
        // second question and not the first one on its way out.
        StepSeconds(ConfirmPanel::kAniDura + 0.1f);
    }
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr);
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 150.f);
    EXPECT_EQ(equip->EquipLv().Value(), 1);
    EXPECT_EQ(Count("获得转生法宝<护法金刚>"), 1);
}

TEST_F(TreasureDetailTest, TooLittleSoulIsToldAfterTheUnlockQuestionAndBeforeAnyUpgradeQuestion)
{
    // One short of the price of 100. A treasure not owned gets its question first and the refusal
    // only after the confirm, and the detail remains open.
    Wheel().SetSoulScore(99.f);
    const auto locked = Treasure(2);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(locked)), nullptr);
    ASSERT_TRUE(Tap(kUpgrade));
    EXPECT_EQ(DialogText(), "是否确认消耗100<sprite=1>解锁？");
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(tips, std::vector<std::string>{"精魄不足"});
    EXPECT_FALSE(locked->IsUnlocked());
    // A refused unlock must not leave the treasure listed in the wheel either.
    EXPECT_FALSE(Wheel().HoldsEquipId(2));
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 99.f);
    EXPECT_NE(Detail(), nullptr) << "the detail stays";
    ASSERT_TRUE(CloseDetail());

    tips.clear();
    // Too little for this upgrade. With an owned treasure the order is reversed: the refusal comes
    // at the tap, no question is asked and the detail closes itself.
    Wheel().SetSoulScore(39.f);
    const auto owned = Owned(3, 1);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(owned)), nullptr);
    ASSERT_TRUE(Tap(kUpgrade));
    EXPECT_EQ(tips, std::vector<std::string>{"精魄不足"});
    EXPECT_EQ(UI().Get<ConfirmPanel>(), nullptr) << "no question";
    StepSeconds(RouletteEquipInfo::kFadeDura + 0.1f);
    EXPECT_EQ(Detail(), nullptr) << "the detail fades out and closes";
    EXPECT_EQ(owned->EquipLv().Value(), 1);
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 39.f);
}

TEST_F(TreasureDetailTest, UpgradingToLevelFiveHidesTheUpgradeButtonAndCentresPutOn)
{
    // Four upgrades at 40 each take 160, which leaves the 40 checked after the loop and in the
    // saved record.
    Wheel().SetSoulScore(200.f);
    const auto equip = Owned(2, 1);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Tap(kUpgrade));
        EXPECT_EQ(DialogText(), "是否确认消耗40<sprite=1>\n进行升级？");
        ASSERT_TRUE(Answer(kConfirm));
        Step(3);
        EXPECT_EQ(equip->EquipLv().Value(), level);
        // The attack bonus is one more than the level: level 2 reads +3 and level 5 reads +6.
        EXPECT_EQ(Text(kDesc), "每一世启程时攻击力+" + std::to_string(level + 1));
    }
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 40.f);
    EXPECT_EQ(Count("升级成功!"), 4);
    EXPECT_EQ(Stars(), "YYYYY");
    EXPECT_FALSE(Shown("ChooseOptions/Upgrade"));
    ASSERT_TRUE(Shown("ChooseOptions/Use"));
    EXPECT_FLOAT_EQ(X("ChooseOptions/Use"), 0.f);
    // One refresh message for each upgrade, so the listeners are told every time and not just at
    // the last level.
    EXPECT_EQ(static_cast<int>(std::count(channel.sent.begin(), channel.sent.end(), RouletteEquipInfo::kRefreshEquipsKey)), 4);
    const auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->SoulScore(), 40.f);
    ASSERT_NE(SavedEquip(*saved, 2), nullptr);
    EXPECT_EQ(SavedEquip(*saved, 2)->EquipLv().Value(), 5);

    // Asked once more at the limit: nothing changes.
    tips.clear();
    // Called directly because the button is hidden at level five. The 40 still left equals one
    // upgrade price, so the tip expected below has to name the level limit and not a lack of soul.
    Detail()->Upgrade();
    ASSERT_FALSE(DialogText().empty());
    ASSERT_TRUE(Answer(kConfirm));
    EXPECT_EQ(tips, std::vector<std::string>{"已满级"});
    EXPECT_EQ(equip->EquipLv().Value(), 5);
    EXPECT_FLOAT_EQ(Wheel().SoulScore(), 40.f);
}

TEST_F(TreasureDetailTest, ViewOnlyHidesBothButtonsAndTheGuidesBackgroundDoesNotClose)
{
    const auto equip = Owned(1, 2);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetHideOptions(true)), nullptr);
    EXPECT_FALSE(Shown("ChooseOptions/Use"));
    EXPECT_FALSE(Shown("ChooseOptions/Upgrade"));
    EXPECT_EQ(Stars(), "YYGGG");
    ASSERT_TRUE(TapBackground());
    StepSeconds(RouletteEquipInfo::kFadeDura + 0.1f);
    EXPECT_EQ(Detail(), nullptr) << "the background closes an ordinary detail";

    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip).SetIsInGuide(true)), nullptr);
    EXPECT_TRUE(Shown("ChooseOptions/Use"));
    EXPECT_EQ(Detail()->UseButton(), Widget("ChooseOptions/Use")->GetComponent<Engine::Button>());
    // The result is not checked, since what matters is only that the detail is still there after
    // the wait. The alpha of 1 further down shows that no fade has begun either.
    TapBackground();
    StepSeconds(0.5f);
    ASSERT_NE(Detail(), nullptr) << "opened by the guide";
    EXPECT_FLOAT_EQ(Detail()->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.f);
    ASSERT_TRUE(CloseDetail());

    // The next ordinary opening takes the background again.
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    ASSERT_TRUE(TapBackground());
    StepSeconds(RouletteEquipInfo::kFadeDura + 0.1f);
    EXPECT_EQ(Detail(), nullptr);
}

TEST_F(TreasureDetailTest, ASoulAmountShowsItsNameAndAmountWithoutButtonsOrStars)
{
    // Shown over a treasure that was open before: nothing of it is left.
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Owned(2, 3))), nullptr);
    ASSERT_TRUE(CloseDetail());
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulScoreCount(12)), nullptr);
    EXPECT_EQ(Text(kPanel + "EquipTitle/EquipName"), "精魄");
    EXPECT_EQ(Text(kPanel + "ItemRim/SoulIcon/SoulCountInfo"), "12");
    EXPECT_EQ(Text(kPanel + "EquipDescPart/EquipDesTitle/EquipDesTitle"), "物品介绍");
    // The payload holds no treasure, so the name, heading and description are fixed texts of the
    // panel; only the amount comes from the payload.
    EXPECT_EQ(Text(kDesc),
              "肉胎融入凡尘后，还有神识保留，它们依附在大大小小的石块上，人称精魄。精魄可在转生轮处提升属性或解锁升级轮回法宝。");
    EXPECT_FALSE(Shown("ChooseOptions/Use"));
    EXPECT_FALSE(Shown("ChooseOptions/Upgrade"));
    EXPECT_FALSE(Shown("ItemRim/LvStarts"));
    EXPECT_FALSE(Shown("ItemRim/EquipMask"));
    EXPECT_FALSE(Shown("EquipType"));
    EXPECT_FALSE(Shown("UnlockCondition"));
    EXPECT_TRUE(Shown("ItemRim/SoulIcon"));
    EXPECT_FALSE(IsGray("ItemRim"));
    // at() throws when the catalog has no such rim, so a missing sprite fails the test instead of
    // comparing two null pointers.
    EXPECT_EQ(Image("ItemRim")->GetSprite(), Mgr::ResMgr::Instance().SpriteDic().at(RouletteEquipInfo::kSoulRim));
}

TEST_F(TreasureDetailTest, TheDescriptionTakesTheValuesOfTheCurrentLevelAndAShortListItsLast)
{
    AddShortListRecord();
    struct Case {
        int level;
        const char* desc;
    };
    // Level 0 reads the first entries, the same as level 1. At level 3 Value_X has run out after
    // two entries and stays at 8, while Value_Y gives its third, 13; at level 5 they give 8 and
    // 15.
    const Case cases[] = {
        {0, "愿+7，缘+11"}, {1, "愿+7，缘+11"}, {2, "愿+8，缘+12"}, {3, "愿+8，缘+13"}, {5, "愿+8，缘+15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto equip = Treasure(kShortListId);
        // Level and state are set directly, so that level 0 can be tried like the others. None of
        // these treasures is given to the wheel, so the detail shows exactly the object passed in.
        equip->_equipLv.SetValue(c.level);
        equip->isUnlocked = c.level > 0;
        ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
        EXPECT_EQ(Text(kDesc), c.desc);
        ASSERT_TRUE(CloseDetail());
    }
    // A treasure of the default pack at level 3 reads the third entries of both lists.
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Owned(1, 3))), nullptr);
    EXPECT_EQ(Text(kDesc), "吃食物时有40%几率额外恢复9点体力");
}

TEST_F(TreasureDetailTest, PutOnWithoutATreasureTabEquipsInTheWheelSavesAndSaysSoOnce)
{
    const auto equip = Owned(4, 1);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    // The detail announces the put-on itself only while no treasure tab is alive, so the single
    // tip expected below depends on this count being zero.
    ASSERT_EQ(RouletteEquipInfo::LiveTreasureTabs(), 0);
    ASSERT_TRUE(Tap(kUse));
    Step(2);
    EXPECT_EQ(Detail(), nullptr) << "closed at once";
    EXPECT_TRUE(equip->IsEquiped());
    // The wheel was empty, so the treasure lands in its first open slot, 0. Memory, the message
    // and the saved record must all agree on that.
    EXPECT_EQ(equip->CurWheelSlotId(), 0);
    EXPECT_EQ(Wheel().EquipOnSlot(0), equip);
    EXPECT_EQ(Count(kEquipped), 1);
    ASSERT_EQ(takeOns.size(), 1u);
    EXPECT_EQ(takeOns[0].CurSoulEquip, equip);
    EXPECT_TRUE(takeOns[0].IsEquip);
    auto saved = SavedWheel();
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(SavedEquip(*saved, 4), nullptr);
    EXPECT_TRUE(SavedEquip(*saved, 4)->IsEquiped());
    EXPECT_EQ(SavedEquip(*saved, 4)->CurWheelSlotId(), 0);

    // Taking it off: "卸载", nothing said, the slot free again on disk.
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    EXPECT_EQ(Text(kUse + "/UseInfo"), "卸载");
    ASSERT_TRUE(Tap(kUse));
    Step(2);
    EXPECT_EQ(Detail(), nullptr);
    EXPECT_FALSE(equip->IsEquiped());
    EXPECT_EQ(Wheel().EquipOnSlot(0), nullptr);
    ASSERT_EQ(takeOns.size(), 2u);
    EXPECT_FALSE(takeOns[1].IsEquip);
    // Still the one tip from the put-on: taking off adds none.
    EXPECT_EQ(Count(kEquipped), 1);
    saved = SavedWheel();
    ASSERT_NE(SavedEquip(*saved, 4), nullptr);
    EXPECT_FALSE(SavedEquip(*saved, 4)->IsEquiped());

    // While a treasure tab lives it announces the put-on; the detail says nothing.
    {
        // Counts as a live tab for the length of this block. Its destructor takes the count back,
        // which the check after the block confirms; otherwise later put-ons would stay silent.
        RouletteEquipInfo::TreasureTabPresence tab;
        ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
        ASSERT_TRUE(Tap(kUse));
        Step(2);
        EXPECT_TRUE(equip->IsEquiped());
        EXPECT_EQ(takeOns.size(), 3u);
        EXPECT_EQ(Count(kEquipped), 1);
    }
    EXPECT_EQ(RouletteEquipInfo::LiveTreasureTabs(), 0);
}

TEST_F(TreasureDetailTest, PutOnIsRefusedForATreasureNotOwnedAndWhenNoOpenSlotIsFree)
{
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Treasure(5))), nullptr);
    // Not owned, the button is hidden; pressed anyway (the guide presses it itself), it refuses.
    Detail()->UseButton()->OnClick().Invoke();
    Step(2);
    EXPECT_EQ(tips, std::vector<std::string>{"未解锁，无法装备！"});
    EXPECT_NE(Detail(), nullptr) << "the detail stays";
    ASSERT_TRUE(CloseDetail());

    // Slots 0 to 2 are open and taken.
    for (int id : {17, 1, 2}) ASSERT_EQ(Wheel().TakeOnEquip(Owned(id, 1)), Logic::RouletteInfo::TakeOnResult::Equipped);
    tips.clear();
    const auto equip = Owned(6, 1);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(equip)), nullptr);
    ASSERT_TRUE(Tap(kUse));
    Step(2);
    EXPECT_EQ(tips, std::vector<std::string>{"无法继续装备！请先解锁转生轮槽位！"});
    EXPECT_FALSE(equip->IsEquiped());
    EXPECT_TRUE(takeOns.empty()) << "nothing to show on the wheel";
    // Unlike the refusal for a treasure not owned, the one for lack of a free slot closes the
    // detail.
    EXPECT_EQ(Detail(), nullptr);
}

TEST_F(TreasureDetailTest, AnOwnedTreasureReadBackAsACopyIsChangedInTheWheelRecord)
{
    // A life's gains read back from the player's save are copies of the wheel's treasures.
    const auto held = Owned(3, 2);
    // Same id, level and state as the held treasure but another object, so only a lookup by id can
    // connect the two.
    auto copy = Treasure(3);
    copy->isUnlocked = true;
    copy->_equipLv.SetValue(2);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(copy)), nullptr);
    // Compares pointers: the detail has replaced the copy with the wheel's own treasure. Without
    // that, the put-on would change the copy alone and the saved wheel would not show it.
    EXPECT_EQ(Detail()->CurEquip(), held);
    ASSERT_TRUE(Tap(kUse));
    Step(2);
    EXPECT_TRUE(held->IsEquiped());
    const auto saved = SavedWheel();
    ASSERT_NE(SavedEquip(*saved, 3), nullptr);
    EXPECT_TRUE(SavedEquip(*saved, 3)->IsEquiped());
}

TEST_F(TreasureDetailTest, AnOpeningWithoutATreasureOrASoulAmountIsLoggedAndClosed)
{
    // In turn: no payload, a payload of another type, one with neither treasure nor amount, and a
    // negative amount. Setting IsEquip does not make the last one valid.
    const std::any payloads[] = {
        std::any{},
        std::any(3),
        std::any(Logic::ShowSoulEquipInfoPara()),
        std::any(Logic::ShowSoulEquipInfoPara().SetSoulScoreCount(-4).SetIsEquip(true)),
    };
    for (std::size_t i = 0; i < std::size(payloads); ++i) {
        SCOPED_TRACE(i);
        // Cleared in each round, or the error from an earlier payload would satisfy the check for
        // this one.
        harness->Log().Clear();
        UI().Open<RouletteEquipInfo>(Testing::OpenMode::Cover, payloads[i]);
        Step(5);
        EXPECT_EQ(Detail(), nullptr);
        EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Error, "RouletteEquipInfo: opened"));
    }
    EXPECT_TRUE(tips.empty());
    EXPECT_TRUE(takeOns.empty());
    // A good opening after them works.
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulScoreCount(3)), nullptr);
    EXPECT_EQ(Text(kPanel + "ItemRim/SoulIcon/SoulCountInfo"), "3");
}

TEST_F(TreasureDetailTest, TheSheetsIconShowsItsRecordAndOpensTheWheelsTreasureViewOnly)
{
    // A stand-alone icon built by hand: the image, the button and the "Icon" child are in place
    // before the component is added and given its id.
    Engine::GameObject* widget = Engine::GameObject::Create("RouletteEquipSlot");
    widget->AddComponent<Engine::Image>();
    auto* button = widget->AddComponent<Engine::Button>();
    Engine::GameObject::Create("Icon", widget)->AddComponent<Engine::Image>();
    auto* icon = widget->AddComponent<BaseSoulEquipUI>();
    icon->Init(4);
    Step(2);
    const auto sprite = widget->Find("Icon")->GetComponent<Engine::Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    // The picture comes from the configuration record: at this point the wheel holds no treasure
    // 4, yet the icon already shows it.
    EXPECT_NE(sprite->Name().find("Roulette_4"), std::string::npos) << sprite->Name();

    // The wheel holds none with that id yet: nothing opens.
    button->OnClick().Invoke();
    EXPECT_FALSE(Opened("RouletteEquipInfo"));
    EXPECT_TRUE(harness->Log().Contains(Engine::LogLevel::Warning, "BaseSoulEquipUI: the wheel holds no treasure 4"));

    // Another treasure goes into the wheel first, so the icon has to pick by id and cannot simply
    // take the first one.
    Owned(2, 1);
    const auto held = Owned(4, 3);
    button->OnClick().Invoke();
    // The list holds exactly one opening, so the earlier click added none, and paras[0] below
    // belongs to this click.
    ASSERT_EQ(channel.opened, std::vector<std::string>{"RouletteEquipInfo"});
    const auto para = std::any_cast<Logic::ShowSoulEquipInfoPara>(channel.paras[0]);
    EXPECT_EQ(para.CurSoulEquip, held);
    EXPECT_FALSE(para.IsEquip);
    EXPECT_TRUE(para.HideOptions);
    EXPECT_FALSE(para.IsInGuide);
    EXPECT_EQ(para.SoulScoreCount, 0);
    Engine::GameObject::Destroy(widget);
}

TEST_F(TreasureDetailTest, ScreensOfAnOwnedTreasureALockedOneAndASoulAmount)
{
    // The pictures contain text, so without a font they could not match; the test is skipped and
    // not failed.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    const auto owned = Owned(4, 3);
    // Put on before the opening, so that the first picture shows an owned treasure that is also
    // equipped.
    ASSERT_EQ(Wheel().TakeOnEquip(owned), Logic::RouletteInfo::TakeOnResult::Equipped);
    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(owned)), nullptr);
    StepSeconds(0.3f);
    ExpectMatchesReference("TreasureDetailOwned");
    ASSERT_TRUE(CloseDetail());

    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulEquipLogic(Treasure(5))), nullptr);
    StepSeconds(0.3f);
    ExpectMatchesReference("TreasureDetailLocked");
    ASSERT_TRUE(CloseDetail());

    ASSERT_NE(Open(Logic::ShowSoulEquipInfoPara().SetSoulScoreCount(12)), nullptr);
    StepSeconds(0.3f);
    ExpectMatchesReference("TreasureDetailSoul");
}
