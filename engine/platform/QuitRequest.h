#pragma once

#include <atomic>
#include <functional>

namespace Engine {

// How game code ends the app (the not-verified dialog's only button, the minors' limit). The frame
// loop polls Requested(); tests install a handler that records instead of exiting.
class QuitRequest {
public:
    void Request();
    bool Requested() const { return requested_.load(); }
    int Count() const { return count_.load(); }
    // Called on every request, after the flag is set.
    void SetHandler(std::function<void()> handler) { handler_ = std::move(handler); }

private:
    std::atomic<bool> requested_{false};
    std::atomic<int> count_{0};
    std::function<void()> handler_;
};

} // namespace Engine
