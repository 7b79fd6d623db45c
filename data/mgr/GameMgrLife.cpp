// The game manager proper: the current life, the routing into a life and the focus handler.
#include "data/mgr/GameMgr.h"

#include "data/logic/CombatScreens.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/PlatformServices.h"
#include "data/mgr/ProfileMgr.h"
#include "engine/core/Log.h"

namespace Halvek::Mgr {

namespace {

void OpenForm(const std::string& formClass, std::any para = {})
{
    Logic::UIChannel::Current().OpenForm(formClass, std::move(para));
}

PlatformServices& Platform()
{
    return PlatformServices::Current();
}

bool IsInGuide()
{
    // The guide panel sits above the data layer; it installs its flag as the profile manager's hook.
    const std::function<bool()>& hook = ProfileMgr::Hooks().IsInGuide;
    return hook && hook();
}

} // namespace

GameMgr& GameMgr::Instance()
{
    static GameMgr instance;
    return instance;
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
    auto player = ProfileMgr::Get().PlayerSave();
    if (player == nullptr || player->IsDead()) {
        // Its Init runs later, in the talent panel.
        player = std::make_shared<Logic::PlayerLogic>();
    }
    SetPlayer(std::move(player));
}

void GameMgr::Init(bool isNewGame)
{
    Logic::GeneralInfo::Instance();
    if (isNewGame) {
        OpenForm("TalentPanel");
        return;
    }
    const auto* player = Player();
    if (player == nullptr) {
        Engine::Log::Error("没有可继续的存档");
        return;
    }
    if (player->curEventGuid.empty()) {
        OpenForm("MainPanel");
        return;
    }
    // The main panel replays the saved event while the loading screen covers it.
    OpenForm("LoadingPanel", LoadingPara().SetInfo("加载中...").SetDuration(0.6f).SetOnOpen([] { OpenForm("MainPanel"); }));
}

void GameMgr::OpenConfirm(UI::ConfirmPara para)
{
    OpenForm("ConfirmPanel", std::move(para));
}

Engine::Task<> GameMgr::OnApplicationFocus(bool focus)
{
    if (!focus) {
        Logic::CombatScreens::Current().DiceOnBackground();
        co_return;
    }
    ProfileMgr::Get().Save();

    // Shared with the notice's confirm action, which may run after this handler has ended.
    auto isShowNetWorkErrorTip = std::make_shared<bool>(false);
    while (!Platform().HasInternet() && !*isShowNetWorkErrorTip) {
        Platform().RefreshTime();
        co_await Engine::Delay(2.0f);
        if (!Platform().HasInternet()) {
            *isShowNetWorkErrorTip = true;
            UI::ConfirmPara para;
            para.SetDesc("网络异常！").SetIsSingleConfirm(true).SetConfirmAction([isShowNetWorkErrorTip] {
                *isShowNetWorkErrorTip = false;
            });
            if (!IsInGuide()) {
                OpenConfirm(std::move(para));
            }
            break;
        }
    }

    // Minors may play from 20:00 to 20:59 only; without network the window cannot be checked.
    if (Platform().GetPreferenceInt("AntiAddictionLimitPass", 0) == 1 && Platform().HasInternet() &&
        Platform().GetCurrentHour() != 20) {
        // Dismissing the notice by its background must not let the minor play on.
        UI::ConfirmPara para;
        para.SetDesc("非常抱歉，未成年当前时间段无法游玩！")
            .SetIsSingleConfirm(true)
            .SetConfirmAction([] { Platform().Quit(); })
            .SetReturnAction([] { Platform().Quit(); });
        OpenConfirm(std::move(para));
    }
}

} // namespace Halvek::Mgr
