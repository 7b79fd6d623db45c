/*
 * Plays the partner detail panel through taps and bus messages and compares what it shows with the
 * partner logic and the config tables. A test first puts partners into the player's party, then
 * opens the detail on one of them and waits out the fade, and only then taps, since the page, the
 * re-forge popup and the stories are all reached from that open panel. Tips are caught by a
 * recording channel placed in front of the fixture's own, so a test reads the last tip as text
 * while the message still travels on.
 */
#include "JourneyFixture.h"

#include "hub/tests/AdRig.h"
#include "journey/PartnerInfo.h"
#include "journey/PartnerInfoSkills.h"
#include "journey/PartnerInfoStories.h"

#include "data/config/CharacterRecords.h"
#include "data/config/ConfigAssets.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

// The paths are built from one another, so their order here matters: namespace constants of one
// source file are initialised from top to bottom. Find() also relies on kDetail being the start of
// each path it gets.
const std::string kDetail = "PartnerInfo/";
const std::string kPage = kDetail + "Rim/PartnerInfoPage/";
const std::string kReforge = kDetail + "RefreshSkill/";
const std::string kOptions = kReforge + "Rim/SkillSView/Viewport/Content/";

// Records the tips on their way to the bus: the tip panel shows them one after another.
class TipChannel final : public Logic::UIChannel {
public:
    // Keeps only a reference, so the wrapped channel must outlive this one.
    explicit TipChannel(Logic::UIChannel& inner) : inner_(inner) {}
    // The payload is looked at before it is moved on. The pointer form of any_cast gives null for
    // another type instead of throwing, so messages with other payloads pass through unrecorded.
    void Send(const std::string& key, std::any payload) override
    {
        if (const auto* text = std::any_cast<std::string>(&payload); text != nullptr && key == "TipPanelShowTip")
            tips.push_back(*text);
        inner_.Send(key, std::move(payload));
    }
    void OpenForm(const std::string& formClass, std::any para) override { inner_.OpenForm(formClass, std::move(para)); }
    void CloseForm(const std::string& formClass) override { inner_.CloseForm(formClass); }
    // In the order sent and not cleared during a test, so tips from earlier steps, such as
    // learning a skill, stay in front of the newest.
    std::vector<std::string> tips;

private:
    Logic::UIChannel& inner_;
};

class PartnerInfoTest : public JourneyFixture {
protected:
    // The base set-up runs first, so that nothing it installs can replace the recorder afterwards.
    void SetUp() override
    {
        JourneyFixture::SetUp();
        Logic::UIChannel::Install(&tipChannel);
    }
    // Gives an empty string when no tip was sent, so a comparison with an expected tip fails
    // cleanly instead of reading the back of an empty vector.
    std::string LastTip() const { return tipChannel.tips.empty() ? std::string() : tipChannel.tips.back(); }

