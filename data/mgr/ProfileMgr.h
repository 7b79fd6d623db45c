#pragma once

#include "data/logic/GeneralInfo.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "framework/save/SaveComponent.h"
#include "framework/singleton/MonoSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Halvek::Mgr {

// What the profile manager asks of the screens and of the game manager. The talent panel, the guide
// and GameMgr install their parts; unset parts answer "not creating a life", "no tutorial" and "no
// fresh life".
struct ProfileHooks {
    std::function<bool()> IsInCreatePlayer; // TalentPanel.IsInCreatePlayer
    std::function<bool()> IsInGuide;        // GuidePanel.IsInGuide
    std::function<void()> InitSave;         // GameMgr.InitSave: makes a fresh player current
};

// Reads, writes, upgrades and deletes the three saves: "Player" (the current life), "RouletteInfo" (the
// wheel) and "GeneralInfo" (the meta state). Every save of the game comes here: the record is mapped and
// encoded on the main thread and handed to the save service, whose worker compresses and writes it; a
// record whose state did not change since its file's last write is neither encoded nor written again. A
// file that exists but cannot be read is moved aside as <name>.damaged (numbered, never over an earlier
// copy) before anything can write over it.
class ProfileMgr : public Corvale::Framework::Runtime::MonoSingleton<ProfileMgr> {
public:
    static constexpr const char* kPlayerFile = "Player";
    static constexpr const char* kGeneralInfoFile = "GeneralInfo";
    static constexpr const char* kRouletteInfoFile = "RouletteInfo";

    ProfileMgr();

    // The scene's manager, or a process-wide one when no scene runs (tools, tests).
    static ProfileMgr& Get();
    static ProfileHooks& Hooks();
    // Installs the three loads as the game entry's launch step.
    static void InstallAsEntryProfile();

    // The save service; CoreMain.Save unless one was set.
    void SetSaveComponent(Corvale::Framework::Runtime::SaveComponent* save) { save_ = save; }
    Corvale::Framework::Runtime::SaveComponent* SaveService() const;

    void Save();
    void SaveRouletteInfo();
    void SaveGeneralInfo();

    // While a hold lives, the saves asked for are gathered instead of written, and the last hold to go
    // hands them over as one batch, encoded then and passed through the save gate then: a step of play
    // that several parts save from writes each file once, with everything the step changed.
    class SaveHold {
    public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
    };

    bool JudgeCanSave() const;
    // How many records this manager has encoded for its saves: one per changed record a save asked for.
    std::uint64_t Encodes() const { return encodes_; }
    // Blocks until every save handed over so far is on the disk (tools, tests, the end of a session).
    void Flush() const;

    void LoadAllPlayerLogic();
    std::shared_ptr<Logic::GeneralInfo> LoadGeneralInfo();
    std::shared_ptr<Logic::RouletteInfo> LoadRouletteInfo();
    void DeleteSave();
    void ChooseCurSave();

    // Upgrades of files written with an older sub version.
    void SaveUpdate(const std::shared_ptr<Logic::PlayerLogic>& player, int version);
    void RouletteInfoUpdate(const std::shared_ptr<Logic::RouletteInfo>& roulette, int version);
    void GeneralInfoSaveUpdate(const std::shared_ptr<Logic::GeneralInfo>& generalInfo, int version);

    const std::shared_ptr<Logic::PlayerLogic>& PlayerSave() const { return playerSave; }
    std::map<int, std::shared_ptr<Logic::PlayerLogic>>& PlayerSaveDic() { return playerSaveDic; }
    int CurSaveSymbol() const { return curSaveSymbol; }
    void SetCurSaveSymbol(int value);

    std::shared_ptr<Logic::PlayerLogic> playerSave;
    std::map<int, std::shared_ptr<Logic::PlayerLogic>> playerSaveDic;
    int curSaveSymbol = 0;

private:
    template <class T>
    std::shared_ptr<T> Load(const char* fileName, int& subVersion);
    template <class T>
    void Add(std::vector<Corvale::Framework::Runtime::SaveComponent::PendingSave>& batch, const char* fileName, const T& object);
    bool HasSaveService(const char* fileName) const;
    // A save of the named files: gathered while a hold lives, else encoded and handed over now.
    void SaveFiles(bool player, bool roulette, bool general);
    void Write(bool player, bool roulette, bool general);
    void Submit(std::vector<Corvale::Framework::Runtime::SaveComponent::PendingSave> batch);
    void KeepAside(const char* fileName, const std::string& why);

    Corvale::Framework::Runtime::SaveComponent* save_ = nullptr;
    std::uint64_t encodes_ = 0;
    // Per file: the state of the record its last save here was made from, and that state's number with the
    // save service (which forgets it with the file).
    struct Kept {
        std::vector<std::uint8_t> state;
        std::uint64_t token = 0;
    };
    std::map<std::string, Kept, std::less<>> kept_;
    // The state of the record being saved now.
    std::vector<std::uint8_t> scratch_;
};

} // namespace Halvek::Mgr
