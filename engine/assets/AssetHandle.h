#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {

class Assets;

enum class AssetStatus { Pending, Succeeded, Failed, Released };

// One asset of a load by labels, with the address it came from.
template <typename T>
struct LoadedAsset {
    std::string address;
    std::shared_ptr<const T> asset;
};

template <typename T>
using AssetList = std::vector<LoadedAsset<T>>;

namespace AssetDetail {

// The shared state of one load: the handles look at it, the asset system completes it.
struct Operation {
    AssetStatus status = AssetStatus::Pending;
    std::string error;
    std::shared_ptr<const void> result;
    std::vector<std::function<void()>> callbacks;

    std::type_index type = typeid(void);
    bool byLabels = false;
    std::string address;
    std::vector<std::string> labels;
    // For loads by labels: turns the loaded pieces into the handle's AssetList<T>.
    std::function<std::shared_ptr<const void>(std::vector<LoadedAsset<void>>)> makeList;
};

} // namespace AssetDetail

// A typed view of one load. Copies share the load. The result stays alive while any handle (or
// anything holding the result) does; Release drops this load's hold and cancels its callbacks.
// Poll it (IsDone, Succeeded, Result) or register callbacks: they run on the main thread inside
// Assets::Update when the load completes, or at once when it already has.
template <typename T>
class AssetHandle {
public:
    AssetHandle() = default;

    bool IsValid() const { return op_ && op_->status != AssetStatus::Released; }
    AssetStatus Status() const { return op_ ? op_->status : AssetStatus::Released; }
    bool IsDone() const { return Status() == AssetStatus::Succeeded || Status() == AssetStatus::Failed; }
    bool Succeeded() const { return Status() == AssetStatus::Succeeded; }
    const std::string& Error() const
    {
        static const std::string none;
        return op_ ? op_->error : none;
    }
    std::shared_ptr<const T> Result() const
    {
        if (!Succeeded()) return nullptr;
        return std::static_pointer_cast<const T>(op_->result);
    }

    void OnCompleted(std::function<void(const AssetHandle<T>&)> callback)
    {
        if (!IsValid() || !callback) return;
        if (IsDone()) {
            callback(*this);
            return;
        }
        std::weak_ptr<AssetDetail::Operation> weak = op_;
        op_->callbacks.push_back([weak, callback = std::move(callback)] {
            if (auto op = weak.lock()) callback(AssetHandle<T>(op));
        });
    }

    void Release()
    {
        if (!op_) return;
        op_->status = AssetStatus::Released;
        op_->result.reset();
        op_->callbacks.clear();
        op_.reset();
    }

    bool operator==(const AssetHandle& other) const { return op_ == other.op_; }

private:
    friend class Assets;
    explicit AssetHandle(std::shared_ptr<AssetDetail::Operation> op) : op_(std::move(op)) {}

    std::shared_ptr<AssetDetail::Operation> op_;
};

} // namespace Engine
