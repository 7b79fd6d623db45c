#pragma once

#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormBase.h"

#include <functional>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class Graphic;
class Image;
class Outline;
class RichLabel;
class Text;
} // namespace Engine

namespace Varnholt {

// Base of the game's panels: guarded setters that do nothing once the panel's object is gone (late
// continuations neither fail nor touch a dead object), fade and scale helpers, a one-shot close
// action, the sorting override of "UIFormSetting", and the tip queue emptied when another panel opens.
class UIFormRoot : public Corvale::Framework::Runtime::HotFix::UI::UIFormBase {
public:
    using UIFormBase::SetActive;

    ~UIFormRoot() override;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;
    void OnSortOrderChanged(int sortOrder) override;

    void SetDestroySymbol();
    void SetCloseAction(std::function<void()> ac) { _closeAction = std::move(ac); }
    bool IsDestroyed() const;

    // --- guarded setters
    void SetActive(Engine::GameObject* sceneObject, bool isActive);
    void SetActive(Engine::Component* widget, bool state);
    void SetText(Engine::Text* text, const std::string& context);
    void SetText(Engine::RectTransform* transform, const std::string& context);
    void SetText(Engine::Text* text, int num);
    void SetText(Engine::RectTransform* transform, int num);
    void SetSprite(Engine::Image* image, const std::string& sprite);
    void SetSprite(Engine::Button* button, const std::string& sprite);
    void SetAlpha(Engine::Graphic* graphic, float value);

    // --- unguarded helpers
    // Runs the action held in slot once: it is taken out first, so it can neither run twice nor be
    // cleared under its own feet when it reopens or answers the panel.
    static void RunOnce(std::function<void()>& slot);
    static void SetSpriteAlpha(Engine::Image* image, float value);
    static bool IsSameContext(Engine::RectTransform* transform, const std::string& context);
    static void LayoutUpdateImmediate(Engine::RectTransform* rect);
    Engine::Task<> LayoutUpdateCor(Engine::RectTransform* rect);
    template <class T>
    static T* GetOrAddComponect(Engine::GameObject* sceneObject)
    {
        if (!sceneObject) return nullptr;
        if (T* found = sceneObject->GetComponent<T>()) return found;
        return sceneObject->AddComponent<T>();
    }
    static Engine::Color GetColorByHtmlStr(const std::string& htmlColor);
    static bool SetColorByHtmlStr(Engine::Graphic* graphic, const std::string& htmlColor);
    static bool SetColorByHtmlStr(Engine::Outline* outline, const std::string& htmlColor);
    static bool IsChild(Engine::GameObject* sceneObject, Engine::RectTransform* parent);
    Engine::Task<> BlinkCor(Engine::RectTransform* target, float frequency, int loopCount);
    Engine::Task<> ChangeColor(Engine::Text* text, Engine::Color first, Engine::Color second, float interval, int times);

    // --- fades and scales (linear); finish runs when the tween completes
    static void ShowFadeAni(bool isShow, Engine::CanvasGroup* group, float dura, std::function<void()> finish = {});
    static void ShowFadeAni(bool isShow, Engine::Graphic* graphic, float dura, std::function<void()> finish = {});
    static void ShowScaleAni(Engine::Vector2 endScale, Engine::RectTransform* rect, float dura,
                             std::function<void()> finish = {});

    // Emptying the tip panel's queue of waiting tips when another panel opens: the tip panel installs
    // it. Panels whose object is named "TipPanel" do not trigger it.
    static std::function<void()>& TipQueueClear();
    // Forgets the cached sort table and the tip hook; teardown and tests.
    static void ResetShared();

protected:
    bool isDestroyed = false;
    bool inited = false;
    std::function<void()> _closeAction;

private:
    int destroyedListener_ = 0;
};

} // namespace Varnholt
