/*
 * Extends the panel life cycle with a destroyed flag, shared sorting data and helpers for widgets.
 * OnInit hooks the destruction of the scene object, and the guarded setters ask IsDestroyed before
 * they touch a widget, so late callbacks become no-ops. OnSortOrderChanged looks the panel up by
 * object name in a table that all panels share, and may replace the order the base class has just
 * set. The tip hook is shared in the same way, and ResetShared clears both.
 */
#include "framework/ui/UIFormRoot.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HtmlColor.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/VertexEffect.h"
#include "framework/core/FrameworkAssets.h"
#include "framework/ui/UIFormSettingAsset.h"

#include <optional>

namespace Varnholt {

namespace {

// The sort table is loaded once and kept: every renumbering of the open list asks for it.
struct SortTable {
    // Compared by address only, to notice that the asset service has been replaced.
    Engine::Assets* loadedFrom = nullptr;
    Engine::AssetHandle<Halvek::Config::UIFormSetting> handle;
};

SortTable& TheSortTable()
{
    static SortTable table;
    return table;
}

// Null means there is no asset service yet. Otherwise the pointer refers to the static table, and
// the load behind it may still be running, so callers take the result through OnCompleted.
Engine::AssetHandle<Halvek::Config::UIFormSetting>* SortTableHandle()
{
    Engine::Assets* assets = Corvale::Framework::Runtime::FrameworkAssets();
    if (!assets) return nullptr;
    SortTable& table = TheSortTable();
    // A handle from another asset service, or one that is no longer valid, is loaded again;
    // otherwise the first load serves every panel.
    if (table.loadedFrom != assets || !table.handle.IsValid()) {
        table.loadedFrom = assets;
        table.handle = assets->Load<Halvek::Config::UIFormSetting>(UIFormSettingAsset::kAddress);
    }
    return &table.handle;
}

} // namespace

UIFormRoot::~UIFormRoot()
{
    if (destroyedListener_ != 0) {
        // The listener captures this, so it must not outlive the panel on an object that is still
        // there.
        if (Engine::GameObject* o = SceneObject()) o->RemoveDestroyedListener(destroyedListener_);
    }
}

// Hands out the slot itself by reference, so that one panel can install the action and another can
// run it.
std::function<void()>& UIFormRoot::TipQueueClear()
{
    static std::function<void()> clear;
    return clear;
}

void UIFormRoot::ResetShared()
{
    TheSortTable().handle.Release();
    TheSortTable().loadedFrom = nullptr;
    TipQueueClear() = nullptr;
}

void UIFormRoot::OnInit(const std::any& userData)
{
    UIFormBase::OnInit(userData);
    isDestroyed = false;
    // Comes after the base OnInit and the reset of the flag, so a panel initialised again starts
    // out as not destroyed.
    SetDestroySymbol();
    inited = true;
}

void UIFormRoot::SetDestroySymbol()
{
    Engine::GameObject* o = SceneObject();
    // An id of 0 means no listener is registered; with any other id a repeated call adds nothing.
    if (!o || destroyedListener_ != 0) return;
    destroyedListener_ = o->AddDestroyedListener([this](Engine::GameObject&) {
        isDestroyed = true;
        // Clearing the id keeps the destructor from removing a listener whose object is already
        // going away.
        destroyedListener_ = 0;
    });
}

bool UIFormRoot::IsDestroyed() const
{
    return isDestroyed || IsReleased() || SceneObject() == nullptr;
}

void UIFormRoot::OnOpen(const std::any& userData)
{
    UIFormBase::OnOpen(userData);
    Engine::GameObject* o = SceneObject();
    const std::string name = o ? o->Name() : std::string();
    // The rfind from position 0 is a prefix test: "TipPanel" and "TipPanel(Clone)" leave the queue
    // alone, while "TipPanel2" clears it. A panel without an object has an empty name and clears
    // it as well.
    if (name != "TipPanel" && name.rfind("TipPanel(", 0) != 0 && TipQueueClear()) TipQueueClear()();
}

void UIFormRoot::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormBase::OnClose(userData, closeComplete);
    // The base call has already hidden the panel and run closeComplete, so the close action comes
    // last.
    RunOnce(_closeAction);
}

