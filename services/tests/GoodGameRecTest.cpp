// The cross-promotion page on its real template, headless, against a loopback https server with its
// own test certificate: the list as items with icons, counts and tags, download links opened only
// for http and https, oversized icons refused, and every failed list leaving the page as it was.

#include "events/tests/PanelFixture.h"

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/tests/servers/TestServers.h"
#include "engine/thread/WorkerPool.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/core/Launcher.h"
#include "services/recommend/GoodGameRec.h"
#include "services/recommend/RecommendComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Halvek;
using namespace std::chrono_literals;
using CorvaleRecommend::Runtime::RecommendComponent;
using Engine::Testing::HttpTestServer;
using Route = HttpTestServer::Route;

namespace {

// Path from the page's own object down to the list content, ending in a slash so that an item's
// name can be appended. Find takes it as it stands, while Tap needs "GoodGameRec/" in front of it.
const std::string kContent = "Recommend/GameSView/Viewport/Content/";

// Reads in binary so that picture bytes arrive unchanged on every platform. A file that can't be
// opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The start of a PNG that says it is 4096 x 4096: refused before anything is decoded.
std::string HugePngHeader()
{
    // The explicit lengths here and below matter: several pieces hold zero bytes, at which a plain
    // C string would end.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // Width and height are each the big-endian bytes 00 00 10 00, which is 0x1000 = 4096. No pixel
    // data follows, so only a check of the header can tell the size.
    png += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\x10\0\0\0\x10\0\x08\x06\0\0\0", 13) + std::string(4, '\0');
    return png;
}

// Runs the page against a live local server. The component reaches its client, its opener and its
// host through static setters, so SetUp must install them before a page opens and TearDown must
// take them back before the objects behind them go away.
class GoodGameRecTest : public Halvek::Testing::PanelFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the harness it makes supplies the main queue and the
        // content folder used below.
        PanelFixture::SetUp();
        // The server must be up before the client is set up, since the CA file and the base
        // address are both asked of it. If this fails, SetUp ends here with the pool and the
        // client still null.
        ASSERT_TRUE(server.Start(dir.Path(), /*tls*/ true));
        // Replies are handed over through the app's main queue, so a callback runs only when the
        // harness steps, not as soon as a worker has finished.
        workers = std::make_unique<Engine::WorkerPool>(harness->GetApp().MainQueue(), 2);
        http = std::make_unique<Engine::HttpClient>(*workers);
        // The server signs with its own test certificate, which the client would otherwise refuse.
        http->SetCaFile(server.CaFile());
        RecommendComponent::SetHttpClient(http.get());
        RecommendComponent::SetUrlOpener(&urls);
        RecommendComponent::SetServiceHost(server.BaseUrl());
        iconBytes = ReadFile(harness->ContentDir() / "Sprites" / "Icon_PromoScore.png");
        // The bodies are empty because the bytes come later through Store: a PUT to a path
        // supplies what the GET of the same path returns. The routes have to be set before the two
        // Store calls below.
        routes = {Route("PUT", "/icons/score.png", 200, "", {}, false, 0, true),
                  Route("GET", "/icons/score.png", 200, "", {}, false, 0, true),
                  Route("PUT", "/icons/huge.png", 200, "", {}, false, 0, true),
                  Route("GET", "/icons/huge.png", 200, "", {}, false, 0, true)};
        server.SetRoutes(routes);
        Store("/icons/score.png", iconBytes);
        Store("/icons/huge.png", HugePngHeader());
    }
    void TearDown() override
    {
        // Let the workers finish before the component loses its client. The check is for a SetUp
        // that stopped before the pool was made.
        if (workers) workers->WaitIdle();
        RecommendComponent::SetHttpClient(nullptr);
        RecommendComponent::SetUrlOpener(nullptr);
        RecommendComponent::SetServiceHost({});
        PanelFixture::TearDown();
        // The client was built over the pool, so it goes first. Both outlive the base's TearDown,
        // during which a page may still be open.
        http.reset();
        workers.reset();
    }

    // Uploads a picture and waits for the outcome. The callback writes to a local by reference,
    // which holds because waiting for the workers and then stepping once delivers it before this
    // method returns.
    void Store(const std::string& path, const std::string& bytes)
    {
        bool stored = false;
        http->Put(server.BaseUrl() + path, bytes, std::string("image/png"), 5000ms,
                  [&stored](Engine::HttpResponse r) { stored = r.Ok(); });
        workers->WaitIdle();
        Step(1);
        ASSERT_TRUE(stored) << path;
    }
    // The list reply served from now on, beside the icons.
    void ServeList(int status, const std::string& body, double delaySeconds = 0)
    {
        // Works on a copy, so each call replaces the previous list reply and the icon routes in
        // the member stay as SetUp left them.
        std::vector<Route> all = routes;
        all.emplace_back("POST", "/listGames", status, body, std::vector<std::pair<std::string, std::string>>{}, false,
                         delaySeconds);
        server.SetRoutes(all);
    }
    // The list request, then the icon requests it starts, each answered on the main thread.
    void Settle()
    {
        // One round delivers the list reply, whose handler asks for the icons; the next delivers
        // the icons; the third is spare. Waiting for the workers comes before stepping because the
        // step is what runs the callbacks. With a delayed reply the wait lasts until it arrives or
        // times out.
        for (int round = 0; round < 3; ++round) {
            workers->WaitIdle();
            Step(2);
        }
    }
    // Opens the page, lets its requests finish and steps past the fade. It returns null if the
    // page didn't appear, so callers assert on the result before using Page or Item.
    GoodGameRec* Open()
    {
        UI().Open<GoodGameRec>(Halvek::Testing::OpenMode::Cover, {});
        harness->StepUntil([this] { return UI().Get<GoodGameRec>() != nullptr; }, 30, "the page to open");
        Settle();
        // The extra 0.05 s keeps the fade from being caught on its last frame.
        StepSeconds(GoodGameRec::kFadeDura + 0.05f);
        return UI().Get<GoodGameRec>();
    }
    // Closes as a player would and waits until the page is no longer registered, so that the next
    // Open really is a new opening.
    void CloseByTheControl()
    {
        ASSERT_TRUE(Tap("GoodGameRec/Recommend/Close")) << driver->LastFailure();
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GoodGameRec>() == nullptr; }, 60, "the page to close"));
    }
    // Only for use while the page is open: the lookup isn't checked for null.
    Engine::GameObject* Page() { return UI().Get<GoodGameRec>()->SceneObject(); }
    Engine::GameObject* Item(int i) { return Page()->Find(kContent + "RecommendItem_" + std::to_string(i)); }
    // The names of the items shown, top to bottom.
    std::vector<std::string> Shown()
    {
        std::vector<std::string> names;
        // Hidden children are skipped because surplus items from a longer earlier list stay under
        // the content, merely inactive. Counting children would therefore overstate the list.
        for (Engine::GameObject* child : Page()->Find("Recommend/GameSView/Viewport/Content")->Children())
            if (child->ActiveSelf()) names.push_back(Text(child, "GroupTxt/Name"));
        return names;
    }
    static std::string Text(Engine::GameObject* item, const std::string& path)
    {
        Engine::GameObject* o = item->Find(path);
        auto* t = o != nullptr ? o->GetComponent<Engine::TextGraphic>() : nullptr;
        return t != nullptr ? t->text : "<none>";
    }
    // Looks at the object's own flag, not its parents', and counts a missing object as inactive.
    static bool Active(Engine::GameObject* item, const std::string& path)
    {
        Engine::GameObject* o = item->Find(path);
        return o != nullptr && o->ActiveSelf();
    }
    // Counts over everything the server has received since it started, across changes of routes.
    // The method has to match too, because the uploads in Store use the same paths as the icon
    // downloads.
    std::size_t Requests(const std::string& method, const std::string& path)
    {
        std::size_t n = 0;
        for (const auto& r : server.Requests())
            if (r["method"] == method && r["path"] == path) ++n;
        return n;
    }
    // Joins JSON by hand without escaping, so names, links and counts must hold no quotes or
    // backslashes. The icon is a path on the test server, and the tags are passed as ready JSON
    // array text such as ["a", "b"].
    std::string Game(const std::string& name, const std::string& icon, const std::string& link, const std::string& players,
                     const std::string& tags)
    {
        return R"({"game": ")" + name + R"(", "downloadURL": ")" + link + R"(", "gameIcon": ")" + server.BaseUrl() + icon +
            R"(", "gameDes": ")" + name + R"(的简介", "subDes": "角色扮演", "gameTags": )" + tags +
            R"(, "channelRate": "9.1", "channelPlayer": ")" + players + R"("})";
    }
    // The first game has everything in order; the second has an oversized icon, a script link, no
    // player count and no tags. One reply thus covers both the filled and the refused form of each
    // part.
    std::string TwoGames()
    {
        return R"({"code": 0, "msg": [)" +
            Game("山海行", "/icons/score.png", "https://games.example/shanhai", "12345", R"(["休闲", "益智"])") + ", " +
            Game("云中棋", "/icons/huge.png", "javascript:alert(1)", "", "[]") + "]}";
    }

    // Declared before the server that works in it, so it is destroyed after the server.
    Engine::Testing::TempDir dir{"halvek-promo"};
    HttpTestServer server;
    std::vector<Route> routes;
    std::unique_ptr<Engine::WorkerPool> workers;
    std::unique_ptr<Engine::HttpClient> http;
    // Only records the addresses it is given, which lets the tests compare them without starting a
    // browser.
    Engine::UrlOpener urls{Engine::UrlOpener::Mode::Record};
    std::string iconBytes;
};

