#pragma once

#include "challenges/SpellRules.h"
#include "engine/core/Math.h"
#include "framework/ui/UIFormRoot.h"

#include <array>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class SkeletonFigure;
class Text;
class TextGraphic;
} // namespace Engine

namespace Halvek {

// The scripture game (template "SpellPanel", opened with a SpellGamePara; any other payload plays with
// the bag's defaults). After a five-second countdown the opponent's agitation bar rises by itself for
// fifteen seconds; the player taps four of eight lines into the ready slots. Four lines of one scripture
// strike as a full scripture (−24), any other four one by one (−3 each). A full bar loses control, the
// end of the time keeps the opponent calm; a tap on the end overlay hands the journey 1 for calm, 0 for
// lost control.
class SpellPanel final : public Varnholt::UIFormRoot {
public:
    static constexpr const char* kSpawnReadySpell = "SpellPanelSpawnReadySpell";
    static constexpr const char* kChangeEndurance = "SpellPanelChangeEndurance";
    static constexpr const char* kDealFullSpell = "SpellPanelDealFullSpell";
    static constexpr const char* kSpawnSpell = "SpellPanelSpawnSpell";
    static constexpr const char* kHideAni = "SpellPanelHideAni";

    SpellPanel();
    ~SpellPanel() override;

    void InstallField() override;
    void OnInit(const std::any& userData) override;
    void OnUpdate() override;
    void OnOpen(const std::any& userData) override;
    void OnClose(const std::any& userData, const std::function<void()>& closeComplete = {}) override;

    const SpellRules::SpellGame& Game() const { return game_; }

private:
    struct Bubble {
        Engine::GameObject* root = nullptr;
        Engine::Button* btnSpell = nullptr;
        Engine::CanvasGroup* canvasGroup = nullptr;
        Engine::Image* imgSymbol = nullptr;
        Engine::Image* imgIcon = nullptr;
        Engine::Text* txtInfo = nullptr;
    };
    struct Flying {
        Engine::GameObject* object = nullptr;
    };

    // --- bus keys
    void OnSpawnReadySpellMsg(const std::any& payload);
    void OnChangeEnduranceMsg(const std::any& payload);
    void OnDealFullSpellMsg(const std::any& payload);
    void OnSpawnSpellMsg(const std::any& payload);
    void OnHideAniMsg(const std::any& payload);
    void OnSetParaMsg(const std::any& payload);

    // --- what the game reports
    void ShowCountdown(int count);
    void ShowBoard();
    void ShowBubbles(bool show);
    void ReadyLine(int slot);
    void AlignLines(const std::vector<std::optional<int>>& order);
    void ThrowLine(int slot);
    void ThrowFullSpell();
    void FullSpellHit();
    void EndSpell(Event::SpellEndState state);

    void Jolt();
    void OnOverTipClick();
    void HideAni();
    void RefreshBars();
    void DestroyFlying();
    Engine::GameObject* FlyTo(Engine::GameObject* object, float delay);

    // --- bound children
    Engine::CanvasGroup* _canvasGroup = nullptr;
    std::array<Bubble, SpellRules::kBubbleCount> spellBubbles{};
    Engine::SkeletonFigure* _player = nullptr;
    Engine::CanvasGroup* _playerGroup = nullptr;
    Engine::RectTransform* _readyBubblePart = nullptr;
    std::array<Engine::RectTransform*, SpellRules::kSlotCount> _spellPos{};
    Engine::GameObject* _readySpellTemplate = nullptr;
    Engine::GameObject* _fullSpellTemplate = nullptr;
    Engine::Image* _processValue = nullptr;
    Engine::Image* _processChange = nullptr;
    Engine::Text* _moodInfo = nullptr;
    Engine::Text* _time = nullptr;
    Engine::Image* _partnerIcon = nullptr;
    Engine::CanvasGroup* _partnerGroup = nullptr;
    Engine::TextGraphic* _title = nullptr;
    Engine::CanvasGroup* _tip = nullptr;
    Engine::Text* _tipDuration = nullptr;
    Engine::Button* _overTip = nullptr;
    Engine::CanvasGroup* _overTipGroup = nullptr;
    Engine::Text* _endInfo = nullptr;

    // --- state
    std::vector<Engine::GameObject*> readySpells;
    std::vector<Engine::GameObject*> _totalReadySpells;
    std::vector<Engine::GameObject*> _fullSpells;
    std::string _sucDesc;
    std::string _failDesc;
    Engine::Vector2 _oriIconPos{};
    bool opened_ = false;
    SpellRules::SpellGame game_;
};

} // namespace Halvek
