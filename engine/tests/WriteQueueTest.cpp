#include "engine/io/WriteQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using Engine::WriteQueue;

namespace {

std::filesystem::path Folder()
{
    auto path = std::filesystem::temp_directory_path() /
        ("halvek-writequeue-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    return path;
}

std::shared_ptr<const std::vector<std::uint8_t>> Bytes(const std::string& text)
{
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

std::string Slurp(const std::filesystem::path& path)
{
    const auto read = Engine::AtomicFile::Read(path, 1 << 20);
    if (!read.ok()) return {};
    return {read.value().begin(), read.value().end()};
}

} // namespace

// Many saves of the same files handed over back to back (more than the queue holds, so the caller also
// waits for room), some in one batch, some slow to encode: they land in the order they were submitted,
// and each file ends with its last save.
TEST(WriteQueue, SavesOfOneFileLandInSubmissionOrder)
{
    const auto dir = Folder();
    std::mutex mutex;
    std::vector<std::string> landed;
    {
        WriteQueue queue;
        for (int i = 0; i < 100; ++i) {
            std::vector<WriteQueue::Job> batch;
            for (const char* name : {"Player", "GeneralInfo"}) {
                const std::string tag = std::string(name) + std::to_string(i);
                WriteQueue::Job job;
                job.path = dir / name;
                job.bytes = Bytes(tag);
                // The first save of each pair is slow to encode: a later one must still wait for it.
                job.encode = [slow = i % 2 == 0](std::span<const std::uint8_t> bytes) {
                    if (slow) ::usleep(500);
                    return Engine::Result<std::vector<std::uint8_t>>(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                };
                job.done = [&, tag](const Engine::Result<void>& result) {
                    EXPECT_TRUE(result.ok()) << result.error();
                    std::lock_guard lock(mutex);
                    landed.push_back(tag);
                };
                batch.push_back(std::move(job));
            }
            queue.Submit(std::move(batch));
            if (i == 20) {
                queue.WaitFor(dir / "Player");
                EXPECT_EQ(Slurp(dir / "Player"), "Player20");
                EXPECT_FALSE(queue.Pending(dir / "Player"));
            }
        }
        // The destructor lets everything land.
    }
    ASSERT_EQ(landed.size(), 200u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(landed[static_cast<std::size_t>(2 * i)], "Player" + std::to_string(i));
        EXPECT_EQ(landed[static_cast<std::size_t>(2 * i + 1)], "GeneralInfo" + std::to_string(i));
    }
    EXPECT_EQ(Slurp(dir / "Player"), "Player99");
    EXPECT_EQ(Slurp(dir / "GeneralInfo"), "GeneralInfo99");
    std::filesystem::remove_all(dir);
}

TEST(WriteQueue, RemovesInOrderReportsFailuresAndWritesInlineAfterShutdown)
{
    const auto dir = Folder();
    WriteQueue queue;
    std::vector<WriteQueue::Job> jobs(3);
    jobs[0].path = dir / "Player";
    jobs[0].bytes = Bytes("life");
    jobs[1].path = dir / "Player";
    jobs[1].remove = true;
    jobs[2].path = dir / "Bad";
    jobs[2].bytes = Bytes("x");
    Engine::Result<void> failed;
    jobs[2].encode = [](std::span<const std::uint8_t>) -> Engine::Result<std::vector<std::uint8_t>> {
        return Engine::Fail("cannot compress");
    };
    jobs[2].done = [&](const Engine::Result<void>& r) { failed = r; };
    queue.Flush(); // nothing yet: returns at once
    queue.Wait(queue.Submit(std::move(jobs)));
    EXPECT_FALSE(std::filesystem::exists(dir / "Player"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Bad"));
    EXPECT_EQ(failed.error(), "cannot compress");

    queue.Shutdown();
    std::vector<WriteQueue::Job> late(1);
    late[0].path = dir / "Late";
    late[0].bytes = Bytes("late");
    queue.Submit(std::move(late));
    EXPECT_EQ(Slurp(dir / "Late"), "late");
    std::filesystem::remove_all(dir);
}
