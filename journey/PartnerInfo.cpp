/*
 * Runs the character detail form and its ability popup. PartnerInfo binds its widgets, fills them
 * from the character it is opened with, and swaps to another one when a switch button sends a
 * message. The buttons and the story page talk back through keyed LogicContext messages, which
 * OnInit ties to handlers. The shown character is kept as a raw pointer, and work that needs a
 * shared partner goes through ShownPartner, which finds it again in the player's party. Old tweens
 * are stopped before opposing ones start on the bubble, the popup and the form's fade.
 */
#include "journey/PartnerInfo.h"

#include "journey/PartnerInfoSkills.h"
#include "journey/PartnerInfoStories.h"

#include "data/config/CharacterRecords.h"
#include "data/config/EnumTraits.h"
#include "data/logic/LogicContext.h"
#include "data/logic/LogicFormat.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/RunStateParas.h"
#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"
#include "data/mgr/ResMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/audio/LibSounds.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TemplateInstance.h"
#include "framework/ui/UIComponent.h"

#include <algorithm>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::InstantiateTemplate;
using Logic::FightAttrType;

// Parallel to kAttrPaths and m_AttrValueTexts: one index names the attribute, its widget path and
// its bound text. Index 4, for example, is Crit and CritValue. A new attribute needs an entry at
// the same place in both tables and a larger text array.
constexpr std::array<FightAttrType, 6> kAttrs = {FightAttrType::HpLimit,  FightAttrType::Atk,  FightAttrType::Defence,
                                                 FightAttrType::AtkSpeed, FightAttrType::Crit, FightAttrType::CritDamage};
constexpr std::array<const char*, 6> kAttrPaths = {
    "Rim/PartnerInfoPage/AttrRim/HpIcon/HpValue",     "Rim/PartnerInfoPage/AttrRim/AtkIcon/AtkValue",
    "Rim/PartnerInfoPage/AttrRim/DefIcon/DefValue",   "Rim/PartnerInfoPage/AttrRim/SpeedIcon/SpeedValue",
    "Rim/PartnerInfoPage/AttrRim/CritIcon/CritValue", "Rim/PartnerInfoPage/AttrRim/CritDmgIcon/CritDmgValue"};
// The order matters: OnInit stores the buttons in this order, and OnOpen gives the button at
// position i the party member at position i.
constexpr std::array<const char*, 4> kChoosePaths = {"Rim/ChoosePartnerPart/First", "Rim/ChoosePartnerPart/Second",
                                                     "Rim/ChoosePartnerPart/Third", "Rim/ChoosePartnerPart/Fourth"};

// Starts a scale tween from the current scale and returns an empty tween for a null rect. It does
// not stop tweens already running on the rect, so the caller kills those first.
Engine::Tween ScaleRect(Engine::RectTransform* rect, Engine::Vector2 to, float duration, Engine::Object* owner)
{
    if (rect == nullptr) return {};
    Engine::Tween tween = Engine::Tween::Create(rect);
    tween.To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, to, duration);
    if (owner != nullptr) tween.BindTo(Engine::Ref<Engine::Object>(owner));
    return tween;
}

Logic::PlayerLogic* CurPlayer()
{
    return Mgr::GameMgr::Instance().Player();
}

} // namespace

// --- a switch button ----------------------------------------------------------------------------------

void ChoosePartnerInfo::InitComponent()
{
    Engine::GameObject* root = GetGameObject();
    _imgIcon = Engine::Bind<Engine::Image>(root, "Mask/HeadIcon");
    _btnClick = root->GetComponent<Engine::Button>();
    _btnImg = root->GetComponent<Engine::Image>();
    // Each call adds another listener, so InitComponent must run once per button; otherwise one
    // tap would send its messages several times.
    if (_btnClick) _btnClick->OnClick().AddListener([this] { OnClick(); });
}

// Keeps a raw pointer to the party member, so the button has to be refreshed when the party
// changes. With null the button stops reacting and its head icon is hidden; the icon is loaded for
// partners and the load is not waited for.
void ChoosePartnerInfo::Refresh(Logic::CharacterLogic* logic)
{
    _curLogic = logic;
    if (_btnClick) _btnClick->SetInteractable(logic != nullptr);
    if (_imgIcon == nullptr) return;
    _imgIcon->GetGameObject()->SetActive(logic != nullptr);
    const auto* partner = dynamic_cast<const Logic::PartnerLogic*>(logic);
    if (partner != nullptr) Mgr::ResMgr::Instance().SetSpriteHelp(_imgIcon, partner->GetHeadIconAddress()).Forget();
}

