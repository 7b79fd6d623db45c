#include "engine/io/WriteQueue.h"

#include <set>
#include <unistd.h>

namespace Engine {

WriteQueue::~WriteQueue()
{
    Shutdown();
}

Result<void> WriteQueue::Perform(const Job& job)
{
    if (job.remove) {
        std::error_code ec;
        std::filesystem::remove(job.path, ec);
        if (ec) return Fail("cannot remove " + job.path.string() + ": " + ec.message());
        return {};
    }
    if (!job.bytes) return Fail("nothing to write to " + job.path.string());
    if (job.prepare) job.prepare(job.path);
    if (!job.encode) return AtomicFile::Write(job.path, *job.bytes, /*syncFolder=*/false);
    const Result<std::vector<std::uint8_t>> encoded = job.encode(*job.bytes);
    if (!encoded.ok()) return Fail(encoded.error());
    return AtomicFile::Write(job.path, encoded.value(), /*syncFolder=*/false);
}

void WriteQueue::Land(std::deque<Ticketed>& batch)
{
    std::vector<Result<void>> results;
    results.reserve(batch.size());
    std::set<std::filesystem::path> folders;
    for (const Ticketed& t : batch) {
        results.push_back(Perform(t.job));
        folders.insert(t.job.path.parent_path());
    }
    // The renames of the whole batch reach the disk with one sync of each folder.
    for (const std::filesystem::path& folder : folders) AtomicFile::SyncFolder(folder);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i].job.done) batch[i].job.done(results[i]);
    }
}

std::uint64_t WriteQueue::Submit(std::vector<Job> jobs)
{
    if (jobs.empty()) return 0;
    std::deque<Ticketed> batch;
    std::unique_lock lock(mutex_);
    for (Job& job : jobs) {
        const std::uint64_t ticket = ++submitted_;
        lastTicketOfPath_[job.path.string()] = ticket;
        batch.push_back({std::move(job), ticket});
    }
    const std::uint64_t last = submitted_;
    // A stopped queue, or a forked child that has no worker thread, writes on the calling thread; the
    // lock keeps the order with anything still landing.
    const auto inline_ = [&] {
        Land(batch);
        landed_ = last;
        changed_.notify_all();
        return last;
    };
    if (stopped_ || (owner_ != 0 && owner_ != ::getpid())) return inline_();
    // A main thread that saves faster than the disk takes them waits here rather than piling up
    // memory without bound.
    changed_.wait(lock, [this] { return batches_.size() < kMaxPendingBatches || stopped_; });
    if (stopped_) return inline_(); // the worker ended meanwhile, with everything before landed
    batches_.push_back(std::move(batch));
    if (!worker_.joinable()) {
        owner_ = ::getpid();
        worker_ = std::thread([this] { Run(); });
    }
    changed_.notify_all();
    return last;
}

void WriteQueue::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !batches_.empty(); });
        if (batches_.empty()) {
            stopped_ = true; // stopping, nothing left: later jobs run on their caller's thread
            changed_.notify_all();
            return;
        }
        std::deque<Ticketed> batch = std::move(batches_.front());
        batches_.pop_front();
        lock.unlock();
        Land(batch);
        lock.lock();
        landed_ = batch.back().ticket;
        changed_.notify_all();
    }
}

void WriteQueue::Wait(std::uint64_t ticket)
{
    std::unique_lock lock(mutex_);
    if (owner_ != 0 && owner_ != ::getpid()) return; // a forked child's jobs ran inline
    changed_.wait(lock, [&] { return landed_ >= ticket; });
}

void WriteQueue::Flush()
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = submitted_;
    }
    Wait(ticket);
}

void WriteQueue::WaitFor(const std::filesystem::path& path)
{
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = lastTicketOfPath_.find(path.string());
        if (it == lastTicketOfPath_.end()) return;
        ticket = it->second;
    }
    Wait(ticket);
}

bool WriteQueue::Pending(const std::filesystem::path& path) const
{
    std::lock_guard lock(mutex_);
    auto it = lastTicketOfPath_.find(path.string());
    return it != lastTicketOfPath_.end() && it->second > landed_;
}

void WriteQueue::Shutdown()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        if (owner_ == ::getpid()) worker_.join();
        else (void)new std::thread(std::move(worker_)); // a forked child: the thread is the parent's; never joined
    }
    std::lock_guard lock(mutex_);
    stopped_ = true;
}

} // namespace Engine