TEST_F(GoodGameRecTest, TheListBecomesOneItemPerGameAndOnlyAWebLinkOpens)
{
    ServeList(200, TwoGames());
    ASSERT_NE(Open(), nullptr);

    const auto requests = server.Requests();
    ASSERT_EQ(Requests("POST", "/listGames"), 1u);
    for (const auto& r : requests) {
        // The log also holds the icon uploads and downloads, which carry no form body.
        if (r["path"] != "/listGames") continue;
        EXPECT_EQ(r["body"], "game=Halvek&channel=" + Corvale::Framework::Runtime::Launcher::CurrentChannel());
        EXPECT_NE(r["headers"]["Content-Type"].get<std::string>().find("application/x-www-form-urlencoded"), std::string::npos);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"山海行", "云中棋"}));

    Engine::GameObject* first = Item(0);
    EXPECT_EQ(Text(first, "GroupTxt/Desc"), "山海行的简介");
    EXPECT_EQ(Text(first, "GroupTxt/ScoreAndDesc/Desc"), "角色扮演");
    EXPECT_EQ(Text(first, "GroupTxt/ScoreAndDesc/ScoreIcon/Score"), "9.1");
    // The count is sent as the string "12345" and shown with a thousands separator; a short one
    // such as "7" stays as it is.
    EXPECT_EQ(Text(first, "DownAndView/View"), "12,345");
    EXPECT_TRUE(Active(first, "DownAndView/View"));
    EXPECT_TRUE(Active(first, "GroupTxt/Tags"));
    EXPECT_EQ(Text(first, "GroupTxt/Tags/Tag/Text"), "休闲");
    // The first tag uses the object Tag and the second a numbered sibling, Tag_1.
    EXPECT_EQ(Text(first, "GroupTxt/Tags/Tag_1/Text"), "益智");
    auto* icon = first->Find("Icon")->GetComponent<Engine::Image>();
    EXPECT_TRUE(icon->Enabled());
    ASSERT_NE(icon->GetSprite(), nullptr);
    // The width of the real picture, which proves that the downloaded bytes were decoded and not
    // some placeholder shown.
    EXPECT_EQ(icon->GetSprite()->Width(), 64);
    EXPECT_FALSE(Active(first, "Load"));

    // An empty count and no tags hide both; an icon that says it is 4096 pixels wide is never decoded,
    // and the item shows its empty icon frame instead of a loading mark.
    Engine::GameObject* second = Item(1);
    EXPECT_FALSE(Active(second, "DownAndView/View"));
    EXPECT_FALSE(Active(second, "GroupTxt/Tags"));
    EXPECT_FALSE(second->Find("Icon")->GetComponent<Engine::Image>()->Enabled());
    EXPECT_FALSE(Active(second, "Load"));

    std::vector<std::string> clicked;
    // The event reports both taps. That shows the second button was reached, so the missing
    // address below comes from the check on the link and not from a tap that went astray.
    Page()->GetComponentInChildren<RecommendComponent>()->ClickEvent = [&](const std::string& game) { clicked.push_back(game); };
    ASSERT_TRUE(Tap("GoodGameRec/" + kContent + "RecommendItem_0/Download")) << driver->LastFailure();
    ASSERT_TRUE(Tap("GoodGameRec/" + kContent + "RecommendItem_1/Download")) << driver->LastFailure();
    EXPECT_EQ(clicked, (std::vector<std::string>{"山海行", "云中棋"}));
    EXPECT_EQ(urls.Opened(), std::vector<std::string>{"https://games.example/shanhai"}) << "a script link is never opened";
}