void UIFormRoot::RunOnce(std::function<void()>& slot)
{
    if (!slot) return;
    std::function<void()> action = std::move(slot);
    // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly,
    // and before the call, so that an action installed by the running one is kept.
    slot = nullptr;
    action();
}

void UIFormRoot::OnSortOrderChanged(int sortOrder)
{
    UIFormBase::OnSortOrderChanged(sortOrder);
    auto* handle = SortTableHandle();
    if (!handle) return;
    std::weak_ptr<const void> life = LifeToken();
    handle->OnCompleted([this, life](const Engine::AssetHandle<Halvek::Config::UIFormSetting>& loaded) {
        // The load can finish after the panel has been deleted, so the token is tested before
        // anything is reached through this.
        if (life.expired()) return;
        std::shared_ptr<const Halvek::Config::UIFormSetting> setting = loaded.Result();
        Engine::GameObject* o = SceneObject();
        if (!setting || !o) return;
        const Halvek::Config::UISortPara* para = UIFormSettingAsset::Find(*setting, o->Name());
        // A positive UISort replaces the computed order: at position 2 the canvas has 200, and an
        // entry of 950 makes it 950. With no entry, or with 0 or less, it stays at 200.
        if (para && para->UISort > 0 && Canvas()) Canvas()->SetSortingOrder(para->UISort);
    });
}

void UIFormRoot::SetActive(Engine::GameObject* sceneObject, bool isActive)
{
    if (IsDestroyed() || !sceneObject) return;
    sceneObject->SetActive(isActive);
}

void UIFormRoot::SetActive(Engine::Component* widget, bool state)
{
    if (IsDestroyed() || !widget || !widget->GetGameObject()) return;
    widget->GetGameObject()->SetActive(state);
}

void UIFormRoot::SetText(Engine::Text* text, const std::string& context)
{
    if (IsDestroyed() || !text) return;
    text->SetText(context);
}

void UIFormRoot::SetText(Engine::RectTransform* transform, const std::string& context)
{
    if (IsDestroyed() || !transform || !transform->GetGameObject()) return;
    if (auto* text = transform->GetGameObject()->GetComponent<Engine::TextGraphic>()) text->SetText(context);
}

void UIFormRoot::SetText(Engine::Text* text, int num)
{
    // The text overload does the guarding, so the number versions need no checks of their own.
    SetText(text, std::to_string(num));
}

void UIFormRoot::SetText(Engine::RectTransform* transform, int num)
{
    SetText(transform, std::to_string(num));
}

void UIFormRoot::SetSprite(Engine::Image* image, const std::string& sprite)
{
    if (IsDestroyed() || !image) return;
    image->SetSprite(sprite);
}

void UIFormRoot::SetSprite(Engine::Button* button, const std::string& sprite)
{
    if (IsDestroyed() || !button || !button->GetGameObject()) return;
    // Only an image on the button's own object is changed; one on a child is not looked for.
    if (auto* image = button->GetGameObject()->GetComponent<Engine::Image>()) image->SetSprite(sprite);
}

void UIFormRoot::SetAlpha(Engine::Graphic* graphic, float value)
{
    if (IsDestroyed() || !graphic) return;
    graphic->SetAlpha(value);
}

void UIFormRoot::SetSpriteAlpha(Engine::Image* image, float value)
{
    if (image) image->SetAlpha(value);
}

bool UIFormRoot::IsSameContext(Engine::RectTransform* transform, const std::string& context)
{
    if (!transform || !transform->GetGameObject()) return false;
    auto* text = transform->GetGameObject()->GetComponent<Engine::TextGraphic>();
    return text && text->text == context;
}

