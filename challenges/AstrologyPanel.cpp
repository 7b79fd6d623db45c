/*
 * Runs the astrology challenge from an event to a result. Opening resets the panel and takes the
 * aimed fortune and main star from the event; Start casts three stars behind a transition,
 * confirming them deals four cards, and a tapped card comes back over the UI bus to be chosen. The
 * final confirm compares the chosen card with the aim and sends the result once the closing
 * transition ends. The result part and the choose part take turns on screen, and the aimed fortune
 * set on opening is shared by the deal and the result.
 */
#include "challenges/AstrologyPanel.h"

#include "challenges/AstrologyStarUI.h"
#include "data/logic/LogicContext.h"
#include "data/logic/UIChannel.h"
#include "data/mgr/ConfigDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextGraphic.h"
#include "events/ui/PanelFades.h"
#include "framework/core/CoreHotFix.h"
#include "framework/ui/TransitionPanel.h"
#include "framework/ui/UIComponent.h"

namespace Halvek {

namespace {

using Corvale::Framework::Runtime::HotFix::CoreHotFix;
using Corvale::Framework::Runtime::HotFix::UI::OpenMode;

constexpr const char* kContinue = "MainPanelContinueEvent";
// The order counts: path i becomes _cardObjects[i], which cards_[i] binds and which shows the i-th
// dealt fortune.
constexpr const char* kCardPaths[AstrologyRules::kCardCount] = {"ChoosePart/CardArea/FstCard", "ChoosePart/CardArea/SecCard",
                                                                "ChoosePart/CardArea/TrdCard", "ChoosePart/CardArea/fthCard"};

// Without a UI component nothing opens, and the callbacks carried by para do not run.
void OpenTransition(UI::TransPara para)
{
    if (auto* ui = CoreHotFix::UI()) ui->Open<TransitionPanel>(OpenMode::Cover, std::move(para));
}

} // namespace

AstrologyPanel::AstrologyPanel() = default;

AstrologyPanel::~AstrologyPanel() = default;

void AstrologyPanel::InstallField()
{
    _resultPart = BindField<Engine::RectTransform>("ResultPart");
    _firstStar = BindSubUIGroup<StarUI>("ResultPart/FirstStar");
    _secondStar = BindSubUIGroup<StarUI>("ResultPart/SecondStar");
    _thirdStar = BindSubUIGroup<StarUI>("ResultPart/ThirdStar");
    _confirmStarBtn = BindField<Engine::Button>("ResultPart/ConfirmStar");
    _choosePart = BindField<Engine::RectTransform>("ChoosePart");
    _infoText = BindField<Engine::Text>("ChoosePart/InfoRim/Info");
    _mainStarName = BindField<Engine::Text>("ChoosePart/MainStar/NameRim/MainStarName");
    _leftStarName = BindField<Engine::Text>("ChoosePart/LeftStar/NameRim/LeftStarName");
    // The template spells this rim so.
    _rightStarName = BindField<Engine::Text>("ChoosePart/RightStar/NameRIm/RightStarName");
    _startBtn = BindField<Engine::Button>("ChoosePart/DownRim/Start");
    _confirmBtn = BindField<Engine::Button>("ChoosePart/DownRim/Confirm");
    _cardArea = BindField<Engine::RectTransform>("ChoosePart/CardArea");
    for (std::size_t i = 0; i < _cardObjects.size(); ++i) _cardObjects[i] = BindChild(kCardPaths[i]);
    _tipBtn = BindField<Engine::Button>("UpLine/Tip");
    // Kept in the order first, second, third for the four group methods below. A star that was not
    // bound stays in as null, so each loop checks before calling.
    stars_ = {_firstStar, _secondStar, _thirdStar};
}

// This and the next three overrides pass one lifecycle step on to the stars: the base class goes
// first, then each bound star in order. A new star only has to be added to stars_ to be covered by
// all four.
void AstrologyPanel::InitSubUIGroup(const std::any& userData)
{
    UIFormRoot::InitSubUIGroup(userData);
    for (StarUI* star : stars_) {
        if (star != nullptr) star->OnInit(userData);
    }
}

void AstrologyPanel::UpdateSubUIGroup()
{
    UIFormRoot::UpdateSubUIGroup();
    for (StarUI* star : stars_) {
        if (star != nullptr) star->OnUpdate();
    }
}

void AstrologyPanel::OpenSubUIGroup(const std::any& userData)
{
    UIFormRoot::OpenSubUIGroup(userData);
    for (StarUI* star : stars_) {
        if (star != nullptr) star->OnFormOpen(userData);
    }
}

void AstrologyPanel::DisposeSubUIGroup()
{
    UIFormRoot::DisposeSubUIGroup();
    for (StarUI* star : stars_) {
        if (star != nullptr) star->Release();
    }
}

void AstrologyPanel::OnInit(const std::any& userData)
{
    UIFormRoot::OnInit(userData);
    if (_startBtn) _startBtn->OnClick().AddListener([this] { OnStartClick(); });
    if (_confirmStarBtn) _confirmStarBtn->OnClick().AddListener([this] { OnConfirmStarClick(); });
    if (_confirmBtn) _confirmBtn->OnClick().AddListener([this] { OnConfirmClick(); });
    // The first star, which CastStars uses for the main star, gets a payload of true here, apart
    // from the form's userData that InitSubUIGroup hands to all three.
    if (_firstStar) _firstStar->OnInit(true);
    // Cleared first so that another init does not list the cards twice. The list points into
    // cards_, so those elements must stay in place.
    _astCards.clear();
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        // A card with a missing part marks the form's binding as failed, but the loop goes on and
        // the list still holds every card.
        if (!cards_[i].Init(_cardObjects[i])) MarkBindingFailed();
        _astCards.push_back(&cards_[i]);
    }
    RegisterUIMessageReceiver(AstCard::kChooseKey, &AstrologyPanel::OnChooseCardMsg);
}

