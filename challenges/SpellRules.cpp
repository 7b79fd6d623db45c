/*
 * Runs the scripture game and the tick card as two timed state machines, with small pure helpers
 * that build boards, judge volleys and format the time. Each machine keeps a list of due steps:
 * After adds one, Update moves the clock and runs those that have come due, earliest first, and a
 * running step may add more. In SpellGame, taps move lines from bubbles to ready slots, the fourth
 * line starts a volley, and the volley's steps change the bar and deal the next board. Results
 * leave through listener callbacks, so state is changed here and drawn elsewhere.
 */
#include "challenges/SpellRules.h"

#include "data/mgr/ConfigDataMgr.h"
#include "data/mgr/GameMgr.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Halvek::SpellRules {

namespace {

constexpr float kBubbleFade = 0.2f;
constexpr double kCountStep = 1.0;
constexpr double kWeakFlight = 0.7;
constexpr double kWeakGap = 0.3;
constexpr double kAlignWait = 0.4;
// This delay and the flight below both count from the throw, so the next board is dealt 0.7 s
// after it, a full second before the hit lands.
constexpr double kFullRedeal = 0.7;
constexpr double kFullFlight = 1.0 + 0.7;
constexpr double kOverlayLive = 0.2 + 1.0;
constexpr float kTrailTime = 0.5f;
// Frame times add up in float; a step due within this much of now is due.
constexpr double kClockSlack = 1e-4;

} // namespace

// A null record is skipped but still uses up its position: if the first is null, the second
// scripture's lines stay blue. The icon set here follows the verse index, and SpawnSpell replaces
// it on the bubbles.
std::vector<SpellPara> BoardLines(const std::vector<const Config::SpellData*>& scriptures)
{
    std::vector<SpellPara> lines;
    for (std::size_t s = 0; s < scriptures.size(); ++s) {
        if (scriptures[s] == nullptr) continue;
        const Config::SpellData& record = *scriptures[s];
        for (std::size_t j = 0; j < record.SpellInfos.size(); ++j) {
            lines.push_back(SpellPara()
                                .SetId(record.Id)
                                .SetName(record.SpellInfos[j])
                                .SetSymbolColor(s == 0 ? SpellSymbolColor::Red : SpellSymbolColor::Blue)
                                .SetIconPath("scriptures_" + std::to_string(j)));
        }
    }
    return lines;
}

// With 3 glyphs loaded, bubbles 0 to 2 share out positions 0 to 2 in random order and bubbles 3 to
// 7 take 3 to 7, so no position repeats. The free list is never empty when drawn from, because the
// branch needs fewer taken than loaded.
std::array<int, kBubbleCount> DrawGlyphs(int loaded)
{
    std::array<int, kBubbleCount> glyphs{};
    std::vector<int> taken;
    for (int i = 0; i < kBubbleCount; ++i) {
        if (static_cast<int>(taken.size()) < loaded) {
            std::vector<int> free;
            for (int g = 0; g < loaded; ++g) {
                if (std::find(taken.begin(), taken.end(), g) == taken.end()) free.push_back(g);
            }
            glyphs[static_cast<std::size_t>(i)] = Mgr::GameMgr::GetRandData(free);
            taken.push_back(glyphs[static_cast<std::size_t>(i)]);
        } else {
            glyphs[static_cast<std::size_t>(i)] = i;
        }
    }
    return glyphs;
}

// An empty list gives false, and front() is not reached because the predicate is not run.
bool IsMixed(const std::vector<SpellPara>& ready)
{
    return std::any_of(ready.begin(), ready.end(), [&](const SpellPara& p) { return p.Id != ready.front().Id; });
}

// Repeated verses are told apart by the used list: for verses A, B, A, C, two ready lines A get 0
// and then 2.
std::vector<std::optional<int>> VerseOrder(const std::vector<SpellPara>& ready, const Config::SpellData& record)
{
    std::vector<std::optional<int>> order;
    std::vector<int> used;
    for (const SpellPara& line : ready) {
        const auto& verses = record.SpellInfos;
        if (std::find(verses.begin(), verses.end(), line.Name) == verses.end()) {
            order.emplace_back();
            continue;
        }
        // Stays 0 when the text is in the record but each of its places is already used, so an
        // index can then repeat.
        int b = 0;
        for (int k = 0; k < static_cast<int>(verses.size()); ++k) {
            if (verses[static_cast<std::size_t>(k)] == line.Name && std::find(used.begin(), used.end(), k) == used.end()) {
                b = k;
                break;
            }
        }
        used.push_back(b);
        order.emplace_back(b);
    }
    return order;
}

