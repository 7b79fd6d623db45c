#include "services/settings/CopyToClipBoard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTemplate.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/settings/SettingServices.h"

namespace Halvek::UI {

namespace {

const bool kRegistered = (CopyToClipBoard::RegisterTemplateComponent(), true);

} // namespace

void CopyToClipBoard::RegisterTemplateComponent()
{
    static bool done = false;
    if (done) return;
    done = true;
    Engine::UiTemplate::RegisterComponent<CopyToClipBoard>(
        "CopyToClipBoard", [](auto& f) { f.Field("domesticQQGroupId", &CopyToClipBoard::domesticQQGroupId); });
}

void CopyToClipBoard::Awake()
{
    bridge_ = SettingServices::Held().copyText;
    if (auto* button = GetGameObject()->GetComponent<Engine::Button>()) button->OnClick().AddListener([this] { OnClickCopy(); });
    InitComponent();
}

void CopyToClipBoard::OnClickCopy()
{
    if (!bridge_) {
        Engine::Log::Warning("no clipboard was handed over: nothing was copied");
        return;
    }
    // The clipboard says itself why it failed; a tip that claims a copy it did not make would send the
    // player off with nothing to paste.
    if (!bridge_(domesticQQGroupId)) return;
    if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI())
        ui->SendUIMessage("TipPanelShowTip", std::string(kCopiedTip));
}

} // namespace Halvek::UI
