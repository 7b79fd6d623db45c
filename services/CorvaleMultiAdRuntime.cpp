#include "services/CorvaleMultiAdRuntime.h"

// Placeholder body; the real bridge replaces it.

namespace Halvek {

namespace {
Engine::PublisherSdk* g_sdk = nullptr;
}

void CorvaleMultiAdRuntime::SetPublisherSdk(Engine::PublisherSdk* sdk) { g_sdk = sdk; }
Engine::PublisherSdk* CorvaleMultiAdRuntime::GetPublisherSdk() { return g_sdk; }
void CorvaleMultiAdRuntime::SetCredentials(std::string, std::string) {}
std::string CorvaleMultiAdRuntime::UserID() { return {}; }

Engine::Task<std::string> CorvaleMultiAdRuntime::PublisherLogIn(std::string, LoginCallback loginCb, bool, bool)
{
    if (loginCb) loginCb(500, "");
    co_return std::string();
}

} // namespace Halvek
