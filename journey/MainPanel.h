#pragma once

#include "framework/ui/UIFormRoot.h"

#include "data/config/EventTreeData.h"
#include "data/logic/LogicEnums.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "events/graph/EventReplay.h"
#include "events/ui/DialogPara.h"
#include "journey/JourneyRun.h"
#include "journey/JourneyView.h"

#include <any>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class SkeletonFigure;
class Text;
} // namespace Engine

namespace Halvek {

namespace Config {
struct ConditionData;
struct ContinentData;
struct PartnerDialogData;
struct TerrainData;
struct TravelEveData;
} // namespace Config
namespace Logic {
class CharacterLogic;
class PartnerLogic;
class PlayerLogic;
} // namespace Logic
namespace Event {
class ETNode;
class EventTree;
class EventTreeController;
class FightNode;
class MulFightNode;
class SpellNode;
struct EventNodeRecordPara;
} // namespace Event

class AttrInfo;
class AttrIntroductionPageUIGroup;
class BaseTravelItem;
class CharacterUI;
class EveAreaPartUIGroup;
class EveNpc;
class FightPara;
class GroundUIGroup;
class InfoTitleUI;
class InfoUI;
class PlayerUI;
class TakeMisTip;
struct ContinueEvePara;
struct EvePara;
struct TakeMisPara;

// The journey screen: the one form on which a life is played. It shows what its journey run does (the
// travel legs, the weather, the events' cards and the forms their nodes open), the ground, the party,
// the attributes, the name and the title, and is driven by the other screens and the event graphs
// through its message keys. The methods of the run's rules hand over to it.
class MainPanel final : public Varnholt::UIFormRoot, private JourneyView {
public:
    static constexpr const char* UIPrefabName = "MainPanel";

    // --- constants of the road
    static constexpr float kLegLength = JourneyRun::kLegLength;
    static constexpr float kLegWalkCap = JourneyRun::kLegWalkCap;
    static constexpr int kMonthDistance = JourneyRun::kMonthDistance;
    static constexpr float kRainstormMonthRate = JourneyRun::kRainstormMonthRate;
    static constexpr int kItemDistance = JourneyRun::kItemDistance;
    static constexpr int kFatigueBaseCost = JourneyRun::kFatigueBaseCost;
    static constexpr int kFatiguePartnerCost = JourneyRun::kFatiguePartnerCost;
    static constexpr float kRoadSpeed = 320.f;
    static constexpr float kWeatherInterval = JourneyRun::kWeatherInterval;
    static constexpr float kFirstTalkInterval = JourneyRun::kFirstTalkInterval;
    static constexpr float kBannerDura = 0.2f;
    static constexpr float kWalkGroundSpeed = 1.5f;
    static constexpr float kContinueGoWalk = 1.3f;
    static constexpr int kClickSound = 13;
    static constexpr int kMainEventFatigue = JourneyRun::kMainEventFatigue;
    static constexpr int kAttrPageSortOffset = 20;

    static constexpr const char* kMonthBannerFormat = JourneyRun::kMonthBannerFormat;
    static constexpr const char* kMonthBannerTravelFormat = JourneyRun::kMonthBannerTravelFormat;
    static constexpr const char* kDistanceFormat = JourneyRun::kDistanceFormat;
    static constexpr const char* kReEventAsk = "是否看广告起死回生，回到过去";
    static constexpr const char* kOverRestEveAsk = "是否看广告恢复体力继续旅行";
    static constexpr const char* kFirstAreaName = "唐城";
    static constexpr const char* kSandstormTipTail = JourneyRun::kSandstormTipTail;

    // The static flag of the replay of a saved event (kept by the event layer's replay record).
    static bool RevertEventOver();
    static void SetRevertEventOver(bool value);

    MainPanel();
    ~MainPanel() override;

    // --- the form's life
    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;
    void DisposeSubUIGroup() override;
    void OnOpen(const std::any& userData) override;
    void OnSortOrderChanged(int sortOrder) override;

    bool IsTravel() const { return run_.IsTravel(); }
    bool IsPauseTravel() const { return run_.IsPauseTravel(); }
    void SetIsPauseTravel(bool value) { run_.SetIsPauseTravel(value); }

