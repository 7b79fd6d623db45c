/*
 * Runs one coroutine that waits until the game is ready, initialises the mail client and, if a
 * host is set and a server answered, starts the mail poll.
 */
#include "app/OnlineMail.h"

#include "engine/core/Log.h"
#include "framework/core/Launcher.h"
#include "services/CorvaleMailRuntime.h"
#include "services/mail/MailMgr.h"

namespace Halvek {

OnlineMail::OnlineMail(bool configured, std::string clientId, std::function<bool()> ready)
    : life_(std::make_unique<Engine::Object>())
{
    Run(configured, std::move(clientId), std::move(ready)).BindTo(Engine::Ref<Engine::Object>(life_.get())).Forget();
}

OnlineMail::~OnlineMail() = default;

// Static, with parameters taken by value: the coroutine's frame owns its copies and reads no
// member across its waits.
Engine::Task<> OnlineMail::Run(bool configured, std::string clientId, std::function<bool()> ready)
{
    auto up = Engine::WaitUntil(ready);
    co_await up;
    using CorvaleMail::Runtime::CorvaleMailRuntime;
    CorvaleMailRuntime* client = CorvaleMailRuntime::Instance();
    if (client == nullptr) co_return;
    const std::string channel = Corvale::Framework::Runtime::Launcher::CurrentChannel();
    auto init = client->Init(channel);
    const auto [connected, forceServer] = co_await init;
    (void)forceServer;
    // Tested after Init, so Init runs without a host too, and the message below is kept for a
    // configured host whose servers failed to answer.
    if (!configured) co_return;
    if (!connected) {
        Engine::Log::Info("the online service's listed servers did not answer: mail is not polled in this run");
        co_return;
    }
    client->CheckMails(std::move(clientId), channel, Mgr::MailMgr::Instance());
}

} // namespace Halvek
