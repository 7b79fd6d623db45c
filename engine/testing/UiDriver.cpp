#include "engine/testing/UiDriver.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace Engine::Testing {

UiDriver::UiDriver(App& app, UiSystem& ui, float dt) : app_(app), ui_(ui), dt_(dt) {}

void UiDriver::Step(int frames)
{
    for (int i = 0; i < frames; ++i) app_.Step(dt_);
}

void UiDriver::StepSeconds(float seconds)
{
    const int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4f));
    Step(frames < 1 ? 1 : frames);
}

GameObject* UiDriver::Find(std::string_view path) const { return app_.GetWorld().FindActive(path); }

std::optional<Vector2> UiDriver::CenterOf(std::string_view path) const
{
    GameObject* o = Find(path);
    if (!o) return std::nullopt;
    LayoutRebuilder::RebuildAll(app_.GetWorld());
    const RectTransform* t = o->Transform();
    return t->LocalToWorld().Apply(t->LocalRect().Center());
}

std::optional<Vector2> UiDriver::Target(std::string_view path, const char* action) const
{
    GameObject* o = Find(path);
    if (!o) {
        lastFailure_ = std::string("cannot ") + action + " \"" + std::string(path) + "\": no such active object";
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    const auto center = CenterOf(path);
    const auto hits = ui_.Events().RaycastAll(*center);
    if (hits.empty() || !(hits.front().gameObject == o || hits.front().gameObject->IsChildOf(o))) {
        lastFailure_ = std::string("cannot ") + action + " \"" + std::string(path) + "\": " +
                       (hits.empty() ? std::string("nothing there catches the pointer") : "covered by " + hits.front().gameObject->Path());
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    return center;
}

bool UiDriver::Click(std::string_view path)
{
    const auto at = Target(path, "click");
    if (!at) return false;
    ui_.Events().PointerDown(*at);
    ui_.Events().PointerUp(*at);
    Step();
    return true;
}

bool UiDriver::Drag(std::string_view path, Vector2 delta, int steps)
{
    const auto at = Target(path, "drag");
    if (!at) return false;
    if (steps < 1) steps = 1;
    ui_.Events().PointerDown(*at);
    Step();
    for (int i = 1; i <= steps; ++i) {
        ui_.Events().PointerMove(*at + delta * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    ui_.Events().PointerUp(*at + delta);
    Step();
    return true;
}

bool UiDriver::Hold(std::string_view path, float seconds)
{
    const auto at = Target(path, "hold");
    if (!at) return false;
    ui_.Events().PointerDown(*at);
    Step();
    StepSeconds(seconds);
    ui_.Events().PointerUp(*at);
    Step();
    return true;
}

bool UiDriver::Type(std::string_view path, std::string_view utf8)
{
    if (!Click(path)) return false;
    ui_.Events().TypeText(std::string(utf8));
    Step();
    return true;
}

void UiDriver::Press(KeyCode key)
{
    ui_.Events().KeyDown(key);
    Step();
    ui_.Events().KeyUp(key);
    Step();
}

std::optional<std::string> UiDriver::ReadText(std::string_view path) const
{
    GameObject* o = Find(path);
    TextGraphic* t = o ? o->GetComponent<TextGraphic>() : nullptr;
    if (!t) {
        lastFailure_ = o ? "no text on \"" + std::string(path) + "\"" : "no such active object \"" + std::string(path) + "\"";
        Log::Error("UI driver: " + lastFailure_);
        return std::nullopt;
    }
    return t->GetText();
}

bool UiDriver::Screenshot(const std::filesystem::path& png)
{
    auto canvas = Renderer::Offscreen();
    if (canvas) ui_.DrawTo(*canvas);
    if (!canvas || !canvas->SavePng(png)) {
        lastFailure_ = "cannot write the screenshot " + png.string();
        return false;
    }
    return true;
}

} // namespace Engine::Testing
