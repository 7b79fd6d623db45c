#include "journey/tests/JourneyFixture.h"
#include "journey/tests/NamingSteps.h"

#include "data/config/CharacterRecords.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/ui/TipParas.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "journey/GiveNamePanel.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Halvek::Testing {

namespace {

constexpr const char* kRollInfo = "GiveNamePanel/Bkg/InfoPart/RollInfoRim/RollInfo";
constexpr const char* kNameInfo = "GiveNamePanel/Bkg/InfoPart/NameRim/NameInfo";
constexpr const char* kTypeInfo = "GiveNamePanel/Bkg/TypeRim/TypeInfo";

// A partner of the default records joins a life on the road and the naming form opens for it; the records
// of partner 1 have the destined name "石" under the grade "悟" and three other names.
class GiveNamePanelTest : public JourneyFixture {
protected:
    // The fixture's channel, with the tips' texts kept as they go out.
    class TipRecorder final : public Logic::UIChannel {
    public:
        explicit TipRecorder(BusChannel& bus) : bus_(bus) {}
        void Send(const std::string& key, std::any payload) override
        {
            if (key == "TipPanelShowTip") {
                if (const auto* text = std::any_cast<std::string>(&payload)) tips.push_back(*text);
                if (const auto* tip = std::any_cast<UI::BaseTipPara>(&payload)) tips.push_back(tip->Info);
            }
            bus_.Send(key, std::move(payload));
        }
        void OpenForm(const std::string& formClass, std::any para) override { bus_.OpenForm(formClass, std::move(para)); }
        std::vector<std::string> tips;

    private:
        BusChannel& bus_;
    };

    void SetUp() override
    {
        JourneyFixture::SetUp();
        Logic::UIChannel::Install(&recorder);
    }

    std::shared_ptr<Logic::PartnerLogic> Join(int id)
    {
        const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
        EXPECT_NE(record, nullptr) << id;
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (record != nullptr) partner->Init(*record, false);
        Player().partners.push_back(partner);
        return partner;
    }
    GiveNamePanel* OpenFor(const std::shared_ptr<Logic::PartnerLogic>& partner, std::function<void()> action = {})
    {
        return OpenPanel<GiveNamePanel>(Logic::GiveNamePara{partner, std::move(action)});
    }
    bool Settled()
    {
        return harness->StepUntil([] { return !OfferedStones().empty(); }, 60 * 10, "the stones to settle");
    }
    std::vector<std::string> OfferedNames()
    {
        std::vector<std::string> names;
        for (UI::NameStone* stone : OfferedStones()) names.push_back(stone->GetCurName());
        return names;
    }
    // Taps the offered stone with this base name and waits for the confirm button.
    bool Choose(const std::string& base)
    {
        GiveNamePanel* form = OpenNaming();
        if (form == nullptr) return false;
        for (std::size_t i = 0; i < form->NameStones().size(); ++i) {
            UI::NameStone* stone = form->NameStones()[i];
            if (!stone->CurName || *stone->CurName != base || !stone->IsClickable()) continue;
            if (!driver->Click(std::string(kNamingStones) + kNamingStoneNames[i])) return false;
            return harness->StepUntil([this] { return driver->CenterOf(kNamingConfirm).has_value(); }, 60 * 3, "the confirm");
        }
        return false;
    }
    bool Confirm()
    {
        return driver->Click(kNamingConfirm) && harness->StepUntil([] { return OpenNaming() == nullptr; }, 60, "the close");
    }
    // The partner as the next start of the app reads it from the saves.
    std::shared_ptr<Logic::PartnerLogic> Saved(std::size_t index)
    {
        Mgr::ProfileMgr::Get().Save();
        Mgr::ProfileMgr::Get().Flush();
        Mgr::ProfileMgr reader;
        reader.LoadAllPlayerLogic();
        if (!reader.PlayerSave() || reader.PlayerSave()->partners.size() <= index) return nullptr;
        return reader.PlayerSave()->partners[index];
    }
    std::vector<std::string> Tips() const { return recorder.tips; }