void ChoosePartnerInfo::SetBtnState(bool chosen)
{
    if (_btnImg) Mgr::ResMgr::Instance().SetSpriteHelp(_btnImg, chosen ? kChosenSprite : kUnChosenSprite).Forget();
}

void ChoosePartnerInfo::OnClick()
{
    if (_curLogic == nullptr) return;
    // The payload has the static type CharacterLogic*, which is what OnShowPartnerInfo casts to;
    // std::any matches types exactly, so sending a PartnerLogic* here would be ignored. The detail
    // is switched first, then the highlight moves to this button.
    Logic::LogicContext::Send(PartnerInfo::kShowPartnerInfoKey, _curLogic);
    Logic::LogicContext::Send(PartnerInfo::kChangePartnerKey, this);
}

// --- the ability popup --------------------------------------------------------------------------------

void AbilityInfoUIGroup::InstallField()
{
    m_AbilityInfoRimRect = BindField<Engine::RectTransform>("AbilityInfoRim");
    m_AbilityInfoCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_AbilityInfoRect = BindField<Engine::RectTransform>("");
    m_SkillInfoText = BindField<Engine::Text>("AbilityInfoRim/Scroll View/Viewport/SkillInfo");
    m_AbilityInfoBkgButton = BindField<Engine::Button>("AbilityInfoBkg");
}

void AbilityInfoUIGroup::OnInit(const std::any& userData)
{
    UIGroupBase::OnInit(userData);
    if (m_AbilityInfoBkgButton) m_AbilityInfoBkgButton->OnClick().AddListener([this] { OnBkgClick(); });
}

void AbilityInfoUIGroup::OnOpen(const std::any& userData)
{
    UIGroupBase::OnOpen(userData);
    // The popup is handed the character itself: looked up by id, the pilgrim would show the skills of
    // an apprentice who happens to share his id, and two apprentices of one kind would mix up.
    if (const auto* partner = std::any_cast<std::shared_ptr<Logic::PartnerLogic>>(&userData)) curPartner_ = *partner;
    else curPartner_.reset();
    UI::FadeGroup(m_AbilityInfoCanvasGroup, 1.f, kFadeDura, Lifetime());
    // An expired or missing partner, as when the pilgrim is shown, leaves the popup open with an
    // empty text instead of the skills of the last one.
    const std::shared_ptr<Logic::PartnerLogic> partner = curPartner_.lock();
    if (m_SkillInfoText) m_SkillInfoText->SetText(partner != nullptr ? partner->GetSkillDesc(true) : std::string());
    if (m_AbilityInfoRimRect == nullptr) return;
    // A shrink begun by OnBkgClick may still be running; left alone it would work against the
    // growth below and finish by closing the popup just opened.
    Engine::Tween::Kill(m_AbilityInfoRimRect);
    // Taps on the background are held off until the growth completes, so closing cannot start
    // halfway through opening.
    if (m_AbilityInfoBkgButton) m_AbilityInfoBkgButton->SetInteractable(false);
    m_AbilityInfoRimRect->SetLocalScale(Engine::Vector2::Zero());
    Engine::Tween::Create(m_AbilityInfoRimRect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::One(), kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this] {
            if (m_AbilityInfoBkgButton) m_AbilityInfoBkgButton->SetInteractable(true);
        });
    // Runs beside the scale tween for the same time, so the rim slides out to kOpenPos as it
    // grows. Its start is wherever the rim stands, which after a finished close is kClosedPos.
    Engine::Tween::Create(m_AbilityInfoRimRect)
        .To(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition, kOpenPos, kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
}

const std::string& AbilityInfoUIGroup::SkillInfo() const
{
    // The function returns a reference, so the fallback needs static storage to outlive the call.
    static const std::string none;
    return m_SkillInfoText != nullptr ? m_SkillInfoText->GetText() : none;
}