    // --- travel legs
    void StartTravel();
    void ResetTravelPara();
    void ResetInfoInTravel();
    void Travelling();
    void DeveloperKeys();
    // One moving frame of the leg with this scaled delta time (what Travelling runs each frame).
    void Travelling(float dt);
    bool CostFatigueOnTravel(int dis);
    void ShowMonthBkg(std::function<void()> cb = {});
    void HideMonthBkg();
    void TriggerRestEvent();
    void ChangeTravelPauseState(bool state);
    void OverTravel();

    // --- road items and the area marker
    static constexpr float kTravelItemOffset = 1280.f;
    static constexpr float kRoadPlayerX = 1145.f;
    static constexpr float kRoadShift = 67.f;
    static constexpr float kRoadY = -70.f;
    void InitTravelItem();
    void CreateRandTravelItem(std::function<void()> finishAc = {});
    void CreateTravelItem(const Config::TravelEveData* data, std::function<void()> ac);
    void CreateTravelItem(const Config::TravelEveData* data, std::function<void()> ac, float offset);
    void CreateTravelArea(float offset, std::function<void()> finishAc);
    void RefreshTravelItemPos(float dt);
    void ClearTravelItem();
    void RemoveTravelItem(BaseTravelItem* item);
    // Where a road widget made with `offset` is placed: x = (X - 1145) * s - 67 + offset, y = -70, from the
    // player figure's anchored x and the party row's horizontal scale.
    Engine::Vector2 TravelItemPos(float offset) const;

    // --- weather
    void InitWeather();
    void ChangeWeather(WeatherType type);
    void RefreshChangeWeather(float dt);
    void DebugWeather();
    void SetWeatherSort(int order);

    // --- attribute bar and names
    void InitAttr();
    void RefreshAttrInfo();
    void RefreshNameAndTitle();
    void RefreshName(Logic::CharacterLogic* c);
    void ShowUpgradeTip(Logic::CharacterLogic* c);

    // --- party figures
    static constexpr float kRowShrinkBody = 2.6f;
    static constexpr float kRowSpacing = 30.f;
    static constexpr float kRowWidthRate = 0.4f;
    static constexpr float kRowWidthLimit = 950.f;
    static constexpr float kCatchDura = 1.2f;
    static constexpr int kPartySortOffset = 8;
    // Rebuilds the row; a rebuild asked while one runs takes over from it (the newest wins).
    void RefreshCharacter();
    void ClearExtraCharacter(int count);
    Engine::Task<> CreateExtraCharacter(int count);
    void RefreshCharacterScale();
    void RefreshPlayerIcon();
    void RefreshPlayerUI();
    void SetCharacterOrder(int order);
    void ChangePlayerAni(const std::string& ani);
    void ChangePartnerAni(const std::string& ani);
    void ChangeWalkAniSpeed(float rate);
    void SetDieAni();
    void CatchPartner(const std::vector<Logic::PartnerLogic*>& partners);
    void CatchAimPartner(Logic::CharacterLogic* c);
    void CatchAimPartner(int id);
    void ShowGetPartnerEffect();

    // --- partner chatter
    void ShowRandPartnerDialog();
    // The speakers of a conversation: display name to portrait, in actor order.
    UI::DialogPara::ActorSpriteNames GetDialogPartner(const Config::PartnerDialogData& data, int actorCount) const;
    void ShowTravelWords();
    bool JudgeSomeoneTalking() const;
    void ShowFirstPartnerWord();
    bool IsTalking() const { return _isTalking; }

    // --- the area change
    void ContinueGo();
    void ChangeEvePart(bool isArea);
    void EveFinish();
    void OnMainEventOver();
    void CreateContinentEve();
    void TriggerEveByTerId(const EvePara& para);
    void RefreshAreaNameInfo(const std::string& info);
    void ShowAreaInfo();
    void GoToRestPanel();
    void ChangeToTravelPanel();
    // The way to the rest stop: a button shown while a leg is walked. The leg waits there and goes on
    // when the journey screen opens again.
    void OnRestStopClick();
    bool IsRestStopPause() const { return restStopPause_; }

