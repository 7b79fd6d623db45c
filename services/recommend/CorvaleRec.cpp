/*
 * Turns a tap on its own button into a UI message asking the page to hide. It holds no reference
 * to the page, which fades and closes itself on receipt.
 */
#include "services/recommend/CorvaleRec.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek::UI {

namespace {

const bool kRegistered = (CorvaleRec::RegisterTemplateComponent(), true);

} // namespace

void CorvaleRec::RegisterTemplateComponent()
{
    // Registration is asked for from more than one static initializer; the flag needs no dynamic
    // initialization, so whichever runs first registers and the rest return.
    static bool done = false;
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<CorvaleRec>("CorvaleRec", [](auto&) {});
}

void CorvaleRec::Awake()
{
    // The tap binding the page's template gives its close control.
    if (auto* button = GetGameObject()->GetComponent<Engine::Button>()) button->OnClick().AddListener([this] { OnClose(); });
}

void CorvaleRec::OnClose()
{
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->SendUIMessage("GoodGameRecShowInfoAni", false);
}

} // namespace Halvek::UI
