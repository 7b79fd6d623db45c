#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "events/ui/GuidePara.h"
#include "framework/ui/UIFormRoot.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class RichLabel;
} // namespace Engine

namespace Halvek::UI {
class GuideWheelScreens;
class UIGuideMask;
struct ScreenClipMaterial;
} // namespace Halvek::UI

namespace Halvek {

// The tutorial guide over the other panels: a fixed list of steps per GuideType. The two text guides
// (pinball, dragon whack) show one explanation card per step and advance on their continue button; the
// wheel guide highlights one control of the hub's wheel screens per step through the dimming mask, waits
// for a tap on it and performs its click. Passing the last step records the guide in
// GeneralInfo.finishGuides, writes the three saves and closes the panel.
//
// IsInGuide is set while a guide runs and blocks saving; it clears whenever the panel closes, fails to run
// a guide, or is released or destroyed mid-guide, so a broken guide never blocks the saves for good.
//
// The wheel guide reaches the hub through UI::GuideWheelScreens. The hub's wheel panel and equipment info
// panel report their opening through the callbacks handed to GuideWheelScreens::OpenWheelPanel and
// OpenFirstSlotEquipInfo; those set off the second and the seventh advance.
class GuidePanel final : public Varnholt::UIFormRoot {
public:
    // Seconds between the attribute copy's tap and the confirm dialog's highlight (the dialog opens meanwhile).
    static constexpr float kConfirmWait = 0.35f;
    static constexpr const char* kUnderstoodInfo = "我已了解";
    // Canvas units between the tip of a step's arrow and the rectangle it points at.
    static constexpr float kArrowGap = 12.f;

    // Makes the profile manager's save gate (and the game manager) read IsInGuide; the app calls it once at start.
    static void InstallSaveGate();

    ~GuidePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnRelease() override;

    void ShowGuide(UI::GuideType type);
    void SetStepTrans(UI::GuideType type);
    void NextStep(UI::GuideType type);
    void SetFinshGuide(UI::GuideType type, bool isOver);
    void ClosePanelByType();
    Engine::RectTransform* GetTransParentByType(UI::GuideType type) const;
    static UI::GuideStepPara GetStepPara(Engine::RectTransform* trans, std::function<void()> ac);
    // Highlights `target` (or a copy of it placed above the mask) and arms the mask with `callback`, run
    // with the highlighted object on a tap inside it; `needDestroy` destroys that object afterwards.
    void RefreshGuideMaskHelp(Engine::RectTransform* target, float expansionX, float expansionY, bool needDestroy, bool useTarget,
                              std::function<void(Engine::RectTransform*)> placeAc,
                              std::function<void(Engine::RectTransform*)> callback, float scale = 1.f);

    int CurStep() const { return curStep; }
    std::size_t StepCount() const { return curGuideTrans.size(); }

    Engine::RectTransform* m_RouletteRectTransform = nullptr;
    Engine::RectTransform* m_GuideMaskRectTransform = nullptr;
    Engine::RectTransform* m_Roulette1RectTransform = nullptr;
    Engine::RectTransform* m_Roulette3RectTransform = nullptr;
    Engine::RectTransform* m_Roulette2RectTransform = nullptr;
    Engine::RectTransform* m_Roulette4RectTransform = nullptr;
    Engine::RectTransform* m_Roulette5RectTransform = nullptr;
    Engine::Button* m_CatapultContinueButton = nullptr;
    Engine::RichLabel* m_CatapultContinueInfoRichLabel = nullptr;
    Engine::RectTransform* m_Catapult1RectTransform = nullptr;
    Engine::RectTransform* m_Catapult2RectTransform = nullptr;
    Engine::RectTransform* m_Catapult3RectTransform = nullptr;
    Engine::RectTransform* m_Catapult4RectTransform = nullptr;
    Engine::RectTransform* m_Catapult5RectTransform = nullptr;
    Engine::RectTransform* m_CatapultRectTransform = nullptr;
    Engine::RectTransform* m_HitDragonRectTransform = nullptr;
    UI::UIGuideMask* m_GuideMaskUIGuideMask = nullptr;
    Engine::RectTransform* m_HitDragon1RectTransform = nullptr;
    Engine::RectTransform* m_HitDragon2RectTransform = nullptr;
    Engine::RectTransform* m_HitDragon3RectTransform = nullptr;
    Engine::RectTransform* m_HitDragon4RectTransform = nullptr;
    Engine::Button* m_HitDragonContinueButton = nullptr;
    Engine::RichLabel* m_HitDragonContinueInfoRichLabel = nullptr;
    Engine::Image* m_GuideMaskImage = nullptr;
    inline static UI::GuideType CurGuideType = UI::GuideType::Roulette;
    std::function<void()> finishAc;
    int curStep = 0;
    std::vector<UI::GuideStepPara> curGuideTrans;
    Engine::Ref<Engine::RectTransform> curTarget;
    inline static bool IsInGuide = false;
    std::shared_ptr<UI::ScreenClipMaterial> guideMaskMaterial;

private:
    void OnContinue();
    void SetLabel(Engine::RichLabel* label, const char* info);
    void SetWheelSteps();
    // Places the "Arrow" of a wheel step's explanation box beside the lit rectangle, pointing at it:
    // above it when there is room there (on the screen and off the box), else below it.
    void PointArrowAtHighlight(Engine::RectTransform* box);
    // Ends a guide that cannot go on (a screen of the hub is missing): closes without recording it.
    void FailGuide(const char* why);
    // Closes the panel; the closing handler runs the finish action and clears IsInGuide.
    void CloseSelf();
    // The hub's wheel screens; ends the guide when they are not installed.
    UI::GuideWheelScreens* WheelScreens();
    // An action that runs once, and only while the guide that made it is still the one running.
    std::function<void()> OnceWhileRunning(std::function<void()> action);
    Engine::Task<> NextStepAfter(float seconds, UI::GuideType type, std::uint64_t run);

    std::vector<Engine::Ref<Engine::GameObject>> copies_;
    std::uint64_t run_ = 0;
    bool running_ = false;
    int destroyListener_ = 0;
};

} // namespace Halvek
