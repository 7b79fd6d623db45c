#pragma once

#include "challenges/AstrologyCard.h"
#include "challenges/AstrologyRules.h"
#include "data/config/ConfigEnums.h"
#include "framework/ui/UIFormRoot.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

class StarUI;

// The astrology challenge (template "AstrologyPanel", opened with a boxed astrology event id, -1 for a
// random one): the omen of the event is shown; the player casts the stars once (a main star and two
// auxiliary stars, read by their distances), then picks one of four fortune cards. Confirm, possible
// once a card is chosen, goes back to the journey behind a transition and hands it 0 when the card is
// the fortune the omen aims at, 1 when it is another.
class AstrologyPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kMainStarCaption = "主星";
    static constexpr const char* kAuxStarCaption = "辅星";

    AstrologyPanel();
    ~AstrologyPanel() override;

    void InstallField() override;
    void InitSubUIGroup(const std::any& userData) override;
    void UpdateSubUIGroup() override;
    void OpenSubUIGroup(const std::any& userData) override;
    void OnInit(const std::any& userData) override;
    void DisposeSubUIGroup() override;
    void OnOpen(const std::any& userData) override;

    Config::AuxStarType AimType() const { return _curAimAuxStarType; }
    Config::MainStarType MainStarType() const { return _curMainStarType; }
    int LeftStarId() const { return _leftStarId; }
    int RightStarId() const { return _rightStarId; }
    const AstCard* ChosenCard() const { return _chosenCard; }
    const std::vector<AstCard*>& Cards() const { return _astCards; }
    const StarUI* Star(int i) const { return stars_[static_cast<std::size_t>(i)]; }

private:
    // --- bus key
    void OnChooseCardMsg(const std::any& payload);

    // --- buttons
    void OnStartClick();
    void OnConfirmStarClick();
    void OnConfirmClick();

    // --- the challenge
    void CastStars();
    void DealCards();
    void ChooseCard(AstCard* card);
    void ShowResultPart(bool show);

    // --- bound children
    Engine::RectTransform* _resultPart = nullptr;
    StarUI* _firstStar = nullptr;
    StarUI* _secondStar = nullptr;
    StarUI* _thirdStar = nullptr;
    Engine::Button* _confirmStarBtn = nullptr;
    Engine::RectTransform* _choosePart = nullptr;
    Engine::Text* _infoText = nullptr;
    Engine::Text* _mainStarName = nullptr;
    Engine::Text* _leftStarName = nullptr;
    Engine::Text* _rightStarName = nullptr;
    Engine::Button* _startBtn = nullptr;
    Engine::Button* _confirmBtn = nullptr;
    Engine::RectTransform* _cardArea = nullptr;
    std::array<Engine::GameObject*, AstrologyRules::kCardCount> _cardObjects{};
    Engine::Button* _tipBtn = nullptr;

    // --- state
    Config::AuxStarType _curAimAuxStarType = Config::AuxStarType::Normal;
    std::vector<AstCard*> _astCards;
    Config::MainStarType _curMainStarType = Config::MainStarType::Treasure;
    int _leftStarId = 0;
    int _rightStarId = 0;
    AstCard* _chosenCard = nullptr;

    std::array<StarUI*, 3> stars_{};
    std::array<AstCard, AstrologyRules::kCardCount> cards_;
    // The first Confirm of an opening ends it; a second tap while the transition runs is ignored.
    bool over_ = false;
};

} // namespace Halvek
