#pragma once

#include "framework/ui/UIFormRoot.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

class CharacterUI;
class RewardSlot;

namespace Logic {
class PartnerLogic;
class RouletteEquip;
} // namespace Logic

// The end-of-life summary (template "EndPartPanel"): the journey told in a few sentences, the party
// standing below it (sad when the life was lost), the life's rewards, a once-per-life doubling of the
// soul score by a rewarded ad, and the confirm that leaves the journey for the hub with the life's save
// deleted. A won life also awards the canonization titles, pays their scores and opens BuddhaPanel.
//
// Opened without a bag, with a bool (ignored) or with a std::function<void()> that runs once when the
// form closes (the ending chronicle closes itself so).
class EndPartPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr int kJourneyLength = 108000;
    static constexpr float kPartnerStepX = 150.f;
    static constexpr float kPartnerY = -180.f;
    static constexpr float kFigureRate = 0.4f;
    static constexpr float kMinBodyRate = 0.2f;
    static constexpr float kLargestShownBody = 1.7f;
    static constexpr int kScoreOfFullBuddha = 6;

    static constexpr const char* kLostTitle = "旅途结束";
    static constexpr const char* kLostCaption = "佛了";
    static constexpr const char* kWonTitle = "圆满完成";
    static constexpr const char* kWonCaption = "再入轮回";
    static constexpr const char* kNeverStartedText =
        "你从东土大唐出发，\n还没行满一个月，就夭折在了路上。\n你孑然一身，孤立无援。";
    static constexpr const char* kStartText = "你从东土大唐出发";
    static constexpr const char* kMonthText = "，\n花费了{0}";
    static constexpr const char* kDistanceText = "，\n共计走了{0}里";
    static constexpr const char* kEventText = "，\n这一世，你经历了{0}个奇闻异事，";
    static constexpr const char* kPartnersText = "\n途中你广结善缘，收获了{0}个徒弟。";
    static constexpr const char* kAloneText = "\n途中你孑然一身，孤立无援。";
    static constexpr const char* kWildPlace = "荒郊野外";
    static constexpr const char* kGoalPlace = "雷音寺";
    static constexpr const char* kDeathWithCauseText = "\n最终因{0}葬身在{1}";
    static constexpr const char* kDeathText = "\n最终葬身在{0}";
    static constexpr const char* kArrivedText = "\n成功抵达灵山，最终修得正果";
    static constexpr const char* kPlayerTitleText = "，\n你被封为<{0}>";
    static constexpr const char* kBuddhaDesc = "{0}因{1}被封为\n{2}";
    static constexpr const char* kPartnersRatedText = "\n你的徒弟们也得到了相应的评价：";
    static constexpr const char* kPartnerTitleText = "\n{0}被封为<{1}>";
    static constexpr const char* kAbandonText = "过着平淡的生活，仿佛什么都没发生，想来缘分未到";
    static constexpr const char* kDoubleAsk = "是否观看广告获取双倍精魄？";
    static constexpr const char* kNoSoulTip = "未获得精魄！";
    static constexpr const char* kDoubledTip = "已领取过双倍精魄！";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnSortOrderChanged(int sortOrder) override;

    // Writes the journey text, shows the rewards and the party, pays a won life's titles and saves the
    // player as dead (a life that never got under way is left as it is). `reborn` is not read.
    void ShowInfo(bool reborn);
    // Fills the reward list; whether it is shown (the slots arrive in later frames).
    bool RefreshReward();
    // The party: partners one at a time, in ascending body size, then the pilgrim.
    Engine::Task<> CreateParter(bool isSuc);
    // Where the partner figures stand: -150, 150, -300, 300, ... on the row y = -180.
    static std::vector<Engine::Vector2> GetPartnerPos(int count);
    // Pays the life's soul score once more and marks the life as doubled.
    void DoubleSoul();
    void ClearPartner();
    void RefreshPartnerSortOrder();

    RewardSlot* SoulSlot() const;
    const std::vector<CharacterUI*>& Partners() const { return _partners; }

private:
    void OnDoubleSoulMsg(const std::any&);
    void OnConfirmClick();
    void OnDoubleRewardClick();
    void DoubleRewardConfirmed();

    // `withSoul`: the soul slot first, showing `soulShown_` as it is when the slot arrives.
    Engine::Task<> CreateRewardSlots(bool withSoul, std::vector<std::shared_ptr<Logic::RouletteEquip>> treasures, int serial);
    // The soul slot shows the life's soul score as it is now, once the canonization has added to it.
    void RefreshSoulReward();
    Engine::Task<> CreatePlayerFigure(bool isSuc, int serial);
    CharacterUI* MakeFigure(Engine::GameObject* go);
    int FigureSortOrder() const;
    Engine::GameObject* RewardContent() const;

    Engine::Button* m_ConfirmButton = nullptr;
    Engine::Text* m_ConfirmInfoText = nullptr;
    Engine::CanvasGroup* m_CanvasGroup = nullptr;
    Engine::RectTransform* m_EndTip = nullptr;
    Engine::Text* m_EndDescText = nullptr;
    Engine::Text* m_TitleText = nullptr;
    Engine::GameObject* m_RewardDescRim = nullptr;
    Engine::Text* m_RewardDescText = nullptr;
    Engine::GameObject* m_RewardSView = nullptr;
    Engine::GameObject* m_PartnerPart = nullptr;
    Engine::Button* m_DoubleRewardButton = nullptr;

    Engine::Ref<RewardSlot> soulSlot;
    // What the soul slot shows, or will show when it arrives; -1: this opening has no soul slot.
    int soulShown_ = -1;
    std::vector<CharacterUI*> _partners;
    // Counts the openings: figures and slots that arrive for an earlier one are dropped.
    int openSerial_ = 0;
    bool confirmed_ = false;
};

} // namespace Halvek