// Everything a former round may have left is reset before the event is read. userData must hold
// exactly an int: -1 draws a random event, any other value is looked up as an id. Without an int,
// or when no event is found, only the reset has happened and the aim stays Normal.
void AstrologyPanel::OnOpen(const std::any& userData)
{
    UIFormRoot::OnOpen(userData);
    over_ = false;
    _curAimAuxStarType = Config::AuxStarType::Normal;
    SetActive(_cardArea, false);
    // The old card has to be unchosen before the pointer is dropped; afterwards nothing here would
    // know which frame to turn white again.
    if (_chosenCard != nullptr) _chosenCard->SetChosen(false);
    _chosenCard = nullptr;

    SetActive(_startBtn, true);
    SetActive(_confirmBtn, false);
    // Confirm waits for a chosen card: confirming none would report the aimed fortune as met.
    if (_confirmBtn) _confirmBtn->SetInteractable(false);
    SetText(_mainStarName, kMainStarCaption);
    SetText(_leftStarName, kAuxStarCaption);
    SetText(_rightStarName, kAuxStarCaption);
    ShowResultPart(false);

    const int* id = std::any_cast<int>(&userData);
    if (id == nullptr) return;
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    const Config::AstEveData* eve = *id == -1 ? config.GetRandAstEveData() : config.GetAstEveDataById(*id);
    if (eve == nullptr) return;
    SetText(_infoText, eve->Desc);
    _curAimAuxStarType = eve->GetAuxStarType();
    _curMainStarType = eve->MainStarType;
}

// --- bus key ----------------------------------------------------------------------------------------

void AstrologyPanel::OnChooseCardMsg(const std::any& payload)
{
    // The payload must hold exactly an AstCard*, which is what a card sends of itself. The pointer
    // form of any_cast gives null for any other type instead of throwing.
    AstCard* const* card = std::any_cast<AstCard*>(&payload);
    if (card == nullptr || *card == nullptr) return;
    ChooseCard(*card);
}

// --- buttons ----------------------------------------------------------------------------------------

void AstrologyPanel::OnStartClick()
{
    UI::PlayClick();
    // The callback runs later, in the middle of the transition, when this panel may be gone. The
    // weak token tells it so before it touches this.
    const std::weak_ptr<const void> life = LifeToken();
    OpenTransition(UI::TransPara().SetMidAc([this, life] {
        if (!life.expired()) CastStars();
    }));
}

