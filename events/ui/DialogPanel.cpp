/*
 * Plays a requested dialogue and prepares the panel around it. A start message launches the
 * StartDialog task, which stops the running dialogue, removes its actors, awaits the new ones,
 * passes them to the presenter and only then starts the controller. The background fades in if the
 * dialogue is still running after that start, and fades out from the finish callback. The actors
 * in diaActors are also referenced by the graph's parameters, so ClearActor has to detach them
 * there before destroying them.
 */
#include "events/ui/DialogPanel.h"

#include "events/ui/PanelFades.h"

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "engine/ui/UiTemplate.h"
#include "events/dialogue/DialogueTreeController.h"
#include "events/ui/DialogueActor.h"
#include "events/ui/DialoguePresenter.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {
// The comma expression performs the registration during static initialisation and leaves true as
// the constant's value.
const bool kRegistered = (DialogPanel::RegisterTemplateComponents(), true);
} // namespace

void DialogPanel::RegisterTemplateComponents()
{
    // Explicit calls and the initialiser above may come in either order; whichever is first
    // registers, and the others return.
    static bool done = false;
    if (done) return;
    done = true;
    using Engine::UiTemplate;
    UiTemplate::RegisterComponent<Dialogue::DialogueTreeController>("DialogueTreeController", [](auto&) {});
    // The string is the key in the template and the second argument the member it fills; the two
    // may differ, as name and _name do.
    UiTemplate::RegisterComponent<UI::DialogueActor>("DialogueActor", [](auto& f) {
        f.Field("name", &UI::DialogueActor::_name);
        f.Field("IsUnknown", &UI::DialogueActor::IsUnknown);
    });
    UiTemplate::RegisterComponent<UI::DialoguePresenter>("DialoguePresenter", [](auto& f) {
        using P = UI::DialoguePresenter;
        f.Field("skipOnInput", &P::skipOnInput);
        f.Field("waitForInput", &P::waitForInput);
        f.Field("subtitlesGroup", &P::subtitlesGroup);
        f.Field("actorSpeech", &P::actorSpeech);
        f.Field("actorName", &P::actorName);
        f.Field("actorPortrait", &P::actorPortrait);
        f.Field("waitInputIndicator", &P::waitInputIndicator);
        f.Field("optionsGroup", &P::optionsGroup);
        f.Field("optionButton", &P::optionButton);
        f.Field("portraitArea", &P::portraitArea);
        f.Field("RimSymbol", &P::RimSymbol);
        f.Field("NameBg", &P::NameBg);
        f.Field("Rim", &P::Rim);
    });
}

void DialogPanel::InstallField()
{
    (void)kRegistered;
    m_DialogControllerDialogueController = BindField<Dialogue::DialogueTreeController>("DialogController");
    m_ActorRectTransform = BindField<Engine::RectTransform>("Actor");
    m_DialoguePresenterDialoguePresenter = BindField<UI::DialoguePresenter>("DialoguePresenter");
    m_BkgImage = BindField<Engine::Image>("Bkg");
    m_BkgRectTransform = BindField<Engine::RectTransform>("Bkg");
}

void DialogPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    RegisterUIMessageReceiver("DialogPanelStartDialog", &DialogPanel::OnStartDialog);
    RegisterUIMessageReceiver("DialogPanelHideBkg", &DialogPanel::OnHideBkg);
}

