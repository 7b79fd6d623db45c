#pragma once

#include "LogicTestSupport.h"

#include "data/logic/GeneralInfo.h"
#include "data/logic/RouletteInfo.h"
#include "data/mgr/ProfileMgr.h"
#include "framework/save/SaveComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

namespace Halvek::Testing {

// A life with the meta state and the three save files in a temporary folder (the run-state fixture's).
class MetaStateTest : public RunStateTest {
protected:
    // The saves are written by the service's worker: a look at the folder first lets them land.
    std::filesystem::path File(const std::string& name) const
    {
        save.Flush();
        return std::filesystem::path(save.DirPath()) / name;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
};

} // namespace Halvek::Testing
