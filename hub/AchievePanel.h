#pragma once

#include "framework/ui/UIFormRoot.h"

#include <memory>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Object;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

class AchieveItemUI;

// The achievements of the meta record, one row each: the reached but unclaimed first (newest first),
// then those not yet reached, then the claimed ones. Once the panel has faded in it claims every reached,
// unclaimed achievement; the claim grants all of the record's rewards and saves what it touched. Going
// back tells the hub to recompute its achievement dot.
class AchievePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kFadeDura = 0.2f;
    static constexpr const char* kRefreshAllKey = "AchievePanelRefreshAllAchieves";
    static constexpr const char* kRefreshAimKey = "AchievePanelRefreshAimAchieveItemUI";

    AchievePanel();
    ~AchievePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnRelease() override;

    // Claims every reached, unclaimed achievement, in list order, then refreshes the rows.
    void AutoGetReward();
    void RefreshAllAchieves();
    // Reached-but-unclaimed rows first, claimed rows last, the others where they stand.
    void SortAchieves();

    const std::vector<AchieveItemUI*>& AllAchieveItemUIs() const { return allAchieveItemUIs; }

private:
    void OnRefreshAllAchieves(const std::any& payload);
    void OnRefreshAimAchieveItemUI(const std::any& payload);
    void OnReturnClick();
    void CreateItems();
    void CloseSelf();

    Engine::RectTransform* m_AchieveItemContentRect = nullptr;
    Engine::Button* m_ReturnButton = nullptr;
    Engine::RectTransform* m_AchieveItemUIAchieveItemUI = nullptr;
    Engine::Text* m_AchieveCountInfoText = nullptr;
    Engine::CanvasGroup* m_AchievePanelCanvasGroup = nullptr;
    std::vector<AchieveItemUI*> allAchieveItemUIs;

    // Lives for one opening: a fade of an earlier opening never claims or closes for a later one.
    std::unique_ptr<Engine::Object> opening_;
    bool closing_ = false;
};

} // namespace Halvek