void AbilityInfoUIGroup::OnBkgClick()
{
    // Disabled first, so a second tap cannot restart the shrink; OnOpen enables the button again
    // once the popup has grown.
    if (m_AbilityInfoBkgButton) m_AbilityInfoBkgButton->SetInteractable(false);
    Engine::Tween::Kill(m_AbilityInfoCanvasGroup);
    UI::PlayClick(LibSounds::SoundClickClose);
    // Without a rim there is no shrink whose completion could close the popup, so it closes here
    // directly.
    if (m_AbilityInfoRimRect == nullptr) {
        Close({});
        return;
    }
    Engine::Tween::Kill(m_AbilityInfoRimRect);
    Engine::Tween::Create(m_AbilityInfoRimRect)
        .To(&Engine::RectTransform::LocalScale, &Engine::RectTransform::SetLocalScale, Engine::Vector2::Zero(), kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()))
        .OnComplete([this] { Close({}); });
    // Lasts as long as the shrink, so the rim arrives at kClosedPos as its scale reaches zero,
    // ready for the next opening.
    Engine::Tween::Create(m_AbilityInfoRimRect)
        .To(&Engine::RectTransform::LocalPosition, &Engine::RectTransform::SetLocalPosition, kClosedPos, kMoveDura)
        .BindTo(Engine::Ref<Engine::Object>(Lifetime()));
}

// --- the panel ----------------------------------------------------------------------------------------

PartnerInfo::PartnerInfo() = default;
PartnerInfo::~PartnerInfo() = default;

void PartnerInfo::InstallField()
{
    m_StoryDetailsUIGroup = BindSubUIGroup<StoryDetailsUIGroup>("StoryDetails");
    m_AbilityInfoUIGroup = BindSubUIGroup<AbilityInfoUIGroup>("AbilityInfo");
    m_RefreshSkillUIGroup = BindSubUIGroup<RefreshSkillUIGroup>("RefreshSkill");
    m_PartnerNameText = BindField<Engine::Text>("Rim/PartnerInfoPage/PartnerName");
    m_IconImage = BindField<Engine::Image>("Rim/PartnerInfoPage/IconBkg/Icon");
    m_IconRect = BindField<Engine::RectTransform>("Rim/PartnerInfoPage/IconBkg/Icon");
    m_TypeNameText = BindField<Engine::Text>("Rim/PartnerInfoPage/PartnerType/TypeName");
    m_LvInfoText = BindField<Engine::Text>("Rim/PartnerInfoPage/LvInfo");
    m_DescText = BindField<Engine::Text>("Rim/PartnerInfoPage/DescRim/Desc");
    m_AbilityInfoText = BindField<Engine::Text>("Rim/PartnerInfoPage/AbilityRim/AbilityInfo");
    m_AbilityRimButton = BindField<Engine::Button>("Rim/PartnerInfoPage/AbilityRim");
    m_ReSkillEntryButton = BindField<Engine::Button>("Rim/PartnerInfoPage/AbilityRim/ReSkillEntry");
    // Keeps the array index of each text equal to the index of its attribute in kAttrs, which
    // ShowCharacter relies on.
    for (std::size_t i = 0; i < kAttrPaths.size(); ++i) m_AttrValueTexts[i] = BindField<Engine::Text>(kAttrPaths[i]);
    m_LvAskButton = BindField<Engine::Button>("Rim/PartnerInfoPage/LvAsk");
    m_LvDetailRect = BindField<Engine::RectTransform>("Rim/LvDetail");
    m_PartnerInfoPageRect = BindField<Engine::RectTransform>("Rim/PartnerInfoPage");
    m_PartnerStoryPageRect = BindField<Engine::RectTransform>("Rim/PartnerStoryPage");
    m_PartnerStoryPageAnimator = BindField<Engine::Animator>("Rim/PartnerStoryPage");
    m_ChangePageButton = BindField<Engine::Button>("Rim/ChangePage");
    m_ChangePageRect = BindField<Engine::RectTransform>("Rim/ChangePage");
    m_StoryTipRect = BindField<Engine::RectTransform>("Rim/StoryTip");
    m_ConfirmChooseButton = BindField<Engine::Button>("Rim/ConfirmChoose");
    m_CloseButton = BindField<Engine::Button>("Rim/Close");
    m_PartnerInfoCanvasGroup = BindField<Engine::CanvasGroup>("");
    m_AbilityInfoRect = BindField<Engine::RectTransform>("AbilityInfo");
}

