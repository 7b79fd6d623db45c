#pragma once

#include "data/config/MetaRecords.h"
#include "events/graph/EventEnums.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Halvek {

enum class SpellSymbolColor : std::int32_t { Red = 0, Blue = 1 };

// One scripture line on a bubble: the scripture's record id, the line, the bubble's colour and the big
// glyph that goes with the bubble's small one.
class SpellPara {
public:
    int Id = 0;
    std::string Name;
    SpellSymbolColor SymbolColor = SpellSymbolColor::Red;
    std::string IconPath = "scriptures_0";

    SpellPara& SetId(int id)
    {
        Id = id;
        return *this;
    }
    SpellPara& SetName(std::string name)
    {
        Name = std::move(name);
        return *this;
    }
    SpellPara& SetSymbolColor(SpellSymbolColor color)
    {
        SymbolColor = color;
        return *this;
    }
    SpellPara& SetIconPath(std::string path)
    {
        IconPath = std::move(path);
        return *this;
    }
};

namespace SpellRules {

using Event::SpellEndState;

inline constexpr int kBubbleCount = 8;
inline constexpr int kSlotCount = 4;
inline constexpr int kGlyphCount = 10;
inline constexpr float kDuration = 15.0f;
inline constexpr int kCountdown = 5;
inline constexpr float kMaxValue = 100.0f;
inline constexpr int kWeakHit = -3;
// What each line of a full scripture adds to its hit.
inline constexpr float kLineWeight = 6.0f;

// The lines of the scriptures drawn for a board, first scripture red, second blue, in verse order.
std::vector<SpellPara> BoardLines(const std::vector<const Config::SpellData*>& scriptures);
// The glyph position each of the eight bubbles takes: distinct positions among the `loaded` glyphs,
// each drawn uniformly from those still free (shared source); a bubble past the loaded glyphs takes its
// own index.
std::array<int, kBubbleCount> DrawGlyphs(int loaded);
// Whether four ready lines come from more than one scripture.
bool IsMixed(const std::vector<SpellPara>& ready);
// Where each ready line stands in its scripture's verse order: the first verse index not yet taken whose
// line is the ready line's text; none for a text the record does not hold.
std::vector<std::optional<int>> VerseOrder(const std::vector<SpellPara>& ready, const Config::SpellData& record);
// The hit of a full scripture of `lines` lines (−24 for four).
int FullSpellHit(int lines);
// The bonus a volley of the tick card earns: the extra value of each scripture whose every line is among
// the ready lines.
int ExtraSpellValue(const std::vector<SpellPara>& ready);
// The time shown for `secondsLeft`: rounded, "0" once the time is out.
std::string TimeText(float secondsLeft);

// One scripture game on the game clock, apart from its widgets: the countdown, the rising bar and the
// clock, the board of eight bubbles, the four ready slots and the volleys, and the end. The panel feeds
// it frame time and taps and draws what it reports.
class SpellGame {
public:
    // What the game reports for its widgets to follow; any may be empty.
    struct Listener {
        std::function<void(int count)> countdown;                                 // the tip shows count (none: hidden)
        std::function<void()> boardDealt;                                         // bubbles 0..Shown()-1 take new lines
        std::function<void(int slot)> lineReadied;                                // a line rose into a ready slot
        std::function<void()> bubblesHidden;                                      // the fourth line was readied
        std::function<void(const std::vector<std::optional<int>>&)> linesAligned; // a full scripture lines up
        std::function<void(int slot)> lineThrown;                                 // a ready line of a weak volley flies off
        std::function<void(int slot)> lineHit;                                    // ... and hits
        std::function<void()> fullSpellThrown;                                    // the full scripture forms and flies off
        std::function<void()> fullSpellHit;                                       // ... and hits
        std::function<void(SpellEndState)> ended;
    };

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // A fresh game at `changeSpeed` bar points per second; the countdown starts after `introDelay`.
    void Open(float changeSpeed, float introDelay);
    // Advances the game clock by `dt` seconds of scaled time.
    void Update(float dt);
    // A tap on bubble `index`; false when it was not tappable.
    bool Tap(int index);
    // Takes bubble `index` out of reach and gives its line; none when it was not tappable.
    std::optional<SpellPara> TakeBubble(int index);
    // Puts `para` into the next ready slot; ignored when all four are taken. The fourth resolves a volley.
    void SpawnReadySpell(const SpellPara& para);
    // Changes the bar by `value` while the game runs; a change that fills it loses control.
    void ChangeEndurance(float value);
    // The bus's hit of a full scripture: the bar change, and the hold is lifted.
    void DealFullSpell(float value);
    // A new board, the ready lines dropped (the tick card's request).
    void Redeal();
    // The developer's tuning: the time left and the bar's speed.
    void SetPara(float durationNeed, float speed);
    // The tap on the end overlay: true once, when the game has ended and the overlay's button is live.
    bool Finish();

