/*
 * Turns panel class names into typed form manager calls. The constructor fills a map from each
 * name to two closures, one opening and one closing that panel's type, and OpenForm and CloseForm
 * look the name up there. Send bypasses the map. The form manager is fetched anew on each call, so
 * the channel can be built before it exists.
 */
#include "app/GameUIChannel.h"

#include "app/GamePanels.h"
#include "engine/core/Log.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

GameUIChannel::GameUIChannel()
{
    ForEachGamePanel([this]<class T>(const char* formClass) { Know<T>(formClass); });
}

template <class T>
void GameUIChannel::Know(const std::string& formClass)
{
    panels_[formClass] = Panel{[](const std::any& para) {
        if (auto* ui = CoreHotFix::UI()) ui->Open<T>(OpenMode::Cover, para);
                               },
                               [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<T>();
    }};
}

void GameUIChannel::Send(const std::string& key, std::any payload)
{
    // Before the form manager exists nothing can receive, which is the bus's own "no receiver" case.
    if (auto* ui = CoreHotFix::UI()) ui->SendUIMessage(key, payload);
}

void GameUIChannel::OpenForm(const std::string& formClass, std::any para)
{
    const auto it = panels_.find(formClass);
    if (it == panels_.end()) {
        Unknown(formClass);
        return;
    }
    // The open closure would skip a missing manager silently, so the test is repeated here to log
    // an error; CloseForm simply does nothing then.
    if (!CoreHotFix::UI()) {
        Engine::Log::Error("界面管理器尚未启动，无法打开" + formClass);
        return;
    }
    it->second.open(para);
}

void GameUIChannel::CloseForm(const std::string& formClass)
{
    const auto it = panels_.find(formClass);
    if (it == panels_.end()) {
        Unknown(formClass);
        return;
    }
    it->second.close();
}

void GameUIChannel::Unknown(const std::string& formClass)
{
    // insert yields true only for a new name, so opening and then closing one unknown panel logs a
    // single warning.
    if (reportedUnknown_.insert(formClass).second)
        Engine::Log::Warning("no panel " + formClass + " in this build: it is not opened or closed");
}

} // namespace Halvek
