#pragma once

#include "engine/core/Task.h"
#include "events/ui/DialogPara.h"
#include "framework/ui/UIFormRoot.h"

#include <any>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine
namespace Halvek::Dialogue {
class DialogueTreeController;
}
namespace Halvek::UI {
class DialogueActor;
class DialoguePresenter;
} // namespace Halvek::UI

namespace Halvek {

// Plays dialogues over a darkened background: opened once by the hub and kept open, it starts the
// dialogue each "DialogPanelStartDialog" brings, binds the given portraits to the graph's actors and
// lets its presenter draw the lines and choices.
class DialogPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr float kBkgAlpha = 0.8f;
    static constexpr float kBkgFade = 0.2f;

    // Registers the dialogue components for the UI templates (done once, before any template loads).
    static void RegisterTemplateComponents();

    void InstallField() override;
    void OnInit(const std::any& userData) override;

    Engine::Task<> StartDialog(UI::DialogPara para);
    // Binds the para's portraits to the graph's actor parameters, in dictionary order.
    Engine::Task<> SetActor(const UI::DialogPara& para);
    void ClearActor();
    void HideBkg();

    const std::vector<UI::DialogueActor*>& DiaActors() const { return diaActors; }

    Dialogue::DialogueTreeController* m_DialogControllerDialogueController = nullptr;
    Engine::RectTransform* m_ActorRectTransform = nullptr;
    UI::DialoguePresenter* m_DialoguePresenterDialoguePresenter = nullptr;
    Engine::Image* m_BkgImage = nullptr;
    Engine::RectTransform* m_BkgRectTransform = nullptr;

private:
    void OnStartDialog(const std::any& userData);
    void OnHideBkg(const std::any& userData);
    UI::DialogueActor* AddActor(const std::string& actorName);

    std::vector<UI::DialogueActor*> diaActors;
};

} // namespace Halvek
