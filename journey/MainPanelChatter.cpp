// Partner chatter on the road: now and then, while the leg runs, the partners hold a short conversation
// from the partner dialogue records, and the leg waits for it.

#include "journey/MainPanel.h"

#include "journey/CharacterUI.h"

#include "data/config/CharacterRecords.h"
#include "data/config/TravelRecords.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Log.h"
#include "events/dialogue/DialogueGraphLoader.h"
#include "events/dialogue/DialogueTree.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Halvek {

namespace {

using PartnerPtr = std::shared_ptr<Logic::PartnerLogic>;

float NextTalkInterval()
{
    return Mgr::GameRandom::Engine().Range(8.f, 12.f);
}

// The portrait a speaker plays with: the record's bust, else its icon; none (logged) without either.
void AddSpeaker(UI::DialogPara::ActorSpriteNames& map, const Logic::PartnerLogic& partner, const Config::PartnerData* record)
{
    const std::string* portrait = nullptr;
    if (record != nullptr && !record->Bust.empty()) portrait = &record->Bust;
    else if (record != nullptr && !record->Icon.empty()) portrait = &record->Icon;
    if (portrait == nullptr) {
        const int id = record != nullptr ? record->Id : partner.Id();
        const std::string& name = record != nullptr ? record->Name : partner.Name();
        Engine::Log::Error("请检查" + std::to_string(id) + "_" + name + "的头像");
        return;
    }
    // Two speakers of one name are one actor to the dialogue panel: the first keeps the slot.
    map.TryAdd(partner.Name(), *portrait);
}

const Config::PartnerData* RecordOf(int id)
{
    return Mgr::ConfigDataMgr::Instance().GetPartnerDataById(id);
}

} // namespace

