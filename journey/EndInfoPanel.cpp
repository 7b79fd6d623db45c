/*
 * Runs the ending story as a chain in which one step starts the next: the background tap fades the
 * title in and out, the tween's completion shows the story frame, a coroutine writes the words,
 * and the end of their fade enables the tap that leads to the summary. Each opening raises
 * openSerial_, and the delayed steps compare it with the value they captured, so steps left from
 * an earlier opening do nothing. The win is booked on closing, guarded by openedWithStory_.
 */
#include "journey/EndInfoPanel.h"

#include "journey/TextFadeHelp.h"

#include "data/config/ConfigEnums.h"
#include "data/config/MetaRecords.h"
#include "data/logic/GeneralInfo.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RouletteInfo.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ProfileMgr.h"
#include "data/mgr/RandomSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"

#include <functional>

namespace Halvek {

namespace {
using Corvale::Framework::Runtime::HotFix::CoreHotFix;

void WriteText(Engine::TextGraphic* text, const std::string& value)
{
    if (text != nullptr) text->SetText(value);
}

// Needs no pointer to the form, so the summary can keep it as its close action; it does nothing
// when there is no UI component.
void CloseChronicle()
{
    if (auto* ui = CoreHotFix::UI()) ui->Close<EndInfoPanel>();
}
} // namespace

void EndInfoPanel::InstallField()
{
    m_BkgButton = BindField<Engine::Button>("Bkg");
    m_BkgClickTip = BindChild("Bkg/ClickTip");
    m_TitleRimCanvasGroup = BindField<Engine::CanvasGroup>("Bkg/TitleRim");
    m_TitleText = BindField<Engine::TextGraphic>("Bkg/TitleRim/Title");
    m_InfoBkgCanvasGroup = BindField<Engine::CanvasGroup>("InfoBkg");
    m_InfoBkgButton = BindField<Engine::Button>("InfoBkg");
    m_StoryInfoText = BindField<Engine::TextGraphic>("InfoBkg/StoryInfo");
    m_StoryFadeHelp = BindField<TextFadeHelp>("InfoBkg/StoryInfo");
    m_ClickTipInfo = BindChild("ClickTipInfo");
}

void EndInfoPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_BkgButton) m_BkgButton->OnClick().AddListener([this] { OnBkgClick(); });
    if (m_InfoBkgButton) m_InfoBkgButton->OnClick().AddListener([this] { OnStoryClick(); });
}

void EndInfoPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    ++openSerial_;
    // Kills what an earlier opening left running before the alpha and text below are reset, or an
    // old tween could still write over them.
    StopAnimations();
    // The cast matches the exact type: a char pointer or another payload gives null and takes the
    // error path.
    const auto* story = std::any_cast<std::string>(&userData);
    if (story == nullptr) {
        // Nothing was won here: the form goes without booking a win or ending the life.
        Engine::Log::Error("EndInfoPanel: opened without the story text; it closes");
        // Cleared before the close is asked for, since OnClose reads it to decide whether to book.
        openedWithStory_ = false;
        CloseChronicle();
        return;
    }
    openedWithStory_ = true;
    SetActive(m_BkgClickTip, true);
    SetActive(m_ClickTipInfo, true);
    if (m_TitleRimCanvasGroup) m_TitleRimCanvasGroup->SetAlpha(0.f);
    _curWords = *story;
    SetActive(m_InfoBkgCanvasGroup, false);
    WriteText(m_StoryInfoText, std::string());
    _isShowTitleAni = false;
}

void EndInfoPanel::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    UIFormRoot::OnClose(userData, closeComplete);
    StopAnimations();
    if (!openedWithStory_) return;
    // Cleared before booking, so a repeated close without a new opening returns above.
    openedWithStory_ = false;
    BookTheWin();
}

