// The mail list on its real template, headless: the rows of the mailbox MailMgr holds, their age by the
// network clock, the attachment decoded to the log, and a list made anew at each opening.

#include "events/tests/PanelFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "hub/NetworkTime.h"
#include "services/mail/MailItemUI.h"
#include "services/mail/MailMgr.h"
#include "services/mail/MailPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Halvek;
using namespace std::chrono_literals;
using CorvaleMail::Runtime::Data::ClientMailData;
using CorvaleMail::Runtime::Data::EnumMailReadState;
using CorvaleMail::Runtime::Data::MailInfo;
using Halvek::Mgr::MailMgr;
using Halvek::UI::MailItemUI;

namespace {

// The network clock's time in these tests: Tue, 10 Feb 2026 12:00:00 UTC, far from the device's own.
constexpr std::int64_t kNowSeconds = 1770724800;
// Paths for the driver. Lookups from the panel's own object leave out this first part.
const std::string kPanel = "MailPanel/";
const std::string kContent = kPanel + "Rim/MailSView/Viewport/Content/";
// A little longer than the fade, so that stepping this far leaves it finished.
constexpr float kFadeIn = MailPanel::kFadeDura + 0.05f;

// Makes a mail by its age, not its date, so that the expected number of days follows directly from
// the argument.
MailInfo Mail(std::int64_t id, std::string content, std::chrono::seconds age, std::string extraInfo = {})
{
    MailInfo mail;
    mail.Id = id;
    mail.Title = "mail " + std::to_string(id);
    mail.Content = std::move(content);
    // A negative age puts the mail in the future: with -30h it was created 30 hours after the
    // clock's present.
    mail.CreateTime = kNowSeconds - age.count();
    mail.InvalidTime = kNowSeconds + 30 * 24 * 3600;
    mail.ExtraInfo = std::move(extraInfo);
    mail.Version = "1.0.0";
    return mail;
}

// Each test gets a clock fixed at one moment and an empty mailbox already handed to the manager.
class MailPanelTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        // The clock synchronised once to a stand-in server that answers kNowSeconds.
        NetworkTime& clock = NetworkTime::GetInstance();
        // The clock is a single shared instance, so whatever an earlier test left running is
        // stopped before its transport is changed.
        clock.Shutdown();
        NetworkTime::Transport transport;
        transport.query = [](const std::string&, std::uint16_t, std::chrono::milliseconds, const std::atomic<bool>*) {
            return Engine::NtpClient::Result{true, kNowSeconds * 1000, {}};
        };
        clock.SetTransport(std::move(transport));
        NetworkTime::Options options;
        options.hosts = {"127.0.0.1:9"};
        clock.Configure(options, CorvaleBuild::Runtime::MarketPlatform{});
        clock.RefreshTime();
        // The refresh runs in the background. The rows work out their age from this clock, so it
        // must have its answer before a panel opens.
        ASSERT_TRUE(clock.WaitIdle(10s));
        ASSERT_TRUE(clock.HasInternet());
        mailbox = std::make_shared<ClientMailData>();
        // The manager shares this object and doesn't copy it, so mails that a test adds later are
        // seen at the next opening.
        MailMgr::Instance()->OnMailUpdateSuccess(mailbox);
    }
    void TearDown() override
    {
        // Stopped first, so that no query is running when its transport is taken away.
        NetworkTime::GetInstance().Shutdown();
        NetworkTime::GetInstance().SetTransport({});
        NetworkTime::GetInstance().SetHasInternet(false);
        PanelFixture::TearDown();
    }

    // Opens the panel and steps past the fade-in. Tests that look at the fade itself call
    // OpenPanel instead.
    MailPanel* Open()
    {
        MailPanel* panel = OpenPanel<MailPanel>();
        StepSeconds(kFadeIn);
        return panel;
    }
    void CloseByReturn()
    {
        ASSERT_TRUE(Tap(kPanel + "Rim/Return")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<MailPanel>() == nullptr; }, 60, "the panel to close"));
    }
    // The shown rows' mail ids, top to bottom.
    std::vector<std::int64_t> Rows()
    {
        std::vector<std::int64_t> ids;
        Engine::GameObject* content = UI().Get<MailPanel>()->SceneObject()->Find("Rim/MailSView/Viewport/Content");
        for (Engine::GameObject* child : content->Children()) {
            // Leaves out the row template, which stays under the same parent but is never active.
            if (!child->ActiveInHierarchy()) continue;
            if (auto* row = child->GetComponent<MailItemUI>()) ids.push_back(row->CurMailInfo().Id);
        }
        return ids;
    }
    std::string RowText(std::int64_t id, const char* child)
    {
        return driver->ReadText("/UIRoot/Root/" + kContent + "MailItemUI_" + std::to_string(id) + "/" + child).value_or("<none>");
    }
    float Alpha() { return UI().Get<MailPanel>()->SceneObject()->GetComponent<Engine::CanvasGroup>()->Alpha(); }

    std::shared_ptr<ClientMailData> mailbox;
};

