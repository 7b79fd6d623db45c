#include "data/mgr/ProfileMgr.h"

#include "data/logic/LogicContext.h"
#include "data/save/RecordState.h"
#include "data/save/SaveCodec.h"
#include "data/save/SaveInspector.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/core/CoreMain.h"
#include "framework/entry/CenterHotFixComponent.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace Halvek::Mgr {

using Corvale::Framework::Runtime::SaveComponent;

namespace {

// The saves asked for under the holds that live now (main thread only).
struct Held {
    int depth = 0;
    bool player = false;
    bool roulette = false;
    bool general = false;
};

Held& TheHeld()
{
    static Held held;
    return held;
}

// Numbers of record states, unique in the process: several managers may share one save service.
std::uint64_t NextStateToken()
{
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

} // namespace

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
void ProfileMgr::Add(std::vector<SaveComponent::PendingSave>& batch, const char* fileName, const T& object)
{
    // A record in the state its file holds (or is about to) is not encoded at all: taking the state costs
    // a fraction of an encoding, and most steps leave some records alone.
    Save::RecordState::Take(object, scratch_);
    Kept& kept = kept_[fileName];
    if (SaveService()->HoldsState(fileName, kept.token) && kept.state == scratch_) return;
    // The mapping and the encoding run here, on the main thread, so the record may change as soon as
    // this returns; compression and the write are the save service's worker's.
    ++encodes_;
    Engine::Result<std::vector<std::uint8_t>> encoded = Save::Encode(object);
    if (!encoded.ok()) {
        Engine::Log::Error(Engine::Format("{0}无法序列化: {1}", fileName, encoded.error()));
        return;
    }
    // Swapped, not copied: both buffers keep their memory for the next saves.
    kept.state.swap(scratch_);
    kept.token = NextStateToken();
    batch.push_back({fileName, std::move(encoded).value(), kept.token});
}

bool ProfileMgr::HasSaveService(const char* fileName) const
{
    // Checked before anything is encoded: without a service the work would only be thrown away.
    if (SaveService()) return true;
    Engine::Log::Error(Engine::Format("没有存档服务，{0}未保存", fileName));
    return false;
}

void ProfileMgr::Submit(std::vector<SaveComponent::PendingSave> batch)
{
    if (!batch.empty()) SaveService()->Submit(std::move(batch));
}

void ProfileMgr::KeepAside(const char* fileName, const std::string& why)
{
    Engine::Log::Error(Engine::Format("存档{0}无法读取: {1}", fileName, why));
    // The one keep-aside policy of the save service: numbered copies, never one over another.
    if (SaveComponent* save = SaveService()) save->KeepDamaged(fileName, why);
}

template <class T>
std::shared_ptr<T> ProfileMgr::Load(const char* fileName, int& subVersion)
{
    SaveComponent* save = SaveService();
    if (!save) return nullptr;
    const SaveComponent::FileRead read = save->ReadFile(fileName);
    if (!read.bytes) return nullptr;
    Save::LoadVerdict<T> verdict = Save::JudgeLoad<T>(*read.bytes, save->SaveFileSignature, save->SaveFileMainVersion);
    if (!save->Apply(fileName, *read.bytes, verdict.file)) return nullptr;
    if (!verdict.record) {
        // A graph the game cannot turn back into its record is kept, never written over by a fresh one.
        KeepAside(fileName, verdict.error);
        return nullptr;
    }
    subVersion = verdict.file.subVersion;
    return verdict.record;
}

void ProfileMgr::Save()
{
    SaveFiles(true, true, true);
}

void ProfileMgr::SaveRouletteInfo()
{
    SaveFiles(false, true, false);
}

void ProfileMgr::SaveGeneralInfo()
{
    SaveFiles(false, false, true);
}

void ProfileMgr::SaveFiles(bool player, bool roulette, bool general)
{
    Held& held = TheHeld();
    if (held.depth > 0) {
        held.player = held.player || player;
        held.roulette = held.roulette || roulette;
        held.general = held.general || general;
        return;
    }
    Write(player, roulette, general);
}

void ProfileMgr::Write(bool player, bool roulette, bool general)
{
    if (!JudgeCanSave() || !HasSaveService(player ? kPlayerFile : roulette ? kRouletteInfoFile : kGeneralInfoFile)) return;
    // One batch: the worker writes the files and syncs the folder once.
    std::vector<SaveComponent::PendingSave> batch;
    if (player) {
        if (std::shared_ptr<Logic::PlayerLogic> current = Logic::LogicContext::PlayerPtr()) Add(batch, kPlayerFile, *current);
    }
    if (roulette) Add(batch, kRouletteInfoFile, Logic::RouletteInfo::Instance());
    if (general) Add(batch, kGeneralInfoFile, Logic::GeneralInfo::Instance());
    Submit(std::move(batch));
}

ProfileMgr::SaveHold::SaveHold()
{
    ++TheHeld().depth;
}

ProfileMgr::SaveHold::~SaveHold()
{
    Held& held = TheHeld();
    if (--held.depth > 0) return;
    const Held asked = std::exchange(held, Held{});
    if (asked.player || asked.roulette || asked.general) Get().Write(asked.player, asked.roulette, asked.general);
}

void ProfileMgr::Flush() const
{
    if (SaveComponent* save = SaveService()) save->Flush();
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
    // In order with the writes of "Player" still pending: none of them can land after the delete.
    if (SaveComponent* save = SaveService()) save->Delete(kPlayerFile);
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
            const bool has48 =
                std::any_of(player->talents.begin(), player->talents.end(), [](const auto& t) { return t && t->id == 48; });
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
