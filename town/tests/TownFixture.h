#pragma once

#include "journey/tests/JourneyFixture.h"

#include "data/logic/BaseItemLogic.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/core/GameObject.h"
#include "framework/ui/TemplateInstance.h"
#include "town/ItemSlot.h"

#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halvek::Testing {

// Messages reach the real bus and are kept with their payloads; a panel asked for by name opens for real
// when the test has given an opener for it, and is recorded either way.
class TownChannel final : public Logic::UIChannel {
public:
    void Send(const std::string& key, std::any payload) override
    {
        sent.emplace_back(key, payload);
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage(key, payload);
    }
    void OpenForm(const std::string& formClass, std::any para) override
    {
        opened.emplace_back(formClass, para);
        if (auto it = openers.find(formClass); it != openers.end()) it->second(para);
    }
    void CloseForm(const std::string& formClass) override { closed.push_back(formClass); }

    // The payloads sent under a key, in order.
    std::vector<std::any> Payloads(const std::string& key) const
    {
        std::vector<std::any> found;
        for (const auto& [k, p] : sent)
            if (k == key) found.push_back(p);
        return found;
    }
    std::vector<std::string> Tips() const
    {
        std::vector<std::string> tips;
        for (const std::any& p : Payloads("TipPanelShowTip"))
            if (const auto* s = std::any_cast<std::string>(&p)) tips.push_back(*s);
        return tips;
    }
    int OpenCount(const std::string& formClass) const
    {
        int n = 0;
        for (const auto& [name, para] : opened) n += name == formClass ? 1 : 0;
        return n;
    }

    std::vector<std::pair<std::string, std::any>> sent;
    std::vector<std::pair<std::string, std::any>> opened;
    std::vector<std::string> closed;
    std::map<std::string, std::function<void(const std::any&)>> openers;
};

// The journey's fixture with the town channel installed and helpers for items and slots.
class TownFixture : public JourneyFixture {
protected:
    void SetUp() override
    {
        JourneyFixture::SetUp();
        Logic::UIChannel::Install(&town);
    }
    void TearDown() override
    {
        if (shopRecordsReplaced) {
            std::ifstream file(std::filesystem::path(harness->ContentDir()) / "Config" / "ShopConfig.json");
            const std::string pack((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("ShopConfig", pack));
        }
        JourneyFixture::TearDown();
        Logic::UIChannel::Install(nullptr);
    }

    // A plain item of that id, name and count (type RestDrop unless told).
    static std::shared_ptr<Logic::BaseItemLogic> Item(int id, const std::string& name, int count = 1)
    {
        auto item = std::make_shared<Logic::BaseItemLogic>();
        item->id = id;
        item->name = name;
        item->count = count;
        return item;
    }
    // A slot made from its template under parent (a free object when none) and initialised with type.
    ItemSlot* MakeSlot(const std::string& address, SlotType type, Engine::GameObject* parent = nullptr)
    {
        if (parent == nullptr) parent = Engine::GameObject::Create("Slots");
        auto task = Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate(address, parent);
        if (!harness->StepUntil([&] { return task.IsDone(); }, 30, "the slot template")) return nullptr;
        Engine::GameObject* go = task.Result().Get();
        if (go == nullptr) return nullptr;
        auto* slot = go->AddComponent<ItemSlot>();
        slot->Init(type);
        return slot;
    }

    // A partner of that record (none when the id has no record) with that name and begging rate, joined.
    std::shared_ptr<Logic::PartnerLogic> Join(int id, float begRate, const std::string& name)
    {
        auto partner = std::make_shared<Logic::PartnerLogic>();
        if (const Config::PartnerData* record = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id))
            partner->Init(*record, false);
        partner->SetId(id);
        partner->Logic::CharacterLogic::SetName(name);
        partner->_begRate = begRate;
        Player().partners.push_back(partner);
        return partner;
    }
    void Give(Config::ItemType type, int id, int count) { ASSERT_NE(Player().GetItemByType(type, id, count, false), ""); }
    int Held(Config::ItemType type, int id)
    {
        const auto item = Player().GetPlayerItem(id, type);
        return item != nullptr ? item->Count() : 0;
    }
    void SetMoney(int money)
    {
        Player().CostConsumables(Logic::ConsumablesType::Money, Player().GetConsumable(Logic::ConsumablesType::Money));
        Player().AddConsumables(Logic::ConsumablesType::Money, money);
    }
    int Money() { return Player().GetConsumable(Logic::ConsumablesType::Money); }
    // Replaces the shop records for this test; TearDown puts the pack's back for the tests after it.
    void ReplaceShopRecords(const std::string& json, std::vector<Engine::DataError>* errors = nullptr)
    {
        shopRecordsReplaced = true;
        ASSERT_TRUE(Mgr::ResMgr::Instance().ReplaceConfigAsset("ShopConfig", json, errors));
    }

    TownChannel town;
    bool shopRecordsReplaced = false;
};

} // namespace Halvek::Testing