// This and the next three overrides pass one stage of the form's life to the base and then to the
// three groups. A group added to the form needs a line in each of the four.
void PartnerInfo::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
    if (m_StoryDetailsUIGroup) m_StoryDetailsUIGroup->OnInit(userData);
    if (m_AbilityInfoUIGroup) m_AbilityInfoUIGroup->OnInit(userData);
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->OnInit(userData);
}

void PartnerInfo::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
    if (m_StoryDetailsUIGroup) m_StoryDetailsUIGroup->OnUpdate();
    if (m_AbilityInfoUIGroup) m_AbilityInfoUIGroup->OnUpdate();
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->OnUpdate();
}

// The groups receive the form's own user data here; what a popup is to show reaches it later
// through its Open call.
void PartnerInfo::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
    if (m_StoryDetailsUIGroup) m_StoryDetailsUIGroup->OnFormOpen(userData);
    if (m_AbilityInfoUIGroup) m_AbilityInfoUIGroup->OnFormOpen(userData);
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->OnFormOpen(userData);
}

void PartnerInfo::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    if (m_StoryDetailsUIGroup) m_StoryDetailsUIGroup->Release();
    if (m_AbilityInfoUIGroup) m_AbilityInfoUIGroup->Release();
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->Release();
}

void PartnerInfo::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (m_ConfirmChooseButton) m_ConfirmChooseButton->OnClick().AddListener([this] { OnConfirmChooseClick(); });
    if (m_CloseButton) m_CloseButton->OnClick().AddListener([this] { OnCloseClick(); });
    if (m_ChangePageButton) m_ChangePageButton->OnClick().AddListener([this] { OnChangePageClick(); });
    if (m_AbilityRimButton) m_AbilityRimButton->OnClick().AddListener([this] { OnAbilityRimClick(); });
    if (m_ReSkillEntryButton) m_ReSkillEntryButton->OnClick().AddListener([this] { OnReSkillEntryClick(); });
    if (m_LvAskButton) m_LvAskButton->OnClick().AddListener([this] { OnLvAskClick(); });
    // Each handler takes its payload as std::any and checks or forwards it. The first two keys are
    // sent by ChoosePartnerInfo::OnClick, and the story page's closing timeline sends the reset
    // key.
    RegisterUIMessageReceiver(kShowPartnerInfoKey, &PartnerInfo::OnShowPartnerInfo);
    RegisterUIMessageReceiver(kChangePartnerKey, &PartnerInfo::OnChangePartner);
    RegisterUIMessageReceiver(kRefreshSkillInfoKey, &PartnerInfo::OnRefreshSkillInfo);
    RegisterUIMessageReceiver(kShowStoryDetailKey, &PartnerInfo::OnShowStoryDetail);
    RegisterUIMessageReceiver(kResetStoryPartKey, &PartnerInfo::OnResetStoryPart);
    for (const char* path : kChoosePaths) {
        Engine::GameObject* go = SceneObject() != nullptr ? SceneObject()->Find(path) : nullptr;
        // A slot missing from the scene is passed over, so the vector holds no null buttons and
        // later loops can use its entries without a check.
        if (go == nullptr) continue;
        auto* button = GetOrAddComponect<ChoosePartnerInfo>(go);
        button->InitComponent();
        _choosePartnerInfos.push_back(button);
    }
    // The bubble's tables name their kind in their object's name ("LvInfo_High").
    if (m_LvDetailRect != nullptr) {
        for (Engine::GameObject* child : m_LvDetailRect->GetGameObject()->Children()) {
            const std::string& name = child->Name();
            // rfind with position 0 can match at the very start alone, so it serves as a prefix
            // test. "LvInfo_High" passes, its first 7 characters are cut off and "High" is parsed
            // as the kind. The prefix is tested before the cut, so substr never starts beyond the
            // end of a shorter name.
            Config::MonsterType type{};
            if (name.rfind(kLvInfoPrefix, 0) != 0 ||
                !Config::TryParseEnum(std::string_view(name).substr(std::char_traits<char>::length(kLvInfoPrefix)), type))
                continue;
            GetOrAddComponect<PartnerLvInfo>(child)->Init(type);
        }
    }
    // Hides the bubble without animation, so it is not visible when the form first opens.
    ResetLvDetail();
}

