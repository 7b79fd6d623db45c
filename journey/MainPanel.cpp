/*
 * Wires up the main screen of the journey: it binds the objects of the template, registers the
 * message keys and button listeners, and passes what arrives to the panel's own methods or to the
 * event state in run_. InstallField fills the pointers that OnInit and the later methods use.
 * OnInit registers the receivers in stages around the creation of the first event, OnOpen fades
 * the panel in and sets its layers, and OnUpdate drives the travel. Messages carry a std::any,
 * which the helpers at the top unpack by exact type before a handler acts on it.
 */
#include "journey/MainPanel.h"

#include "journey/AttrInfo.h"
#include "journey/AttrIntroductionPageUIGroup.h"
#include "journey/EveAreaPartUIGroup.h"
#include "journey/GroundUIGroup.h"
#include "journey/JourneyParas.h"
#include "journey/PlayerUI.h"
#include "journey/TakeMisTip.h"

#include "arcade/SmallGameType.h"
#include "challenges/FightPara.h"
#include "data/logic/LogicContext.h"
#include "data/logic/PartnerLogic.h"
#include "data/logic/PlayerLogic.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/EventMgr.h"
#include "data/mgr/GameMgr.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonFigure.h"
#include "engine/core/BuildFlavor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "events/graph/ETNode.h"
#include "events/graph/EventReplay.h"
#include "events/graph/EventTree.h"
#include "events/graph/OccurEvePara.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/UIComponent.h"
#include "services/DebugPanelNew.h"

#include <algorithm>
#include <cmath>

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::UI::MessageReceiver;

// The position in this list is the index into m_WeatherLayers, because InstallField binds path i
// to slot i: "Ground/Weather/Sandstorm" at position 2 becomes m_WeatherLayers[2]. Reordering the
// list therefore changes which layer an index means, and a longer list needs as many slots in
// m_WeatherLayers.
constexpr std::array<const char*, 5> kWeatherPaths = {"Ground/Weather/SnowyDay", "Ground/Weather/Drizzle",
                                                      "Ground/Weather/Sandstorm", "Ground/Weather/Misty",
                                                      "Ground/Weather/Rainstorm"};

// The payload as the type named, or null: a wrong payload is ignored, never taken as something else.
template <class T>
const T* As(const std::any& payload)
{
    // any_cast compares the exact stored type and converts nothing: a stored double gives null for
    // float, and a stored pointer to a derived class gives null for a pointer to its base. That is
    // why handlers that accept several forms ask for each in turn. The result points into the
    // payload and is valid only as long as the payload is.
    return std::any_cast<T>(&payload);
}

void WrongPayload(const char* key, const std::any& payload)
{
    // The name is whatever the compiler's type_info gives, so it may be mangled; an empty payload
    // is reported as the name of void. The function returns void so that a handler can warn and
    // leave in a single return statement.
    Engine::Log::Warning(std::string(key) + " 的参数类型不对（" + payload.type().name() + "），已忽略");
}

// A character as any of the forms the senders box it in.
Logic::CharacterLogic* CharacterOf(const std::any& payload)
{
    // Each form needs its own test because std::any does not see that a partner or a player is
    // also a character. A shared pointer is handed on as a raw one without taking a share, so the
    // caller may use it only while the sender's owner or the payload keeps it alive. Null comes
    // back both for a foreign type and for a matching pointer that is itself null, and callers
    // cannot tell the two apart.
    if (auto* c = As<Logic::CharacterLogic*>(payload)) return *c;
    if (auto* p = As<Logic::PartnerLogic*>(payload)) return *p;
    if (auto* p = As<Logic::PlayerLogic*>(payload)) return *p;
    if (auto* s = As<std::shared_ptr<Logic::PartnerLogic>>(payload)) return s->get();
    if (auto* s = As<std::shared_ptr<Logic::CharacterLogic>>(payload)) return s->get();
    return nullptr;
}

Event::EventTree* TreeOf(const std::any& payload)
{
    // As in CharacterOf, the raw pointer carries no ownership, and a null tree of the right type
    // looks the same to the caller as a wrong type.
    if (auto* t = As<Event::EventTree*>(payload)) return *t;
    if (auto* s = As<std::shared_ptr<Event::EventTree>>(payload)) return s->get();
    return nullptr;
}