TEST_F(MailPanelTest, AnEmptyMailboxShowsNoRowsAndStillFadesIn)
{
    // Opened without the helper, which would step past the moment when the panel is still fully
    // transparent.
    ASSERT_NE(OpenPanel<MailPanel>(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    StepSeconds(kFadeIn);
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(UI().Get<MailPanel>()->SceneObject()->Find("Rim/MailSView/Viewport/Content/MailItemUI")->ActiveSelf())
        << "the row template is never shown";
}

TEST_F(MailPanelTest, EveryMailIsARowWithItsContentAndItsWholeDaysByTheNetworkClock)
{
    struct Case {
        std::chrono::seconds age;
        const char* shown;
    };
    // Days are cut toward zero: 47 h 59 min is still 1, 48 h is 2, and -30 h is -1, where rounding
    // down would give -2.
    const Case cases[] = {{30h, "1天前"}, {2h, "0天前"}, {0h, "0天前"}, {47h + 59min, "1天前"}, {48h, "2天前"}, {-30h, "-1天前"}};
    std::int64_t id = 1;
    for (const Case& c : cases) mailbox->ReceivedMails.push_back(Mail(id++, "content " + std::to_string(c.age.count()), c.age));
    // A read state hides nothing.
    mailbox->MailStates[1] = EnumMailReadState::Deleted;
    // Ids 1 and 2 belong to the first two mails, both of which must still be listed.
    mailbox->MailStates[2] = EnumMailReadState::GotReward;
    ASSERT_NE(Open(), nullptr);

    EXPECT_EQ(Rows(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    id = 1;
    for (const Case& c : cases) {
        EXPECT_EQ(RowText(id, "Time/TimeInfo"), c.shown) << c.age.count() << " s";
        EXPECT_EQ(RowText(id, "DescRim/Desc"), "content " + std::to_string(c.age.count()));
        ++id;
    }
}

TEST_F(MailPanelTest, EachOpeningListsTheMailboxOnceAsItIsThen)
{
    mailbox->ReceivedMails = {Mail(7, "seven", 1h), Mail(9, "nine", 1h)};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::int64_t>{7, 9}));
    CloseByReturn();

    // Added to the mailbox the manager already holds, without reporting it again.
    mailbox->ReceivedMails.push_back(Mail(12, "twelve", 1h));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::int64_t>{7, 9, 12}));
    EXPECT_EQ(UI().Get<MailPanel>()->MailItems().size(), 3u);
    // Gives the rows of the first opening time to go before the children are counted: three rows
    // and the template make four.
    Step(2);
    Engine::GameObject* content = UI().Get<MailPanel>()->SceneObject()->Find("Rim/MailSView/Viewport/Content");
    EXPECT_EQ(content->Children().size(), 4u) << "the rows of the first opening are gone; the template stays";

    // A newer mailbox reported meanwhile is the one the next opening lists.
    CloseByReturn();
    auto other = std::make_shared<ClientMailData>();
    other->ReceivedMails = {Mail(20, "twenty", 1h)};
    MailMgr::Instance()->OnMailUpdateSuccess(other);
    // Comes after the success on purpose: a failure with no data must not push out the mailbox
    // just reported.
    MailMgr::Instance()->OnMailUpdateFailed(nullptr, "网络异常");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Rows(), (std::vector<std::int64_t>{20}));
}