    // Wraps the channel inherited from the base fixture. Base members are built before this one
    // and destroyed after it, which keeps the reference valid for the recorder's whole life.
    TipChannel tipChannel{channel};
    // Adds a partner at the end of the party and shares it with the test. The order of the calls
    // decides which switch button a partner gets, and the order of `skills` decides its place in
    // _extraSkills and so its option number in the re-forge.
    std::shared_ptr<Logic::PartnerLogic> Join(int id, const std::vector<int>& skills = {})
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        // An id with no record leaves the partner without its Init, yet it still joins the party.
        // Tests that read the record therefore assert GetData() first.
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        for (const int skill : skills) partner->GetNewSkill(skill);
        Player().partners.push_back(partner);
        return partner;
    }
    // Takes a bare pointer, so the party or the test must hold the character while the panel shows
    // it. The wait runs slightly past the fade, so that later taps meet a panel that has finished
    // appearing.
    PartnerInfo* OpenDetail(Logic::CharacterLogic* c, int state = 0)
    {
        PartnerInfo* detail = OpenPanel<PartnerInfo>(Logic::PartnerInfoPara().SetLogic(c).SetState(state));
        StepSeconds(PartnerInfo::kFadeDura + 0.05f);
        return detail;
    }
    // False stands for a closed panel, a missing object and an object hidden by itself or by a
    // parent alike; true needs the whole chain of parents to be active.
    bool Shown(const std::string& path)
    {
        Engine::GameObject* o = Find(path);
        return o != nullptr && o->ActiveInHierarchy();
    }
    // Looks below the panel's own scene object, so the leading "PartnerInfo/" is cut off by
    // length: "PartnerInfo/Rim/Close" loses 12 characters and becomes "Rim/Close". The prefix
    // isn't checked, so a path must start with kDetail. Null when the panel is closed.
    Engine::GameObject* Find(const std::string& path)
    {
        PartnerInfo* detail = UI().Get<PartnerInfo>();
        const std::string prefix = kDetail;
        if (detail == nullptr || detail->SceneObject() == nullptr) return nullptr;
        return detail->SceneObject()->Find(path.substr(prefix.size()));
    }
    // Opens the re-forge of the apprentice shown and waits for its options.
    RefreshSkillUIGroup* OpenReforge(PartnerInfo& detail, std::size_t options)
    {
        if (!Tap(kPage + "AbilityRim/ReSkillEntry")) return nullptr;
        RefreshSkillUIGroup* popup = detail.RefreshSkill();
        // The option count is polled before the opening animation is waited out, so a test can tap
        // an option by its number straight after this returns.
        harness->StepUntil([&] { return popup->Options().size() == options; }, 30, "the options");
        StepSeconds(RefreshSkillUIGroup::kAniDura + 0.05f);
        return popup;
    }
    // Compares the skill objects themselves, not their ids: a skill counts as held only while that
    // same object is in the list.
    static bool Holds(const Logic::PartnerLogic& p, const std::shared_ptr<Logic::SkillLogic>& s)
    {
        return std::find(p._extraSkills.begin(), p._extraSkills.end(), s) != p._extraSkills.end();
    }
};

TEST_F(PartnerInfoTest, AnApprenticeShowsItsRecordStageSkillsAndAttributesThePilgrimHisOwnWithNoSkills)
{
    auto partner = Join(1, {1, 2});
    // Above 100 on purpose: the crit label must stop at "100%" while the logic holds 130.
    partner->SetFightAttr(Logic::FightAttrType::Crit, 130, false, false);
    PartnerInfo* detail = OpenDetail(partner.get());
    ASSERT_NE(detail, nullptr);
    const Config::PartnerData* record = partner->GetData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(Text(kPage + "PartnerName"), partner->Name());
    EXPECT_EQ(Text(kPage + "PartnerType/TypeName"), "妖");
    EXPECT_EQ(Text(kPage + "DescRim/Desc"), record->Desc);
    EXPECT_EQ(Text(kPage + "AbilityRim/AbilityInfo"), partner->GetSkillDesc(false));
    EXPECT_NE(partner->GetSkillDesc(false).find('\n'), std::string::npos) << "one name a line";
    EXPECT_EQ(Text(kPage + "LvInfo"), Mgr::ConfigDataMgr::Instance().GetLvName(partner->MonsterType(), partner->Lv()));
    EXPECT_TRUE(Shown(kPage + "LvInfo"));
    EXPECT_TRUE(Shown(kPage + "IconBkg/Icon"));
    EXPECT_EQ(Text(kPage + "AttrRim/HpIcon/HpValue"), std::to_string(partner->GetFightAttr(Logic::FightAttrType::HpLimit)));
    EXPECT_EQ(Text(kPage + "AttrRim/CritIcon/CritValue"), "100%");
    // Crit damage has no such ceiling, so its label is the logic's number with a percent sign.
    EXPECT_EQ(Text(kPage + "AttrRim/CritDmgIcon/CritDmgValue"),
              std::to_string(partner->GetFightAttr(Logic::FightAttrType::CritDamage)) + "%");

    // The ability popup explains the apprentice's skills.
    ASSERT_TRUE(Tap(kPage + "AbilityRim"));
    StepSeconds(AbilityInfoUIGroup::kMoveDura + 0.05f);
    EXPECT_EQ(detail->AbilityInfo()->SkillInfo(), partner->GetSkillDesc(true));
    // The rim covers the middle of its background: the tap lands near a corner.
    Engine::EventSystem::Current()->PointerDown({60.f, 1860.f});
    // Pressing and releasing at the same point makes a click on the background, which closes the
    // popup.
    Engine::EventSystem::Current()->PointerUp({60.f, 1860.f});
    StepSeconds(AbilityInfoUIGroup::kMoveDura + 0.05f);
    EXPECT_FALSE(Shown(kDetail + "AbilityInfo"));

    // The pilgrim, shown over the apprentice, keeps none of its texts.
    Logic::LogicContext::Send(PartnerInfo::kShowPartnerInfoKey, static_cast<Logic::CharacterLogic*>(&Player()));
    Step();
    // The message turns the open panel to another character instead of opening a second one, so
    // `detail` stays valid and anything left from the apprentice would show up in the checks
    // below.
    EXPECT_EQ(detail->CurCharacter(), &Player());
    EXPECT_EQ(Text(kPage + "PartnerName"), Player().Name());
    EXPECT_EQ(Text(kPage + "DescRim/Desc"), PartnerInfo::kPilgrimDesc);
    EXPECT_EQ(Text(kPage + "PartnerType/TypeName"), "人");
    EXPECT_EQ(Text(kPage + "AbilityRim/AbilityInfo"), "");
    EXPECT_FALSE(Shown(kPage + "LvInfo"));
    EXPECT_FALSE(Shown(kPage + "IconBkg/Icon"));
    ASSERT_TRUE(Tap(kPage + "AbilityRim"));
    StepSeconds(AbilityInfoUIGroup::kMoveDura + 0.05f);
    EXPECT_EQ(detail->AbilityInfo()->SkillInfo(), "") << "no apprentice's skills for the pilgrim";

    struct Case {
        int crit;
        int critDamage;
        std::string critText;
        std::string damageText;
    };
    // Crit is held between 0 and 100, so 130 gives "100%", -5 gives "0%" and 37 stays as it is.
    // Crit damage passes unchanged both below and above 100, as 90 and 210 show.
    const Case cases[] = {{130, 150, "100%", "150%"}, {-5, 90, "0%", "90%"}, {37, 210, "37%", "210%"}};
    for (const Case& c : cases) {
        EXPECT_EQ(PartnerInfo::CritText(c.crit), c.critText);
        EXPECT_EQ(PartnerInfo::CritDamageText(c.critDamage), c.damageText);
    }
}

