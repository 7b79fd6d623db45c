/*
 * Checks how the UI form table is read from JSON text and looked up by panel name. Each test gives
 * FromJson a literal document, a file name and a list for the faults, then examines the returned
 * table and the list together. Faults turns the errors into strings that compare easily and checks
 * their file name on the way. A root that is not an object yields no table; the other faulty
 * documents are reported and still yield one.
 */
#include "framework/ui/UIFormSettingAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Varnholt {
namespace {

// "pointer: message" for each fault, all of them naming the file they were read from.
std::vector<std::string> Faults(const std::vector<Engine::DataError>& errors)
{
    std::vector<std::string> out;
    for (const Engine::DataError& e : errors) {
        // This has to be the non-fatal form: ASSERT_EQ returns without a value, which does not
        // compile in a function that returns a vector.
        EXPECT_EQ(e.file, "UI/UIFormSetting.json");
        out.push_back(e.location + ": " + e.message);
    }
    return out;
}

TEST(UIFormSettingAsset, ReadsTheEntriesInOrderAndFindsTheFirstForAName)
{
    std::vector<Engine::DataError> faults;
    const auto setting = UIFormSettingAsset::FromJson(R"({"$class": "UIFormSetting", "UICanvasSorts": [
        {"UIName": "TipPanel", "Notes": "on top", "UISort": 9000},
        {"UIName": "DialogPanel", "UISort": 6500},
        {"UIName": "TipPanel", "UISort": 1}]})",
                                                      "UI/UIFormSetting.json", &faults);
    ASSERT_TRUE(setting);
    EXPECT_TRUE(faults.empty());
    ASSERT_EQ(setting->UICanvasSorts.size(), 3u);
    EXPECT_EQ(setting->UICanvasSorts[0].Notes, "on top");
    EXPECT_EQ(setting->UICanvasSorts[1].UISort, 6500);
    // TipPanel stands at index 0 with 9000 and again at index 2 with 1, so 9000 proves that the
    // first match wins.
    const Halvek::Config::UISortPara* tip = UIFormSettingAsset::Find(*setting, "TipPanel");
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->UISort, 9000);
    EXPECT_EQ(UIFormSettingAsset::Find(*setting, "GuidePanel"), nullptr);
}

// A bad value is a fault with its JSON pointer and keeps its default; the rest of the table is read.
TEST(UIFormSettingAsset, FaultsNameTheFieldAndKeepTheRest)
{
    struct Case {
        const char* json;
        // Compared as a whole list, so the number and order of the faults count as well as their
        // text.
        std::vector<std::string> faults;
        // Elements left in the array after reading. The element 7 is a fault but keeps its slot,
        // so that case expects 2.
        std::size_t entries;
        int firstSort; // UISort of the first entry after reading
    };
    const Case cases[] = {
        {R"({"UICanvasSorts": [{"UIName": "A", "UISort": "high"}, {"UIName": "B", "UISort": 3}]})",
         {"/UICanvasSorts/0/UISort: expected an integer, found string"},
         2,
         0},
        {R"({"UICanvasSorts": [{"UIName": "A", "UISort": 4, "Sort": 5}], "Extra": 1})",
         {"/UICanvasSorts/0/Sort: unknown field", "/Extra: unknown field"},
         1,
         4},
        {R"({"UICanvasSorts": [{"UIName": "A", "UISort": 3000000000}]})",
         {"/UICanvasSorts/0/UISort: integer out of range"},
         1,
         0},
        {R"({"$class": "TitleConfig", "UICanvasSorts": [{"UIName": "A", "UISort": 2}]})",
         {"/: the asset is read as UIFormSetting, not TitleConfig"},
         1,
         2},
        {R"({"UICanvasSorts": [7, {"UIName": "B", "UISort": 3}]})", {"/UICanvasSorts/0: expected an object"}, 2, 0},
        {R"({"UICanvasSorts": {"UIName": "A"}})", {"/UICanvasSorts: expected an array, found object"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<Engine::DataError> faults;
        const auto setting = UIFormSettingAsset::FromJson(c.json, "UI/UIFormSetting.json", &faults);
        ASSERT_TRUE(setting);
        EXPECT_EQ(Faults(faults), c.faults);
        // Fatal, because the index below would run past the end of a shorter array.
        ASSERT_EQ(setting->UICanvasSorts.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(setting->UICanvasSorts[0].UISort, c.firstSort);
        }
    }
    std::vector<Engine::DataError> faults;
    EXPECT_FALSE(UIFormSettingAsset::FromJson("[1, 2]", "UI/UIFormSetting.json", &faults));
    EXPECT_EQ(Faults(faults), std::vector<std::string>{"/: not a JSON object"});
}

} // namespace
} // namespace Varnholt
