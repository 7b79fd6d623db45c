#pragma once

#include <any>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

namespace Corvale::Framework::Runtime::HotFix::UI {

// A receiver on the UI message bus: a callback taking one untyped argument. Two receivers are the same
// receiver when they call the same handler on the same object. A receiver may carry its owner's life
// token; once the owner is released the bus passes it by, even inside a delivery already under way.
class MessageReceiver {
public:
    using Callback = std::function<void(const std::any& userData)>;

    MessageReceiver() = default;

    // A member handler: `MessageReceiver::Of(this, &MainPanel::ContinueEvent)`.
    template <class C>
    static MessageReceiver Of(C* object, void (C::*method)(const std::any&), std::weak_ptr<const void> life = {})
    {
        MessageReceiver r;
        r.object_ = object;
        r.identity_ = typeid(method).name();
        const std::size_t at = r.identity_.size();
        r.identity_.resize(at + sizeof(method));
        std::memcpy(r.identity_.data() + at, &method, sizeof(method));
        r.call_ = [object, method](const std::any& userData) { (object->*method)(userData); };
        r.SetLife(std::move(life));
        return r;
    }
    // Any callable, named by `id` so that it can be removed again.
    static MessageReceiver Of(const void* object, std::string id, Callback callback, std::weak_ptr<const void> life = {})
    {
        MessageReceiver r;
        r.object_ = object;
        r.identity_ = std::move(id);
        r.call_ = std::move(callback);
        r.SetLife(std::move(life));
        return r;
    }

    bool operator==(const MessageReceiver& other) const { return object_ == other.object_ && identity_ == other.identity_; }
    explicit operator bool() const { return static_cast<bool>(call_); }
    bool Alive() const { return !hasLife_ || !life_.expired(); }
    void operator()(const std::any& userData) const
    {
        if (call_) call_(userData);
    }

private:
    void SetLife(std::weak_ptr<const void> life)
    {
        hasLife_ = !life.expired();
        life_ = std::move(life);
    }

    const void* object_ = nullptr;
    std::string identity_;
    Callback call_;
    std::weak_ptr<const void> life_;
    bool hasLife_ = false;
};

} // namespace Corvale::Framework::Runtime::HotFix::UI