// Buttons follow the order of the party: with two partners, Second has a head icon, Third has none
// and Fourth can't be pressed. The button objects exist even without a partner, which is why
// Fourth can be looked up here.
TEST_F(PartnerInfoTest, TheSwitchButtonsHoldTheFirstFourOfThePartyAndATapShowsThatOne)
{
    auto first = Join(1);
    auto second = Join(5);
    PartnerInfo* detail = OpenDetail(first.get());
    ASSERT_NE(detail, nullptr);
    const std::string part = kDetail + "Rim/ChoosePartnerPart/";
    EXPECT_TRUE(Shown(part + "Second/Mask/HeadIcon"));
    EXPECT_FALSE(Shown(part + "Third/Mask/HeadIcon"));
    EXPECT_FALSE(Find(part + "Fourth")->GetComponent<Engine::Button>()->Interactable());
    ASSERT_TRUE(Tap(part + "Second"));
    Step();
    EXPECT_EQ(detail->CurCharacter(), second.get());
    EXPECT_EQ(Text(kPage + "PartnerName"), second->Name());

    // A partner who left is gone from its button at the next opening.
    ASSERT_TRUE(Tap(kDetail + "Rim/Close"));
    StepSeconds(PartnerInfo::kFadeDura + 0.1f);
    // The panel is let go only after its fade, hence the longer wait before this check. The next
    // OpenDetail then starts from a fresh opening.
    ASSERT_EQ(UI().Get<PartnerInfo>(), nullptr);
    // Takes out `second`, the last to join. The test's own shared pointer keeps the object alive,
    // so only its place in the party is gone.
    Player().partners.pop_back();
    ASSERT_NE(OpenDetail(first.get()), nullptr);
    EXPECT_FALSE(Shown(part + "Second/Mask/HeadIcon"));
}

