/*
 * Builds small forms from JSON templates and works them by path through a UiDriver, mainly to pin
 * down when a click counts as reaching a widget that something else covers. The App comes first,
 * then the UiSystem on it, then the driver on both; a form is instantiated before its paths are
 * looked up. Results show up in the driver's return values, in the handlers that ran, and in the
 * failure text or the log.
 */
#include "engine/testing/UiDriver.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTemplate.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Engine;
using nlohmann::json;

namespace {

// A cover that hands the taps inside a rectangle of the canvas on to a widget, as a tutorial's mask does.
class HoleRelay final : public ComponentOf<HoleRelay>, public ITapRelay {
public:
    // The edges belong to the hole. The result can be null inside it too, while no target is set,
    // and that means no relay.
    GameObject* TapRelayedTo(Vector2 p) const override
    {
        return p.x >= hole.x && p.x <= hole.XMax() && p.y >= hole.y && p.y <= hole.YMax() ? to : nullptr;
    }
    std::string TypeName() const override { return "HoleRelay"; }
    Rect hole;
    GameObject* to = nullptr;
};

TEST(UiDriver, AClickPassesACoverThatRelaysTheTapToTheWidgetOrShowsItThere)
{
    App app;
    UiSystem ui(app);
    Testing::UiDriver driver(app, ui);
    // Cover is the last child and fills the form, so it lies over both buttons. Its Copy has the
    // same rectangle as Ok and is no raycast target, so a tap there lands on Cover itself.
    const json j = json::parse(R"({
      "name": "Form",
      "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Ok", "rect": { "sizeDelta": [300, 100], "anchoredPosition": [0, -200] },
          "components": [ { "type": "Image" }, { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "Image" } ] } ] },
        { "name": "Other", "rect": { "sizeDelta": [300, 100], "anchoredPosition": [0, 300] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Cover", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          "components": [ { "type": "Image" }, { "type": "Button" } ],
          "children": [ { "name": "Copy", "rect": { "sizeDelta": [300, 100], "anchoredPosition": [0, -200] },
                          "components": [ { "type": "Image", "raycastTarget": false } ] } ] }
      ]
    })");
    auto form = UiTemplate::FromJson(j, "form");
    GameObject* root = form->Instantiate();
    int okClicks = 0, coverTaps = 0;
    root->Find("Ok")->GetComponent<Button>()->OnClick().AddListener([&] { ++okClicks; });
    root->Find("Cover")->GetComponent<Button>()->OnClick().AddListener([&] { ++coverTaps; });
    auto* relay = root->Find("Cover")->AddComponent<HoleRelay>();
    const Vector2 ok = *driver.CenterOf("Form/Ok");
    // Half of Ok's 300 by 100 is taken off its centre, which makes the hole exactly Ok's
    // rectangle.
    relay->hole = {ok.x - 150.f, ok.y - 50.f, 300.f, 100.f};

    struct Case {
        const char* to; // what the cover performs a tap in the hole on
        const char* widget;
        bool reaches;
    };
    // Label counts as reached because its parent is the relay's target. Other's centre is 500
    // units from Ok's, while the hole reaches only 50 up and down from its own.
    const Case cases[] = {
        {"Form/Ok", "Form/Ok", true},
        {"Form/Ok", "Form/Ok/Label", true}, // what the cover shows there
        {"Form/Cover/Copy", "Form/Cover/Copy", true},
        {"Form/Cover/Copy", "Form/Ok", true},     // what the cover shows there
        {"Form/Cover/Copy", "Form/Other", false}, // outside the hole
        {nullptr, "Form/Ok", false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.to ? c.to : "no relay") + " / " + c.widget);
        relay->to = c.to ? app.GetWorld().FindActive(c.to) : nullptr;
        // Only the cover's count starts over for each case; okClicks runs on, so its 0 holds for
        // the whole table.
        coverTaps = 0;
        EXPECT_EQ(driver.Click(c.widget), c.reaches) << driver.LastFailure();
        if (!c.reaches) {
            EXPECT_NE(driver.LastFailure().find("covered by /Form/Cover"), std::string::npos) << driver.LastFailure();
        }
        // The press itself lands on the cover, which does with it what it does; the widget under it never acts.
        EXPECT_EQ(coverTaps, c.reaches ? 1 : 0);
        EXPECT_EQ(okClicks, 0);
    }
}