std::string StringOf(const std::any& payload, bool& ok)
{
    // `ok` is needed because an empty string is a valid payload: "" sent as a string returns ""
    // with ok true, while a payload holding an int returns "" with ok false. The const char* test
    // is there for string literals, which std::any stores as plain pointers.
    ok = true;
    if (auto* s = As<std::string>(payload)) return *s;
    if (auto* c = As<const char*>(payload)) return *c;
    ok = false;
    return {};
}

void OpenPanelByName(const std::string& name)
{
    Logic::UIChannel::Current().OpenForm(name, {});
}

void PlayButtonSound()
{
    UI::PlayClick(MainPanel::kClickSound);
}

} // namespace

bool MainPanel::RevertEventOver()
{
    // The flag lives in EventReplay and the panel keeps no copy, so a change made there directly
    // is seen here at once.
    return Event::EventReplay::RevertEventOver();
}

void MainPanel::SetRevertEventOver(bool value)
{
    Event::EventReplay::SetRevertEventOver(value);
}

MainPanel::MainPanel() = default;
MainPanel::~MainPanel() = default;

// --- the form's life -----------------------------------------------------------------------------------

void MainPanel::InstallField()
{
    // The strings are paths in the form's template, so renaming or moving an object there has to
    // be matched here. Later methods test most of these pointers before use, so a part that was
    // not found is mostly passed over.
    m_EveAreaPartUIGroup = BindSubUIGroup<EveAreaPartUIGroup>("EveAreaPart");
    m_GroundUIGroup = BindSubUIGroup<GroundUIGroup>("Ground");
    m_AttrIntroductionPageUIGroup = BindSubUIGroup<AttrIntroductionPageUIGroup>("AttrIntroductionPage");
    // The page is bound once as a group, for opening and updating it, and once for its canvas,
    // which SetOrderHelp needs to sort the page apart from the rest of the form.
    if (Engine::GameObject* page = BindChild("AttrIntroductionPage"))
        m_AttrIntroductionPageCanvas = GetOrAddComponect<Engine::Canvas>(page);

    // One object is bound three times, as the object itself, its canvas and its canvas group; the
    // canvas is the part that SetOrderHelp lifts above the road.
    m_InfoSView = BindChild("InfoSView");
    m_InfoSViewCanvas = BindField<Engine::Canvas>("InfoSView");
    m_InfoSViewCanvasGroup = BindField<Engine::CanvasGroup>("InfoSView");
    m_InfoSViewContent = BindField<Engine::RectTransform>("InfoSView/Viewport/Content");
    m_ChoicePart = BindChild("InfoSView/Viewport/Content/ChoicePart");
    m_RestButton = BindField<Engine::Button>("InfoSView/Viewport/Content/Rest");
    m_RestartButton = BindField<Engine::Button>("InfoSView/Restart");
    m_ReEventButton = BindField<Engine::Button>("InfoSView/ReEvent");
    m_ReEveInfoText = BindField<Engine::Text>("InfoSView/ReEvent/ReEveInfo");
    m_OverRestEveButton = BindField<Engine::Button>("InfoSView/OverRestEve");
    m_EventTree = BindChild("EventTree");
    BindChild("Ground");
    m_PartnerPart = BindField<Engine::RectTransform>("Ground/PartnerMask/PartnerPart");
    if (Engine::GameObject* player = BindChild("Ground/PartnerMask/PartnerPart/Player"))
        m_PlayerPlayerUI = GetOrAddComponect<PlayerUI>(player);
    if (Engine::GameObject* skeleton = BindChild("Ground/PartnerMask/PartnerPart/Player/PlayerSkeleton"))
        m_PlayerSkeleton = GetOrAddComponect<Engine::SkeletonFigure>(skeleton);
    m_TravelItemPart = BindField<Engine::RectTransform>("Ground/TravelItemPart");
    m_MiddleGround = BindChild("Ground/MiddleGround");
    for (std::size_t i = 0; i < kWeatherPaths.size(); ++i) m_WeatherLayers[i] = BindChild(kWeatherPaths[i]);
    m_RimCanvas = BindField<Engine::Canvas>("Ground/Rim");
    m_ConfettiBlast = BindChild("Ground/Confetti_blast");
    // A missing path gives null instead of asking for a component on no object, so each of the
    // four attribute fields is either usable or null.
    auto attr = [this](const char* path) -> AttrInfo* {
        Engine::GameObject* o = BindChild(path);
        return o != nullptr ? GetOrAddComponect<AttrInfo>(o) : nullptr;
    };
    m_PietyInfoAttrInfo = attr("AttributePanel/PietyInfo");
    m_IntelligenceInfoAttrInfo = attr("AttributePanel/IntelligenceInfo");
    m_FatigueInfoAttrInfo = attr("AttributePanel/FatigueInfo");
    m_WillpowerInfoAttrInfo = attr("AttributePanel/WillpowerInfo");
    m_AttrIntroductionButton = BindField<Engine::Button>("AttributePanel/AttrIntroduction");
    m_HeadIconImage = BindField<Engine::Image>("HeadIconPart/IconMask/HeadIcon");
    m_HeadClickAreaButton = BindField<Engine::Button>("HeadIconPart/IconMask/HeadClickArea");
    m_NameInfoText = BindField<Engine::Text>("HeadIconPart/NameRim/NameInfo");
    m_SettingButton = BindField<Engine::Button>("HeadIconPart/NameRim/Setting");
    m_OperationAreaAnimator = BindField<Engine::Animator>("HeadIconPart/OperationArea");
    m_ClickTipButton = BindField<Engine::Button>("HeadIconPart/OperationArea/ClickTip");
    m_MissionButton = BindField<Engine::Button>("HeadIconPart/OperationArea/Mission");
    m_MissionTip = BindChild("HeadIconPart/OperationArea/Mission/MissionTip");
    m_TakeMisTip = BindChild("HeadIconPart/OperationArea/TakeMisTipArea/TakeMisTip");
    // The tip is initialised and then reset as soon as it is bound, so it is ready before OnInit
    // registers MainPanelAddTakeMisTip, the message that fills it.
    if (m_TakeMisTip != nullptr) {
        m_TakeMisTipTakeMisTip = GetOrAddComponect<TakeMisTip>(m_TakeMisTip);
        m_TakeMisTipTakeMisTip->InitComponent();
        m_TakeMisTipTakeMisTip->ResetPara();
    }
    m_BagButton = BindField<Engine::Button>("HeadIconPart/OperationArea/Bag");
    m_RestStopButton = BindField<Engine::Button>("RestStop");
    BindChild("DistanceBkg");
    m_DistanceInfoText = BindField<Engine::Text>("DistanceBkg/DistanceInfo");
    m_MonthBkg = BindField<Engine::RectTransform>("MonthBkg");
    m_MonthInfoText = BindField<Engine::Text>("MonthBkg/MonthInfo");
    m_AreaPartAnimator = BindField<Engine::Animator>("MiniParts/AreaPart");
    m_AreaNameText = BindField<Engine::Text>("MiniParts/AreaPart/AreaRim/AreaName");
    m_TitlePart = BindChild("MiniParts/TitlePart");
    m_PlayerTitleInfoText = BindField<Engine::Text>("MiniParts/TitlePart/PlayerTitleRim/PlayerTitleInfo");
    // This is the group that OnOpen fades in.
    m_CanvasGroup = OwnCanvasGroup();
}