// The level bubble lists each kind's stages as the level table names them, and the stage of an
// apprentice is the last one whose least level it has reached.
TEST_F(PartnerInfoTest, TheLevelStagesFollowTheLevelTable)
{
    const Config::PartnerConfig* config = Mgr::ConfigDataMgr::Instance().GetPartnerConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_FALSE(config->LvInfoDatas.empty());
    for (const Config::PartnerLvInfoData& table : config->LvInfoDatas) {
        std::string joined;
        for (std::size_t i = 0; i < table.NameDatas.size(); ++i) {
            if (i > 0) joined += " —— ";
            joined += table.NameDatas[i].Name;
            const int from = table.NameDatas[i].MinLv;
            // The last level of a stage is one below the least level of the next. With least
            // levels 1 and 10, the first stage is tried at 1 and 9. The last stage has no upper
            // end, so a level five above its start is tried instead: 10 and 15.
            const int until = i + 1 < table.NameDatas.size() ? table.NameDatas[i + 1].MinLv - 1 : from + 5;
            for (int lv : {from, until}) {
                EXPECT_EQ(Mgr::ConfigDataMgr::Instance().GetLvName(table.Type, lv), table.NameDatas[i].Name) << lv;
            }
        }
        // Below the first stage there is no name to give, so the lookup answers with an empty
        // string. The guard is needed because front() on an empty list is undefined.
        if (!table.NameDatas.empty()) {
            EXPECT_EQ(Mgr::ConfigDataMgr::Instance().GetLvName(table.Type, table.NameDatas.front().MinLv - 1), "");
        }
        EXPECT_EQ(PartnerLvInfo::StagesText(table.Type), joined);
    }

    auto partner = Join(9);
    ASSERT_NE(OpenDetail(partner.get()), nullptr);
    const std::string bubble = kDetail + "Rim/LvDetail/LvInfo_High/";
    EXPECT_EQ(Text(bubble + "TypeName"), "怪");
    EXPECT_EQ(Text(bubble + "Title"), "表示“怪”类徒弟，升级阶段如下");
    EXPECT_EQ(Text(bubble + "Info"), PartnerLvInfo::StagesText(Config::MonsterType::High));
    // The bubble is hidden by a scale of 0, not by being switched off, so its texts can be read
    // above while it is closed and Shown() would not tell the two states apart.
    EXPECT_FLOAT_EQ(Find(kDetail + "Rim/LvDetail")->GetComponent<Engine::RectTransform>()->LocalScale().x, 0.f);
    ASSERT_TRUE(Tap(kPage + "LvAsk"));
    StepSeconds(PartnerInfo::kBubbleDura + 0.05f);
    EXPECT_FLOAT_EQ(Find(kDetail + "Rim/LvDetail")->GetComponent<Engine::RectTransform>()->LocalScale().x, 1.f);
    // A tap elsewhere on the page shrinks the bubble again.
    ASSERT_TRUE(Tap(kPage + "AttrRim"));
    StepSeconds(PartnerInfo::kBubbleDura + 0.05f);
    EXPECT_FLOAT_EQ(Find(kDetail + "Rim/LvDetail")->GetComponent<Engine::RectTransform>()->LocalScale().x, 0.f);
}

