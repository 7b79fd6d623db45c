#pragma once

#include "engine/core/Math.h"
#include "framework/ui/UIGroupBase.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace Halvek {

class Ground;

// New pictures for the three ground layers (asset keys; empty hides that layer), with an action run
// when the ground is darkest and one when the change is over. Payload of "GroundChangeGround".
struct ChangeGroundPara {
    std::function<void()> MiddleAction;
    std::function<void()> FinishAction;
    std::string Back;
    std::string Middle;
    std::string Front;

    ChangeGroundPara& SetBack(std::string key)
    {
        Back = std::move(key);
        return *this;
    }
    ChangeGroundPara& SetMiddle(std::string key)
    {
        Middle = std::move(key);
        return *this;
    }
    ChangeGroundPara& SetFront(std::string key)
    {
        Front = std::move(key);
        return *this;
    }
    ChangeGroundPara& SetMiddleAction(std::function<void()> action)
    {
        MiddleAction = std::move(action);
        return *this;
    }
    ChangeGroundPara& SetFinishAction(std::function<void()> action)
    {
        FinishAction = std::move(action);
        return *this;
    }
};

// The scale the ground zooms to (x, y, z; the flat frame uses x and y) and an action run once it is
// reached. Payload of "GroundChangeScale".
struct GroundScalePara {
    std::vector<float> AimScale{1.f, 1.f, 1.f};
    std::function<void()> ExtraAction;

    GroundScalePara& SetScale(std::vector<float> scale)
    {
        AimScale = std::move(scale);
        return *this;
    }
    GroundScalePara& SetExtraAction(std::function<void()> action)
    {
        ExtraAction = std::move(action);
        return *this;
    }
};

// The road behind the party: three scrolling layers ("Back", "MiddleGround", "Front"), each an image
// with a Ground layer. Sets their speeds when the pilgrim walks or stops, zooms the whole ground, and
// swaps the pictures behind a fade to black.
class GroundUIGroup final : public Corvale::Framework::Runtime::HotFix::UI::UIGroupBase {
public:
    using UIBase = Corvale::Framework::Runtime::HotFix::UI::UIBase;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void DisposeSubUIGroup() override;

    // Back layer sp × 0.03, the nearer two sp × 0.07 texture widths per second.
    void SetGroundSpeed(float sp);
    // Fades to black while the layers speed up (the middle one backwards), runs the middle action,
    // loads the new pictures, fades back to white while they slow to a stop, runs the finish action.
    void ChangeGround(const ChangeGroundPara& para);
    // Loads the picture `str` into the layer's image and shows it; an empty key hides the layer, a
    // picture that fails to load leaves it as it was.
    void ChangeGroundImg(const std::string& str, Ground* ground);
    // Scales the ground's frame to the aim over 0.7 s, then runs the extra action.
    void ChangeScale(const GroundScalePara& para);
    // Tints the back and middle layers.
    void ChangeGroundCol(Engine::Color col);

    Engine::Image* m_BackImage = nullptr;
    Engine::Image* m_MiddleGroundImage = nullptr;
    Engine::Image* m_FrontImage = nullptr;
    Ground* m_BackGround = nullptr;
    Ground* m_MiddleGroundGround = nullptr;
    Ground* m_FrontGround = nullptr;
    Engine::RectTransform* m_GroundRectTransform = nullptr;

private:
    void OnChangeScale(const std::any& userData);
    void OnSetGroundSpeed(const std::any& userData);
    void OnChangeGround(const std::any& userData);
    // Back and front at v, the middle ground at -v.
    void SetChangeSpeed(float v);
    void FadeImages(Engine::Color col, float duration, bool easeIn);
    Ground* BindGround(std::string_view path);
};

} // namespace Halvek