TEST(UiDriver, ClicksTypesReadsAndTakesScreenshotsByPath)
{
    App app;
    UiSystem ui(app);
    Testing::UiDriver driver(app, ui);
    // Cover starts inactive, centred on Ok and larger than it, so the first click on Ok works and
    // the same click is refused once Cover is active.
    const json j = json::parse(R"({
      "name": "Form",
      "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
      "components": [ { "type": "Canvas" } ],
      "children": [
        { "name": "Name", "rect": { "sizeDelta": [600, 100], "anchoredPosition": [0, 200] },
          "components": [ { "type": "Image" }, { "type": "InputField", "textComponent": "Label", "characterLimit": 6 } ],
          "children": [ { "name": "Label", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                          "components": [ { "type": "Text", "fontSize": 40 } ] } ] },
        { "name": "Ok", "rect": { "sizeDelta": [300, 100], "anchoredPosition": [0, -200] },
          "components": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Cover", "active": false, "rect": { "sizeDelta": [400, 200], "anchoredPosition": [0, -200] },
          "components": [ { "type": "Image" } ] },
        { "name": "Status", "components": [ { "type": "Text", "text": "等待" } ] }
      ]
    })");
    auto form = UiTemplate::FromJson(j, "form");
    GameObject* root = form->Instantiate();
    // The handler leaves its mark in Status, so reading the text before and after the click shows
    // that it ran.
    Bind<Button>(root, "Ok")->OnClick().AddListener([&] { Bind<Text>(root, "Status")->SetText("已确认"); });

    // Three characters fit the limit of 6, though they take nine bytes in UTF-8, so the limit
    // can't be counting bytes.
    EXPECT_TRUE(driver.Type("Form/Name", "孙悟空"));
    EXPECT_EQ(driver.ReadText("Form/Name/Label"), "孙悟空");
    EXPECT_EQ(driver.ReadText("Form/Status"), "等待");
    EXPECT_TRUE(driver.Click("Form/Ok"));
    EXPECT_EQ(driver.ReadText("Form/Status"), "已确认");

    LogCapture log;
    EXPECT_FALSE(driver.Click("Form/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI driver: cannot click \"Form/Missing\": no such active object"));
    root->Find("Cover")->SetActive(true);
    EXPECT_FALSE(driver.Click("Form/Ok"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI driver: cannot click \"Form/Ok\": covered by /Form/Cover"));
    // A cover that takes the tap itself (a tutorial's mask) is tapped where the widget shows through it;
    // a cover that is not on top there is refused.
    int coverTaps = 0;
    root->Find("Cover")->AddComponent<Button>()->OnClick().AddListener([&] { ++coverTaps; });
    EXPECT_TRUE(driver.ClickThrough("Form/Ok", "Form/Cover"));
    EXPECT_EQ(coverTaps, 1);
    // Name is centred 400 units from Ok, so it isn't what a tap on Ok would meet; the click is
    // refused without a tap on Cover, and coverTaps stays at 1.
    EXPECT_FALSE(driver.ClickThrough("Form/Ok", "Form/Name"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "UI driver: cannot click \"Form/Ok\" through \"Form/Name\": the tap reaches /Form/Cover"));
    EXPECT_EQ(coverTaps, 1);

    const auto file = std::filesystem::temp_directory_path() / "halvek_ui_driver_shot.png";
    ASSERT_TRUE(driver.Screenshot(file));
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    // IMG_Load gives null on failure, and the fatal assertion leaves the test before the surface
    // is read. A loaded surface belongs to the caller, who must free it.
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
}

} // namespace
