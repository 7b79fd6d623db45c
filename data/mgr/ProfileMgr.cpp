#include "data/mgr/ProfileMgr.h"

#include "data/logic/LogicContext.h"
#include "data/save/SaveSchemas.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/core/CoreMain.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Halvek::Mgr {

using Corvale::Framework::Runtime::SaveComponent;

ProfileMgr::ProfileMgr() = default;

ProfileMgr& ProfileMgr::Get()
{
    if (ProfileMgr* live = Instance()) return *live;
    static ProfileMgr fallback;
    return fallback;
}

ProfileHooks& ProfileMgr::Hooks()
{
    static ProfileHooks hooks;
    return hooks;
}

void ProfileMgr::InstallAsEntryProfile()
{
    UI::CenterHotFixComponent::ProfileLoads& loads = UI::CenterHotFixComponent::Profile();
    loads.LoadAllPlayerLogic = [] { Get().LoadAllPlayerLogic(); };
    loads.LoadGeneralInfo = [] { Get().LoadGeneralInfo(); };
    loads.LoadRouletteInfo = [] { Get().LoadRouletteInfo(); };
}

SaveComponent* ProfileMgr::SaveService() const
{
    return save_ ? save_ : Corvale::Framework::Runtime::CoreMain::Save;
}

void ProfileMgr::SetCurSaveSymbol(int value)
{
    if (value < 0) value = 2;
    else if (value >= 3) value = 0;
    curSaveSymbol = value;
}

bool ProfileMgr::JudgeCanSave() const
{
    const ProfileHooks& hooks = Hooks();
    if (hooks.IsInCreatePlayer && hooks.IsInCreatePlayer()) return false;
    if (hooks.IsInGuide && hooks.IsInGuide()) return false;
    return true;
}

template <class T>
void ProfileMgr::Write(const char* fileName, const T& object)
{
    SaveComponent* save = SaveService();
    if (!save) {
        Engine::Log::Error(Engine::Format("没有存档服务，{0}未保存", fileName));
        return;
    }
    Engine::NrbfGraph graph;
    graph.SetRoot(Save::ToGraph(object, graph));
    const Engine::FileResult result = save->SaveGraph(fileName, graph);
    if (!result.Ok()) Engine::Log::Error(Engine::Format("{0}保存失败: {1}", fileName, result.error));
}

void ProfileMgr::KeepAside(const char* fileName, const std::string& why)
{
    SaveComponent* save = SaveService();
    Engine::Log::Error(Engine::Format("存档{0}无法读取: {1}", fileName, why));
    if (!save) return;
    const std::filesystem::path file = std::filesystem::path(save->DirPath()) / fileName;
    std::filesystem::path aside = file;
    aside += ".damaged";
    for (int n = 1; std::filesystem::exists(aside) && n < 1000; ++n) {
        aside = file;
        aside += Engine::Format(".damaged{0}", n);
    }
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) Engine::Log::Error(Engine::Format("无法保留损坏的存档{0}: {1}", fileName, ec.message()));
}

template <class T>
std::shared_ptr<T> ProfileMgr::Load(const char* fileName, int& subVersion)
{
    SaveComponent* save = SaveService();
    if (!save) return nullptr;
    SaveComponent::GraphLoad load = save->LoadGraph(fileName);
    if (!load.graph) return nullptr;
    std::string error;
    std::shared_ptr<T> object = Save::FromGraph<T>(load.graph->Root(), &error);
    if (!object) {
        // A graph the game cannot turn back into its record is kept, never written over by a fresh one.
        KeepAside(fileName, error);
        return nullptr;
    }
    subVersion = load.subVersion;
    return object;
}

void ProfileMgr::Save()
{
    if (!JudgeCanSave()) return;
    if (std::shared_ptr<Logic::PlayerLogic> player = Logic::LogicContext::PlayerPtr()) Write(kPlayerFile, *player);
    SaveRouletteInfo();
    SaveGeneralInfo();
}

