// The SMS verification against the loopback https server: the signed bodies, the outcomes, and the
// numbers, codes and missing keys that are refused before anything is sent.

#include "CorvaleMailRig.h"

namespace CorvaleMail::Testing {
namespace {

using Runtime::CorvaleMailRuntime;

// The two keys share no letter, so a request signed with the wrong one could not produce the
// expected digest.
constexpr const char* kRequestKey = "abcdefghijkl";
constexpr const char* kCheckKey = "mnopqrstuvw";
// The digests, worked out apart from the client: MD5 of "phone=13812345678&key=abcdefghijkl" and of
// "phone=13812345678&code=123456&key=mnopqrstuvw", in upper case.
constexpr const char* kRequestSign = "5CF437E11C07679AC22843A2610B2A3B";
constexpr const char* kCheckSign = "09B04491A67CFFBA0CEED539CD68647D";

struct Report {
    bool isSuccess;
    std::int64_t code;
    std::string errMsg;
    bool operator==(const Report&) const = default;
};

// gtest finds this operator through the namespace of Report and uses it to print both sides when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "(" << r.isSuccess << ", " << r.code << ", " << r.errMsg << ")";
}

// The reports of one call: exactly one is expected.
std::vector<Report> One(bool isSuccess, std::int64_t code, std::string errMsg)
{
    return {Report{isSuccess, code, std::move(errMsg)}};
}

// Both callbacks append to their own list, so a second report, or one sent to the wrong callback,
// stays visible to the test.
struct SmsReports : Runtime::API::ISMSCheck {
    std::vector<Report> requests;
    std::vector<Report> checks;
    void OnSmsRequestDone(bool ok, std::int64_t code, const std::string& msg) override { requests.push_back({ok, code, msg}); }
    void OnSmsCheckDone(bool ok, std::int64_t code, const std::string& msg) override { checks.push_back({ok, code, msg}); }
};

class CorvaleMailSmsTest : public CorvaleMailRig {
protected:
    void SetUp() override
    {
        CorvaleMailRig::SetUp();
        // The keys are static and would carry over into other tests, so they are set after the rig
        // is up and cleared before it goes down.
        CorvaleMailRuntime::SetSmsKeys({kRequestKey, kCheckKey});
    }
    void TearDown() override
    {
        CorvaleMailRuntime::SetSmsKeys({});
        CorvaleMailRig::TearDown();
    }

