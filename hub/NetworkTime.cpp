#include "hub/NetworkTime.h"

// Placeholder body; the real clock replaces it.

namespace Halvek {

NetworkTime& NetworkTime::GetInstance()
{
    static NetworkTime instance;
    return instance;
}

NetworkTime::~NetworkTime() = default;
std::vector<std::string> NetworkTime::DomesticHosts() { return {}; }
std::vector<std::string> NetworkTime::ForeignHosts() { return {}; }
std::vector<std::string> NetworkTime::HostsFor(CorvaleBuild::Runtime::MarketPlatform) { return {}; }
NetworkTime::Options NetworkTime::OptionsFrom(const Engine::Settings&) { return {}; }
void NetworkTime::Configure(Options, CorvaleBuild::Runtime::MarketPlatform) {}
void NetworkTime::RefreshTime() { hasInternet_ = false; }
void NetworkTime::GetNetworkTime() {}
NetworkTime::TimePoint NetworkTime::GetCurrentTime() const { return std::chrono::system_clock::now(); }
NetworkTime::TimePoint NetworkTime::GetCurUtcTime() const { return GetCurrentTime() + std::chrono::hours(8); }
NetworkTime::TimePoint NetworkTime::GetDay(int) const { return GetCurrentTime(); }
int NetworkTime::GetCurrentHour() const { return 0; }
std::uint32_t NetworkTime::swapEndian(std::uint64_t x)
{
    const auto v = static_cast<std::uint32_t>(x);
    return ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
}
void NetworkTime::Shutdown() {}
bool NetworkTime::IsBusy() const { return false; }
bool NetworkTime::WaitIdle(std::chrono::milliseconds) const { return true; }

} // namespace Halvek
