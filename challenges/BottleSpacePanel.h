#pragma once

#include "challenges/BottleDuel.h"
#include "engine/core/Task.h"
#include "framework/ui/UIFormRoot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace Engine

namespace Halvek {

// One partner's figure in the word duel (template "PersonInBot"): name, points, cooldown, shield,
// speech bubble and the attack and defend buttons. It shows what the duel holds for its partner.
class PersonInBot {
public:
    static constexpr const char* kTemplate = "PersonInBot";

    bool Init(Engine::GameObject* go);
    void Show(const BottleDuel::Figure& figure);
    Engine::GameObject* Object() const { return go_; }
    Engine::RectTransform* Rect() const;
    Engine::Button* AtkButton() const { return _btnAtk; }
    Engine::Button* DefButton() const { return _btnDef; }

private:
    Engine::GameObject* go_ = nullptr;
    Engine::Image* _imgHpProcess = nullptr;
    Engine::Text* _txtName = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    Engine::CanvasGroup* _bubbleGroup = nullptr;
    Engine::Text* _bubbleText = nullptr;
    Engine::Button* _btnAtk = nullptr;
    Engine::Button* _btnDef = nullptr;
    Engine::Image* _imgCdProcess = nullptr;
    Engine::Image* _imgDefence = nullptr;
};

// The word duel (template "BottleSpacePanel", opened without a bag): the player's partners shout at
// a bottle monster of 20 points that fires words back, under the rules of BottleDuel. When the bottle
// breaks or the partners do, a confirm tells which; then the journey comes back behind a transition and
// hears 0 for a broken bottle, 1 for broken partners.
class BottleSpacePanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kWonText = "瓶子怪破大防";
    static constexpr const char* kLostText = "徒弟们破大防";

    BottleSpacePanel();
    ~BottleSpacePanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate() override;

    const BottleDuel& Duel() const { return duel_; }
    BottleDuel& Duel() { return duel_; }
    // The figures made so far, in partner order.
    const std::vector<PersonInBot>& Persons() const { return _persons; }

private:
    Engine::Task<> MakeFigures(int serial, std::vector<std::string> names);
    Engine::Task<> MakeWordPattern(int serial);
    void Show();
    void ShowWords(const std::vector<BottleDuel::Word>& words, std::map<int, Engine::GameObject*>& shown,
                   Engine::RectTransform* parent);
    void ClearWidgets();
    void Over(bool won);
    void Operate(std::size_t figure, BottleDuel::State state);

    // --- bound children
    Engine::Image* _hpProcess = nullptr;
    Engine::Text* _hpInfo = nullptr;
    Engine::RectTransform* _playerPart = nullptr;
    Engine::RectTransform* _wordsPart = nullptr;
    Engine::RectTransform* _playerWordsPart = nullptr;
    Engine::CanvasGroup* _infoRim = nullptr;
    Engine::Text* _info = nullptr;
    Engine::RectTransform* _bottle = nullptr;

    Engine::Vector2 _bottlePrePos;
    std::vector<PersonInBot> _persons;
    BottleDuel duel_;
    Engine::GameObject* wordPattern_ = nullptr;
    std::map<int, Engine::GameObject*> monsterWords_;
    std::map<int, Engine::GameObject*> partnerWords_;
    int openSerial_ = 0;
    bool isOpen_ = false;
};

} // namespace Halvek