void PartnerInfo::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->Close({});
    const auto* para = std::any_cast<Logic::PartnerInfoPara>(&userData);
    // This check comes before any of the form's state is changed. The cast needs exactly a
    // PartnerInfoPara, so another payload type ends here just like a null character.
    if (para == nullptr || para->CurLogic == nullptr) {
        Engine::Log::Error("PartnerInfo: opened without a character to show; it closes");
        if (auto* ui = CoreHotFix::UI()) ui->Close<PartnerInfo>();
        return;
    }
    // FadeOutAndClose leaves the flag set, so without this line a reopened form would ignore its
    // close and confirm buttons.
    closing_ = false;
    ResetLvDetail();
    ResetStoryPart();
    ShowCharacter(para->CurLogic);
    const Logic::PlayerLogic* player = CurPlayer();
    // Buttons beyond the end of the party get null: with two partners and four buttons, positions
    // 0 and 1 show members while 2 and 3 go blank.
    for (std::size_t i = 0; i < _choosePartnerInfos.size() && player != nullptr; ++i)
        _choosePartnerInfos[i]->Refresh(i < player->partners.size() ? player->partners[i].get() : nullptr);
    if (m_ConfirmChooseButton) m_ConfirmChooseButton->GetGameObject()->SetActive(para->State == 1);
    if (m_PartnerInfoCanvasGroup) {
        Engine::Tween::Kill(m_PartnerInfoCanvasGroup);
        // The fade starts from full transparency, whatever alpha a stopped tween left behind.
        m_PartnerInfoCanvasGroup->SetAlpha(0.f);
        UI::FadeGroup(m_PartnerInfoCanvasGroup, 1.f, kFadeDura, Lifetime());
    }
    // Matches by address against what Refresh has just stored, so it has to follow the loop above.
    // The pilgrim, or a member past the last button, finds no match.
    const auto held = std::find_if(_choosePartnerInfos.begin(), _choosePartnerInfos.end(),
                                   [c = para->CurLogic](const ChoosePartnerInfo* b) { return b->CurLogic() == c; });
    if (held != _choosePartnerInfos.end()) Highlight(*held);
}

void PartnerInfo::OnUpdate()
{
    UIFormRoot::OnUpdate();
    // A tap anywhere puts the level bubble away; the ask button shows it again on release.
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    // The scale test skips the tween while the bubble is already fully shrunk, so ordinary taps
    // cost nothing.
    if (events != nullptr && events->AnyKeyDown() && m_LvDetailRect != nullptr && m_LvDetailRect->LocalScale().x > 0.f)
        ShowLvDetail(false);
}

void PartnerInfo::OnClose(const std::any& userData, const std::function<void()>& closeComplete)
{
    // Stops a fade still running on the form before the base class takes over the closing and its
    // completion callback.
    Engine::Tween::Kill(m_PartnerInfoCanvasGroup);
    if (m_RefreshSkillUIGroup) m_RefreshSkillUIGroup->Close({});
    UIFormRoot::OnClose(userData, closeComplete);
}

void PartnerInfo::SetIconHelp(Engine::Image* img, Engine::RectTransform* trans, const Config::PartnerData* data,
                              Engine::Vector2 aimSize, bool showFade)
{
    if (img == nullptr || data == nullptr) return;
    const bool stand = !data->Stand.empty();
    const std::string address = stand ? data->Stand : data->Icon;
    if (address.empty()) return;
    // A standing picture ignores aimSize. ShowCharacter asks for 900, so a record with just an
    // icon is drawn at 900 by 900, while one with a standing picture gets 1024 by 1024.
    const Engine::Vector2 size = stand ? Engine::Vector2{kStandSize, kStandSize} : aimSize;
    // The callback may run after the widgets are gone, so it holds Refs and tests them instead of
    // capturing the raw pointers.
    const Engine::Ref<Engine::RectTransform> rect(trans);
    const Engine::Ref<Engine::Image> image(img);
    Mgr::ResMgr::Instance()
        .SetSpriteHelp(
            img, address,
            [rect, image, size, showFade] {
        // Resized in the load callback, so the previous picture keeps its own size while the new
        // one is loading.
        if (rect.Get() != nullptr) rect.Get()->SetSizeDelta(size);
        if (showFade && image.Get() != nullptr) UI::FadeGraphic(image.Get(), 1.f, kFadeDura);
            })
        .Forget();
}

void PartnerInfo::SetIconHelp(Engine::Image* img, Engine::RectTransform* trans, const Config::PartnerData* data, bool showFade)
{
    SetIconHelp(img, trans, data, {kDefaultIconSize, kDefaultIconSize}, showFade);
}

