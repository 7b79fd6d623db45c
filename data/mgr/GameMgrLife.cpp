// The game manager proper: the current life, the routing into a life and the focus handler.
#include "data/mgr/GameMgr.h"

#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "engine/core/Log.h"

namespace Halvek::Mgr {

namespace {

GameMgrServices& Fallback()
{
    static GameMgrServices services;
    return services;
}

} // namespace

GameMgr& GameMgr::Instance()
{
    static GameMgr instance;
    return instance;
}

void GameMgr::InstallServices(GameMgrServices* services)
{
    services_ = services;
}

GameMgrServices& GameMgr::Services() const
{
    return services_ != nullptr ? *services_ : Fallback();
}

Logic::PlayerLogic* GameMgr::Player() const
{
    return Logic::LogicContext::Player();
}

std::shared_ptr<Logic::PlayerLogic> GameMgr::PlayerPtr() const
{
    return Logic::LogicContext::PlayerPtr();
}

void GameMgr::SetPlayer(std::shared_ptr<Logic::PlayerLogic> player)
{
    Logic::LogicContext::SetPlayer(std::move(player));
}

void GameMgr::InitSave()
{
    auto& services = Services();
    auto player = services.PlayerSave();
    if (player == nullptr || player->IsDead()) {
        // Its Init runs later, in the talent panel.
        player = std::make_shared<Logic::PlayerLogic>();
    }
    SetPlayer(std::move(player));
}

void GameMgr::Init(bool isNewGame)
{
    auto& services = Services();
    services.TouchGeneralInfo();
    if (isNewGame) {
        services.OpenForm("TalentPanel", {});
        return;
    }
    const auto* player = Player();
    if (player == nullptr) {
        Engine::Log::Error("没有可继续的存档");
        return;
    }
    if (player->curEventGuid.empty()) {
        services.OpenForm("MainPanel", {});
        return;
    }
    // The main panel replays the saved event while the loading screen covers it.
    LoadingPara para;
    para.Info = "加载中...";
    para.Duration = 0.6f;
    para.OnOpenAction = [this] { Services().OpenForm("MainPanel", {}); };
    services.OpenForm("LoadingPanel", std::move(para));
}

void GameMgr::OpenConfirm(UI::ConfirmPara para)
{
    Services().OpenForm("ConfirmPanel", std::move(para));
}

Engine::Task<> GameMgr::OnApplicationFocus(bool focus)
{
    if (!focus) {
        Services().DiceOnBackground();
        co_return;
    }
    Services().Save();

    // Shared with the notice's confirm action, which may run after this handler has ended.
    auto isShowNetWorkErrorTip = std::make_shared<bool>(false);
    while (!Services().HasInternet() && !*isShowNetWorkErrorTip) {
        Services().RefreshTime();
        co_await Engine::Delay(2.0f);
        if (!Services().HasInternet()) {
            *isShowNetWorkErrorTip = true;
            UI::ConfirmPara para;
            para.SetDesc("网络异常！").SetIsSingleConfirm(true).SetConfirmAction([isShowNetWorkErrorTip] {
                *isShowNetWorkErrorTip = false;
            });
            if (!Services().IsInGuide()) {
                OpenConfirm(std::move(para));
            }
            break;
        }
    }

    // Minors may play from 20:00 to 20:59 only; without network the window cannot be checked.
    if (Services().GetPreferenceInt("AntiAddictionLimitPass", 0) == 1 && Services().HasInternet() &&
        Services().GetCurrentHour() != 20) {
        // Dismissing the notice by its background must not let the minor play on.
        UI::ConfirmPara para;
        para.SetDesc("非常抱歉，未成年当前时间段无法游玩！")
            .SetIsSingleConfirm(true)
            .SetConfirmAction([this] { Services().Quit(); })
            .SetReturnAction([this] { Services().Quit(); });
        OpenConfirm(std::move(para));
    }
}

} // namespace Halvek::Mgr
