#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/UIFormRoot.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Slider;
class TextGraphic;
} // namespace Engine

namespace Halvek {

namespace Logic {
class PartnerLogic;
} // namespace Logic

// One partner's card on the stage summary (template "PartnerSum"): name, icon and a favour bar that
// runs from the favour before the last change to the favour now.
class PartnerSum final : public Engine::ComponentOf<PartnerSum, Engine::Component> {
public:
    static constexpr const char* kTemplate = "PartnerSum";
    // A full bar is this much favour; a level-up restarts the favour from 0.
    static constexpr float kFullBarFavor = 100.f;
    static constexpr float kProcessDura = 1.f;

    void Init();
    void RefreshInfo(const std::shared_ptr<Logic::PartnerLogic>& p);
    void ShowProcessAni(const Logic::PartnerLogic& p);
    void DestroySelf();

    // Where the favour bar starts and ends for a partner.
    static float ProcessStart(const Logic::PartnerLogic& p);
    static float ProcessEnd(const Logic::PartnerLogic& p);

    const std::shared_ptr<Logic::PartnerLogic>& CurLogic() const { return _curLogic; }
    std::string TypeName() const override { return "PartnerSum"; }

private:
    Engine::TextGraphic* _txtName = nullptr;
    Engine::Image* _imgIcon = nullptr;
    Engine::Image* _imgProcess = nullptr;
    Engine::TextGraphic* _txtInfo = nullptr;
    std::shared_ptr<Logic::PartnerLogic> _curLogic;
    Engine::Tween processTween_;
    bool destroyed_ = false;
};

// The small card over the area scene after an area's main event: what the event gained and lost, each
// partner with a favour bar, and the distance still to go. Confirming clears the event's gain record
// and closes the card. The partner cards stay with the form between openings and are reused by
// position.
class StageSumPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kDistanceFormat = "距离终点还有：{0}里";
    static constexpr float kFadeDura = 0.2f;
    static constexpr float kProcessDura = 0.7f;
    static constexpr float kTotalDistance = 108000.f;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowAni();
    void RefreshInfo();
    Engine::Task<> RefreshPartnerInfo();
    void ClearExtraSums(int needCount);
    void HideAni();
    void ProcessAni();

    const std::vector<Engine::Ref<PartnerSum>>& CurPartnerSums() const { return _curPartnerSums; }
    // Whether the last partner refresh has finished placing its cards.
    bool IsRefreshingPartners() const { return refreshing_; }

private:
    void OnConfirmClick();

    Engine::Slider* m_ProcessSlider = nullptr;
    Engine::CanvasGroup* m_CanvasGroup = nullptr;
    Engine::Button* m_ConfirmButton = nullptr;
    Engine::TextGraphic* m_TitleInfoText = nullptr;
    Engine::TextGraphic* m_RewardTipText = nullptr;
    Engine::GameObject* m_PartnerArea = nullptr;
    Engine::TextGraphic* m_DistanceInfoText = nullptr;

    std::vector<Engine::Ref<PartnerSum>> _curPartnerSums;
    Engine::Tween fadeTween_;
    int refreshSerial_ = 0;
    bool refreshing_ = false;
    bool hiding_ = false;
};

} // namespace Halvek