std::string PartnerInfo::CritText(int crit)
{
    // For example, 130 is shown as "100%" and -5 as "0%".
    return std::to_string(std::clamp(crit, 0, 100)) + "%";
}

std::string PartnerInfo::CritDamageText(int critDamage)
{
    // Not clamped, since damage may exceed 100: 150 is shown as "150%".
    return std::to_string(critDamage) + "%";
}

// --- messages -----------------------------------------------------------------------------------------

void PartnerInfo::OnShowPartnerInfo(const std::any& payload)
{
    Logic::CharacterLogic* const* c = std::any_cast<Logic::CharacterLogic*>(&payload);
    if (c == nullptr || *c == nullptr) return;
    // Accepts a partner or the current player; another kind of character has no layout in
    // ShowCharacter and is dropped.
    if (dynamic_cast<Logic::PartnerLogic*>(*c) == nullptr && *c != CurPlayer()) return;
    ShowCharacter(*c);
}

void PartnerInfo::OnChangePartner(const std::any& payload)
{
    if (ChoosePartnerInfo* const* chosen = std::any_cast<ChoosePartnerInfo*>(&payload); chosen != nullptr && *chosen != nullptr)
        Highlight(*chosen);
}

// Rewrites just the skill text, so an open story page and the other fields stay as they are. The
// form uses GetSkillDesc(false), the popup GetSkillDesc(true).
void PartnerInfo::OnRefreshSkillInfo(const std::any&)
{
    if (const std::shared_ptr<Logic::PartnerLogic> partner = ShownPartner())
        SetText(m_AbilityInfoText, partner->GetSkillDesc(false));
}

void PartnerInfo::OnShowStoryDetail(const std::any& payload)
{
    if (m_StoryDetailsUIGroup) m_StoryDetailsUIGroup->Open(payload);
}

void PartnerInfo::OnResetStoryPart(const std::any&)
{
    ResetStoryPart();
}

// --- buttons ------------------------------------------------------------------------------------------

void PartnerInfo::OnConfirmChooseClick()
{
    ResetLvDetail();
    UI::PlayClick(LibSounds::SoundClickNormal);
    // Sent before the fade begins, so the receiver learns of the choice without waiting for the
    // form to disappear. The payload is the raw character pointer, typed CharacterLogic*.
    Logic::LogicContext::Send(kChangeChosenKey, _curCharacter);
    FadeOutAndClose();
}

void PartnerInfo::OnCloseClick()
{
    ResetLvDetail();
    UI::PlayClick(LibSounds::SoundClickClose);
    FadeOutAndClose();
}

void PartnerInfo::OnAbilityRimClick()
{
    ShowLvDetail(false);
    UI::PlayClick(LibSounds::SoundClickNormal);
    // The popup's object is activated before Open starts the fade and growth on it.
    if (m_AbilityInfoRect) m_AbilityInfoRect->GetGameObject()->SetActive(true);
    if (m_AbilityInfoUIGroup) m_AbilityInfoUIGroup->Open(ShownPartner());
}

void PartnerInfo::OnReSkillEntryClick()
{
    // Does nothing for the pilgrim, for whom ShownPartner returns null.
    if (std::shared_ptr<Logic::PartnerLogic> partner = ShownPartner(); partner != nullptr && m_RefreshSkillUIGroup != nullptr)
        m_RefreshSkillUIGroup->Open(partner);
}

void PartnerInfo::OnLvAskClick()
{
    ShowLvDetail(true);
}

