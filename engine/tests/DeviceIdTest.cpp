#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "servers/TestServers.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;

TEST(DeviceId, StaysTheSameAcrossStartsAndADamagedFileIsKeptAside)
{
    Testing::TempDir dir;
    const std::string first = DeviceId::LoadOrCreate(dir.Path());
    EXPECT_TRUE(DeviceId::IsGuid(first)) << first;
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(DeviceId::LoadOrCreate(dir.Path()), first);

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
    EXPECT_TRUE(std::string("89ab").find(x[19]) != std::string::npos);
    for (const char* bad : {"", "1234", "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6", "6f1c2a9e+3b7d-4e8a-9c0f-1a2b3c4d5e6f",
                            "6f1c2a9e-3b7d-4e8a-9c0f-1a2b3c4d5e6g"})
        EXPECT_FALSE(DeviceId::IsGuid(bad)) << bad;
}