    // The one report of a code request (nothing when none came, or more than one).
    std::vector<Report> Send(const std::string& phone)
    {
        auto reports = std::make_shared<SmsReports>();
        client->SendVerificationPhoneMessage(phone, reports, "dev");
        WaitFor([&] { return !reports->requests.empty(); });
        // The wait above ends at the first report. Letting the workers run dry and stepping two
        // more frames gives a second report the chance to arrive, which the comparison with One()
        // would then reveal.
        workers.WaitIdle();
        harness.StepFrames(2);
        EXPECT_TRUE(reports->checks.empty());
        return reports->requests;
    }
    std::vector<Report> Check(const std::string& phone, const std::string& code)
    {
        auto reports = std::make_shared<SmsReports>();
        client->VerificationPhone(phone, code, reports);
        WaitFor([&] { return !reports->checks.empty(); });
        workers.WaitIdle();
        harness.StepFrames(2);
        EXPECT_TRUE(reports->requests.empty());
        return reports->checks;
    }
};

TEST_F(CorvaleMailSmsTest, BothRequestsAreSignedWithTheirKeyAndReportTheServicesAnswer)
{
    server->SetRoutes(
        {Route("POST", "/s/sms", 200, R"({"code":0})"), Route("POST", "/s/checksms", 200, R"({"code":0,"msg":"ok"})")});
    EXPECT_EQ(Send("13812345678"), One(true, 0, ""));
    EXPECT_EQ(server->Requests().back()["body"],
              std::string(R"({"phone":"13812345678","deviceId":"dev","gameVersion":"1.3.0","sign":")") + kRequestSign + R"("})");
    EXPECT_EQ(server->Requests().back()["headers"]["Content-Type"], "application/json");
    EXPECT_EQ(Check("13812345678", "123456"), One(true, 0, ""));
    // The order of the members is part of the comparison: here the sign stands before the code,
    // while in the first request it comes last.
    EXPECT_EQ(server->Requests().back()["body"],
              std::string(R"({"phone":"13812345678","sign":")") + kCheckSign + R"(","code":"123456"})");
    EXPECT_EQ(CorvaleMailRuntime::SmsRequestSign("13812345678", kRequestKey), kRequestSign);

    // The service's refusal, and every reply that is none.
    struct Answer {
        const char* what;
        Route route;
        Report report;
    };
    // Only the service's own refusal keeps its code and message. Replies that cannot be used all
    // become code 6 with one general message, even the status 500 whose body says code 0.
    const std::vector<Answer> answers = {
        {"the service's code", Route("POST", "", 200, R"({"code":12,"msg":"验证码错误"})"), {false, 12, "验证码错误"}},
        {"an error status", Route("POST", "", 500, R"({"code":0})"), {false, 6, "未知错误"}},
        {"an empty body", Route("POST", "", 200, ""), {false, 6, "未知错误"}},
        {"a body that is not JSON", Route("POST", "", 200, "<html>"), {false, 6, "未知错误"}},
        {"no answer in time", Route("POST", "", 200, R"({"code":0})", {}, false, 0.6), {false, 6, "未知错误"}},
        {"no Date header, which neither reads", Route("POST", "", 200, R"({"code":0})", {}, true), {true, 0, ""}},
    };
    for (const Answer& a : answers) {
        Route sms = a.route;
        // The answers are written without a path; each is copied and given both paths, so that the
        // two requests face the same reply.
        sms.path = "/s/sms";
        Route check = a.route;
        check.path = "/s/checksms";
        server->SetRoutes({sms, check});
        EXPECT_EQ(Send("13812345678"), std::vector<Report>{a.report}) << a.what;
        EXPECT_EQ(Check("13812345678", "123456"), std::vector<Report>{a.report}) << a.what;
    }
    ExpectNothingSecretLogged({kRequestKey, kCheckKey});
}

TEST_F(CorvaleMailSmsTest, ANumberOrCodeThatIsNoneAndMissingKeysAreRefusedBeforeAnyRequest)
{
    // Both routes would answer with success, so a number or code that slipped through would show
    // up as a good report and in the server's record.
    server->SetRoutes({Route("POST", "/s/sms", 200, R"({"code":0})"), Route("POST", "/s/checksms", 200, R"({"code":0})")});
    // A number is eleven digits and nothing else: ten, twelve, a country prefix or a space at the
    // end are refused. 10012345678 has the right length but a 0 in second place. The last entry
    // would add a field to the text that is signed.
    for (const char* phone : {"", "12345", "1381234567", "138123456789", "1381234567a", "+8613812345678", "13812345678 ",
                              "10012345678", "13812345678&key=x"}) {
        EXPECT_EQ(Send(phone), One(false, 6, "手机号码格式不正确")) << phone;
        EXPECT_EQ(Check(phone, "123456"), One(false, 6, "手机号码格式不正确")) << phone;
    }
    // Codes are plain ASCII digits, so the full-width ones at the end do not count, and the
    // thirteen digits before them are too many.
    for (const char* code : {"", "12a4", "12 34", "1234&key=x", "-123", "1234567890123", "１２３４"})
        EXPECT_EQ(Check("13812345678", code), One(false, 6, "验证码格式不正确")) << code;
    EXPECT_TRUE(Asked().empty());

    // Without both keys nothing is sent, and one line for each setting of them says what is missing.
    for (const CorvaleMailRuntime::SmsKeys& keys : {CorvaleMailRuntime::SmsKeys{}, CorvaleMailRuntime::SmsKeys{kRequestKey, ""},
                                                    CorvaleMailRuntime::SmsKeys{"", kCheckKey}}) {
        // Both requests fail in each of the three settings, even the one whose own key is present.
        CorvaleMailRuntime::SetSmsKeys(keys);
        EXPECT_EQ(Send("13812345678"), One(false, 6, "未知错误"));
        EXPECT_EQ(Check("13812345678", "123456"), One(false, 6, "未知错误"));
    }
    EXPECT_TRUE(Asked().empty());
    // Six calls under three settings give three lines: the message comes once per setting, not
    // once per call.
    EXPECT_EQ(Logged("the SMS verification is not configured"), 3);
    ExpectNothingSecretLogged({kRequestKey, kCheckKey, "13812345678"});

    // Both generations of the number pattern pass.
    EXPECT_TRUE(CorvaleMailRuntime::ValidPhone("19912345678"));
    EXPECT_TRUE(CorvaleMailRuntime::ValidPhone("14512345678"));
}

} // namespace
} // namespace CorvaleMail::Testing