// Opens the page three times with two games, one and none, so that the items must be reused and
// the spare ones hidden.
TEST_F(GoodGameRecTest, ReopeningReusesTheItemsAndTheCachedIcons)
{
    ServeList(200, TwoGames());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Requests("GET", "/icons/score.png"), 1u);
    CloseByTheControl();

    // Fewer games than before: the surplus item is hidden, the icon comes from the cache at once.
    ServeList(200,
              R"({"code": 0, "msg": [)" + Game("山海行", "/icons/score.png", "https://games.example/shanhai", "7", "[]") + "]}");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"山海行"});
    // The list is asked for anew at each opening; only the icons are kept.
    EXPECT_EQ(Requests("POST", "/listGames"), 2u);
    EXPECT_EQ(Requests("GET", "/icons/score.png"), 1u) << "no second request for a cached icon";
    EXPECT_TRUE(Item(0)->Find("Icon")->GetComponent<Engine::Image>()->Enabled());
    EXPECT_EQ(Text(Item(0), "DownAndView/View"), "7");
    CloseByTheControl();

    // A valid reply with an empty list does clear the page, unlike the failed replies in the next
    // test.
    ServeList(200, R"({"code": 0, "msg": []})");
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(GoodGameRecTest, AFailedListLeavesThePageAsItWas)
{
    // A good opening first, so that there are two items for the failures to leave alone.
    ServeList(200, TwoGames());
    ASSERT_NE(Open(), nullptr);
    CloseByTheControl();

    struct Case {
        const char* name;
        int status;
        std::string body;
        double delaySeconds;
    };
    // Where a body can be read as a list it is an empty one, so applying it by mistake would clear
    // the two names and fail the check.
    const Case cases[] = {
        {"an error status", 500, R"({"code": 0, "msg": []})", 0},
        {"not JSON", 200, "<html>busy</html>", 0},
        {"a code that is not 0", 200, R"({"code": 3, "msg": []})", 0},
        {"msg not a list", 200, R"({"code": 0, "msg": "none"})", 0},
        {"no answer within the time-out", 200, R"({"code": 0, "msg": []})", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServeList(c.status, c.body, c.delaySeconds);
        UI().Open<GoodGameRec>(Halvek::Testing::OpenMode::Cover, {});
        ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GoodGameRec>() != nullptr; }, 30, "the page to open"));
        RecommendComponent* recommend = Page()->GetComponentInChildren<RecommendComponent>();
        // The page asked at opening; the time-out case gives it one second instead of ten.
        recommend->m_timeOut = 1;
        if (c.delaySeconds > 0) {
            // The request made at opening started with the longer time-out, so it is dropped and a
            // new one made under one second. The reply takes three, so the time-out comes first.
            recommend->CancelWebRequest();
            recommend->QueryRecommendCorvaleGames().Forget();
        }
        Settle();
        // A failure must also end the request, not just leave the items alone.
        EXPECT_FALSE(recommend->IsRequesting());
        EXPECT_EQ(Shown(), (std::vector<std::string>{"山海行", "云中棋"}));
        // The page and its component are reused at the next opening, so the changed time-out would
        // carry over into it.
        recommend->m_timeOut = 10;
        CloseByTheControl();
    }
}