void DialogPanel::OnStartDialog(const std::any& userData)
{
    const auto* para = std::any_cast<UI::DialogPara>(&userData);
    if (para == nullptr) {
        Engine::Log::Error("DialogPanelStartDialog needs a DialogPara");
        return;
    }
    // The payload is copied into the task, which goes on after this handler has returned. Binding
    // it to the panel's lifetime keeps it from resuming on a panel that is gone.
    StartDialog(*para).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

void DialogPanel::OnHideBkg(const std::any&)
{
    HideBkg();
}

// Goes further than its name: the background vanishes at once, without a fade, and the whole panel
// is closed.
void DialogPanel::HideBkg()
{
    SetActive(m_BkgImage, false);
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<DialogPanel>();
}

void DialogPanel::ClearActor()
{
    // The graph that had these actors must not keep pointers to them.
    if (m_DialogControllerDialogueController && m_DialogControllerDialogueController->graph) {
        for (auto& parameter : m_DialogControllerDialogueController->graph->actorParameters) {
            // Parameters bound to actors from elsewhere are left as they are.
            if (std::find(diaActors.begin(), diaActors.end(), parameter.actor) != diaActors.end()) parameter.SetActor(nullptr);
        }
    }
    for (auto it = diaActors.rbegin(); it != diaActors.rend(); ++it) {
        // Destroys the component, not its object, since the actors all sit on the one "Actor"
        // object.
        if (*it) Engine::GameObject::Destroy(*it);
    }
    diaActors.clear();
}

UI::DialogueActor* DialogPanel::AddActor(const std::string& actorName)
{
    auto* actor = m_ActorRectTransform->GetGameObject()->AddComponent<UI::DialogueActor>();
    actor->SetName(actorName);
    return actor;
}

// The para is held by reference across awaits, so the caller must keep it alive until the task
// ends; StartDialog does so by awaiting with its own copy.
Engine::Task<> DialogPanel::SetActor(const UI::DialogPara& para)
{
    if (!para.Dialog || !m_ActorRectTransform) co_return;
    auto& parameters = para.Dialog->actorParameters;
    const std::size_t n = parameters.size();
    // Counts the parameters bound so far. With 3 names and 2 parameters the third name gets no
    // actor; with 1 name and 2 parameters the second parameter keeps what it had.
    std::size_t k = 0;
    if (para.IsSpritePath && !para.ActorNameDic.Empty() && n > 0) {
        // The dictionary is copied: the walk awaits loads, and the caller's bag may change meanwhile.
        const UI::DialogPara::ActorSpriteNames names = para.ActorNameDic;
        for (const auto& entry : names) {
            if (k >= n) break;
            UI::DialogueActor* actor = AddActor(entry.key);
            std::shared_ptr<const Engine::Sprite> sprite = Engine::SpriteLibrary::Instance().Get(entry.value);
            // One frame passes per name, so four names delay the start by four frames. An actor
            // whose sprite is absent or Missing after that stays without a portrait.
            co_await Engine::NextFrame();
            if (sprite && !sprite->Missing()) actor->SetPortraitSprite(sprite);
            actor->IsUnknown = para.IsUnknown;
            diaActors.push_back(actor);
            parameters[k].SetActor(actor);
            ++k;
        }
    } else if (n > 0 && !para.actorDic.Empty()) {
        // These entries already hold sprites, so they are bound in one go with no frame in
        // between.
        for (const auto& entry : para.actorDic) {
            if (k >= n) break;
            UI::DialogueActor* actor = AddActor(entry.key);
            actor->SetPortraitSprite(entry.value);
            actor->IsUnknown = para.IsUnknown;
            diaActors.push_back(actor);
            parameters[k].SetActor(actor);
            ++k;
        }
    }
}

Engine::Task<> DialogPanel::StartDialog(UI::DialogPara para)
{
    // A dialogue still running ends first: its lines must not go on while its actors are replaced.
    if (m_DialogControllerDialogueController) m_DialogControllerDialogueController->StopDialogue();
    ClearActor();
    co_await SetActor(para);
    UI::DialogueActor* instigator = diaActors.empty() ? nullptr : diaActors.front();
    if (m_DialoguePresenterDialoguePresenter) {
        // SetPortrait appends to the presenter's list, so the previous dialogue's portraits have
        // to go first.
        m_DialoguePresenterDialoguePresenter->ClearPortraits();
        m_DialoguePresenterDialoguePresenter->SetPortrait(diaActors);
    }
    std::weak_ptr<const void> life = LifeToken();
    std::function<void(bool)> finishAc = para.FinishAc;
    auto onFinish = [this, life, finishAc](bool success) {
        // The asker's action runs even if the panel no longer exists. It may itself end the panel
        // or start another dialogue, which is why the panel's life is tested only afterwards.
        if (finishAc) finishAc(success);
        if (life.expired() || !m_BkgImage) return;
        // A dialogue the finish action started keeps its background: only the last fade counts.
        Engine::Tween::Kill(m_BkgImage);
        ShowFadeAni(false, m_BkgImage, kBkgFade, [this, life] {
            if (!life.expired()) SetActive(m_BkgImage, false);
        });
    };
    if (m_DialogControllerDialogueController && para.Dialog) {
        m_DialogControllerDialogueController->StartDialogue(para.Dialog, instigator, onFinish);
    }
    if (!m_BkgImage || life.expired()) co_return;
    // A dialogue that ended while it started has already faded its background out.
    if (!para.Dialog || !para.Dialog->isRunning()) co_return;
    SetActive(m_BkgImage, true);
    // A fade-out from the previous dialogue may still be running and would pull the alpha towards
    // 0 against this fade to 0.8.
    Engine::Tween::Kill(m_BkgImage);
    UI::FadeGraphic(m_BkgImage, kBkgAlpha, kBkgFade, Lifetime());
}

} // namespace Halvek