    TipRecorder recorder{channel};
};

TEST_F(GiveNamePanelTest, TheFormShowsThePartnerAndOffersTheDestinedNameBesideTwoOthersUnderTheLifesGrade)
{
    Player().CurPartnerGrade = "明";
    auto partner = Join(1);
    ASSERT_NE(OpenFor(partner), nullptr);
    EXPECT_EQ(Text(kNameInfo), partner->Name());
    EXPECT_EQ(Text(kTypeInfo), Logic::PartnerLogic::GetMonsterTypeName(partner->MonsterType()));
    ASSERT_TRUE(Settled());
    const auto* bkg = OpenNaming()->SceneObject()->Find("Bkg")->GetComponent<Engine::Image>();
    EXPECT_FLOAT_EQ(bkg->GetColor().a, GiveNamePanel::kBkgAlpha) << "the background dims the screen under the form";
    std::vector<std::string> names = OfferedNames();
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "明石"), names.end());
    for (const std::string& n : names) EXPECT_TRUE(std::set<std::string>({"明石", "明灵", "明岩", "明猿"}).count(n)) << n;
    // The shuffle leaves the stones on the three places of the row, in some order.
    std::set<std::pair<float, float>> places;
    for (UI::NameStone* stone : OpenNaming()->NameStones())
        places.insert({stone->Rect()->LocalPosition().x, stone->Rect()->LocalPosition().y});
    EXPECT_EQ(places, (std::set<std::pair<float, float>>{{0.f, 569.f}, {-300.f, 652.f}, {300.f, 652.f}}));
}

// The naming bonus, by the life's grade and the stone chosen, and a wheel treasure's partner bonus, as the
// saves hold them; the caller's action runs last and sees the finished partner.
TEST_F(GiveNamePanelTest, ClosingNamesThePartnerWithItsBonusesInTheSavesThenRunsTheAction)
{
    struct Case {
        const char* grade;
        const char* base;
        const char* announcement;
        int atk;
        int hpLimit;
        bool namingTip;
    };
    const Case cases[] = {
        {"悟", "石", "你注定叫悟石", 6, 20, true},
        {"明", "石", "你注定叫明石", 2, 7, true},
        {"悟", "灵", "你就叫“悟灵”吧", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.announcement);
        Player().partners.clear();
        Player().CurPartnerGrade = c.grade;
        // (None, Atk, 5) strengthens every kind; (High, HpLimit, 20) not this Primary partner.
        Player().r_AllPartnerAddFAttrs.Clear();
        Player().r_AllPartnerAddFAttrs[7] = {{Config::MonsterType::None, Logic::FightAttrType::Atk, 5},
                                             {Config::MonsterType::High, Logic::FightAttrType::HpLimit, 20}};
        auto partner = Join(1);
        const int atk = partner->GetFightAttr(Logic::FightAttrType::Atk);
        const int hpLimit = partner->GetFightAttr(Logic::FightAttrType::HpLimit);
        int seenAtk = -1;
        ASSERT_NE(OpenFor(partner, [&] { seenAtk = partner->GetFightAttr(Logic::FightAttrType::Atk); }), nullptr);
        const std::size_t sent = channel.sent.size();
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Choose(c.base));
        EXPECT_EQ(Text(kRollInfo), c.announcement);
        const std::size_t tipsBefore = Tips().size();
        ASSERT_TRUE(Confirm());
        const std::string name = std::string(c.grade) + c.base;
        EXPECT_EQ(partner->Name(), name);
        EXPECT_EQ(seenAtk, atk + c.atk + 5);
        EXPECT_TRUE(std::find(channel.sent.begin() + static_cast<std::ptrdiff_t>(sent), channel.sent.end(),
                              "MainPanelRefreshName") != channel.sent.end());
        std::vector<std::string> tips = Tips();
        tips.erase(tips.begin(), tips.begin() + static_cast<std::ptrdiff_t>(tipsBefore));
        std::vector<std::string> expected;
        if (c.namingTip) expected.push_back(name + "很满意这个法号，深受鼓舞，实力得到提升");
        expected.push_back("同心结生效：" + name + "攻击力增加5点");
        EXPECT_EQ(tips, expected);

        const auto saved = Saved(0);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Name(), name);
        EXPECT_EQ(std::string(saved->OriName), c.base);
        EXPECT_EQ(saved->GetFightAttr(Logic::FightAttrType::Atk), atk + c.atk + 5);
        EXPECT_EQ(saved->GetFightAttr(Logic::FightAttrType::HpLimit), hpLimit + c.hpLimit);
    }
}