int FullSpellHit(int lines)
{
    return -static_cast<int>(kLineWeight * static_cast<float>(lines));
}

// Lines are counted per record id, and the count must equal the number of verses exactly. The
// texts are not compared, and an id without a record earns nothing.
int ExtraSpellValue(const std::vector<SpellPara>& ready)
{
    std::map<int, int> counts;
    for (const SpellPara& line : ready) ++counts[line.Id];
    int bonus = 0;
    for (const auto& [id, count] : counts) {
        const Config::SpellData* record = Mgr::ConfigDataMgr::Instance().GetSpellDataById(id);
        if (record != nullptr && static_cast<std::size_t>(count) == record->SpellInfos.size()) bonus += record->ExtraValue;
    }
    return bonus;
}

// Halves round away from zero, so 14.5 shows "15", while 0.4 already shows "0" with time still
// left.
std::string TimeText(float secondsLeft)
{
    if (secondsLeft <= 0) return "0";
    return std::to_string(std::lround(secondsLeft));
}

// --- the game ---------------------------------------------------------------------------------------

void SpellGame::Open(float changeSpeed, float introDelay)
{
    // The clock itself is not reset, since due times are absolute. Clearing the list is what keeps
    // a former game's countdown or volley steps out of this one.
    ++generation_;
    due_.clear();
    ready_.clear();
    for (Bubble& bubble : bubbles_) bubble.tappable = false;
    curValue_ = 0;
    trail_ = 0;
    trailMoving_ = false;
    isPlaying_ = false;
    isPause_ = false;
    durationNeed_ = kDuration;
    changeSpeed_ = changeSpeed;
    ended_ = false;
    finished_ = false;
    boards_ = 0;
    After(introDelay, [this] { Begin(); });
}

void SpellGame::After(double delay, std::function<void()> run)
{
    // A step started by a due step counts from when that was due, not from the frame that ran it.
    due_.push_back({base_ + delay, generation_, std::move(run)});
}

// The bar moves before the due steps run, so a hit due this frame lands on the already raised
// value. At a speed of 12 an untouched bar fills in about 8.3 s, well inside the 15 s. The time
// left keeps falling during a hold, though the bar does not rise.
void SpellGame::Update(float dt)
{
    now_ += dt;
    base_ = now_;
    if (trailMoving_) {
        const float t = std::min(1.0f, static_cast<float>((now_ - trailStart_) / kTrailTime));
        trail_ = trailFrom_ + (trailTo_ - trailFrom_) * t;
        if (t >= 1.0f) trailMoving_ = false;
    }
    if (isPlaying_) {
        durationNeed_ -= dt;
        // The time-out waits for the hold to lift.
        if (!isPause_) {
            if (durationNeed_ <= 0) {
                EndSpell(SpellEndState::UnderControl);
            } else {
                ChangeEndurance(dt * changeSpeed_);
            }
        }
    }
    RunDue();
}

void SpellGame::RunDue()
{
    for (;;) {
        auto next = due_.end();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            // The strict comparison keeps steps with equal times in the order they were added.
            if (it->at <= now_ + kClockSlack && (next == due_.end() || it->at < next->at)) next = it;
        }
        if (next == due_.end()) {
            base_ = now_;
            return;
        }
        // The step is moved out and erased before it runs, because running it may add to or clear
        // the list and invalidate the iterator. The scan then starts afresh, so follow-ups already
        // due run in the same frame.
        Due job = std::move(*next);
        due_.erase(next);
        // A step due at 5.00 but run at 5.03 thus places a 0.2 s follow-up at 5.20, not 5.23.
        base_ = job.at;
        if (job.generation == generation_) job.run();
    }
}

// Reports 5 at once, then 4 down to 0 at one-second steps, all scheduled up front. The step that
// reports 0 also deals the board and starts the bar and the clock.
void SpellGame::Begin()
{
    if (listener_.countdown) listener_.countdown(kCountdown);
    for (int k = 1; k <= kCountdown; ++k) {
        After(kCountStep * k, [this, k] {
            if (listener_.countdown) listener_.countdown(kCountdown - k);
            if (k < kCountdown) return;
            SpawnSpell();
            isPlaying_ = true;
        });
    }
}

