#pragma once

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace Halvek {

// Starts the online service's mail once the game is up: the client's Init with the build's channel
// (the built-in bundle's ChannelName, as the launcher read it), then the mail poll for this
// installation's id, reporting to MailMgr. Without a host in the local settings the client asks
// nothing: its Init logs once that the service is not configured, and no poll starts. The work ends
// when this object goes.
class OnlineMail {
public:
    // configured: the host setting is set; clientId: the id the poll asks for; ready: true once the
    // launcher and the game entry have run (checked once per frame).
    OnlineMail(bool configured, std::string clientId, std::function<bool()> ready);
    ~OnlineMail();
    OnlineMail(const OnlineMail&) = delete;
    OnlineMail& operator=(const OnlineMail&) = delete;

private:
    static Engine::Task<> Run(bool configured, std::string clientId, std::function<bool()> ready);

    std::unique_ptr<Engine::Object> life_;
};

} // namespace Halvek