    // --- the event runner (the run's)
    using RecordPtr = std::shared_ptr<Event::EventNodeRecordPara>;
    // Starts a loaded graph: the start sound, the guids and the log (unless replaying), the card view, the
    // graph on the run's runner, then its first card.
    void OccurEvent(std::shared_ptr<Event::EventTree> curEvent, bool isRevertEvent = false, int tmpIndex = 0,
                    std::function<void()> cb = {});
    // Loads the graph of a record and starts it; `ac` is the finish action (none: the default, EveFinish).
    void OccurEvent(const Config::EventTreeData* data, std::function<void()> ac, bool isRevertEvent = false, int tmpIndex = 0,
                    std::function<void()> overAc = {}, std::function<void()> cb = {});
    void CreateByInfo(Event::EventTree* etree, bool isRevertEvent = false, int tmpIndex = 0, std::function<void()> cb = {});
    void ContinueEvent(int index, bool isRevertEvent = false, std::function<void()> cb = {},
                       std::function<void()> insOptionUICb = {}, bool needRecord = true, bool isRevertLast = false,
                       RecordPtr tmpPara = nullptr);
    void ContinueEvent(const ContinueEvePara& para, bool isRevertEvent = false, std::function<void()> cb = {},
                       bool isRevertLast = false);
    bool ContinueCurNode(Event::EventTree* tree, int index);
    void DealFullEventOver();
    bool JudgeEndEvent();
    void CreateEventByKey(const std::string& key, std::function<void()> finish = {}, bool isRevertEvent = false, int tmpIndex = 0,
                          std::function<void(bool)> cb = {});
    void CreateRandEventByKey(const std::string& key);
    void CreateEventByNode(Event::ETNode* node);
    void ClearMulInfos();
    void TestContinue();
    bool JudgeHasNpc(EveNpc* npc, float dis) const;
    static bool JudgeTriEventCondition(const std::vector<Config::ConditionData>& conditions);
    // The graph now running on the form's runner, or null.
    Event::EventTree* CurTree() const;

    // --- the node dispatch; `aimInfo` is a chosen card that already shows the node
    void RefreshCurEvent(Event::EventTree* tree, InfoUI* aimInfo = nullptr, bool canClick = true, bool isRevertEvent = false,
                         bool isRevertLast = false, int optionIndex = 0, std::function<void()> cb = {},
                         RecordPtr tmpPara = nullptr);
    // The open bags of the fights and their strength estimates are FightSetup's, the travel statistic
    // is TravelEventChecks'; these hand over to them.
    FightPara MakeFightPara(const Event::FightNode& node) const;
    FightPara MakeMulFightPara(const Event::MulFightNode& node) const;
    // The developer's test fight (F8).
    static FightPara DeveloperFightPara();
    std::vector<std::shared_ptr<Logic::CharacterLogic>> GetEnemyHelp(const std::vector<int>& ids) const;
    static std::vector<std::vector<int>> GetEnemyGroup(const std::vector<int>& total);
    float GetPartnerFightValue(int enemyCount, const std::vector<float>& reduce) const;
    float GetEnemyFightValue(int id, const std::vector<float>& reduce, int count) const;
    float GetEnemyFightValue(const std::vector<int>& ids, const std::vector<float>& reduce, int count) const;
    static float GetFightValueHelp(const Logic::CharacterLogic& c, int enemyCount, const std::vector<float>& reduce);
    std::pair<bool, float> JudgeEnemyFightHelp(const std::vector<int>& enemies, const std::vector<float>& reduce, int count,
                                               const std::vector<float>& rightReduce) const;
    bool JudgeFightResult(const std::vector<std::vector<Logic::CharacterLogic*>>& left,
                          const std::vector<std::vector<int>>& right) const;
    void SimulateRollResult();