// A naming closed before any choice (the journey releasing its panels) keeps the partner's name and gives no
// naming bonus, even when an earlier naming chose a name; the treasures and the action still apply.
TEST_F(GiveNamePanelTest, ANamingClosedWithoutAChoiceKeepsTheNameAndTheEarlierChoiceStaysUnused)
{
    Player().CurPartnerGrade = "悟";
    auto first = Join(1);
    ASSERT_NE(OpenFor(first), nullptr);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Choose("石"));
    ASSERT_TRUE(Confirm());
    ASSERT_EQ(first->Name(), "悟石");

    Player().r_AllPartnerAddFAttrs[7] = {{Config::MonsterType::None, Logic::FightAttrType::Atk, 5}};
    auto second = Join(5);
    const std::string kept = second->Name();
    const int atk = second->GetFightAttr(Logic::FightAttrType::Atk);
    int ran = 0;
    ASSERT_NE(OpenFor(second, [&] { ++ran; }), nullptr);
    EXPECT_TRUE(OpenNaming()->ChosenName().empty());
    StepSeconds(0.2f);
    UI().Close<GiveNamePanel>();
    Step(2);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(second->Name(), kept);
    EXPECT_EQ(second->GetFightAttr(Logic::FightAttrType::Atk), atk + 5);
    const std::vector<std::string> tips = Tips();
    EXPECT_EQ(std::count_if(tips.begin(), tips.end(), [](const std::string& t) { return t.find("很满意") != std::string::npos; }),
              1)
        << "only the first naming gave a bonus";
}

// With no special name left for it, a record offers its destined name alone: the two stones without a
// name are never shown, so no naming by the grade alone can be chosen.
TEST_F(GiveNamePanelTest, StonesWithoutANameStayHidden)
{
    Player().CurPartnerGrade = "悟";
    for (const char* taken : {"灵", "岩", "猿"}) Join(1)->OriName = taken;
    auto partner = Join(1);
    ASSERT_NE(OpenFor(partner), nullptr);
    ASSERT_TRUE(Settled());
    StepSeconds(1.f);
    EXPECT_EQ(OfferedNames(), std::vector<std::string>{"悟石"});
    int shown = 0;
    for (UI::NameStone* stone : OpenNaming()->NameStones()) shown += stone->GetGameObject()->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// Tapping the chosen stone again announces the same name; the confirm still comes.
TEST_F(GiveNamePanelTest, TappingTheChosenStoneAgainKeepsTheNameAndTheConfirmComes)
{
    Player().CurPartnerGrade = "悟";
    auto partner = Join(1);
    ASSERT_NE(OpenFor(partner), nullptr);
    ASSERT_TRUE(Settled());
    GiveNamePanel* form = OpenNaming();
    std::size_t chosen = 0;
    while (chosen < form->NameStones().size() && form->NameStones()[chosen]->CurName != std::optional<std::string>("石"))
        ++chosen;
    ASSERT_LT(chosen, form->NameStones().size());
    const std::string path = std::string(kNamingStones) + kNamingStoneNames[chosen];
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        driver->Click(path);
        return driver->CenterOf(kNamingConfirm).has_value();
        },
        60 * 3, "the confirm while the stone is tapped on"));
    EXPECT_EQ(Text(kRollInfo), "你注定叫悟石");
    EXPECT_EQ(form->ChosenName(), "悟石");
}

// The destined name under the destined grade, chosen: the stone glows gold and the confirm waits.
TEST_F(GiveNamePanelTest, ScreenOfTheDestinedNameChosen)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    Player().CurPartnerGrade = "悟";
    auto partner = Join(1);
    ASSERT_NE(OpenFor(partner), nullptr);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Choose("石"));
    StepSeconds(1.f);
    ExpectMatchesReference("GiveNameChosen");
}

} // namespace

} // namespace Halvek::Testing
