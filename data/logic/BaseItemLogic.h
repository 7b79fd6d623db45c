#pragma once

#include "data/config/ItemRecords.h"
#include "data/logic/NetString.h"

#include <string>

namespace Engine {
class Image;
}

namespace Halvek::Logic {

// An inventory entry built from an item record: identity, the pieces held and the pieces marked for use.
// Fields are public, in declaration order under their saved names ("Player" save schema).
class BaseItemLogic {
public:
    BaseItemLogic() = default;
    virtual ~BaseItemLogic() = default;

    // Virtual operations, in slot order.
    virtual void Init(const Config::BaseItemData& data);
    // Applies the record's effects for c pieces.
    virtual void TakeEffect(int c);
    virtual std::string GetEffectDesc(int count) const;
    // Uses up to c pieces; false when nothing was used (c <= 0 is refused).
    virtual bool Use(int c, bool showConfigDataDescTip);
    virtual int GetPrice() const;

    int Id() const { return id; }
    const std::string& Name() const { return name; }
    Config::ItemType ItemType() const { return itemType; }
    int Count() const { return count; }
    int UsedCount() const { return _usedCount; }
    // Stores min(value, count).
    void SetUsedCount(int value);

    // Shows the item's icon on the image, else its record's (none when neither has one).
    void SetIconHelp(Engine::Image* img) const;

    // The item's own record; null for kinds without a table (missions) and missing ids.
    const Config::BaseItemData* GetItemData() const;
    void CostUsedCount();
    void ResetEnableCount();
    bool JudgeHasEnableCount() const;
    int GetEnableCount() const;

    static const Config::BaseItemData* GetItemData(int itemId, Config::ItemType t);
    static std::string GetEffectDesc(const Config::BaseItemData* data, int count);
    static std::string GetItemTypeName(Config::ItemType type);

    // Saved fields, in declaration order. `icon` is not saved: the record's embedded picture address stands
    // in for the sprite until the UI builds one.
    int id = 0;
    NetString name;
    NetString description;
    std::string icon;
    Config::ItemType itemType = Config::ItemType::RestDrop;
    int count = 1;
    int _usedCount = 0;
};

} // namespace Halvek::Logic
