#include "engine/testing/HeadlessScreen.h"

#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/UiSystem.h"

namespace Engine::Testing {

HeadlessScreen::HeadlessScreen(HarnessOptions options)
{
    AudioSystem::SetUseNullDevice(true);
    harness_ = std::make_unique<Harness>(std::move(options));
    SpriteLibrary::Instance().SetContentRoot(harness_->ContentDir());
    ui_ = std::make_unique<UiSystem>(harness_->GetApp());
    driver_ = std::make_unique<UiDriver>(harness_->GetApp(), *ui_, harness_->Dt());
}

HeadlessScreen::~HeadlessScreen()
{
    driver_.reset();
    ui_.reset();
    harness_.reset();
    SpriteLibrary::Instance().Clear();
}

std::string HeadlessScreen::CompareWithReference(const std::filesystem::path& reference, const ScreenshotTolerance& tolerance)
{
    auto picture = Renderer::Offscreen();
    if (!picture) return "no offscreen canvas";
    ui_->DrawTo(*picture);
    return Testing::CompareWithReference(*picture, reference, tolerance);
}

} // namespace Engine::Testing
