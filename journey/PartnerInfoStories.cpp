/*
 * Shows a partner's background stories as cards, opens one in full, and fills a table of
 * level-stage names. A card takes its position from Init and its partner from Refresh, so Init
 * must come first. It finds its story by that position and its lock state by the story's id.
 * Tapping an unlocked card sends the title and text to the detail popup in a StoryDetailPara.
 * Cards and popup both animate with fades, and a running fade is killed before another takes over
 * the same canvas group.
 */
#include "journey/PartnerInfoStories.h"

#include "journey/PartnerInfo.h"

#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"

#include <algorithm>

namespace Halvek {

namespace {

bool Contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// --- a story card -------------------------------------------------------------------------------------

void PartnerStory::Init(int index)
{
    // The position may change on every call, while the binding and the click listener below are
    // set up once.
    _storyIndex = index;
    if (!_isInited) {
        UIRoot::InitComponent();
        Engine::GameObject* root = GetGameObject();
        _txtTitle = Engine::Bind<Engine::Text>(root, "TitleRim/Title");
        _txtDesc = Engine::Bind<Engine::Text>(root, "InfoBkg/Info");
        _titleRim = root->Find("TitleRim");
        _infoBkg = root->Find("InfoBkg");
        _lockMask = Engine::Bind<Engine::CanvasGroup>(root, "LockMask");
        _btnClick = root->GetComponent<Engine::Button>();
        if (_btnClick) _btnClick->OnClick().AddListener([this] { OnClick(); });
    }
    // The card counts as locked until Refresh has checked the partner's list.
    _isUnlocked = false;
}

void PartnerStory::Refresh(const std::shared_ptr<Logic::PartnerLogic>& partner)
{
    // Must be set before GetStoryData, which reads the partner from this field.
    _curPartner = partner;
    const Config::PartnerHisData* story = GetStoryData();
    // The unlock lists hold story ids; the card's story is found by position, then known by its id.
    if (story == nullptr || partner == nullptr || !Contains(partner->UnlockedStory, story->Id)) {
        _isUnlocked = false;
        // Title and text are not cleared here; hiding their objects is enough to keep an earlier
        // partner's words out of sight.
        SetUnlockState(false);
        return;
    }
    if (_txtTitle) _txtTitle->SetText(story->Name);
    if (_txtDesc) _txtDesc->SetText(story->Description);
    if (Contains(partner->NewlyUnlockedStory, story->Id)) {
        // Covers the card first, so the fade starts from a full mask even if the card was shown
        // open before.
        SetUnlockState(false);
        UnlockAni();
    } else {
        SetUnlockState(true);
    }
    // Set without waiting for the fade, so a tap opens the story while the cover is still
    // disappearing.
    _isUnlocked = true;
}

// Returns null when the partner has gone, has no record, or has no story at this position: with
// three stories, only 0 to 2 are valid. The result points into the record's own vector, so callers
// look it up again instead of storing it.
const Config::PartnerHisData* PartnerStory::GetStoryData() const
{
    const std::shared_ptr<Logic::PartnerLogic> partner = _curPartner.lock();
    const Config::PartnerData* data = partner != nullptr ? partner->GetData() : nullptr;
    if (data == nullptr || _storyIndex < 0 || _storyIndex >= static_cast<int>(data->StoryDatas.size())) return nullptr;
    return &data->StoryDatas[static_cast<std::size_t>(_storyIndex)];
}

// Changes only the look: the mask is shown exactly when title and text are hidden. _isUnlocked,
// which decides what a tap does, is left to the callers.
void PartnerStory::SetUnlockState(bool unlocked)
{
    // A fade still running would overwrite the alpha set next.
    Engine::Tween::Kill(_lockMask);
    if (_lockMask) _lockMask->SetAlpha(unlocked ? 0.f : 1.f);
    if (_titleRim) _titleRim->SetActive(unlocked);
    if (_infoBkg) _infoBkg->SetActive(unlocked);
}

void PartnerStory::UnlockAni()
{
    Engine::Tween::Kill(_lockMask);
    if (_lockMask == nullptr) {
        SetUnlockState(true);
        return;
    }
    // Title and text appear only when the fade ends, through SetUnlockState. The fade is given no
    // owner, so DestroySelf has to stop it.
    UI::FadeGroup(_lockMask, 0.f, kUnlockDura, nullptr, [this] { SetUnlockState(true); });
}

void PartnerStory::DestroySelf()
{
    // The fade's completion captures this card, so it must be stopped before the card goes away.
    Engine::Tween::Kill(_lockMask);
    UIRoot::DestroySelf();
}

void PartnerStory::OnClick()
{
    if (!_isUnlocked) {
        Logic::LogicContext::ShowTip(kLockedTip);
        return;
    }
    // Looked up afresh, because the card holds its partner weakly and it may have gone since the
    // last Refresh.
    const Config::PartnerHisData* story = GetStoryData();
    if (story == nullptr) return;
    Logic::LogicContext::Send(PartnerInfo::kShowStoryDetailKey,
                              StoryDetailPara().SetInfo(story->Description).SetTitle(story->Name));
}

// --- the story detail popup ---------------------------------------------------------------------------

void StoryDetailsUIGroup::InstallField()
{
    m_TitleText = BindField<Engine::Text>("Rim/Title");
    m_InfoText = BindField<Engine::Text>("Rim/Info");
    m_RimRect = BindField<Engine::RectTransform>("Rim");
    m_StoryDetailsCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_StoryDetailsButton = BindField<Engine::Button>("");
}

void StoryDetailsUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_StoryDetailsButton) m_StoryDetailsButton->OnClick().AddListener([this] { OnClick(); });
}

void StoryDetailsUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    const auto* para = std::any_cast<StoryDetailPara>(&userData);
    if (para == nullptr) return;
    // Re-arms the tap, which the previous closing left disabled.
    closing_ = false;
    if (m_TitleText) m_TitleText->SetText(para->Title);
    if (m_InfoText) m_InfoText->SetText(kIndent + para->Info);
    // The text must be set before it is measured. The frame keeps its width and takes the text's
    // height at width 675 plus 260, so a text 400 high gives a frame of 660.
    if (m_RimRect != nullptr && m_InfoText != nullptr)
        m_RimRect->SetSizeDelta({m_RimRect->SizeDelta().x, m_InfoText->PreferredHeightForWidth(kTextWidth) + kFrameExtra});
    // A fade-out left running would end by closing the popup that has just been opened.
    Engine::Tween::Kill(m_StoryDetailsCanvasGroup);
    UI::FadeGroup(m_StoryDetailsCanvasGroup, 1.f, kFadeDura, Lifetime());
}

void StoryDetailsUIGroup::OnClick()
{
    // Further taps during the fade-out are ignored; each would otherwise restart it and delay the
    // close.
    if (closing_) return;
    closing_ = true;
    if (m_StoryDetailsCanvasGroup == nullptr) {
        Close({});
        return;
    }
    Engine::Tween::Kill(m_StoryDetailsCanvasGroup);
    UI::FadeGroup(m_StoryDetailsCanvasGroup, 0.f, kFadeDura, Lifetime(), [this] { Close({}); });
}

// --- the level-stage table ----------------------------------------------------------------------------

void PartnerLvInfo::Init(Config::MonsterType type)
{
    curType_ = type;
    // Binding happens once, but the texts below are rewritten on every call, so one table can be
    // switched to another kind.
    if (!_isInited) {
        UIRoot::InitComponent();
        Engine::GameObject* root = GetGameObject();
        _txtName = Engine::Bind<Engine::Text>(root, "TypeName");
        _txtTitle = Engine::Bind<Engine::Text>(root, "Title");
        _txtInfo = Engine::Bind<Engine::Text>(root, "Info");
    }
    const std::string kind = Logic::PartnerLogic::GetMonsterTypeName(type);
    if (_txtName) _txtName->SetText(kind);
    if (_txtTitle) _txtTitle->SetText(Logic::FormatText(kTitleFormat, {kind}));
    if (_txtInfo) _txtInfo->SetText(StagesText(type));
}

// Puts the separator between names only: A, B and C become "A —— B —— C", and a single name stands
// alone.
std::string PartnerLvInfo::StagesText(Config::MonsterType type)
{
    std::string text;
    bool first = true;
    for (const std::string& name : Mgr::ConfigDataMgr::Instance().GetLvName(type)) {
        // A flag is used instead of testing for empty text, so an empty first name still gets its
        // separator.
        if (!first) text += kJoin;
        text += name;
        first = false;
    }
    return text;
}

} // namespace Halvek