void SpellGame::SpawnSpell()
{
    std::vector<SpellPara> lines = BoardLines(Mgr::ConfigDataMgr::Instance().GetSpellDataByCount(2));
    Mgr::GameMgr::OutOfOrder(lines);
    // With fewer than eight lines the remaining bubbles keep their former line, and ShowBubbles
    // leaves them untappable.
    const int shown = std::min(kBubbleCount, static_cast<int>(lines.size()));
    for (int i = 0; i < shown; ++i) bubbles_[static_cast<std::size_t>(i)].para = lines[static_cast<std::size_t>(i)];
    const std::array<int, kBubbleCount> glyphs = DrawGlyphs(kGlyphCount);
    for (int i = 0; i < kBubbleCount; ++i) {
        bubbles_[static_cast<std::size_t>(i)].para.SetIconPath("scriptures_" +
                                                               std::to_string(glyphs[static_cast<std::size_t>(i)]));
    }
    lines_ = std::move(lines);
    shown_ = shown;
    ++boards_;
    if (listener_.boardDealt) listener_.boardDealt();
    ShowBubbles();
}

void SpellGame::ShowBubbles()
{
    // A later show, or the fourth readied line, raises this number, so an older fade step cannot
    // make the bubbles tappable again.
    const std::uint64_t show = ++showGeneration_;
    for (Bubble& bubble : bubbles_) bubble.tappable = false;
    After(kBubbleFade, [this, show] {
        if (show != showGeneration_) return;
        for (int i = 0; i < shown_; ++i) bubbles_[static_cast<std::size_t>(i)].tappable = true;
    });
}

bool SpellGame::Tap(int index)
{
    const std::optional<SpellPara> para = TakeBubble(index);
    if (para) SpawnReadySpell(*para);
    return para.has_value();
}

std::optional<SpellPara> SpellGame::TakeBubble(int index)
{
    if (index < 0 || index >= kBubbleCount || !bubbles_[static_cast<std::size_t>(index)].tappable) return std::nullopt;
    bubbles_[static_cast<std::size_t>(index)].tappable = false;
    return bubbles_[static_cast<std::size_t>(index)].para;
}

void SpellGame::SpawnReadySpell(const SpellPara& para)
{
    if (static_cast<int>(ready_.size()) >= kSlotCount) return;
    ready_.push_back(para);
    if (listener_.lineReadied) listener_.lineReadied(static_cast<int>(ready_.size()) - 1);
    if (static_cast<int>(ready_.size()) < kSlotCount) return;
    // The bubbles stay out of reach until the next board has faded in.
    ++showGeneration_;
    for (Bubble& bubble : bubbles_) bubble.tappable = false;
    if (listener_.bubblesHidden) listener_.bubblesHidden();
    ResolveVolley();
}

// A mixed volley throws at 0, 0.3, 0.6 and 0.9 s and hits at 0.7, 1.0, 1.3 and 1.6 s. The hold
// lifts at 1.2 s, so the last two hits land while the bar is rising again. A full scripture is
// thrown at 0.4 s, redealt at 1.1 s, and hits at 2.1 s, which is when its hold lifts.
void SpellGame::ResolveVolley()
{
    isPause_ = true;
    if (IsMixed(ready_)) {
        const int count = static_cast<int>(ready_.size());
        for (int k = 0; k < count; ++k) {
            After(kWeakGap * k, [this, k] {
                if (listener_.lineThrown) listener_.lineThrown(k);
            });
            After(kWeakGap * k + kWeakFlight, [this, k] {
                if (listener_.lineHit) listener_.lineHit(k);
                ChangeEndurance(static_cast<float>(kWeakHit));
            });
        }
        After(kWeakGap * count, [this] {
            isPause_ = false;
            ready_.clear();
            SpawnSpell();
        });
        return;
    }
    const Config::SpellData* record = Mgr::ConfigDataMgr::Instance().GetSpellDataById(ready_.front().Id);
    if (record != nullptr && listener_.linesAligned) listener_.linesAligned(VerseOrder(ready_, *record));
    // Worked out now because the ready lines are cleared a second before the hit lands. Four lines
    // give -(6 × 4) = -24.
    const int hit = FullSpellHit(static_cast<int>(ready_.size()));
    After(kAlignWait, [this, hit] {
        if (listener_.fullSpellThrown) listener_.fullSpellThrown();
        After(kFullRedeal, [this] {
            ready_.clear();
            SpawnSpell();
        });
        After(kFullFlight, [this, hit] {
            if (listener_.fullSpellHit) listener_.fullSpellHit();
            DealFullSpell(static_cast<float>(hit));
        });
    });
}