TEST_F(PartnerInfoTest, TheFirstReforgeOfALifeIsFreeAndChangesThePickedSkillAtOnce)
{
    auto partner = Join(1, {1, 2, 3});
    PartnerInfo* detail = OpenDetail(partner.get());
    ASSERT_NE(detail, nullptr);
    RefreshSkillUIGroup* popup = OpenReforge(*detail, 3);
    ASSERT_NE(popup, nullptr);
    // The tip on the confirm button marks a free re-forge: it shows while CanFreeRefreshSkill is
    // true and is hidden once that is spent.
    EXPECT_TRUE(Shown(kReforge + "Rim/Confirm/Tip"));
    const auto* list = Find(kReforge + "Rim/SkillSView")->GetComponent<Engine::RectTransform>();
    const auto* frame = Find(kReforge + "Rim")->GetComponent<Engine::RectTransform>();
    EXPECT_FLOAT_EQ(list->SizeDelta().y, 320.f);
    EXPECT_FLOAT_EQ(frame->SizeDelta().y, 680.f);
    EXPECT_FLOAT_EQ(frame->SizeDelta().x, 817.f);

    // Confirming without a pick asks for one and stays.
    ASSERT_TRUE(Tap(kReforge + "Rim/Confirm"));
    Step(2);
    EXPECT_EQ(LastTip(), RefreshSkillUIGroup::kChooseFirstTip);
    ASSERT_FALSE(popup->Options().empty());

    // A, then B, then A again: only A is marked.
    for (const char* option : {"SkillOption0", "SkillOption1", "SkillOption0"}) ASSERT_TRUE(Tap(kOptions + option));
    Step();
    EXPECT_TRUE(popup->Options()[0]->IsChosen());
    EXPECT_FALSE(popup->Options()[1]->IsChosen());
    // Taken before the confirm because closing the popup empties its options. Holding the pointer
    // also keeps the old skill alive, so its address can't be reused by the new one and mislead
    // Holds().
    const std::shared_ptr<Logic::SkillLogic> given = popup->Options()[0]->CurSkill();
    ASSERT_TRUE(Tap(kReforge + "Rim/Confirm"));
    Step();
    EXPECT_FALSE(Holds(*partner, given));
    // The new skill takes the place of the old one: three skills before, three after.
    EXPECT_EQ(partner->_extraSkills.size(), 3u);
    EXPECT_FALSE(Player().CanFreeRefreshSkill);
    EXPECT_TRUE(popup->Options().empty()) << "closed at once";
    // The page under the popup has to be written again too, or it would still name the skill given
    // away.
    EXPECT_EQ(Text(kPage + "AbilityRim/AbilityInfo"), partner->GetSkillDesc(false));

    // The mark is gone at the next opening.
    ASSERT_NE(OpenReforge(*detail, 3), nullptr);
    EXPECT_FALSE(Shown(kReforge + "Rim/Confirm/Tip"));
}

TEST_F(PartnerInfoTest, AFreeReforgeThatChangesNothingKeepsTheFreeReforge)
{
    // With every skill of the pool held there is nothing to draw.
    const Config::TrainSkillConfig* skills = Mgr::ConfigDataMgr::Instance().GetTrainSkillConfig();
    ASSERT_NE(skills, nullptr);
    std::vector<int> all;
    for (const Config::TrainSkillData& s : skills->BaseItemList) all.push_back(s.Id);
    auto partner = Join(1, all);
    // The test depends on this: had one skill not been taken, the pool would still have something
    // to draw and the re-forge could succeed.
    ASSERT_EQ(partner->_extraSkills.size(), all.size());
    const std::shared_ptr<Logic::SkillLogic> first = partner->_extraSkills.front();
    // Called directly first, to show that it reports failure and leaves the skill in place. The
    // same case then goes through the popup, where that failure must not use up the free re-forge.
    EXPECT_FALSE(RefreshSkillUIGroup::Reforge(partner, first));
    EXPECT_TRUE(Holds(*partner, first));

    PartnerInfo* detail = OpenDetail(partner.get());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(OpenReforge(*detail, all.size()), nullptr);
    ASSERT_TRUE(Tap(kOptions + "SkillOption0"));
    ASSERT_TRUE(Tap(kReforge + "Rim/Confirm"));
    Step();
    EXPECT_TRUE(Player().CanFreeRefreshSkill);
    EXPECT_TRUE(Holds(*partner, first));
}