void PartnerInfo::OnChangePageClick()
{
    if (m_StoryTipRect) m_StoryTipRect->GetGameObject()->SetActive(false);
    ResetLvDetail();
    UI::PlayClick(LibSounds::SoundClickNormal);
    if (_isShowStory) {
        // The page slides away; its timeline ends by sending kResetStoryPartKey.
        if (m_PartnerStoryPageAnimator) m_PartnerStoryPageAnimator->Play("Hide");
        else ResetStoryPart();
        return;
    }
    const std::shared_ptr<Logic::PartnerLogic> partner = ShownPartner();
    const Config::PartnerData* data = partner != nullptr ? partner->GetData() : nullptr;
    // Covers the pilgrim, a partner without a record and a record without stories alike: the name
    // goes into the {0} of the tip and the page stays on the details.
    if (data == nullptr || data->StoryDatas.empty()) {
        const std::string name = _curCharacter != nullptr ? _curCharacter->Name() : std::string();
        Logic::LogicContext::ShowTip(Logic::FormatText(kNoStoryTip, {name}));
        return;
    }
    // The old cards are removed and the new ones requested before the page is shown, so it does
    // not open on another partner's stories.
    RefreshStory(partner);
    if (m_PartnerStoryPageRect) m_PartnerStoryPageRect->GetGameObject()->SetActive(true);
    if (m_PartnerStoryPageAnimator) m_PartnerStoryPageAnimator->Play("Show");
    // Undoes the mirroring set by ResetStoryPart, so the button faces the other way while the
    // story page is open.
    if (m_ChangePageRect) m_ChangePageRect->SetLocalScale(Engine::Vector2::One());
    _isShowStory = true;
}

// --- helpers ------------------------------------------------------------------------------------------

void PartnerInfo::ShowCharacter(Logic::CharacterLogic* c)
{
    ShowLvDetail(false);
    // The cards on the story page belong to the character shown before, so the form returns to the
    // detail page before switching.
    ResetStoryPart();
    _curCharacter = c;
    SetText(m_PartnerNameText, c->Name());
    auto* partner = dynamic_cast<Logic::PartnerLogic*>(c);
    if (m_LvInfoText) m_LvInfoText->GetGameObject()->SetActive(partner != nullptr);
    // The pilgrim is recognised as the current player itself, not merely as a character that is no
    // partner.
    const bool pilgrim = partner == nullptr && c == CurPlayer();
    if (partner != nullptr) {
        SetText(m_LvInfoText, Mgr::ConfigDataMgr::Instance().GetLvName(partner->MonsterType(), partner->Lv()));
        const Config::PartnerData* data = Mgr::ConfigDataMgr::Instance().GetPartnerDataById(partner->Id());
        SetText(m_DescText, data != nullptr ? data->Desc : std::string("无"));
        // Without a record the abilities stay readable: they come from the partner, not the record.
        SetText(m_AbilityInfoText, partner->GetSkillDesc(false));
        SetText(m_TypeNameText, Logic::PartnerLogic::GetMonsterTypeName(partner->MonsterType()));
        if (m_IconImage) {
            m_IconImage->GetGameObject()->SetActive(true);
            SetIconHelp(m_IconImage, m_IconRect, data, {kIconSize, kIconSize}, true);
        }
    } else {
        if (pilgrim) {
            SetText(m_DescText, kPilgrimDesc);
            SetText(m_TypeNameText, "人");
            // The pilgrim trains no skills: an apprentice's names left here would read as his.
            SetText(m_AbilityInfoText, "");
        }
        // No picture is loaded outside the partner branch, so the icon is hidden rather than left
        // showing the last partner.
        if (m_IconImage) m_IconImage->GetGameObject()->SetActive(false);
    }
    for (std::size_t i = 0; i < kAttrs.size(); ++i) {
        const int value = c->GetFightAttr(kAttrs[i]);
        // Most values appear as plain numbers; the two crit attributes replace this text below, so
        // a crit of 35 reads "35%".
        std::string text = std::to_string(value);
        if (kAttrs[i] == FightAttrType::Crit) text = CritText(value);
        if (kAttrs[i] == FightAttrType::CritDamage) text = CritDamageText(value);
        SetText(m_AttrValueTexts[i], text);
    }
}

// Visits every button, so the one highlighted before is switched off in the same pass; a null
// argument would clear them all.
void PartnerInfo::Highlight(const ChoosePartnerInfo* chosen)
{
    for (ChoosePartnerInfo* button : _choosePartnerInfos) button->SetBtnState(button == chosen);
}

// Animates the bubble, unlike ResetLvDetail, which hides it at once. The running tween is killed
// first, or a shrink and a growth could pull the scale in opposite directions.
void PartnerInfo::ShowLvDetail(bool show)
{
    if (m_LvDetailRect == nullptr) return;
    Engine::Tween::Kill(m_LvDetailRect);
    ScaleRect(m_LvDetailRect, show ? Engine::Vector2::One() : Engine::Vector2::Zero(), kBubbleDura, Lifetime());
}

