/*
 * Checks that a device id is made once, stored in the data folder and read back on later starts,
 * and what happens when the stored file is damaged or cannot be written. Ids are checked for the
 * form of a random GUID. The failure cases use an injected write fault or the folder's mode, and
 * the test has to undo both, along with the failure notice, because they are process-wide or stay
 * on disk.
 */
#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/WriteFailureNotice.h"
#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>

using namespace Engine;

TEST(DeviceId, StaysTheSameAcrossStartsAndADamagedFileIsKeptAside)
{
    Testing::TempDir dir;
    const std::string first = DeviceId::LoadOrCreate(dir.Path());
    EXPECT_TRUE(DeviceId::IsGuid(first)) << first;
    // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the version
    // digit; 4 marks a random GUID.
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), first);

    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the next load.
    std::ofstream(dir / "device_id") << "not a guid";
    LogCapture log;
    Log::SetStderrEnabled(false);
    const std::string second = DeviceId::LoadOrCreate(dir.Path());
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(DeviceId::IsGuid(second));
    EXPECT_NE(second, first);
    EXPECT_TRUE(std::filesystem::exists(dir / "device_id.damaged"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "device_id.damaged"));
}

TEST(DeviceId, SeededGuidsAreDeterministicAndWellFormed)
{
    std::mt19937_64 a(7), b(7);
    const std::string x = DeviceId::NewGuid(a);
    EXPECT_EQ(x, DeviceId::NewGuid(b));
    EXPECT_TRUE(DeviceId::IsGuid(x));
    // Index 19 opens the fourth group and holds the variant, which leaves 8, 9, a or b.
    EXPECT_TRUE(std::string("89ab").find(x[19]) != std::string::npos);
    // In order: empty, too short, one digit short at the end, a plus in place of a hyphen, and a
    // letter that is not hexadecimal.
    for (const char* bad : {"", "1234", "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6", "6f1c2a9e+3b7d-4e8a-9c0f-1a2b3c4d5e6f",
                            "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6g"})
        EXPECT_FALSE(DeviceId::IsGuid(bad)) << bad;
}

// A data folder that cannot take the id (read-only, full): the run goes on with one id kept in memory,
// the same for every ask, and the failure is logged with the file and handed on for the player.
TEST(DeviceId, AFolderThatCannotTakeTheIdGivesOneForTheRun)
{
    Testing::TempDir dir;
    struct Case {
        const char* what;
        int error; // 0: a read-only folder by its mode
    };
    for (const Case& c : {Case{"a full disk", ENOSPC}, Case{"a read-only disk", EROFS}, Case{"a read-only folder", 0}}) {
        SCOPED_TRACE(c.what);
        const auto data = dir.Path() / c.what;
        std::filesystem::create_directories(data);
        if (c.error == 0) {
            ::chmod(data.c_str(), 0555);
            // Root is not held back by the folder's mode. The trial write finds that out, and the
            // case is then skipped because no failure would occur.
            if (std::ofstream(data / "probe")) {
                std::filesystem::remove(data / "probe");
                continue; // this user writes into a read-only folder anyway
            }
        }
        // Clears the notice of the case before, which could otherwise pass for this one's.
        WriteFailureNotice::Reset();
        // Fails only writes directly into this case's folder; 0 lets a write through. The lambda
        // refers to locals of the loop body, so it is removed before they go.
        AtomicFile::SetWriteFault(
            [&](const std::filesystem::path& target) { return target.parent_path() == data ? c.error : 0; });
        LogCapture log;
        Log::SetStderrEnabled(false);
        const std::string id = DeviceId::LoadOrCreate(data);
        // The trailing slash makes the text differ while the folder is the same, so the kept id
        // must not hang on the exact spelling.
        const std::string again = DeviceId::LoadOrCreate(data.string() + "/"); // the framework's spelling of the folder
        Log::SetStderrEnabled(true);
        AtomicFile::SetWriteFault({});
        ::chmod(data.c_str(), 0755);
        EXPECT_TRUE(DeviceId::IsGuid(id)) << id;
        EXPECT_EQ(again, id);
        // A failed write must not leave a file behind that a later start would take for an id.
        EXPECT_FALSE(std::filesystem::exists(data / "device_id"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write the device id " + (data / "device_id").string()));
        const auto told = WriteFailureNotice::TakeUntold();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->file, data / "device_id");
    }
    WriteFailureNotice::Reset();
}