// The ad of a re-forge answers after the detail was opened again and its re-forge shown for another
// apprentice: the one it was watched for is re-forged, the other keeps its skills.
TEST_F(PartnerInfoTest, AReforgeByAdChangesTheApprenticeOfTheConfirmEvenWhenThePanelWasReopened)
{
    AdRig ads(*harness);
    // With the free re-forge gone, the confirm goes through an ad, and the change waits for its
    // result.
    Player().CanFreeRefreshSkill = false;
    auto first = Join(1, {1, 2});
    auto second = Join(5, {3, 4});
    // A copy of the pointers, so the later comparison notices a replaced skill even if the count
    // stays at two.
    const std::vector<std::shared_ptr<Logic::SkillLogic>> secondSkills = second->_extraSkills;
    PartnerInfo* detail = OpenDetail(first.get());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(OpenReforge(*detail, 2), nullptr);
    EXPECT_FALSE(Shown(kReforge + "Rim/Confirm/Tip"));
    ASSERT_TRUE(Tap(kOptions + "SkillOption1"));
    const std::shared_ptr<Logic::SkillLogic> given = first->_extraSkills[1];
    ASSERT_TRUE(Tap(kReforge + "Rim/Confirm"));
    Step();
    EXPECT_TRUE(Holds(*first, given)) << "nothing changes before the ad pays";

    // The detail is closed and opened again on the other apprentice, whose re-forge is opened.
    ASSERT_TRUE(Tap(kDetail + "Rim/Close"));
    StepSeconds(PartnerInfo::kFadeDura + 0.1f);
    ASSERT_EQ(UI().Get<PartnerInfo>(), nullptr);
    // The earlier panel has closed, so the pointer is taken anew before it is used again.
    detail = OpenDetail(second.get());
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->CurCharacter(), second.get());
    RefreshSkillUIGroup* popup = OpenReforge(*detail, 2);
    ASSERT_NE(popup, nullptr);
    // The other popup gets a pick of its own. If the ad's answer used whatever is chosen at that
    // moment, this skill of `second` would be the one to change.
    ASSERT_TRUE(Tap(kOptions + "SkillOption1"));

    // Lets the ad run to its end; its answer arrives while the other apprentice's re-forge is on
    // screen.
    ads.Settle(3.f);
    EXPECT_FALSE(Holds(*first, given));
    EXPECT_EQ(first->_extraSkills.size(), 2u);
    EXPECT_EQ(second->_extraSkills, secondSkills);
    // Find gives a pointer that may be null, so it is tested before it is read. Exactly one ad
    // must be counted for the one confirm.
    const int* watched = Logic::GeneralInfo::Instance().AdRecord.Find(Logic::AdType::RefreshSkill);
    EXPECT_TRUE(watched != nullptr && *watched == 1);
    EXPECT_FALSE(Player().CanFreeRefreshSkill);
    EXPECT_EQ(popup->Options().size(), 2u) << "the other popup is left as it was";
}