TEST_F(GoodGameRecTest, ClosingThePageDropsTheRequestUnderWay)
{
    // The two-second delay keeps the request pending while the page opens and closes, which is
    // also why this test doesn't use Open: its Settle would wait for the reply.
    ServeList(200, TwoGames(), 2);
    UI().Open<GoodGameRec>(Halvek::Testing::OpenMode::Cover, {});
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GoodGameRec>() != nullptr; }, 30, "the page to open"));
    RecommendComponent* recommend = Page()->GetComponentInChildren<RecommendComponent>();
    EXPECT_TRUE(recommend->IsRequesting());
    // Sending false starts the closing without a tap on the control.
    UI().SendUIMessage("GoodGameRecShowInfoAni", false);
    ASSERT_TRUE(harness->StepUntil([this] { return UI().Get<GoodGameRec>() == nullptr; }, 60, "the page to close"));
    EXPECT_FALSE(recommend->IsRequesting());
    // Waits out the delayed reply, so that a handler still attached would have its chance to run.
    Settle();
    // Handling the list would have started this download, so its absence shows the reply was
    // dropped.
    EXPECT_EQ(Requests("GET", "/icons/score.png"), 0u) << "the late reply fills nothing";
}

TEST_F(GoodGameRecTest, NothingIsAskedWithoutAHost)
{
    // Takes back the host that SetUp installed. The list is still served, so the missing request
    // comes from the component and not from the server.
    RecommendComponent::SetServiceHost({});
    ServeList(200, TwoGames());
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Requests("POST", "/listGames"), 0u);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(harness->Log().Contains("the cross-promotion list is not configured"));
}