void MainPanel::ShowRandPartnerDialog()
{
    // While a conversation loads or plays, the frame is still spent: the pilgrim does not advance.
    if (_isTalking) return;
    _isTalking = true;
    const Config::PartnerDialogData* data = Mgr::ConfigDataMgr::Instance().GetRandPartnerDialog();
    if (data == nullptr || data->DialogTreeAsset.empty()) {
        EndPartnerTalk();
        return;
    }
    PlayPartnerDialogCor(*data).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

Engine::Task<> MainPanel::PlayPartnerDialogCor(Config::PartnerDialogData data)
{
    // The graph comes in a later frame, as an asset load does; the form may be gone by then, and the
    // binding to its life ends this task with it.
    co_await Engine::NextFrame();
    std::shared_ptr<Dialogue::DialogueTree> graph = Dialogue::DialogueGraphLoader::LoadAddress(data.DialogTreeAsset);
    if (!graph) {
        EndPartnerTalk();
        co_return;
    }
    ChangeTravelPauseState(true);
    const UI::DialogPara::ActorSpriteNames map = GetDialogPartner(data, static_cast<int>(graph->actorParameters.size()));
    std::weak_ptr<const void> life = LifeToken();
    const Logic::PlayerLogic* talker = Mgr::GameMgr::Instance().Player();
    const int id = data.Id;
    UI::DialogPara para;
    para.SetDialog(graph)
        .SetFinishAc([this, life, talker, id](bool) {
            // The dialogue panel outlives this screen: a conversation that ends after the screen closed
            // touches nothing of it, and one that ends in another life does not mark that life.
            if (life.expired()) return;
            ChangeTravelPauseState(false);
            run_.SetTalkingInterval(NextTalkInterval());
            Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
            if (player != nullptr && player == talker) player->SetOverPartnerDialog(id);
            _isTalking = false;
        })
        .SetIsUnknown(false);
    para.SetActorPath(map);
    Logic::LogicContext::Send("DialogPanelStartDialog", para);
}

void MainPanel::EndPartnerTalk()
{
    _isTalking = false;
    run_.SetTalkingInterval(NextTalkInterval());
}

UI::DialogPara::ActorSpriteNames MainPanel::GetDialogPartner(const Config::PartnerDialogData& data, int actorCount) const
{
    UI::DialogPara::ActorSpriteNames map;
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    if (player == nullptr) return map;
    std::vector<PartnerPtr> pool;
    for (const PartnerPtr& p : player->partners)
        if (p) pool.push_back(p);

    const auto aim = std::find_if(data.Conditions.begin(), data.Conditions.end(), [](const Config::DialogCondition& c) {
        return c.ConditionType == Config::DialogConditionType::AimPartner;
    });
    if (aim == data.Conditions.end()) {
        int k = 1;
        const auto count = std::find_if(data.Conditions.begin(), data.Conditions.end(), [](const Config::DialogCondition& c) {
            return c.ConditionType == Config::DialogConditionType::PartnerCount;
        });
        if (count != data.Conditions.end()) k = count->Value;
        for (const PartnerPtr& p : Mgr::GameMgr::GetRandDatasList(k, pool, false)) AddSpeaker(map, *p, RecordOf(p->Id()));
        return map;
    }
    if (data.DialogParas.empty()) return map;

    std::vector<int> named;
    for (const Config::PartnerDialogPara& para : data.DialogParas) named.push_back(para.PartnerId);
    std::vector<PartnerPtr> others;
    for (const PartnerPtr& p : pool)
        if (std::find(named.begin(), named.end(), p->Id()) == named.end()) others.push_back(p);
    const int spareCount = actorCount - static_cast<int>(data.DialogParas.size());
    std::vector<PartnerPtr> spare =
        spareCount > 0 ? Mgr::GameMgr::GetRandDatasList(spareCount, others, false) : std::vector<PartnerPtr>{};

    for (int slot = 0; slot < actorCount; ++slot) {
        const auto given = std::find_if(data.DialogParas.begin(), data.DialogParas.end(),
                                        [slot](const Config::PartnerDialogPara& p) { return p.ActorId == slot; });
        if (given != data.DialogParas.end()) {
            const auto owned =
                std::find_if(pool.begin(), pool.end(), [&](const PartnerPtr& p) { return p->Id() == given->PartnerId; });
            if (owned == pool.end()) {
                // The record names a partner who is not in the team: that slot has no speaker.
                Engine::Log::Error("对话id：" + std::to_string(data.Id) + "\n角色槽" + std::to_string(slot) + "的徒弟" +
                                   std::to_string(given->PartnerId) + "不在队伍中");
                continue;
            }
            AddSpeaker(map, **owned, RecordOf(given->PartnerId));
            continue;
        }
        if (spare.empty()) {
            std::string ownedIds;
            for (const PartnerPtr& p : pool) ownedIds += std::to_string(p->Id()) + "\n";
            Engine::Log::Error("对话id：" + std::to_string(data.Id) + "\n需要的对话角色数量：" + std::to_string(actorCount) +
                               "\n当前拥有的徒弟：" + ownedIds);
            continue;
        }
        const PartnerPtr chosen = Mgr::GameMgr::GetRandData(spare);
        spare.erase(std::find(spare.begin(), spare.end(), chosen));
        AddSpeaker(map, *chosen, RecordOf(chosen->Id()));
    }
    return map;
}

void MainPanel::ShowTravelWords()
{
    if (Characters.empty()) return;
    std::vector<CharacterUI*> candidates;
    for (CharacterUI* c : Characters) {
        if (c == nullptr) continue;
        const auto* partner = dynamic_cast<const Logic::PartnerLogic*>(c->CurLogic());
        if (partner != nullptr && partner->HasTravelDialog()) candidates.push_back(c);
    }
    if (candidates.empty() || JudgeSomeoneTalking()) return;
    run_.SetTalkingInterval(NextTalkInterval());
    if (CharacterUI* speaker = Mgr::GameMgr::GetRandData(candidates)) speaker->ShowRandWords();
}

bool MainPanel::JudgeSomeoneTalking() const
{
    if (_isTalking) return true;
    for (const CharacterUI* c : Characters)
        if (c != nullptr && c->IsShowWords()) return true;
    return false;
}

void MainPanel::ShowFirstPartnerWord()
{
    if (Characters.empty() || Characters.front() == nullptr) return;
    Characters.front()->ShowWords("测试", true);
}

} // namespace Halvek