    // --- the event cards
    void InstantiateInfoUI(Event::ETNode* curNode, bool isPrime, bool canClick, bool isRevertEvent, bool isRevertLast,
                           int tmpIndex, std::function<void()> cb, RecordPtr tmpPara);
    void InstantiateInfoTitle(std::function<void()> ac);
    // A scripture card on the story (the node is not read). No event step or node creates one: scripture
    // nodes open the scripture game form instead.
    Engine::Task<> InstantiateSpellInfo(Event::SpellNode* node);
    void RefreshInfoContent(float extra, bool hasAni);
    void ChooseInfo(InfoUI* chosen);
    void LinkChoiceUI(Event::ETNode* curNode, InfoUI* chosen);
    void AddTakeMisTip(const TakeMisPara& para);
    void ShowTakeMisTip();
    InfoTitleUI* TitleCard() const { return _infoTitleUI; }
    Engine::RectTransform* CardContent() const { return m_InfoSViewContent; }
    TakeMisTip* TaskNotice() const { return m_TakeMisTipTakeMisTip; }

    // --- the replay of a saved event
    void CreateFirstEvent();
    Engine::Task<> BackLastInfoUINodeHelp(Event::EventTree* tree, std::function<void()> cb);
    void RefreshChoice();
    // The choice cards made while replaying steps that are not the last.
    static std::vector<InfoUI*> ChoosedInfoUis;

    // --- end of a life
    void SetRestartButtonState(bool state);
    void ResetInfo();
    void CLearInfos();
    void OverCurEvent();
    void RebornPlayer();
    void RestartCurEve();
    void BackToHistory();
    void RestartRestEve();
    static constexpr const char* kRebornTip = "你缓缓睁眼，头痛欲裂，你环顾四周，场景熟悉又陌生，先前经历过的仿佛一场噩梦。";
    static constexpr const char* kRestRecoverTip = "你意识恢复，腹中已不复回忆中那般疼痛，饥饿的记忆已消失在了脑海深处。";
    static constexpr int kRestRecoverFatigue = 25;
    static constexpr float kHistoryFadeDura = 0.2f;

    // --- operation area
    void ChangeOperationPart();
    void SetOrderHelp(int order);

    // --- what tests and the benchmark look at
    float CurNeedDis() const { return run_.CurNeedDis(); }
    void SetCurNeedDis(float value) { run_.SetCurNeedDis(value); }
    float CostFatigueDistance() const { return run_.CostFatigueDistance(); }
    float TalkingInterval() const { return run_.TalkingInterval(); }
    float ChangeWeatherDura() const { return run_.ChangeWeatherDura(); }
    bool HasShowSandstormTipInfo() const { return run_.HasShowSandstormTipInfo(); }
    const std::vector<BaseTravelItem*>& TravelItems() const { return _travelItems; }
    Engine::RectTransform* PartnerPart() const { return m_PartnerPart; }
    GroundUIGroup* Ground() const { return m_GroundUIGroup; }
    PlayerUI* Player() const { return m_PlayerPlayerUI; }
    Engine::GameObject* WeatherLayer(WeatherType type) const;
    Engine::GameObject* CurWeather() const;
    Engine::Canvas* CardCanvas() const { return m_InfoSViewCanvas; }
    Engine::Canvas* RimCanvas() const { return m_RimCanvas; }
    Engine::Canvas* AttrIntroductionPageCanvas() const { return m_AttrIntroductionPageCanvas; }
    bool IsShowOperation() const { return _isShowOperation; }
    bool HasFinishAc() const { return run_.Events().HasFinishAc(); }

    std::vector<CharacterUI*> Characters;
    std::vector<InfoUI*> infos;
    std::vector<InfoUI*> mulInfos;
    std::vector<std::function<void()>> revertEventOverAc;

private:
    void RegisterKeys1To16();
    void RegisterButtons();
    void OnRestartClick();
    void OnReEventClick();
    void OnOverRestEveClick();
    void OnSettingClick();
    void OnHeadClick();
    void OnAttrIntroductionClick();
    void OnMissionClick();
    void OnContinueEventMessage(const std::any& payload);
    void OnOccurEventMessage(const std::any& payload);
    // The month banner's text while walking: "西行{0}，{1}" with the distance label.
    void SetMonthText(const std::string& text);
    std::string DistanceLabel() const;
    // The distance plate shows the player's distance; whatever changes the distance calls this.
    void RefreshDistanceInfo();
    // The stand-in for the story of the area (and of the first event): a labelled panel with the outcomes.
    Engine::Task<> GoToRestPanelCor();
    void OpenInPlaceOfJourney(const std::string& form);
    Engine::Task<> ContinueGoCor();
    Engine::Task<> CreateFirstEventCor();

