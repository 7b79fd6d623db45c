// The tick scripture card on the journey screen's story: made as the screen makes it, its countdown,
// its own bar rising in steps to the end it reports, an end held off by lowering the bar, and the bonus
// a volley of ready lines earns.

#include "JourneyFixture.h"

#include "journey/SpellInfo.h"

#include "challenges/SpellPanel.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/EventMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"

#include <any>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Testing {
namespace {

// Records every message with its payload; nothing reaches the bus, so no scripture form or event is
// moved on by what the card sends.
class CardChannel final : public Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override { sent.emplace_back(key, std::move(payload)); }
    void OpenForm(const std::string&, std::any) override {}
    // The keys sent, in order.
    std::vector<std::string> Keys() const
    {
        std::vector<std::string> keys;
        for (const auto& [key, payload] : sent) keys.push_back(key);
        return keys;
    }
    const std::any* Last(const std::string& key) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
            if (it->first == key) return &it->second;
        }
        return nullptr;
    }
    std::vector<std::pair<std::string, std::any>> sent;
};

class SpellInfoTest : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        panel = OpenWalking();
        ASSERT_NE(panel, nullptr);
        panel->ChangeTravelPauseState(true);
        Widget("InfoSView")->SetActive(true);
        Logic::UIChannel::Install(&bus);
    }
    void TearDown() override
    {
        Logic::UIChannel::Install(&channel);
        JourneyFixture::TearDown();
    }

    // Makes the card as the journey screen does and steps until it stands in the story.
    SpellInfo* MakeCard()
    {
        const std::size_t before = panel->infos.size();
        panel->InstantiateSpellInfo(nullptr).Forget();
        if (!harness->StepUntil([this, before] { return panel->infos.size() > before; }, 60, "the scripture card"))
            return nullptr;
        return dynamic_cast<SpellInfo*>(panel->infos.back());
    }
    static std::string TipText(const SpellInfo& card)
    {
        Engine::TextGraphic* tip = card.BeginTip();
        return tip != nullptr && tip->GetGameObject()->ActiveSelf() ? tip->GetText() : std::string();
    }
    // Steps frame by frame until the card's steps begin; the countdown texts shown on the way, each once.
    std::vector<std::string> CountDown(SpellInfo& card)
    {
        std::vector<std::string> shown;
        harness->StepUntil(
            [&] {
            const std::string text = TipText(card);
            if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
            return card.Steps().Stepping();
            },
            60 * 6, "the countdown to end");
        return shown;
    }

    MainPanel* panel = nullptr;
    CardChannel bus;
};

int IntOf(const std::any* payload)
{
    const int* value = payload != nullptr ? std::any_cast<int>(payload) : nullptr;
    return value != nullptr ? *value : -1;
}

} // namespace