void MainPanel::InitSubUIGroup(const std::any& userData)
{
    // The init, update, open and dispose methods each name the same three groups by hand, in the
    // same order. A new group has to be added to all four, or it would miss that part of its life.
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->OnInit(userData);
    if (m_GroundUIGroup) m_GroundUIGroup->OnInit(userData);
    if (m_AttrIntroductionPageUIGroup) m_AttrIntroductionPageUIGroup->OnInit(userData);
}

void MainPanel::UpdateSubUIGroup()
{
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->OnUpdate();
    if (m_GroundUIGroup) m_GroundUIGroup->OnUpdate();
    if (m_AttrIntroductionPageUIGroup) m_AttrIntroductionPageUIGroup->OnUpdate();
}

void MainPanel::OpenSubUIGroup(const std::any& userData)
{
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->OnFormOpen(userData);
    if (m_GroundUIGroup) m_GroundUIGroup->OnFormOpen(userData);
    if (m_AttrIntroductionPageUIGroup) m_AttrIntroductionPageUIGroup->OnFormOpen(userData);
}

void MainPanel::DisposeSubUIGroup()
{
    // Unlike the three methods above, this one also runs the base version, and does so before the
    // groups are released.
    UIFormRoot::DisposeSubUIGroup();
    if (m_EveAreaPartUIGroup) m_EveAreaPartUIGroup->Release();
    if (m_GroundUIGroup) m_GroundUIGroup->Release();
    if (m_AttrIntroductionPageUIGroup) m_AttrIntroductionPageUIGroup->Release();
}

