#pragma once

#include "data/ui/TipParas.h"
#include "framework/ui/UIFormRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class SkeletonFigure;
} // namespace Engine

namespace Halvek::Config {
struct AchieveItemData;
struct AchieveReward;
} // namespace Halvek::Config

namespace Halvek {

// What the two reward popups share: the open data (`Halvek::UI::ShowRewardInfoPara`), the entrance of the
// card (scaled up from 0.3 and faded in over 0.3 s) and the automatic claim. Opened with
// `IsAutoGetReward`, the popup claims its achievement when the card is in, when it is reached and not yet
// claimed (never a second time), stays 2 s, fades out in 0.3 s, closes and runs the callback.
class RewardInfoPopup : public Varnholt::UIFormRoot {
public:
    static constexpr float kShowDura = 0.3f;
    static constexpr float kStayDura = 2.f;
    static constexpr float kHideDura = 0.3f;
    static constexpr float kStartScale = 0.3f;
    static constexpr const char* kNotReachedTip = "成就未达成！";
    static constexpr const char* kSoulIcon = "button_soul";

    RewardInfoPopup();
    ~RewardInfoPopup() override;

    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnRelease() override;

    const UI::ShowRewardInfoPara& CurPara() const { return curPara; }

protected:
    // Fills the card from curPara.
    virtual void Fill() = 0;
    virtual void CloseSelf() = 0;

    // The achievement of the open data as the meta record holds it (by id), or null.
    std::shared_ptr<Logic::AchieveLogic> RecordAchieve() const;
    // The record of the open data's achievement and its first reward, or null.
    const Config::AchieveItemData* AchieveData() const;
    const Config::AchieveReward* FirstReward() const;
    // Loads "Player_"+id into the figure; `shown` is switched on once it has loaded.
    void ShowFigure(Engine::SkeletonFigure* figure, int characterId, Engine::Component* shown);
    void BindCard(Engine::RectTransform* rect, Engine::CanvasGroup* group);
    Engine::Object* Opening() const { return opening_.get(); }

    UI::ShowRewardInfoPara curPara;

private:
    void ShowAni();
    void AutoGetReward();

    Engine::RectTransform* cardRect_ = nullptr;
    Engine::CanvasGroup* cardGroup_ = nullptr;
    // Lives for one opening: its tweens and loads never touch a later one.
    std::unique_ptr<Engine::Object> opening_;
};

} // namespace Halvek
