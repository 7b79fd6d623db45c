#pragma once

#include "engine/net/UdpSocket.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Engine::Testing {

// A name lookup that hangs, as the system's resolver does while its DNS server is out of reach, until
// the test lets it go; then it finds nothing. The lookups share the gate with this object, so one
// still running after the test has ended touches nothing that is gone.
class BlockingResolver {
public:
    ~BlockingResolver() { Release(); }

    Ipv4Resolver Resolver() const
    {
        return [gate = gate_](const std::string&, std::uint16_t, std::string* error) -> std::optional<Ipv4Endpoint> {
            std::unique_lock lock(gate->mutex);
            ++gate->entered;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->released; });
            ++gate->finished;
            gate->changed.notify_all();
            if (error) *error = "released unresolved";
            return std::nullopt;
        };
    }

    // Waits until a lookup has begun; false when none did within timeout.
    bool WaitEntered(std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(gate_->mutex);
        return gate_->changed.wait_for(lock, timeout, [&] { return gate_->entered > 0; });
    }
    // How many lookups have returned.
    int Finished() const
    {
        std::lock_guard lock(gate_->mutex);
        return gate_->finished;
    }
    // Lets every lookup, present and future, return.
    void Release()
    {
        std::lock_guard lock(gate_->mutex);
        gate_->released = true;
        gate_->changed.notify_all();
    }
    // Waits until every lookup begun has returned.
    bool WaitAllFinished(std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(gate_->mutex);
        return gate_->changed.wait_for(lock, timeout, [&] { return gate_->finished == gate_->entered; });
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        int entered = 0;
        int finished = 0;
        bool released = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

} // namespace Engine::Testing
