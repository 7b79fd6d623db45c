#pragma once

#include "framework/ui/UIRoot.h"

#include <memory>
#include <string>

namespace Engine {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek::Config {
struct AchieveItemData;
}

namespace Halvek::Logic {
class AchieveLogic;
class GeneralInfo;
} // namespace Halvek::Logic

namespace Halvek {

// One row of the achievements list: the first reward of the achievement's record (a treasure, soul
// score, a title, a role or a wheel slot), its name and condition, the progress or the reached mark, and
// the cover that says the reward has been claimed. The panel makes the rows from its template and refills
// them whenever the state may have changed.
class AchieveItemUI final : public Engine::ComponentOf<AchieveItemUI, UI::UIRoot> {
public:
    static constexpr const char* kFinishedTip = "已完成！";
    static constexpr const char* kSoulIcon = "button_soul";
    static constexpr float kSoulIconScale = 0.5f;

    // Binds the row to one achievement and fills it.
    void Init(std::shared_ptr<Logic::AchieveLogic> tmpAchieve);
    void RefreshUI();

    // The progress text of an achievement as the row shows it ("3/5", "-/-").
    static std::string ProcessText(const Config::AchieveItemData& data, const Logic::GeneralInfo& info);

    const std::shared_ptr<Logic::AchieveLogic>& CurAchieve() const { return curAchieve; }
    const Config::AchieveItemData* CurData() const { return curData; }

    std::string TypeName() const override { return "AchieveItemUI"; }

private:
    void BindChildren();
    void ShowReward();

    Engine::Image* imgSoulIcon = nullptr;
    Engine::RectTransform* imgTitleIcon = nullptr;
    Engine::Text* txtTitleInfo = nullptr;
    Engine::RectTransform* wheelSlotIcon = nullptr;
    Engine::RectTransform* transCount = nullptr;
    Engine::Text* txtRewardCountInfo = nullptr;
    Engine::Text* txtItemName = nullptr;
    Engine::Text* txtConditionInfo = nullptr;
    Engine::Text* txtProcessInfo = nullptr;
    Engine::Image* imgAchievedTip = nullptr;
    Engine::Button* btnFinishedMask = nullptr;
    Engine::Button* btnClickArea = nullptr;
    std::shared_ptr<Logic::AchieveLogic> curAchieve;
    const Config::AchieveItemData* curData = nullptr;
};

} // namespace Halvek
