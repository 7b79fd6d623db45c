// A mail's attachment text: what the mail item decodes from it, and what the authoring tool writes.

#include "services/mail/MailReward.h"
#include "services/mail/MailItemInfoToJson.h"

#include <gtest/gtest.h>

#include <string>

using Halvek::Config::ItemType;
using Halvek::Config::RewardType;
using Halvek::Logic::ConsumablesType;
using Halvek::UI::MailReward;

namespace {

// One attachment text with the state a new MailReward must show after decoding it. isObject is the
// value expected from Decode: it says whether the text was a JSON object, not whether a key in it
// was understood, so "{}" still expects true.
struct DecodeCase {
    const char* what;
    const char* text;
    bool isObject;
    RewardType rewardType;
    int count;
    ConsumablesType consumablesType;
    ItemType itemType;
    int itemId;
};

// Every case starts from a freshly made item: Item, count 0, the first item and consumable kinds, id 0.
const DecodeCase kDecodeCases[] = {
    {"soul score", R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})", true, RewardType::Consumables, 500,
     ConsumablesType::Soul, ItemType::RestDrop, 0},
    {"an item", R"({"RewardType":"Item","Count":"2","ItemType":"Equip","Id":"15"})", true, RewardType::Item, 2,
     ConsumablesType::Money, ItemType::Equip, 15},
    {"a count that is a JSON number", R"({"RewardType":"Item","Count":5,"ItemType":"Equip","Id":"15"})", true, RewardType::Item,
     0, ConsumablesType::Money, ItemType::Equip, 15},
    {"members by their number", R"({"RewardType":"1","Count":"3","ConsumablesType":"1"})", true, RewardType::Consumables, 3,
     ConsumablesType::WishPower, ItemType::RestDrop, 0},
    {"a number past the last member", R"({"RewardType":"7","Count":"3"})", true, RewardType::Item, 3, ConsumablesType::Money,
     ItemType::RestDrop, 0},
    {"names of no member, a count that is no integer", R"({"RewardType":"Gold","Count":"2.5","ItemType":"Sword","Id":"x"})", true,
     RewardType::Item, 0, ConsumablesType::Money, ItemType::RestDrop, 0},
    {"keys in another case", R"({"rewardType":"Consumables","count":"9","ConsumablesType":"Soul"})", true, RewardType::Item, 0,
     ConsumablesType::Money, ItemType::RestDrop, 0},
    {"item keys beside a consumable", R"({"RewardType":"Consumables","Count":"1","ItemType":"Equip","Id":"4"})", true,
     RewardType::Consumables, 1, ConsumablesType::Money, ItemType::RestDrop, 0},
    {"an empty object", "{}", true, RewardType::Item, 0, ConsumablesType::Money, ItemType::RestDrop, 0},
    {"no attachment", "", false, RewardType::Item, 0, ConsumablesType::Money, ItemType::RestDrop, 0},
    {"text that is not JSON", "500 soul", false, RewardType::Item, 0, ConsumablesType::Money, ItemType::RestDrop, 0},
    {"a JSON array", R"(["RewardType","Consumables"])", false, RewardType::Item, 0, ConsumablesType::Money, ItemType::RestDrop,
     0},
};

// A value counts when its key matches by case and the value is a JSON string: "Count":5 leaves the
// count at 0. An enum is taken by name or by number, so "1" gives Consumables, while "7" is out of
// range and leaves Item. RewardType also decides which other keys apply: ItemType and Id are
// ignored beside Consumables, and with the key misspelt as rewardType the kind stays Item, so
// "ConsumablesType":"Soul" is ignored too.
TEST(MailReward, DecodesEachKnownKeyWithAStringValueAndLeavesTheRest)
{
    for (const DecodeCase& c : kDecodeCases) {
        MailReward reward;
        // EXPECT lets the loop go on after a mismatch, so one run shows every failing case, named
        // by its what text.
        EXPECT_EQ(reward.Decode(c.text), c.isObject) << c.what;
        EXPECT_EQ(reward.rewardType, c.rewardType) << c.what;
        EXPECT_EQ(reward.count, c.count) << c.what;
        EXPECT_EQ(reward.consumablesType, c.consumablesType) << c.what;
        EXPECT_EQ(reward.itemType, c.itemType) << c.what;
        EXPECT_EQ(reward.itemId, c.itemId) << c.what;
    }
}

TEST(MailReward, LogsEveryDecodedValueByName)
{
    MailReward reward;
    ASSERT_TRUE(reward.Decode(R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})"));
    // All five values are logged whatever the kind, so a consumable still shows the default item
    // type and id. The comparison fixes the order as well. The extra parentheses keep the commas
    // of the braced list from splitting the macro's arguments.
    EXPECT_EQ(reward.LogLines(),
              (std::vector<std::string>{"curRewardType is :Consumables", "curItemType is :RestDrop",
                                        "curConsumablesType is :Soul", "curItemId is :0", "count is :500"}));
}

TEST(MailItemInfoToJson, WritesTheAttachmentOfEachKindWithStringValuesInItsKeyOrder)
{
    // Every case fills both the item and the consumable fields, so the expected text shows that
    // the group not chosen by rewardType is left out.
    struct Case {
        RewardType rewardType;
        ItemType itemType;
        ConsumablesType consumablesType;
        int id;
        int count;
        const char* text;
    };
    const Case cases[] = {
        {RewardType::Item, ItemType::Equip, ConsumablesType::Soul, 15, 2,
         R"({"RewardType":"Item","Count":"2","ItemType":"Equip","Id":"15"})"},
        {RewardType::Consumables, ItemType::Equip, ConsumablesType::Soul, 15, 500,
         R"({"RewardType":"Consumables","Count":"500","ConsumablesType":"Soul"})"},
        {RewardType::Item, ItemType::RouletteEquip, ConsumablesType::Money, 0, -3,
         R"({"RewardType":"Item","Count":"-3","ItemType":"RouletteEquip","Id":"0"})"},
    };
    // One tool serves all the cases, so DicToJson has to replace the text of the previous call;
    // appended text would fail from the second case on.
    MailItemInfoToJson tool;
    for (const Case& c : cases) {
        tool.RewardType = c.rewardType;
        tool.ItemType = c.itemType;
        tool.ConsumablesType = c.consumablesType;
        tool.Id = c.id;
        tool.Count = c.count;
        tool.DicToJson();
        EXPECT_EQ(tool.JsonOutPutString, c.text);

        // What the tool writes, the mail item reads back.
        MailReward reward;
        ASSERT_TRUE(reward.Decode(tool.JsonOutPutString));
        EXPECT_EQ(reward.rewardType, c.rewardType);
        EXPECT_EQ(reward.count, c.count);
        // Only the fields of the written kind can be compared. The others never reach the text, so
        // the decoded reward keeps its defaults there: in the second case Id is 15 but itemId
        // stays 0.
        if (c.rewardType == RewardType::Item) {
            EXPECT_EQ(reward.itemType, c.itemType);
            EXPECT_EQ(reward.itemId, c.id);
        } else {
            EXPECT_EQ(reward.consumablesType, c.consumablesType);
        }
    }
}

// The tool's default item type is RouletteEquip, whereas a new MailReward starts at RestDrop. An
// untouched tool therefore does not describe the same item as an untouched reward.
TEST(MailItemInfoToJson, StartsAsAnAttachmentOfTheWheelTreasureKind)
{
    MailItemInfoToJson tool;
    tool.DicToJson();
    EXPECT_EQ(tool.JsonOutPutString, R"({"RewardType":"Item","Count":"0","ItemType":"RouletteEquip","Id":"0"})");
}

} // namespace