void AstrologyPanel::OnConfirmStarClick()
{
    UI::PlayClick();
    // Confirm becomes visible here but still cannot be pressed: OnOpen made it non-interactable
    // and only ChooseCard lifts that.
    SetActive(_confirmBtn, true);
    ShowResultPart(false);
    DealCards();
}

void AstrologyPanel::OnConfirmClick()
{
    if (over_ || _chosenCard == nullptr) return;
    // Set before the transition opens, so a second tap while it plays cannot send a second result.
    over_ = true;
    UI::PlayClick();
    // Worked out now, because the panel is closed in the middle of the transition while the result
    // is sent at its end. The end callback carries only this number and needs nothing from the
    // panel.
    const int result = AstrologyRules::Result(_chosenCard->CurType(), _curAimAuxStarType);
    OpenTransition(UI::TransPara()
                       .SetMidAc([] {
                           Logic::UIChannel::Current().OpenForm("MainPanel", {});
                           if (auto* ui = CoreHotFix::UI()) ui->Close<AstrologyPanel>();
                       })
                       .SetEndAc([result] { Logic::LogicContext::Send(kContinue, result); }));
}

// --- the challenge ----------------------------------------------------------------------------------

void AstrologyPanel::CastStars()
{
    SetActive(_startBtn, false);
    const Mgr::ConfigDataMgr& config = Mgr::ConfigDataMgr::Instance();
    // The same star may come twice.
    const std::vector<const Config::AuxStarData*> aux = config.GetRandAuxStars(2);
    // Ids and names change together and only when both stars were drawn, so the names on screen
    // match the ids used for the reading below.
    if (aux.size() == 2 && aux[0] != nullptr && aux[1] != nullptr) {
        _leftStarId = aux[0]->Id;
        _rightStarId = aux[1]->Id;
        SetText(_leftStarName, aux[0]->Name);
        SetText(_rightStarName, aux[1]->Name);
    }
    // One main star for both the name on the choose part and the reading.
    const Config::MainStarData* main = config.GetMainStarByType(_curMainStarType);
    if (main != nullptr) SetText(_mainStarName, main->Name);

    // The first star must be opened before the reading, which takes its CurId; without a bound
    // first star the reading gets 0 instead.
    if (_firstStar) {
        if (main != nullptr) _firstStar->Open(main->Id);
        _firstStar->ShowMainStar();
    }
    if (_secondStar) _secondStar->Open(_leftStarId);
    if (_thirdStar) _thirdStar->Open(_rightStarId);
    ShowResultPart(true);

    const AstrologyRules::StarReading reading =
        AstrologyRules::Read(_firstStar ? _firstStar->CurId : 0, _leftStarId, _rightStarId);
    // Shown last, because each distance comes from a reading that needs all three ids.
    if (_secondStar) _secondStar->ShowAuxStar(reading.leftDistance, reading.leftAuspicious);
    if (_thirdStar) _thirdStar->ShowAuxStar(reading.rightDistance, reading.rightAuspicious());
}

// The aimed fortune goes into the deal, so OnOpen must have set it. The cards get their faces
// before the area is shown, so no earlier deal is seen.
void AstrologyPanel::DealCards()
{
    const std::array<Config::AuxStarType, AstrologyRules::kCardCount> dealt = AstrologyRules::DealCards(_curAimAuxStarType);
    for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i].ShowFortune(dealt[i]);
    SetActive(_cardArea, true);
}

// Keeps at most one card chosen. Tapping card 0 and then card 2 turns 0 white and 2 cyan; tapping
// 2 again changes nothing, so a choice can be moved but not taken back.
void AstrologyPanel::ChooseCard(AstCard* card)
{
    if (card == _chosenCard) return;
    if (_chosenCard != nullptr) _chosenCard->SetChosen(false);
    card->SetChosen(true);
    _chosenCard = card;
    if (_confirmBtn) _confirmBtn->SetInteractable(true);
}

void AstrologyPanel::ShowResultPart(bool show)
{
    SetActive(_resultPart, show);
    SetActive(_choosePart, !show);
}

} // namespace Halvek