    // Sub-panels
    EveAreaPartUIGroup* m_EveAreaPartUIGroup = nullptr;
    GroundUIGroup* m_GroundUIGroup = nullptr;
    AttrIntroductionPageUIGroup* m_AttrIntroductionPageUIGroup = nullptr;

    // Bound widgets
    Engine::GameObject* m_InfoSView = nullptr;
    Engine::Canvas* m_InfoSViewCanvas = nullptr;
    Engine::CanvasGroup* m_InfoSViewCanvasGroup = nullptr;
    Engine::RectTransform* m_InfoSViewContent = nullptr;
    Engine::GameObject* m_ChoicePart = nullptr;
    Engine::Button* m_RestButton = nullptr;
    Engine::Button* m_RestStopButton = nullptr;
    bool restStopPause_ = false;
    Engine::Button* m_RestartButton = nullptr;
    Engine::Button* m_ReEventButton = nullptr;
    Engine::Text* m_ReEveInfoText = nullptr;
    Engine::Button* m_OverRestEveButton = nullptr;
    Engine::GameObject* m_EventTree = nullptr;
    Engine::RectTransform* m_PartnerPart = nullptr;
    PlayerUI* m_PlayerPlayerUI = nullptr;
    Engine::SkeletonFigure* m_PlayerSkeleton = nullptr;
    Engine::RectTransform* m_TravelItemPart = nullptr;
    Engine::GameObject* m_MiddleGround = nullptr;
    std::array<Engine::GameObject*, 5> m_WeatherLayers{};
    Engine::Canvas* m_RimCanvas = nullptr;
    Engine::Canvas* m_AttrIntroductionPageCanvas = nullptr;
    Engine::GameObject* m_ConfettiBlast = nullptr;
    AttrInfo* m_PietyInfoAttrInfo = nullptr;
    AttrInfo* m_IntelligenceInfoAttrInfo = nullptr;
    AttrInfo* m_FatigueInfoAttrInfo = nullptr;
    AttrInfo* m_WillpowerInfoAttrInfo = nullptr;
    Engine::Button* m_AttrIntroductionButton = nullptr;
    Engine::Image* m_HeadIconImage = nullptr;
    Engine::Button* m_HeadClickAreaButton = nullptr;
    Engine::Text* m_NameInfoText = nullptr;
    Engine::Button* m_SettingButton = nullptr;
    Engine::Animator* m_OperationAreaAnimator = nullptr;
    Engine::Button* m_ClickTipButton = nullptr;
    Engine::Button* m_MissionButton = nullptr;
    Engine::GameObject* m_MissionTip = nullptr;
    Engine::GameObject* m_TakeMisTip = nullptr;
    TakeMisTip* m_TakeMisTipTakeMisTip = nullptr;
    Engine::Button* m_BagButton = nullptr;
    Engine::Text* m_DistanceInfoText = nullptr;
    Engine::RectTransform* m_MonthBkg = nullptr;
    Engine::Text* m_MonthInfoText = nullptr;
    Engine::Animator* m_AreaPartAnimator = nullptr;
    Engine::Text* m_AreaNameText = nullptr;
    Engine::GameObject* m_TitlePart = nullptr;
    Engine::Text* m_PlayerTitleInfoText = nullptr;
    Engine::CanvasGroup* m_CanvasGroup = nullptr;

    // State
    InfoTitleUI* _infoTitleUI = nullptr;
    bool _isShowOperation = false;
    std::vector<BaseTravelItem*> _travelItems;
    Engine::Tween _monthAni;
    bool _isTalking = false;
    Engine::GameObject* _curWeather = nullptr;
    std::map<WeatherType, Engine::GameObject*> _totalWeather;
    JourneyRun run_{*this};
    // Counts the legs, so that a road item of an earlier leg is known as stale.
    int legSerial_ = 0;

