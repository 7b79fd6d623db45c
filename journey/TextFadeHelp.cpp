/*
 * Fades a text in by giving each laid-out character its own delayed tween that writes that
 * character's colour. FadeInAni stops the run before it, hides the characters, starts the tweens
 * and lets the last one run the finish action. StopFade and the completion callback share
 * runSerial_, which tells the current run from one that has been replaced. The component is also
 * registered for templates while the program's static objects are set up.
 */
#include "journey/TextFadeHelp.h"

#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "framework/ui/UIFormRoot.h"

#include <algorithm>

namespace Halvek {

namespace {

// The comma expression exists for its side effect: initialising this constant calls the
// registration, and the value true is merely what is left to store.
const bool kRegistered = (TextFadeHelp::RegisterTemplateComponent(), true);

} // namespace

void TextFadeHelp::RegisterTemplateComponent()
{
    static bool done = false;
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<TextFadeHelp>("TextFadeHelp", [](auto& f) {
        f.Field("waitTime", &TextFadeHelp::waitTime);
        f.Field("fadeInTime", &TextFadeHelp::fadeInTime);
        f.Field("endColor", &TextFadeHelp::endColor);
        f.Field("changeColor", &TextFadeHelp::changeColor);
        using namespace Engine::Ease;
        f.Enum("fadeEase", &TextFadeHelp::fadeEase,
               {{"Linear", Linear},
                {"InQuad", InQuad},
                {"OutQuad", OutQuad},
                {"InOutQuad", InOutQuad},
                {"InCubic", InCubic},
                {"OutCubic", OutCubic},
                {"InOutCubic", InOutCubic},
                {"InSine", InSine},
                {"OutSine", OutSine},
                {"InOutSine", InOutSine}});
    });
}

void TextFadeHelp::Awake()
{
    InitComponent();
}

void TextFadeHelp::InitComponent()
{
    if (_storyInfo == nullptr && GetGameObject() != nullptr) _storyInfo = GetGameObject()->GetComponent<Engine::TextGraphic>();
    UIRoot::InitComponent();
}

void TextFadeHelp::Update(float)
{
    if (!IsInited() || !Engine::Build::IsDeveloper()) return;
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    // B writes the text in again. A finish action still waiting is kept: it belongs to the run that
    // was cut short, and whoever waits for it (a button to enable) would otherwise wait for ever.
    if (input != nullptr && input->GetKeyDown(Engine::KeyCode::B)) {
        // Moved out first because FadeInAni overwrites _finishAc with its argument; handing the
        // old action back in carries it over to the new run.
        std::function<void()> pending = std::move(_finishAc);
        FadeInAni(std::move(pending));
    }
}

void TextFadeHelp::FadeInAni(std::function<void()> ac)
{
    if (_storyInfo == nullptr) InitComponent();
    StopFade();
    // An action still held from an earlier run is replaced here without being called.
    _finishAc = std::move(ac);
    if (_storyInfo == nullptr) {
        Engine::Log::Error("TextFadeHelp: no text on its object");
        Varnholt::UIFormRoot::RunOnce(_finishAc);
        return;
    }
    // A fade that was cut short leaves its characters at half-way colours; they are cleared before
    // this run writes its own.
    _storyInfo->ClearCharacterColors();
    const Engine::TextLayoutResult layout = _storyInfo->Layout();
    const int n = layout.characterCount;
    int last = -1;
    for (const Engine::LaidItem& item : layout.items) {
        // The greatest visible index marks the character that starts last. Trailing spaces have no
        // laid item, so they do not hold up the finish action.
        if (item.character < n) last = std::max(last, item.character);
    }
    if (last < 0) {
        Varnholt::UIFormRoot::RunOnce(_finishAc);
        return;
    }
    const int serial = ++runSerial_;
    const Engine::Ref<Engine::Object> life(this);
    for (const Engine::LaidItem& item : layout.items) {
        if (item.character >= n) continue;
        const Engine::Color vertex = item.style.color;
        const Engine::Color start{vertex.r, vertex.g, vertex.b, 0.f};
        const int character = item.character;
        Engine::TextGraphic* text = _storyInfo;
        const bool whole = changeColor;
        const Engine::Color end = endColor;
        // The tween runs the eased progress; the colour between the start and the end follows it.
        auto write = [text, character, vertex, start, end, whole](const float& t) {
            // At the end the exact end colour is used instead of a computed one. With an end alpha
            // of 1, t = 0.5 gives alpha 0.5; unless changeColor is set, only that alpha is taken
            // and the character keeps its own red, green and blue.
            const Engine::Color c = t >= 1.f ? end
                                             : Engine::Color{start.r + (end.r - start.r) * t, start.g + (end.g - start.g) * t,
                                                             start.b + (end.b - start.b) * t, start.a + (end.a - start.a) * t};
            text->SetCharacterColor(character, whole ? c : Engine::Color{vertex.r, vertex.g, vertex.b, c.a});
        };
        // Written at once, since the tween waits out its delay first and the character would stay
        // visible until then.
        write(0.f);
        Engine::Tween tween = Engine::Tween::Create(_storyInfo);
        tween.FromTo(write, 0.f, 1.f, fadeInTime)
            .SetEase(fadeEase)
            .SetDelay(waitTime * static_cast<float>(character))
            .BindTo(life);
        if (character == last) {
            tween.OnComplete([this, serial] {
                if (serial != runSerial_) return;
                // Cleared before the action runs: an action that starts a new fade would otherwise
                // lose the tweens it has just added.
                runs_.clear();
                Varnholt::UIFormRoot::RunOnce(_finishAc);
            });
        }
        runs_.push_back(tween);
    }
}

void TextFadeHelp::StopFade()
{
    // Raising the serial makes a completion of the stopped run return early, should one still
    // arrive.
    ++runSerial_;
    for (Engine::Tween& tween : runs_) tween.Kill();
    runs_.clear();
}

void TextFadeHelp::DestroySelf()
{
    StopFade();
    UIRoot::DestroySelf();
}

void TextFadeHelp::OnDestroy()
{
    StopFade();
}

} // namespace Halvek
