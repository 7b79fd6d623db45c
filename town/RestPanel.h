#pragma once

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormBase.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

namespace Config {
struct ChatData;
struct ChatGroup;
} // namespace Config

namespace Logic {
class PrayItemLogic;
} // namespace Logic

class RestPerson;

// The rest stop between two legs: the pilgrim and the partners stand by a river. The partners chat in
// bubbles and can go begging for food, the player prays at the river (a point of piety for a prayer
// item), now and then an item lies on the ground, and buttons lead to the bag, the furnace and back
// onto the road. The river's animations end a prayer through "RestPanelPrayOver".
class RestPanel final : public Corvale::Framework::Runtime::HotFix::UI::UIFormBase {
public:
    static constexpr const char* kPrayInfo = "剩余{0}点虔诚度";
    static constexpr const char* kPrayNothingTip = "虔诚度不够 什么都没有摸到";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    void Pray();
    bool JudgeCanPray() const;
    void PrayOver();
    void RefreshPrayInfo();
    void TriggerChat();
    void ChatByData(const Config::ChatData& data, bool needClick);
    void NextChat();
    Engine::Task<> CreateRestPerson();
    static Engine::Vector2 GetPersonPos(int id);
    void ClearRestPerson();
    Engine::Task<> DropItem();

    bool IsPray() const { return isPray; }
    const std::vector<RestPerson*>& RestPersons() const { return restPersons; }
    const Config::ChatGroup* CurChatGroup() const { return curChatGroup; }
    int CurChatIndex() const { return curChatIndex; }

private:
    void OnPrayOverMsg(const std::any&) { PrayOver(); }
    void OnTriggerChatMsg(const std::any&) { TriggerChat(); }
    void OnDropItemMsg(const std::any&);
    void OnRiverClick();
    void OnBagClick();
    void OnFurnaceClick();
    void OnGoClick();

    Engine::Button* m_BagButton = nullptr;
    Engine::Button* m_RiverButton = nullptr;
    Engine::Animator* m_RiverAnimator = nullptr;
    Engine::Image* m_RewardImage = nullptr;
    Engine::Text* m_PrayInfoText = nullptr;
    Engine::RectTransform* m_PersonPartRect = nullptr;
    Engine::RectTransform* m_DropPartRect = nullptr;
    Engine::Button* m_FurnaceButton = nullptr;
    Engine::Button* m_GoButton = nullptr;

    bool isPray = false;
    std::shared_ptr<Logic::PrayItemLogic> aimPrayItem;
    const Config::ChatGroup* curChatGroup = nullptr;
    int curChatIndex = 0;
    std::vector<RestPerson*> restPersons;
    // Counts the openings, so that figures still on their way from an earlier opening are not placed.
    int openSerial_ = 0;
};

} // namespace Halvek