void EndInfoPanel::BookTheWin()
{
    Logic::GeneralInfo& general = Logic::GeneralInfo::Instance();
    general.totalWinTime += 1;
    general.UnlockTalentByType(Config::UnlockConditionType::FinishGameCount);
    general.AddAchieveCountByType(Config::AchieveActionType::CharacterType_WinCount, 1);
    // Without a current player the counters above still rise, but no score, new character or save
    // follows.
    if (Mgr::GameMgr::Instance().Player() != nullptr) {
        Logic::RouletteInfo::Instance().AddSoulScore(static_cast<float>(Mgr::GameRandom::Engine().Range(5, 11)));
        general.UnlockNewCharacter();
        Mgr::ProfileMgr::Get().Save();
    }
    Logic::LogicContext::Send("MainPanelRebornPlayer");
}

void EndInfoPanel::OnBkgClick()
{
    SetActive(m_BkgClickTip, false);
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Later taps in the same opening still click but cannot restart the title; OnOpen clears the
    // flag.
    if (_isShowTitleAni) return;
    _isShowTitleAni = true;
    ShowTitleAni();
    SetActive(m_ClickTipInfo, false);
}

std::string EndInfoPanel::TitleText()
{
    const Logic::PlayerLogic* player = Mgr::GameMgr::Instance().Player();
    const std::string name = player != nullptr ? player->Name() : std::string();
    const Config::TitleItemData* title =
        player != nullptr ? Mgr::ConfigDataMgr::Instance().GetAimTitleItemDataById(player->curTitleId) : nullptr;
    // Title A and name B give "AB异闻录"; without a title record it is "B异闻录", and without a player
    // the name part is empty.
    if (title != nullptr) return Engine::Format(kTitleWithRecord, title->Title, name);
    return Engine::Format(kTitleNameOnly, name);
}

void EndInfoPanel::ShowTitleAni()
{
    WriteText(m_TitleText, TitleText());
    if (!m_TitleRimCanvasGroup) return;
    const int serial = openSerial_;
    titleTween_ = Engine::Tween::Create(m_TitleRimCanvasGroup);
    // The fade in of 0.3, the stay of 0.8 and the fade out of 0.3 add up to 1.4 before the story
    // frame appears.
    titleTween_.To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 1.f, kTitleFade)
        .Interval(kTitleStay)
        .To(&Engine::CanvasGroup::Alpha, &Engine::CanvasGroup::SetAlpha, 0.f, kTitleFade)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this, serial] {
            if (serial != openSerial_ || IsDestroyed()) return;
            // The frame takes no taps until the fade in ShowWordsAni reports its end, so a tap
            // cannot open the summary over a half-written story.
            if (m_InfoBkgButton) m_InfoBkgButton->SetEnabled(false);
            if (m_InfoBkgCanvasGroup) m_InfoBkgCanvasGroup->SetAlpha(0.f);
            SetActive(m_InfoBkgCanvasGroup, true);
            frameTween_ = UI::FadeGroup(m_InfoBkgCanvasGroup, kFrameAlpha, kFrameFade, Lifetime());
            ShowWordsAni(_curWords).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
        });
}

Engine::Task<> EndInfoPanel::ShowWordsAni(std::string info)
{
    const int serial = openSerial_;
    // Made transparent before the text is set, so the whole story does not show during the delay
    // ahead of the fade.
    if (m_StoryInfoText) m_StoryInfoText->SetAlpha(0.f);
    WriteText(m_StoryInfoText, Engine::Format(kWordsFormat, info));
    co_await Engine::Delay(kWordsDelay);
    // The form may have been reopened or destroyed during the wait; the words then belong to an
    // opening that is over.
    if (serial != openSerial_ || IsDestroyed() || !m_StoryFadeHelp) co_return;
    m_StoryFadeHelp->FadeInAni([this, serial] {
        if (serial == openSerial_ && m_InfoBkgButton) m_InfoBkgButton->SetEnabled(true);
    });
}

void EndInfoPanel::OnStoryClick()
{
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Wrapped explicitly because EndPartPanel looks for exactly this function type in its payload;
    // a bare function pointer would be logged there and ignored.
    Logic::UIChannel::Current().OpenForm("EndPartPanel", std::function<void()>(CloseChronicle));
}

void EndInfoPanel::StopAnimations()
{
    titleTween_.Kill();
    frameTween_.Kill();
    if (m_StoryFadeHelp) m_StoryFadeHelp->StopFade();
}

} // namespace Halvek