void MainPanel::OnInit(const std::any& userData)
{
    // The order matters: a message sent by an earlier step reaches only the keys registered before it.
    UIFormRoot::OnInit(userData);
    InitAttr();
    // These keys are registered ahead of ResetInfoInTravel and CreateFirstEvent so that a message
    // sent during those steps finds its receiver. Moving this call below them would lose such
    // messages.
    RegisterKeys1To16();
    RegisterButtons();
    ResetInfoInTravel();
    // Reset has to come before CreateFirstEvent, as it would otherwise wipe the state of the event
    // just created. The keys registered further down, such as MainPanelOccurEvent, have no
    // receiver yet while the first event is being created.
    run_.Events().Reset();
    run_.AssumeLegStartFromSave();
    CreateFirstEvent();
    // 29, 30
    RegisterUIMessageReceiver("MainPanelChangePlayerAni",
                              MessageReceiver::Of(
                                  this, "ChangePlayerAni",
                                  [this](const std::any& p) {
        bool ok = false;
        const std::string ani = StringOf(p, ok);
        if (!ok) return WrongPayload("MainPanelChangePlayerAni", p);
        ChangePlayerAni(ani);
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver("MainPanelSetDieAni",
                              MessageReceiver::Of(
                                  this, "SetDieAni", [this](const std::any&) { SetDieAni(); }, LifeToken()));
    if (m_PlayerPlayerUI) m_PlayerPlayerUI->Init(-1, true);
    RefreshPlayerIcon();
    // 31, 32
    RegisterUIMessageReceiver("MainPanelCatchPartner",
                              MessageReceiver::Of(
                                  this, "CatchPartner",
                                  [this](const std::any& p) {
        // Senders use a list of shared or of raw pointers, and both end up as one raw list without
        // ownership. Null entries are passed on as they are, and a payload of another type is
        // dropped without a warning.
        std::vector<Logic::PartnerLogic*> list;
        if (auto* shared = As<std::vector<std::shared_ptr<Logic::PartnerLogic>>>(p)) {
            for (const auto& partner : *shared) list.push_back(partner.get());
        } else if (auto* raw = As<std::vector<Logic::PartnerLogic*>>(p)) {
            list = *raw;
        } else {
            return;
        }
        CatchPartner(list);
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver("MainPanelCatchAimPartner",
                              MessageReceiver::Of(
                                  this, "CatchAimPartner",
                                  [this](const std::any& p) {
        // An int is looked at first and chooses the overload that takes a number; otherwise the
        // payload must give a character. If it gives neither, nothing happens and nothing is
        // logged.
        if (auto* id = As<int>(p)) return CatchAimPartner(*id);
        if (Logic::CharacterLogic* c = CharacterOf(p)) CatchAimPartner(c);
                                  },
                                  LifeToken()));
    // The operation area.
    if (m_MissionButton) m_MissionButton->OnClick().AddListener([this] { OnMissionClick(); });
    if (m_ClickTipButton)
        m_ClickTipButton->OnClick().AddListener([this] {
            PlayButtonSound();
            ChangeOperationPart();
        });
    // The flag has to agree with the operation area as the template first shows it: starting from
    // false, the first tap on the tip button sends "isShow".
    _isShowOperation = false;
    RegisterUIMessageReceiver("MainPanelAddTakeMisTip",
                              MessageReceiver::Of(
                                  this, "AddTakeMisTip",
                                  [this](const std::any& p) {
        if (auto* para = As<TakeMisPara>(p)) return AddTakeMisTip(*para);
        WrongPayload("MainPanelAddTakeMisTip", p);
                                  },
                                  LifeToken()));
    // 17 to 22
    RegisterUIMessageReceiver("MainPanelOccurEvent", &MainPanel::OnOccurEventMessage);
    RegisterUIMessageReceiver("MainPanelCreateContinentEve",
                              MessageReceiver::Of(
                                  this, "CreateContinentEve", [this](const std::any&) { CreateContinentEve(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelRefreshPlayerUI",
                              MessageReceiver::Of(
                                  this, "RefreshPlayerUI", [this](const std::any&) { RefreshPlayerUI(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelOverCurEvent",
                              MessageReceiver::Of(
                                  this, "OverCurEvent", [this](const std::any&) { OverCurEvent(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelRebornPlayer",
                              MessageReceiver::Of(
                                  this, "RebornPlayer", [this](const std::any&) { RebornPlayer(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelRefreshCurEvent",
                              MessageReceiver::Of(
                                  this, "RefreshCurEvent",
                                  [this](const std::any& p) {
        // A null tree ends in the warning too, so RefreshCurEvent is not called with null from
        // here.
        if (Event::EventTree* tree = TreeOf(p)) return RefreshCurEvent(tree);
        WrongPayload("MainPanelRefreshCurEvent", p);
                                  },
                                  LifeToken()));
    // 34 to 36
    InitTravelItem();
    // 23, 24
    RegisterUIMessageReceiver("MainPanelTestContinue",
                              MessageReceiver::Of(
                                  this, "TestContinue", [this](const std::any&) { TestContinue(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelRefreshNameAndTitle",
                              MessageReceiver::Of(
                                  this, "RefreshNameAndTitle", [this](const std::any&) { RefreshNameAndTitle(); }, LifeToken()));
    // 37, 38
    InitWeather();
    // 39
    RegisterUIMessageReceiver("MainPanelChangeWalkAniSpeed",
                              MessageReceiver::Of(
                                  this, "ChangeWalkAniSpeed",
                                  [this](const std::any& p) {
        // Both widths are accepted because a literal such as 1.5 is stored as a double and would
        // not match float. An int such as 2 matches neither and is ignored with a warning.
        if (auto* rate = As<float>(p)) return ChangeWalkAniSpeed(*rate);
        if (auto* rate = As<double>(p)) return ChangeWalkAniSpeed(static_cast<float>(*rate));
        WrongPayload("MainPanelChangeWalkAniSpeed", p);
                                  },
                                  LifeToken()));
    // 25 to 28
    RegisterUIMessageReceiver("MainPanelShowUpgradeTip",
                              MessageReceiver::Of(
                                  this, "ShowUpgradeTip",
                                  [this](const std::any& p) {
        if (Logic::CharacterLogic* c = CharacterOf(p)) return ShowUpgradeTip(c);
        WrongPayload("MainPanelShowUpgradeTip", p);
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver("MainPanelRestartCurEve",
                              MessageReceiver::Of(
                                  this, "RestartCurEve", [this](const std::any&) { RestartCurEve(); }, LifeToken()));
    RegisterUIMessageReceiver("MainPanelShowAreaInfo",
                              MessageReceiver::Of(
                                  this, "ShowAreaInfo", [this](const std::any&) { ShowAreaInfo(); }, LifeToken()));
    RegisterUIMessageReceiver(
        "MainPanelShowFirstPartnerWord",
        MessageReceiver::Of(
            this, "ShowFirstPartnerWord", [this](const std::any&) { ShowFirstPartnerWord(); }, LifeToken()));
}

void MainPanel::RegisterKeys1To16()
{
    // `on` uses the key as the receiver's name as well, whereas the registrations in OnInit give a
    // name without the "MainPanel" prefix. The handler is taken by value and moved, so the
    // receiver holds its own copy after this method has returned.
    auto on = [this](const char* key, std::function<void(const std::any&)> handler) {
        RegisterUIMessageReceiver(key, MessageReceiver::Of(this, key, std::move(handler), LifeToken()));
    };
    on("MainPanelRefreshCharacter", [this](const std::any&) { RefreshCharacter(); });
    on("MainPanelRefreshAttrInfo", [this](const std::any&) { RefreshAttrInfo(); });
    on("MainPanelResetInfo", [this](const std::any&) { ResetInfo(); });
    on("MainPanelCreateByInfo", [this](const std::any& p) {
        if (Event::EventTree* tree = TreeOf(p)) return CreateByInfo(tree);
        WrongPayload("MainPanelCreateByInfo", p);
    });
    // This one bypasses `on` because OnContinueEventMessage accepts every payload and has no wrong
    // type to report.
    RegisterUIMessageReceiver("MainPanelContinueEvent", &MainPanel::OnContinueEventMessage);
    on("MainPanelChooseInfo", [this](const std::any& p) {
        if (auto* info = As<InfoUI*>(p)) return ChooseInfo(*info);
        WrongPayload("MainPanelChooseInfo", p);
    });
    on("MainPanelSetRestartButtonState", [this](const std::any& p) {
        if (auto* state = As<bool>(p)) return SetRestartButtonState(*state);
        WrongPayload("MainPanelSetRestartButtonState", p);
    });
    on("MainPanelClearMulInfos", [this](const std::any&) { ClearMulInfos(); });
    on("MainPanelCreateEventByNode", [this](const std::any& p) {
        // The node is passed on even when the stored pointer is null; only a foreign type gets the
        // warning. Trees behave differently, since TreeOf turns a null tree into a wrong payload.
        if (auto* node = As<Event::ETNode*>(p)) return CreateEventByNode(*node);
        if (auto* node = As<std::shared_ptr<Event::ETNode>>(p)) return CreateEventByNode(node->get());
        WrongPayload("MainPanelCreateEventByNode", p);
    });
    on("MainPanelRefreshName", [this](const std::any& p) {
        if (Logic::CharacterLogic* c = CharacterOf(p)) return RefreshName(c);
        WrongPayload("MainPanelRefreshName", p);
    });
    on("MainPanelResetInfoInTravel", [this](const std::any&) { ResetInfoInTravel(); });
    on("MainPanelCreateRandEventByKey", [this](const std::any& p) {
        // The same pattern serves each key that carries text: `ok` decides whether the message is
        // taken, so an empty string still reaches the method and only a payload that is no string
        // is refused.
        bool ok = false;
        const std::string key = StringOf(p, ok);
        if (!ok) return WrongPayload("MainPanelCreateRandEventByKey", p);
        CreateRandEventByKey(key);
    });
    on("MainPanelContinueGo", [this](const std::any&) { ContinueGo(); });
    on("MainPanelCreateEventByKey", [this](const std::any& p) {
        bool ok = false;
        const std::string key = StringOf(p, ok);
        if (!ok) return WrongPayload("MainPanelCreateEventByKey", p);
        CreateEventByKey(key);
    });
    on("MainPanelTriggerEveByTerId", [this](const std::any& p) {
        if (auto* para = As<EvePara>(p)) return TriggerEveByTerId(*para);
        WrongPayload("MainPanelTriggerEveByTerId", p);
    });
    on("MainPanelRefreshAreaNameInfo", [this](const std::any& p) {
        bool ok = false;
        const std::string name = StringOf(p, ok);
        if (!ok) return WrongPayload("MainPanelRefreshAreaNameInfo", p);
        RefreshAreaNameInfo(name);
    });
}

void MainPanel::RegisterButtons()
{
    // This runs once, from OnInit; a second call would add a second listener to each button, and a
    // tap would then act twice. The mission and tip buttons are not here because OnInit connects
    // them itself, next to the other parts of the operation area.
    if (m_RestartButton) m_RestartButton->OnClick().AddListener([this] { OnRestartClick(); });
    if (m_ReEventButton) m_ReEventButton->OnClick().AddListener([this] { OnReEventClick(); });
    if (m_OverRestEveButton) m_OverRestEveButton->OnClick().AddListener([this] { OnOverRestEveClick(); });
    if (m_RestStopButton) m_RestStopButton->OnClick().AddListener([this] { OnRestStopClick(); });
    if (m_SettingButton) m_SettingButton->OnClick().AddListener([this] { OnSettingClick(); });
    if (m_HeadClickAreaButton) m_HeadClickAreaButton->OnClick().AddListener([this] { OnHeadClick(); });
    if (m_AttrIntroductionButton) m_AttrIntroductionButton->OnClick().AddListener([this] { OnAttrIntroductionClick(); });
}

void MainPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    // The template's plate holds a placeholder; a life resumed in an event walks no step that would write it.
    RefreshDistanceInfo();
    UI::FadeGroup(m_CanvasGroup, 1.f, 0.2f, Lifetime());
    // The layers are set on each open because the form may come back at another sorting order than
    // it had before.
    if (Engine::Canvas* canvas = Canvas()) SetOrderHelp(canvas->SortingOrder());
    // Only a pause marked by restStopPause_ ends when the panel opens, so a pause made for another
    // reason stays in force. The flag is cleared first, which keeps a later open from lifting a
    // pause that is not its own.
    if (restStopPause_) {
        restStopPause_ = false;
        ChangeTravelPauseState(false);
    }
}

void MainPanel::OnSortOrderChanged(int sortOrder)
{
    UIFormRoot::OnSortOrderChanged(sortOrder);
    // The base has run by now, so the canvas is asked for the order it actually has; the argument
    // serves only when there is no canvas.
    SetOrderHelp(Canvas() != nullptr ? Canvas()->SortingOrder() : sortOrder);
}

void MainPanel::OnUpdate()
{
    UIFormRoot::OnUpdate();
    // The button's state is worked out anew on each update, so a change made to it elsewhere lasts
    // only until the next one. Since this runs before Travelling, a walk that starts or stops
    // there shows on the button one update later.
    SetActive(m_RestStopButton, IsTravel() && !IsPauseTravel());
    Travelling();
    DeveloperKeys();
}

void MainPanel::DeveloperKeys()
{
    // Outside a developer build this returns before any key is read, the developer panel's own
    // included. Without an event system only the keys below are skipped, as DeveloperKey has
    // already run by then.
    if (!Engine::Build::IsDeveloper()) return;
    // F12 opens the developer panel; the keys below stay as shortcuts of its actions.
    DebugPanelNew::DeveloperKey();
    const Engine::EventSystem* input = Engine::EventSystem::Current();
    if (input == nullptr) return;
    // F6 goes to the older travel screen, F7 shows the stage summary: nothing in play opens either.
    if (input->GetKeyDown(Engine::KeyCode::F6)) ChangeToTravelPanel();
    if (input->GetKeyDown(Engine::KeyCode::F7)) Logic::UIChannel::Current().OpenForm("StageSumPanel", {});
    // F8 opens the test fight, F9 wins the fight's current wave.
    if (input->GetKeyDown(Engine::KeyCode::F8)) Logic::UIChannel::Current().OpenForm("FightPanel", DeveloperFightPara());
    // The win is sent as a message, so this panel needs no pointer to the fight.
    if (input->GetKeyDown(Engine::KeyCode::F9)) Logic::LogicContext::Send("FightPanelFightOver", FightEndState::Win);
    // F10 opens the pinball table in place of the journey, which nothing in play opens; the table's end
    // brings the journey back.
    if (input->GetKeyDown(Engine::KeyCode::F10)) {
        // The table is opened before the journey closes. Closing is the last step of this method,
        // which is itself the last call in OnUpdate, so nothing here touches the panel after it
        // has asked to be closed; a new key belongs above this one.
        Logic::UIChannel::Current().OpenForm("CatapultPanel", SmallGameType::EveGame);
        if (auto* ui = Corvale::Framework::Runtime::HotFix::CoreHotFix::UI()) ui->Close<MainPanel>();
    }
}

void MainPanel::SetOrderHelp(int order)
{
    // The parts are stacked by fixed steps above the form's own order. With an order of 100, the
    // characters get 108, the rim and the weather both 110, and the info view with the cards 112,
    // so cards cover weather and weather covers characters. A new layer has to fit between these
    // steps, and a change of one offset must keep that sequence.
    if (m_InfoSViewCanvas) {
        m_InfoSViewCanvas->SetOverrideSorting(true);
        m_InfoSViewCanvas->SetSortingOrder(order + 12);
    }
    if (m_RimCanvas) {
        m_RimCanvas->SetOverrideSorting(true);
        m_RimCanvas->SetSortingOrder(order + 10);
    }
    SetCharacterOrder(order + 8);
    SetWeatherSort(order + 10);
    // The attribute page covers the whole screen, cards and weather included.
    if (m_AttrIntroductionPageCanvas) {
        // kAttrPageSortOffset has to stay above 12, the offset of the info view, or the cards
        // would lie over the page.
        m_AttrIntroductionPageCanvas->SetOverrideSorting(true);
        m_AttrIntroductionPageCanvas->SetSortingOrder(order + kAttrPageSortOffset);
    }
}

// --- message handlers ----------------------------------------------------------------------------------

void MainPanel::OnContinueEventMessage(const std::any& payload)
{
    // An int is the index of the option tapped, and a ContinueEvePara is passed on whole.
    // Everything else, an empty payload included, counts as a tap on option 0: a message carrying
    // 2 becomes Tap(2), one carrying nothing becomes Tap(0). A sender that uses another integer
    // type, such as a size_t, therefore also lands on option 0, without a warning.
    if (auto* index = As<int>(payload)) {
        run_.Events().Tap(*index);
    } else if (auto* para = As<ContinueEvePara>(payload)) {
        run_.Events().Tap(*para);
    } else {
        run_.Events().Tap(0);
    }
}

void MainPanel::InitTravelItem()
{
    // These receivers are added after the first event has been created, so they do not hear
    // messages sent while that happens.
    RegisterUIMessageReceiver("MainPanelRemoveTravelItem",
                              MessageReceiver::Of(
                                  this, "RemoveTravelItem",
                                  [this](const std::any& p) {
        // The sender must box the item as a BaseTravelItem pointer; a pointer to a class derived
        // from it does not match and is refused with a warning.
        if (auto* item = As<BaseTravelItem*>(p)) return RemoveTravelItem(*item);
        WrongPayload("MainPanelRemoveTravelItem", p);
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver("MainPanelChangeTravelPauseState",
                              MessageReceiver::Of(
                                  this, "ChangeTravelPauseState",
                                  [this](const std::any& p) {
        if (auto* state = As<bool>(p)) return ChangeTravelPauseState(*state);
        WrongPayload("MainPanelChangeTravelPauseState", p);
                                  },
                                  LifeToken()));
    RegisterUIMessageReceiver("MainPanelSimulateRollResult",
                              MessageReceiver::Of(
                                  this, "SimulateRollResult", [this](const std::any&) { SimulateRollResult(); }, LifeToken()));
}

void MainPanel::OnOccurEventMessage(const std::any& payload)
{
    // The event is started first and its finish action set afterwards, so that the action is
    // attached to the event that has just begun.
    if (auto* para = As<UI::OccurEvePara>(payload)) {
        OccurEvent(para->CurEvent);
        run_.Events().SetFinishAction(para->FinishAc, false);
        return;
    }
    // `data` points into the payload and not to a copy, so it is valid only while the payload
    // lives. This form has no finish action, hence the empty one.
    if (auto* data = As<Config::EventTreeData>(payload)) {
        OccurEvent(data, {});
        return;
    }
    // Only a shared tree is accepted here, not the raw pointer that TreeOf would also take. A null
    // one falls through to the warning at the end. Once the event has started, the tree's CurGuid
    // is used to set the default finish, since this payload brings no action of its own.
    std::shared_ptr<Event::EventTree> tree;
    if (auto* shared = As<std::shared_ptr<Event::EventTree>>(payload)) tree = *shared;
    if (tree) {
        OccurEvent(tree);
        run_.Events().SetDefaultFinish(tree->CurGuid(), false);
        return;
    }
    if (auto* para = As<UI::OccurEveDataPara>(payload)) {
        // The extra info is emptied before the event starts, so entries left by an earlier one do
        // not carry over into it. Of the four forms only this one does so; the others start with
        // whatever ExtraInfo holds.
        Mgr::EventMgr::Instance().ExtraInfo.clear();
        OccurEvent(&para->Data, para->FinishAc);
        return;
    }
    WrongPayload("MainPanelOccurEvent", payload);
}

// --- buttons -------------------------------------------------------------------------------------------

void MainPanel::OnRestartClick()
{
    // The tap does not restart anything itself; it only opens EndPartPanel, with an empty payload.
    PlayButtonSound();
    OpenPanelByName("EndPartPanel");
}

void MainPanel::OnSettingClick()
{
    PlayButtonSound();
    OpenPanelByName("SettingPanel");
}

void MainPanel::OnHeadClick()
{
    PlayButtonSound();
    OpenPanelByName("PlayerInfoPanel");
}

void MainPanel::OnAttrIntroductionClick()
{
    PlayButtonSound();
    // The page is a group inside this form, so it is opened directly and not through UIChannel as
    // the other buttons' panels are.
    if (m_AttrIntroductionPageUIGroup) m_AttrIntroductionPageUIGroup->Open({});
}

void MainPanel::OnMissionClick()
{
    PlayButtonSound();
    OpenPanelByName("MissionPanel");
}

void MainPanel::ChangeOperationPart()
{
    // The trigger is chosen from the state before the tap, and the flag flips afterwards: with
    // false the area gets "isShow" and the flag becomes true, and the next tap sends "isHide".
    // Swapping the two lines would reverse every tap. The flag flips even when no animator is
    // bound.
    if (m_OperationAreaAnimator) m_OperationAreaAnimator->SetTrigger(_isShowOperation ? "isHide" : "isShow");
    _isShowOperation = !_isShowOperation;
}

} // namespace Halvek