TEST_F(MailPanelTest, ReturnFadesOutAndThenCloses)
{
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(kPanel + "Rim/Return")) << driver->LastFailure();
    // Half the fade, so the panel must still exist and be partly transparent; the full length
    // stepped afterwards takes it past the end.
    StepSeconds(MailPanel::kFadeDura / 2);
    ASSERT_NE(UI().Get<MailPanel>(), nullptr) << "closed before the fade ended";
    EXPECT_GT(Alpha(), 0.f);
    EXPECT_LT(Alpha(), 1.f);
    StepSeconds(MailPanel::kFadeDura);
    EXPECT_EQ(UI().Get<MailPanel>(), nullptr);
}

TEST_F(MailPanelTest, ARowDecodesItsAttachmentIntoTheLogOnly)
{
    const std::string soul = R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})";
    // The second attachment can't be parsed, which must neither stop the list nor spoil the first
    // row.
    mailbox->ReceivedMails = {Mail(1, "soul", 1h, soul), Mail(2, "broken", 1h, "not json")};
    ASSERT_NE(Open(), nullptr);
    const std::vector<MailItemUI*>& rows = UI().Get<MailPanel>()->MailItems();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->CurReward().rewardType, Config::RewardType::Consumables);
    // The number arrives as the text "500" and is converted. The id isn't in the attachment at all
    // and reads as 0.
    EXPECT_EQ(rows[0]->CurReward().count, 500);
    EXPECT_EQ(rows[0]->CurReward().consumablesType, Logic::ConsumablesType::Soul);
    EXPECT_EQ(rows[0]->CurReward().itemId, 0);

    std::vector<std::string> logged;
    for (const Engine::LogLine& line : harness->Log().Lines()) logged.push_back(line.text);
    // Six lines for the first mail, with defaults for the item type and id it doesn't name, then
    // two for the broken one. The order also shows that the rows are filled from top to bottom.
    const std::vector<std::string> soulLines = {"邮件附件信息为：" + soul,  "curRewardType is :Consumables",
                                                "curItemType is :RestDrop", "curConsumablesType is :Soul",
                                                "curItemId is :0",          "count is :500",
                                                "邮件附件信息为：not json", "mailInfoData.ExtraInfo is null !!!"};
    // Other lines may come before these, so the comparison starts at the first one expected.
    const auto first = std::find(logged.begin(), logged.end(), soulLines.front());
    ASSERT_NE(first, logged.end());
    // Limited to what the log still holds, so a log that is too short fails the comparison instead
    // of being read past its end.
    EXPECT_EQ(std::vector<std::string>(first, first + std::min<std::ptrdiff_t>(logged.end() - first, soulLines.size())),
              soulLines);
    // A broken attachment is noted as an ordinary line, not as a warning.
    EXPECT_EQ(harness->Log().Count(Engine::LogLevel::Warning) + harness->Log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(MailPanelTest, TheManagerHoldsAnEmptyMailboxUntilAPollReportsOne)
{
    // Takes away the mailbox from SetUp, so that the manager has to make its own when asked.
    MailMgr::Instance()->SetCurClientMailData(nullptr);
    const std::shared_ptr<ClientMailData> fresh = MailMgr::Instance()->CurClientMailData();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ReceivedMails.empty());
    EXPECT_EQ(MailMgr::Instance()->CurClientMailData(), fresh) << "made once, then held";
    // The failure carries a real mailbox, which must still not be taken over.
    MailMgr::Instance()->OnMailUpdateFailed(mailbox, "服务器响应失败");
    EXPECT_EQ(MailMgr::Instance()->CurClientMailData(), fresh) << "a failed poll changes nothing";
}

TEST_F(MailPanelTest, TheListOfThreeMails)
{
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    // One mail with a consumable, one without an attachment and one with an item, at ages that
    // show as 1, 0 and 3 days.
    mailbox->ReceivedMails = {
        Mail(1, "感谢各位施主一路相随，特奉上灵魂五百，愿西行顺遂。", 30h,
             R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})"),
        Mail(2, "新版本已上线：修正了若干问题。", 2h),
        Mail(3, "春节将至，山门设斋，备法宝一件相赠。", 75h, R"({"RewardType":"Item","Count":"1","ItemType":"Equip","Id":"15"})"),
    };
    ASSERT_NE(Open(), nullptr);
    ExpectMatchesReference("MailPanel");
}

} // namespace