TEST_F(PartnerInfoTest, TheStoryPageShowsACardPerStoryAndAnUnlockedOneOpensInFull)
{
    auto partner = Join(1);
    const Config::PartnerData* record = partner->GetData();
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->StoryDatas.size(), 3u);
    PartnerInfo* detail = OpenDetail(partner.get());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(Tap(kDetail + "Rim/ChangePage"));
    // The cards are waited for because the checks below index into the list and dereference a
    // search result without testing for the end.
    ASSERT_TRUE(harness->StepUntil([&] { return detail->PartnerStories().size() == record->StoryDatas.size(); }, 30, "cards"));
    EXPECT_TRUE(detail->IsShowStory());
    EXPECT_FALSE(Shown(kDetail + "Rim/StoryTip"));
    std::vector<float> rows;
    for (const PartnerStory* c : detail->PartnerStories())
        rows.push_back(c->GetGameObject()->GetComponent<Engine::RectTransform>()->AnchoredPosition().y);
    // Sorted from top to bottom, so the check doesn't depend on the order of the cards. The rows
    // lie 245 apart: 260, 15, -230.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    EXPECT_EQ(rows, (std::vector<float>{260.f, 15.f, -230.f}));
    PartnerStory* card = detail->PartnerStories()[0];
    ASSERT_EQ(card->StoryIndex(), 0);
    EXPECT_FALSE(card->IsUnlocked());
    ASSERT_TRUE(Tap(kDetail + "Rim/PartnerStoryPage/PartnerStory0"));
    Step(2);
    EXPECT_EQ(LastTip(), PartnerStory::kLockedTip);

    // A story unlocked just now is shown with its texts under the cover, which then fades away.
    partner->UnlockedStory.push_back(record->StoryDatas[1].Id);
    // An entry in both lists makes the card play its unlocking: the cover starts at full alpha and
    // fades over kUnlockDura. Story 0 further down goes only into UnlockedStory and is open at
    // once, with no fade waited for.
    partner->NewlyUnlockedStory.push_back(record->StoryDatas[1].Id);
    PartnerStory* fresh = *std::find_if(detail->PartnerStories().begin(), detail->PartnerStories().end(),
                                        [](const PartnerStory* c) { return c->StoryIndex() == 1; });
    fresh->Refresh(partner);
    const auto* cover = fresh->GetGameObject()->Find("LockMask")->GetComponent<Engine::CanvasGroup>();
    EXPECT_FLOAT_EQ(cover->Alpha(), 1.f);
    EXPECT_EQ(fresh->GetGameObject()->Find("TitleRim/Title")->GetComponent<Engine::Text>()->GetText(),
              record->StoryDatas[1].Name);
    StepSeconds(PartnerStory::kUnlockDura + 0.05f);
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.f);
    EXPECT_TRUE(fresh->IsUnlocked());

    // Unlocked now: the card opens the story in full.
    partner->UnlockedStory.push_back(record->StoryDatas[0].Id);
    card->Refresh(partner);
    EXPECT_TRUE(card->IsUnlocked());
    ASSERT_TRUE(Tap(kDetail + "Rim/PartnerStoryPage/PartnerStory0"));
    StepSeconds(StoryDetailsUIGroup::kFadeDura + 0.05f);
    EXPECT_EQ(Text(kDetail + "StoryDetails/Rim/Title"), record->StoryDatas[0].Name);
    // The two escaped characters are ideographic spaces, the indent the panel puts before the
    // description.
    EXPECT_EQ(Text(kDetail + "StoryDetails/Rim/Info"), std::string("\u3000\u3000") + record->StoryDatas[0].Description);
    ASSERT_TRUE(Tap(kDetail + "StoryDetails"));
    StepSeconds(StoryDetailsUIGroup::kFadeDura + 0.05f);
    EXPECT_FALSE(Shown(kDetail + "StoryDetails"));

    // The page switch plays the page away; its timeline brings the info page back.
    ASSERT_TRUE(Tap(kDetail + "Rim/ChangePage"));
    // Still true right after the tap: the flag changes only when the Hide timeline has run, so
    // code that reads it during the animation sees the old page.
    EXPECT_TRUE(detail->IsShowStory());
    ASSERT_TRUE(harness->StepUntil([&] { return !detail->IsShowStory(); }, 60, "the Hide timeline"));
    EXPECT_FALSE(Shown(kDetail + "Rim/PartnerStoryPage"));
    // On the info page the switch button is mirrored, with an x scale of -1.
    EXPECT_FLOAT_EQ(Find(kDetail + "Rim/ChangePage")->GetComponent<Engine::RectTransform>()->LocalScale().x, -1.f);

    // A partner without stories answers with a tip.
    auto plain = Join(70);
    Logic::LogicContext::Send(PartnerInfo::kShowPartnerInfoKey, static_cast<Logic::CharacterLogic*>(plain.get()));
    ASSERT_TRUE(Tap(kDetail + "Rim/ChangePage"));
    Step(2);
    // The page must not turn for a partner with nothing to show; the tip is the whole answer.
    EXPECT_FALSE(detail->IsShowStory());
    EXPECT_EQ(LastTip(), plain->Name() + "只是个无名的小人物，没什么故事");
}

TEST_F(PartnerInfoTest, ReferencePictureOfTheDetail)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    auto partner = Join(1, {1, 2});
    // A second partner gives the switch buttons another head to show in the picture.
    Join(5);
    // The tips of the skills learnt have gone by.
    StepSeconds(8.f);
    ASSERT_NE(OpenDetail(partner.get()), nullptr);
    // Extra time after the fade, so that the picture is taken of a panel at rest.
    StepSeconds(0.5f);
    ExpectMatchesReference("PartnerDetail");
}

TEST_F(PartnerInfoTest, ReferencePictureOfTheReforge)
{
    if (!HasFont()) GTEST_SKIP() << "no font for the reference picture";
    auto partner = Join(1, {1, 2, 3});
    // The three skills learnt in Join send tips as well; they have to be gone before the picture
    // is taken.
    StepSeconds(8.f);
    PartnerInfo* detail = OpenDetail(partner.get());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(OpenReforge(*detail, 3), nullptr);
    // One option is picked so that the picture includes the chosen mark next to options without
    // it.
    ASSERT_TRUE(Tap(kOptions + "SkillOption1"));
    StepSeconds(0.3f);
    ExpectMatchesReference("PartnerReforge");
}

} // namespace

} // namespace Halvek::Testing