void ProfileMgr::SaveRouletteInfo()
{
    if (!JudgeCanSave()) return;
    Write(kRouletteInfoFile, Logic::RouletteInfo::Instance());
}

void ProfileMgr::SaveGeneralInfo()
{
    if (!JudgeCanSave()) return;
    Write(kGeneralInfoFile, Logic::GeneralInfo::Instance());
}

void ProfileMgr::LoadAllPlayerLogic()
{
    int sub = 0;
    playerSave = Load<Logic::PlayerLogic>(kPlayerFile, sub);
    SaveComponent* save = SaveService();
    if (playerSave && save && sub < save->SaveFileSubVersion) {
        Engine::Log::Warning("本地存档需要更新");
        SaveUpdate(playerSave, sub);
    }
}

std::shared_ptr<Logic::GeneralInfo> ProfileMgr::LoadGeneralInfo()
{
    int sub = 0;
    std::shared_ptr<Logic::GeneralInfo> info = Load<Logic::GeneralInfo>(kGeneralInfoFile, sub);
    SaveComponent* save = SaveService();
    if (info && save && sub < save->SaveFileSubVersion) GeneralInfoSaveUpdate(info, sub);
    return info;
}

std::shared_ptr<Logic::RouletteInfo> ProfileMgr::LoadRouletteInfo()
{
    int sub = 0;
    std::shared_ptr<Logic::RouletteInfo> info = Load<Logic::RouletteInfo>(kRouletteInfoFile, sub);
    SaveComponent* save = SaveService();
    if (info && save && sub < save->SaveFileSubVersion) RouletteInfoUpdate(info, sub);
    return info;
}

void ProfileMgr::DeleteSave()
{
    if (SaveComponent* save = SaveService()) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(save->DirPath()) / kPlayerFile, ec);
        if (ec) Engine::Log::Error(Engine::Format("无法删除存档: {0}", ec.message()));
    }
    playerSave = nullptr;
    Logic::LogicContext::SetPlayer(nullptr);
    if (Hooks().InitSave) Hooks().InitSave();
}

void ProfileMgr::ChooseCurSave()
{
    if (auto it = playerSaveDic.find(curSaveSymbol); it != playerSaveDic.end()) playerSave = it->second;
}

void ProfileMgr::SaveUpdate(const std::shared_ptr<Logic::PlayerLogic>& player, int version)
{
    SaveComponent* save = SaveService();
    const int current = save ? save->SaveFileSubVersion : version;
    for (int n = version; n < current; ++n) {
        if (!player) continue;
        switch (n) {
        case 1: {
            const bool has48 = std::any_of(player->talents.begin(), player->talents.end(),
                                           [](const auto& t) { return t && t->id == 48; });
            if (has48 && !player->TalentBattleRewardFA().ContainsKey(Logic::FightAttrType::Atk)) {
                player->TalentBattleRewardFA().Set(Logic::FightAttrType::Atk, 1);
            }
            Save();
            break;
        }
        case 2:
            for (const auto& equip : Logic::RouletteInfo::Instance().EquipList()) {
                if (equip && equip->id >= 41 && equip->id <= 44 && equip->isEquiped) equip->TakeEffect();
            }
            player->CanFreeRefreshSkill = true;
            break;
        case 3:
            player->curPlayTimeAdded = true;
            player->willRebornByAdCount = player->willRebornByAd ? 2 : 1;
            break;
        default: break;
        }
    }
}

void ProfileMgr::RouletteInfoUpdate(const std::shared_ptr<Logic::RouletteInfo>& roulette, int version)
{
    SaveComponent* save = SaveService();
    const int current = save ? save->SaveFileSubVersion : version;
    if (!roulette || !(version < 4 && 4 <= current)) return;
    std::vector<int>& slots = roulette->UnlockWheelSlotsList();
    for (int slot = 0; slot <= 7; ++slot) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
    }
}

void ProfileMgr::GeneralInfoSaveUpdate(const std::shared_ptr<Logic::GeneralInfo>&, int)
{
    // The meta record has had no changes of shape.
}

} // namespace Halvek::Mgr
