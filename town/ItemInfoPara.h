#pragma once

#include "data/logic/ShopItemLogic.h"

#include <functional>
#include <memory>
#include <string>

namespace Halvek {

// What the shop's goods slots open the shop's item information with: the goods, what confirming does,
// and the confirm button's text. The setters chain.
class ItemInfoPara {
public:
    static constexpr const char* kDefaultConfirmInfo = "选择";

    ItemInfoPara& SetItem(std::shared_ptr<Logic::ShopItemLogic> logic)
    {
        CurItem = std::move(logic);
        return *this;
    }
    ItemInfoPara& SetConfirmAc(std::function<void()> action)
    {
        ConfirmAction = std::move(action);
        return *this;
    }
    ItemInfoPara& SetConfirmInfo(std::string text)
    {
        ConfirmInfo = std::move(text);
        return *this;
    }

    std::shared_ptr<Logic::ShopItemLogic> CurItem;
    std::function<void()> ConfirmAction;
    std::string ConfirmInfo = kDefaultConfirmInfo;
};

} // namespace Halvek