    // --- the event's cards on the screen: private
    // Counts the closes of the cards: a close that a later one replaced does nothing.
    int overSerial_ = 0;
    Engine::Task<> CloseCardsCor(int serial, std::function<void()> closed);
    // The end of a life: the leg rolled back, then what follows it (the restarted event).
    void BackToHistory(std::function<void()> then);
    int historySerial_ = 0;

    // --- what the journey run shows: private
    void ShowDistance(const std::string& label) override;
    void ShowMonthText(const std::string& text) override;
    void ShowMonthBanner(std::function<void()> shown) override;
    void HideMonthBanner() override;
    void SetPartyWalking(bool walking) override;
    void PlaceRoadItem() override;
    void PlaceAreaMarker(float offset, std::function<void()> reached) override;
    void MoveRoad(float dt) override;
    void ClearRoad() override;
    bool ShowWeather(WeatherType type) override;
    void ShowWeatherTip(const std::string& desc) override;
    void ShowTip(const std::string& text) override;
    void StartPartnerTalk() override;
    void StartRestEvent(std::function<void()> over) override;
    void LegOver() override;
    void StartEndEvent(const Config::EventTreeData& asset) override;
    void OpenArea(const Config::TerrainData& terrain) override;
    void SkipArea() override;
    void StartDeathEvent() override;
    void OfferRestart() override;
    void ShowCards() override;
    bool HasTitleCard() const override;
    void ShowTitleCard(std::function<void()> shown) override;
    void ShowCard(Event::ETNode* node, const CardShow& how, std::function<void()> shown) override;
    void ClearChoiceCards() override;
    void CloseCards(std::function<void()> closed) override;
    bool ReopenLastCard() override;
    void RevealScreen() override;
    void StartReplay() override;
    void MarkReplayedChoices(const std::vector<int>& chosen) override;
    void ShowTaskNotices() override;
    void OpenForm(const std::string& name, std::any payload, bool covered) override;
    void PlaySound(int id) override;
    Engine::Object* RunLife() override;

    // --- road items: private
    // The road template at `address` under "Ground/TravelItemPart" for the leg `leg`; null when it failed
    // or arrived after that leg was over (then it is destroyed).
    Engine::Task<Engine::GameObject*> InstantiateRoadWidget(const char* address, int leg);
    Engine::Task<> CreateTravelItemCor(const Config::TravelEveData* data, std::function<void()> ac, float offset, int leg);
    Engine::Task<> CreateTravelAreaCor(float offset, std::function<void()> ac, int leg);
    // --- party figures: private
    // Counts the rebuilds of the row: a rebuild that a later one overtook stops at its next wait.
    int characterSerial_ = 0;
    Engine::Task<> RefreshCharacterCor(int serial);
    // Creates figures until the list holds `count`; false once rebuild `serial` was overtaken (the
    // figure it was waiting for is dropped).
    Engine::Task<bool> CreateExtraCharacterCor(int count, int serial);
    int PartySortOrder() const;
    // --- partner chatter: private
    // Loads the conversation's graph in a later frame and plays it; bound to the form's life.
    Engine::Task<> PlayPartnerDialogCor(Config::PartnerDialogData data);
    // Back to counting down: no conversation runs, the next try comes in 8 to 12 s.
    void EndPartnerTalk();

    // --- the event cards: private
    Engine::Task<> InstantiateInfoUICor(Event::ETNode* curNode, bool isPrime, bool canClick, bool isRevertEvent,
                                        bool isRevertLast, int tmpIndex, std::function<void()> cb, RecordPtr tmpPara);
    Engine::Task<> InstantiateInfoTitleCor(std::function<void()> ac, int serial);
    // Counts the clears of the cards and the title cards asked for: a card or title whose instantiation
    // ends after a later clear or title belongs to a stream that is gone and is dropped.
    int cardSerial_ = 0;
    int titleSerial_ = 0;
};

} // namespace Halvek