void PartnerInfo::ResetLvDetail()
{
    if (m_LvDetailRect == nullptr) return;
    Engine::Tween::Kill(m_LvDetailRect);
    m_LvDetailRect->SetLocalScale(Engine::Vector2::Zero());
}

void PartnerInfo::ResetStoryPart()
{
    // A scale of -1 on x mirrors the button to its detail page direction.
    if (m_ChangePageRect) m_ChangePageRect->SetLocalScale({-1.f, 1.f});
    _isShowStory = false;
    // Hides the page but keeps its cards; RefreshStory destroys them when the next story is built.
    if (m_PartnerStoryPageRect) m_PartnerStoryPageRect->GetGameObject()->SetActive(false);
}

void PartnerInfo::RefreshStory(const std::shared_ptr<Logic::PartnerLogic>& partner)
{
    // The objects are destroyed before the vector is cleared, as it holds the pointers needed to
    // reach them.
    for (auto it = _partnerStories.rbegin(); it != _partnerStories.rend(); ++it) (*it)->DestroySelf();
    _partnerStories.clear();
    // Cards still on their way belong to the previous build.
    const int serial = ++storySerial_;
    const Config::PartnerData* data = partner != nullptr ? partner->GetData() : nullptr;
    if (data == nullptr) return;
    // The loads are not awaited, so cards may arrive in any order; each carries its index to find
    // its place. Binding them to the form's lifetime ties pending loads to it.
    for (std::size_t i = 0; i < data->StoryDatas.size(); ++i)
        CreateStory(static_cast<int>(i), partner, serial).BindTo(Engine::Ref<Engine::Object>(Lifetime())).Forget();
}

// The partner is taken by value and weakly, so the handle survives the suspension without keeping
// a departed partner alive.
Engine::Task<> PartnerInfo::CreateStory(int index, std::weak_ptr<Logic::PartnerLogic> partner, int serial)
{
    Engine::GameObject* parent = m_PartnerStoryPageRect != nullptr ? m_PartnerStoryPageRect->GetGameObject() : nullptr;
    Engine::GameObject* go = (co_await InstantiateTemplate(kStoryTemplate, parent)).Get();
    if (go == nullptr) co_return;
    const std::shared_ptr<Logic::PartnerLogic> shown = partner.lock();
    // The page may have been rebuilt during the load. If this card started with serial 1 and
    // RefreshStory has since raised storySerial_ to 2, the finished object is destroyed instead of
    // joining the new cards.
    if (serial != storySerial_ || shown == nullptr) {
        Engine::GameObject::Destroy(go);
        co_return;
    }
    go->SetName("PartnerStory" + std::to_string(index));
    auto* card = GetOrAddComponect<PartnerStory>(go);
    card->Init(index);
    // Cards are stored in order of arrival, which need not be the order of their indices.
    _partnerStories.push_back(card);
    // Places cards downwards by index: 0 sits at y 260, 1 at 15 and 2 at -230.
    if (auto* rect = go->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({0.f, kStoryTop - kStoryStep * static_cast<float>(index)});
    card->Refresh(shown);
}

void PartnerInfo::FadeOutAndClose()
{
    // A second tap during the fade must not restart it or close the form twice.
    if (closing_) return;
    closing_ = true;
    // Captures nothing, so it can serve both the direct close and the end of the fade without
    // depending on the form.
    auto close = [] {
        if (auto* ui = CoreHotFix::UI()) ui->Close<PartnerInfo>();
    };
    if (m_PartnerInfoCanvasGroup == nullptr) {
        close();
        return;
    }
    // A fade-in still running from OnOpen would otherwise work against the fade-out.
    Engine::Tween::Kill(m_PartnerInfoCanvasGroup);
    UI::FadeGroup(m_PartnerInfoCanvasGroup, 0.f, kFadeDura, Lifetime(), close);
}

std::shared_ptr<Logic::PartnerLogic> PartnerInfo::ShownPartner() const
{
    const Logic::PlayerLogic* player = CurPlayer();
    if (player == nullptr || _curCharacter == nullptr) return nullptr;
    for (const auto& partner : player->partners) {
        // Compares addresses and does not dereference _curCharacter, so a character that has left
        // the party simply finds no match. The caller gets the party's own shared pointer, which
        // can be handed on to popups and tasks.
        if (partner.get() == _curCharacter) return partner;
    }
    return nullptr;
}

} // namespace Halvek
