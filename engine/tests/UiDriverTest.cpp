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

TEST(UiDriver, ClicksTypesReadsAndTakesScreenshotsByPath)
{
    App app;
    UiSystem ui(app);
    Testing::UiDriver driver(app, ui);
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
    Bind<Button>(root, "Ok")->OnClick().AddListener([&] { Bind<Text>(root, "Status")->SetText("已确认"); });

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
    EXPECT_FALSE(driver.ClickThrough("Form/Ok", "Form/Name"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "UI driver: cannot click \"Form/Ok\" through \"Form/Name\": the tap reaches /Form/Cover"));
    EXPECT_EQ(coverTaps, 1);

    const auto file = std::filesystem::temp_directory_path() / "halvek_ui_driver_shot.png";
    ASSERT_TRUE(driver.Screenshot(file));
    SDL_Surface* shot = IMG_Load(file.string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 1080);
    EXPECT_EQ(shot->h, 1920);
    SDL_FreeSurface(shot);
    std::filesystem::remove(file);
}

} // namespace