void UIFormRoot::LayoutUpdateImmediate(Engine::RectTransform* rect)
{
    if (rect) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

Engine::Task<> UIFormRoot::LayoutUpdateCor(Engine::RectTransform* rect)
{
    Engine::Ref<Engine::RectTransform> target(rect);
    co_await Engine::EndOfFrame();
    // The rect may have gone during the wait, so it is asked for again through the Ref instead of
    // using the raw argument.
    if (Engine::RectTransform* r = target.Get()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
}

Engine::Color UIFormRoot::GetColorByHtmlStr(const std::string& htmlColor)
{
    std::optional<Engine::Color> parsed = Engine::ParseHtmlColor(htmlColor);
    // Text that cannot be parsed gives transparent black, which looks the same as a parsed colour
    // of that value; SetColorByHtmlStr reports the failure instead.
    return parsed ? *parsed : Engine::Color{0.f, 0.f, 0.f, 0.f};
}

bool UIFormRoot::SetColorByHtmlStr(Engine::Graphic* graphic, const std::string& htmlColor)
{
    std::optional<Engine::Color> parsed = Engine::ParseHtmlColor(htmlColor);
    if (!parsed || !graphic) return false;
    graphic->SetColor(*parsed);
    return true;
}

bool UIFormRoot::SetColorByHtmlStr(Engine::Outline* outline, const std::string& htmlColor)
{
    std::optional<Engine::Color> parsed = Engine::ParseHtmlColor(htmlColor);
    if (!parsed || !outline) return false;
    outline->SetEffectColor(*parsed);
    return true;
}

bool UIFormRoot::IsChild(Engine::GameObject* sceneObject, Engine::RectTransform* parent)
{
    if (!sceneObject || !parent || !parent->GetGameObject()) return false;
    Engine::GameObject* root = parent->GetGameObject();
    // The parent counts as its own child even while inactive, whereas a descendant counts only
    // while it is active in the hierarchy.
    if (sceneObject == root) return true;
    return sceneObject->ActiveInHierarchy() && sceneObject->IsChildOf(root);
}

// Toggles the target, then waits; frequency is the length of each wait, not a rate. A loopCount of
// -1 blinks until the target is gone. With 2, a visible target is hidden, shown after one wait,
// and after the second wait toggled and at once forced visible, so it ends shown whatever its
// starting state.
Engine::Task<> UIFormRoot::BlinkCor(Engine::RectTransform* target, float frequency, int loopCount)
{
    Engine::Ref<Engine::RectTransform> ref(target);
    for (int i = 0;; ++i) {
        Engine::RectTransform* t = ref.Get();
        if (!t) co_return;
        SetActive(t, !t->GetGameObject()->ActiveSelf());
        if (loopCount != -1 && i >= loopCount) {
            SetActive(t, true);
            co_return;
        }
        co_await Engine::Delay(frequency);
    }
}

Engine::Task<> UIFormRoot::ChangeColor(Engine::Text*, Engine::Color, Engine::Color, float interval, int times)
{
    for (int i = 0; i < times; ++i) {
        Engine::GameObject* o = SceneObject();
        if (IsDestroyed() || !o || !o->ActiveInHierarchy()) co_return;
        co_await Engine::Delay(interval);
    }
}

void UIFormRoot::ShowFadeAni(bool isShow, Engine::CanvasGroup* group, float dura, std::function<void()> finish)
{
    // With a null target the call ends here and finish is dropped without being run.
    if (!group) return;
    Engine::Tween tween = Engine::Tween::Create(group);
    tween.To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, isShow ? 1.f : 0.f, dura);
    if (finish) tween.OnComplete(std::move(finish));
}

void UIFormRoot::ShowFadeAni(bool isShow, Engine::Graphic* graphic, float dura, std::function<void()> finish)
{
    if (!graphic) return;
    Engine::Tween tween = Engine::Tween::Create(graphic);
    tween.To([graphic] { return graphic->GetColor().a; }, [graphic](const float& a) { graphic->SetAlpha(a); }, isShow ? 1.f : 0.f,
             dura);
    if (finish) tween.OnComplete(std::move(finish));
}

void UIFormRoot::ShowScaleAni(Engine::Vector2 endScale, Engine::RectTransform* rect, float dura, std::function<void()> finish)
{
    if (!rect) return;
    Engine::Tween tween = Engine::Tween::Create(rect);
    // endScale is the scale to arrive at, not a factor: a rect at 2 with an endScale of 1 shrinks
    // to 1.
    tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, endScale, dura);
    if (finish) tween.OnComplete(std::move(finish));
}

} // namespace Varnholt