    float Value() const { return curValue_; }
    float TrailValue() const { return trail_; }
    float SecondsLeft() const { return durationNeed_; }
    float ChangeSpeed() const { return changeSpeed_; }
    bool IsPlaying() const { return isPlaying_; }
    bool IsPaused() const { return isPause_; }
    bool HasEnded() const { return ended_; }
    bool CanFinish() const { return ended_ && !finished_ && now_ + 1e-4 >= finishLiveAt_; }
    SpellEndState EndState() const { return curEndState_; }
    const std::vector<SpellPara>& Lines() const { return lines_; }
    // How many bubbles hold a line of the current board.
    int Shown() const { return shown_; }
    const SpellPara& BubblePara(int index) const { return bubbles_[static_cast<std::size_t>(index)].para; }
    bool Tappable(int index) const { return bubbles_[static_cast<std::size_t>(index)].tappable; }
    const std::vector<SpellPara>& Ready() const { return ready_; }
    int Boards() const { return boards_; }

private:
    struct Bubble {
        SpellPara para;
        bool tappable = false;
    };
    struct Due {
        double at = 0;
        std::uint64_t generation = 0;
        std::function<void()> run;
    };

    void After(double delay, std::function<void()> run);
    void RunDue();
    void Begin();
    void SpawnSpell();
    void ShowBubbles();
    void ResolveVolley();
    void EndSpell(SpellEndState state);
    void RefreshTrail(bool hasAni);

    Listener listener_;
    std::vector<Due> due_;
    std::uint64_t generation_ = 0;
    double now_ = 0;
    double base_ = 0;

    std::array<Bubble, kBubbleCount> bubbles_{};
    std::vector<SpellPara> lines_;
    int shown_ = 0;
    std::uint64_t showGeneration_ = 0;
    std::vector<SpellPara> ready_;
    int boards_ = 0;

    float curValue_ = 0;
    float trail_ = 0;
    bool trailMoving_ = false;
    float trailFrom_ = 0;
    float trailTo_ = 0;
    double trailStart_ = 0;
    float durationNeed_ = kDuration;
    bool isPlaying_ = false;
    bool isPause_ = false;
    float changeSpeed_ = 12.0f;
    SpellEndState curEndState_ = SpellEndState::LoseControl;
    bool ended_ = false;
    bool finished_ = false;
    double finishLiveAt_ = 0;
};

// The steps of the tick scripture card on the game clock: after its entry, a countdown ("3", "2", "1",
// "开始"), then its own bar rises by 18 at once and after each of ten waits of 1.2 s. A bar at 100 loses
// control; a bar still below it after the tenth wait keeps the opponent calm.
class SpellCardSteps {
public:
    static constexpr int kStep = 18;
    static constexpr int kSteps = 10;

    struct Listener {
        std::function<void(const std::string&)> countdown; // the countdown text; empty: hidden
        std::function<void()> spawnSpell;                  // the game's board is to be dealt
        std::function<void(SpellEndState)> ended;
    };
    void SetListener(Listener listener) { listener_ = std::move(listener); }

    // The countdown starts now.
    void Begin();
    void Update(float dt);
    // Changes the card's bar, clamped to 0..100.
    void ChangeEndurance(int value);

    int Value() const { return curValue_; }
    bool Stepping() const { return stepping_; }
    bool HasEnded() const { return ended_; }
    SpellEndState EndState() const { return endState_; }

private:
    void After(double delay, std::function<void()> run);
    void Step();

    Listener listener_;
    std::vector<std::pair<double, std::function<void()>>> due_;
    double now_ = 0;
    double base_ = 0;
    int curValue_ = 0;
    int stepsLeft_ = kSteps;
    bool stepping_ = false;
    bool ended_ = false;
    SpellEndState endState_ = SpellEndState::LoseControl;
};

} // namespace SpellRules
} // namespace Halvek