TEST_F(GoodGameRecTest, TheMakersGames)
{
    // The reference picture contains the texts, so without a font it couldn't match.
    if (!HasFont()) GTEST_SKIP() << "no font to draw the texts with";
    ServeList(200, TwoGames());
    ASSERT_NE(Open(), nullptr);
    ExpectMatchesReference("GoodGameRec");
}

// Needs neither the fixture nor a server: DecodeIcon is static and works on bytes alone.
TEST(RecommendComponentIcon, APictureIsRefusedBeforeDecodingWhenItIsNotASmallPngOrJpeg)
{
    const std::string png = ReadFile(std::filesystem::path(HALVEK_CONTENT_DIR) / "Sprites" / "Icon_PromoScore.png");
    // A JPEG whose frame header says 4096 x 4096, after an APP0 segment.
    std::string hugeJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    // Height and width are each the bytes 10 00, again 4096. The frame header comes after another
    // segment, so the size has to be searched for and not read at a fixed place.
    hugeJpeg += std::string("\xFF\xC0\x00\x11\x08\x10\x00\x10\x00\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
    struct Case {
        const char* name;
        std::string bytes;
        bool accepted;
    };
    // The padded PNG still says 64 pixels in its header, so only its length can refuse it:
    // kMaxIconBytes of padding on top of the picture is always over the cap.
    const Case cases[] = {
        {"a 64-pixel PNG", png, true},
        {"a PNG that says 4096 pixels", HugePngHeader(), false},
        {"a JPEG that says 4096 pixels", hugeJpeg, false},
        {"a small PNG beyond the byte cap", png + std::string(RecommendComponent::kMaxIconBytes, '\0'), false},
        {"neither PNG nor JPEG", "GIF89a\x01\x00\x01\x00", false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        // A null sprite means refused.
        const auto sprite = RecommendComponent::DecodeIcon("icon", c.bytes);
        EXPECT_EQ(sprite != nullptr, c.accepted) << c.name;
        if (sprite) {
            EXPECT_EQ(sprite->Width(), 64) << c.name;
        }
    }
}

// Draws the line between what is tolerated and what voids the reply. A missing code reads as 0,
// missing texts read as empty, and a tag that isn't a string is left out, so ["a", 3] becomes just
// "a".
TEST(RecommendData, MissingMembersReadEmptyAndAWrongShapeIsNoReply)
{
    const auto data = CorvaleRecommend::Runtime::RecommendData::Parse(R"({"msg": [{"game": "棋", "gameTags": ["a", 3]}]})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->code, 0);
    ASSERT_EQ(data->msg.size(), 1u);
    EXPECT_EQ(data->msg[0].game, "棋");
    EXPECT_EQ(data->msg[0].downloadURL, "");
    EXPECT_EQ(data->msg[0].channelPlayer, "");
    EXPECT_EQ(data->msg[0].gameTags, std::vector<std::string>{"a"});
    // In turn: a root that isn't an object, a code given as text, a list entry that isn't an
    // object, and broken JSON. Each gives no data at all rather than a partly filled result.
    for (const char* bad : {"[]", R"({"code": "0"})", R"({"msg": [1]})", "{"})
        EXPECT_FALSE(CorvaleRecommend::Runtime::RecommendData::Parse(bad)) << bad;
}

} // namespace
