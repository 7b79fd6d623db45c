#pragma once

#include "framework/ui/UIFormRoot.h"

#include <memory>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Object;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

namespace Logic {
class PartnerLogic;
}

// The popup announcing a partner's new level stage and skill (template "PartnerUpgradeInfo", opened with
// a `Logic::UpgradePara`): portrait and text, the "Show" timeline, then a tap plays "Hide". Its timelines
// drive it: "PartnerUpgradeInfoActiveBtn" at the end of "Show" lets the tap through, and
// "PartnerUpgradeInfoHide" at the end of "Hide" closes it, running the opener's finish action once (the
// paused leg walks on).
class PartnerUpgradeInfo final : public Varnholt::UIFormRoot {
public:
    static constexpr float kStandSize = 1024.f;
    static constexpr float kIconSize = 600.f;
    static constexpr float kIconFadeDura = 0.2f;
    static constexpr const char* kShow = "Show";
    static constexpr const char* kHide = "Hide";

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const std::shared_ptr<Logic::PartnerLogic>& CurPartner() const { return _curPartner; }

    // Loads a partner record's picture into `image` and fades it in: the stand picture, else the icon,
    // sized `size` when given (above 0), else at 1024 or 600 by which picture it is.
    static void SetIconHelp(Engine::Image* image, Engine::RectTransform* rect, int partnerId, float size, Engine::Object* owner);

private:
    void OnActiveBtnMsg(const std::any&);
    void OnHideMsg(const std::any&);
    void OnBkgClick();

    Engine::Animator* m_PartnerUpgradeInfoAnimator = nullptr;
    Engine::CanvasGroup* m_PartnerUpgradeInfoCanvasGroup = nullptr;
    Engine::Text* m_AttrInfoText = nullptr;
    Engine::Image* m_IconImage = nullptr;
    Engine::RectTransform* m_IconRect = nullptr;
    Engine::Button* m_BkgButton = nullptr;

    std::shared_ptr<Logic::PartnerLogic> _curPartner;
    // Set from an opening with a bag until the popup closes: keys sent at another time do nothing.
    bool _showing = false;
};

} // namespace Halvek