TEST_F(SpellInfoTest, ItCountsDownThenItsBarRisesToAFullBarAndTheOpponentLosesControl)
{
    SpellInfo* card = MakeCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Mgr::EventMgr::Instance().CanClick());
    EXPECT_EQ(CountDown(*card), (std::vector<std::string>{"3", "2", "1", "开始"}));
    EXPECT_EQ(TipText(*card), "");
    EXPECT_EQ(bus.Keys(), std::vector<std::string>{SpellPanel::kSpawnSpell});

    std::vector<int> values{card->CurValue()};
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (card->CurValue() != values.back()) values.push_back(card->CurValue());
        return card->Steps().HasEnded();
        },
        60 * 15, "the card's end"));
    EXPECT_EQ(values, (std::vector<int>{18, 36, 54, 72, 90, 100}));
    EXPECT_EQ(card->Steps().EndState(), SpellRules::SpellEndState::LoseControl);
    EXPECT_EQ(bus.Keys(), (std::vector<std::string>{SpellPanel::kSpawnSpell, "MainPanelContinueEvent", SpellPanel::kHideAni}));
    EXPECT_EQ(IntOf(bus.Last("MainPanelContinueEvent")), 0);

    ASSERT_NE(card->EndInfo(), nullptr);
    EXPECT_TRUE(card->EndInfo()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(card->EndInfo()->GetText(), "失去控制");
    // The bar's fill and the end text's stamp finish after the end.
    StepSeconds(SpellInfo::kBarTime + 0.1f);
    EXPECT_FLOAT_EQ(card->Endurance()->FillAmount(), 1.f);
    EXPECT_FLOAT_EQ(card->EndInfo()->Transform()->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(card->EndInfo()->GetColor().a, 1.f);
    EXPECT_EQ(panel->infos.back(), card);
}

TEST_F(SpellInfoTest, ABarLoweredAfterEachStepLastsTheTenWaitsAndKeepsTheOpponentCalm)
{
    SpellInfo* card = MakeCard();
    ASSERT_NE(card, nullptr);
    CountDown(*card);
    ASSERT_TRUE(card->Steps().Stepping());
    int steps = 1;
    ASSERT_TRUE(harness->StepUntil(
        [&] {
        if (card->CurValue() > 18) {
            ++steps;
            card->ChangeEndurance(-18);
        }
        return card->Steps().HasEnded();
        },
        60 * 20, "the card's end"));
    EXPECT_EQ(steps, 11);
    EXPECT_EQ(card->Steps().EndState(), SpellRules::SpellEndState::UnderControl);
    EXPECT_EQ(IntOf(bus.Last("MainPanelContinueEvent")), 1);
    EXPECT_EQ(bus.Keys().back(), SpellPanel::kHideAni);
    EXPECT_EQ(card->EndInfo()->GetText(), "情绪稳定");
    StepSeconds(SpellInfo::kBarTime + 0.1f);
    EXPECT_NEAR(card->Endurance()->FillAmount(), 0.18f, 1e-4);
}

TEST_F(SpellInfoTest, AVolleyEarnsTheBonusOfEachScriptureWhoseEveryLineIsReady)
{
    // The pack's scriptures: 0 and 1, four lines each, worth 2 and 3.
    auto line = [](int id) { return SpellInfo::ReadySpell{SpellPara().SetId(id), nullptr}; };
    struct Case {
        std::vector<SpellInfo::ReadySpell> ready;
        int bonus;
    };
    const Case cases[] = {
        {{}, 0},
        {{line(0), line(0), line(0), line(0)}, 2},
        {{line(0), line(0), line(0), line(1)}, 0},
        {{line(1), line(1), line(1), line(1), line(0), line(0), line(0), line(0)}, 5},
        {{line(7), line(7), line(7), line(7)}, 0},
    };
    SpellInfo* card = MakeCard();
    ASSERT_NE(card, nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(SpellInfo::GetExtraSpellValue(c.ready), c.bonus) << c.ready.size();
        bus.sent.clear();
        std::vector<SpellInfo::ReadySpell> ready = c.ready;
        card->Hurt(ready);
        EXPECT_TRUE(ready.empty());
        ASSERT_TRUE(harness->StepUntil([this] { return bus.Last(SpellPanel::kChangeEndurance) != nullptr; }, 300, "the volley"));
        EXPECT_EQ(IntOf(bus.Last(SpellPanel::kChangeEndurance)), -c.bonus) << c.ready.size();
        // The form is asked for a new board right after.
        EXPECT_EQ(bus.Keys().back(), SpellPanel::kSpawnSpell) << c.ready.size();
    }
}

TEST_F(SpellInfoTest, TheCardMidCountdown)
{
    SpellInfo* card = MakeCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(harness->StepUntil([card] { return TipText(*card) == "2"; }, 240, "the countdown's 2"));
    Engine::RectTransform* content = panel->CardContent();
    const float view = content->ParentRect().height;
    content->SetAnchoredPosition({0.f, view + 570.f - content->SizeDelta().y});
    Step(2);
    if (HasFont()) ExpectMatchesReference("SpellCard");
}

} // namespace Halvek::Testing
