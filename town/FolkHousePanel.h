#pragma once

#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class ScrollRect;
class Text;
} // namespace Engine

namespace Halvek::Logic {
class BaseItemLogic;
class CharacterLogic;
} // namespace Halvek::Logic

namespace Halvek {

class BegPartnerSlot;
class BegPersonInfoUIGroup;
class ItemSlot;

// The folk house: the player and every partner are candidates for begging alms, each with a success
// rate; one chosen and sent begging brings back an item or nothing and cannot beg again until the house
// is opened anew. A second list shows the player's begging-help equipment, one of which can be chosen.
class FolkHousePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kPartnerTemplate = "BegPartnerSlot";
    static constexpr const char* kItemTemplate = "FolkItemSlot";
    static constexpr const char* kChoosePartnerKey = "FoldHousePanelChoosePartner";
    static constexpr const char* kCancelPartnerKey = "FoldHousePanelCancelPartner";
    static constexpr const char* kChooseItemKey = "FoldHousePanelChooseItem";
    static constexpr const char* kCancelItemKey = "FoldHousePanelCancelItem";
    static constexpr float kFadeDura = 0.2f;

    FolkHousePanel();
    ~FolkHousePanel() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowAni();
    void RefreshRateInfo();
    // The begging button: the chosen candidate begs once.
    void Beg();

    const std::vector<BegPartnerSlot*>& PartnerSlots() const { return _partnerSlots; }
    const std::vector<ItemSlot*>& ItemSlots() const { return _itemSlots; }
    Logic::CharacterLogic* CurChooseCharacter() const { return _curChooseCharacter; }
    const std::shared_ptr<Logic::BaseItemLogic>& CurLogic() const { return _curLogic; }
    BegPersonInfoUIGroup* PersonInfo() const { return m_BegPersonInfoUIGroup; }
    // Whether the lists of the latest opening are built.
    bool ListsReady() const { return listsReady_; }
    std::string RateInfo() const;
    // Whether the lists are built and no fade of the panel or its popup runs.
    bool IsSettled() const;

private:
    Engine::Task<> RefreshSlots();
    void ClearSlots();
    void OnChoosePartner(const std::any& payload);
    void OnCancelPartner(const std::any&);
    void OnChooseItem(const std::any& payload);
    void OnCancelItem(const std::any&);
    void OnReturn();
    void OnAsk();
    void OnAskPart();

    BegPersonInfoUIGroup* m_BegPersonInfoUIGroup = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::Button* m_AskButton = nullptr;
    Engine::Button* m_BegButton = nullptr;
    Engine::ScrollRect* m_PersonSViewScrollRect = nullptr;
    Engine::ScrollRect* m_PropSViewScrollRect = nullptr;
    Engine::Button* m_AskPartButton = nullptr;
    Engine::CanvasGroup* m_AskPartCanvasGroup = nullptr;
    Engine::Text* m_RateInfoText = nullptr;
    Engine::CanvasGroup* m_FolkHousePanelCanvasGroup = nullptr;

    Logic::CharacterLogic* _curChooseCharacter = nullptr;
    BegPartnerSlot* _curBegPartnerSlot = nullptr;
    std::shared_ptr<Logic::BaseItemLogic> _curLogic;
    ItemSlot* _curItemSlot = nullptr;
    std::vector<BegPartnerSlot*> _partnerSlots;
    std::vector<ItemSlot*> _itemSlots;
    int serial_ = 0;
    bool listsReady_ = false;
};

} // namespace Halvek
