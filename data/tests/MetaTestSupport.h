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

// A folder of its own under the system temp folder, removed with the object.
class MetaTempDir {
public:
    MetaTempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("halvek-meta-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~MetaTempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A life with the meta state and the three save files in a temporary folder.
class MetaStateTest : public RunStateTest {
protected:
    MetaStateTest()
    {
        save.Init(dir.Path());
        Mgr::ProfileMgr::Get().SetSaveComponent(&save);
        Mgr::ProfileMgr::Hooks() = {};
        Logic::GeneralInfo::SetInstance(std::make_shared<Logic::GeneralInfo>());
        Logic::RouletteInfo::SetInstance(std::make_shared<Logic::RouletteInfo>());
    }
    ~MetaStateTest() override
    {
        Logic::GeneralInfo::SetInstance(nullptr);
        Logic::RouletteInfo::SetInstance(nullptr);
        Mgr::ProfileMgr::Hooks() = {};
        Mgr::ProfileMgr::Get().SetSaveComponent(nullptr);
        Mgr::ProfileMgr::Get().playerSave = nullptr;
    }
    // The saves are written by the service's worker: a look at the folder first lets them land.
    std::filesystem::path File(const std::string& name) const
    {
        save.Flush();
        return std::filesystem::path(save.DirPath()) / name;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    MetaTempDir dir;
    Corvale::Framework::Runtime::SaveComponent save;
    Logic::GeneralInfo& info() { return Logic::GeneralInfo::Instance(); }
    Logic::RouletteInfo& wheel() { return Logic::RouletteInfo::Instance(); }
};

} // namespace Halvek::Testing
