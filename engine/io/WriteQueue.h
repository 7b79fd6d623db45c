#pragma once

#include "engine/io/AtomicFile.h"
#include "engine/io/Gzip.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

namespace Engine {

// One worker thread that writes files through AtomicFile in the order they were handed over, off the
// main thread. A later write of a file never lands before an earlier one, and a kill at any moment
// leaves each file the old one or the new one.
//
// The jobs of one Submit are one batch: they are written one after the other and each folder they touch
// is synced once at the end of the batch. The worker is started on the first Submit and ends with the
// object; the destructor lets every pending job land first.
class WriteQueue {
public:
    // Turns the handed bytes into the file's bytes (compression, a header) on the worker. Empty: the
    // bytes are the file.
    using Encoder = std::function<Result<std::vector<std::uint8_t>>(std::span<const std::uint8_t>)>;
    // Called on the worker thread once the job is done (after the folder sync of its batch).
    using Done = std::function<void(const Result<void>&)>;

    // Called on the worker right before the file is written (a save clears its name of a folder).
    using Prepare = std::function<void(const std::filesystem::path&)>;

    struct Job {
        std::filesystem::path path;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes; // null with remove
        Encoder encode;
        Done done;
        Prepare prepare;
        bool remove = false; // deletes the file instead (a missing file is no error)
    };

    // Batches queued behind the one being written before Submit waits for room.
    static constexpr std::size_t kMaxPendingBatches = 64;

    WriteQueue() = default;
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Queues the batch and returns the ticket of its last job (0 for an empty batch). After Shutdown the
    // jobs run on the calling thread instead, so nothing handed over is ever lost.
    std::uint64_t Submit(std::vector<Job> jobs);

    // Blocks until the job of the ticket and every one before it have landed.
    void Wait(std::uint64_t ticket);
    // Blocks until every job submitted so far has landed.
    void Flush();
    // Blocks until no job of this path is pending (a load waits so that it reads the last save).
    void WaitFor(const std::filesystem::path& path);
    // True when a job of this path is queued or being written.
    bool Pending(const std::filesystem::path& path) const;

    // Lets every pending job land and ends the worker.
    void Shutdown();

private:
    struct Ticketed {
        Job job;
        std::uint64_t ticket = 0;
    };
    void Run();
    static Result<void> Perform(const Job& job);
    static void Land(std::deque<Ticketed>& batch);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::deque<Ticketed>> batches_;
    std::unordered_map<std::string, std::uint64_t> lastTicketOfPath_;
    std::uint64_t submitted_ = 0;
    std::uint64_t landed_ = 0;
    bool stopping_ = false;
    bool stopped_ = false;
    pid_t owner_ = 0; // the process that started the worker
    std::thread worker_;
};

} // namespace Engine