// Hits still in flight when the game ends are dropped by the first check, which also keeps a full
// bar from ending the game twice. The clamp loses any excess: 10 hit by -24 becomes 0.
void SpellGame::ChangeEndurance(float value)
{
    if (!isPlaying_) return;
    curValue_ = std::clamp(curValue_ + value, 0.0f, kMaxValue);
    RefreshTrail(value < 0);
    if (curValue_ >= kMaxValue) EndSpell(SpellEndState::LoseControl);
}

void SpellGame::DealFullSpell(float value)
{
    ChangeEndurance(value);
    isPause_ = false;
}

// The trail follows a rising bar directly, but after a hit it slides to the new value over half a
// second: from 60 to 36 it stands at 48 halfway. Changes during a slide do not move its target;
// the next rise after it snaps the trail to the bar.
void SpellGame::RefreshTrail(bool hasAni)
{
    if (!trailMoving_ && !hasAni) {
        trail_ = curValue_;
    } else if (hasAni && !trailMoving_) {
        trailMoving_ = true;
        trailFrom_ = trail_;
        trailTo_ = curValue_;
        trailStart_ = now_;
    }
}

void SpellGame::Redeal()
{
    SpawnSpell();
    ready_.clear();
}

void SpellGame::SetPara(float durationNeed, float speed)
{
    durationNeed_ = durationNeed;
    changeSpeed_ = speed;
}

// Steps already scheduled are not cancelled, so a running volley still reports its throws and
// hits, but the bar no longer changes. Finish is refused for the next 1.2 s.
void SpellGame::EndSpell(SpellEndState state)
{
    isPlaying_ = false;
    ended_ = true;
    curEndState_ = state;
    finishLiveAt_ = now_ + kOverlayLive;
    if (listener_.ended) listener_.ended(state);
}

bool SpellGame::Finish()
{
    if (!CanFinish()) return false;
    finished_ = true;
    return true;
}

// --- the tick card ----------------------------------------------------------------------------------

void SpellCardSteps::After(double delay, std::function<void()> run)
{
    due_.emplace_back(base_ + delay, std::move(run));
}

void SpellCardSteps::Begin()
{
    base_ = now_;
    const char* const counts[] = {"3", "2", "1", "开始"};
    for (int k = 0; k < 4; ++k) {
        After(k, [this, text = std::string(counts[k])] {
            if (listener_.countdown) listener_.countdown(text);
        });
    }
    // The countdown fades out over 0.2 s before the board comes and the steps begin.
    After(3.2, [this] {
        if (listener_.countdown) listener_.countdown({});
        if (listener_.spawnSpell) listener_.spawnSpell();
        stepping_ = true;
        // Left alone, the bar goes 18, 36, 54, 72, 90 and then 100 by the clamp, so it is lost on
        // the fifth wait, 9.2 s after Begin.
        ChangeEndurance(kStep);
        stepsLeft_ = kSteps;
        After(1.2, [this] { Step(); });
    });
}

void SpellCardSteps::Step()
{
    --stepsLeft_;
    ChangeEndurance(kStep);
    // Equality is enough because the bar is clamped to the maximum. This is tested before the step
    // count, so a bar filled on the tenth wait still loses control.
    if (curValue_ == static_cast<int>(kMaxValue)) {
        ended_ = true;
        endState_ = SpellEndState::LoseControl;
    } else if (stepsLeft_ <= 0) {
        ended_ = true;
        endState_ = SpellEndState::UnderControl;
    }
    if (ended_) {
        stepping_ = false;
        if (listener_.ended) listener_.ended(endState_);
        return;
    }
    After(1.2, [this] { Step(); });
}

// Works like SpellGame's loop: a long frame runs several steps in order, each timed from when the
// one before was due.
void SpellCardSteps::Update(float dt)
{
    now_ += dt;
    for (;;) {
        auto next = due_.end();
        for (auto it = due_.begin(); it != due_.end(); ++it) {
            if (it->first <= now_ + kClockSlack && (next == due_.end() || it->first < next->first)) next = it;
        }
        if (next == due_.end()) break;
        auto job = std::move(*next);
        due_.erase(next);
        base_ = job.first;
        job.second();
    }
    base_ = now_;
}

// A full bar does not end the card here; Step judges it, so a bar lowered again before the next
// wait is up plays on.
void SpellCardSteps::ChangeEndurance(int value)
{
    curValue_ = std::clamp(curValue_ + value, 0, static_cast<int>(kMaxValue));
}

} // namespace Halvek::SpellRules
