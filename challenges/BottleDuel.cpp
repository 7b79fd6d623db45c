/*
 * Runs a timed duel between partner figures and a bottle, holding the state that a view can read
 * after each Update. Update advances one clock, runs the timers that are due, moves the words in
 * flight, and then lets opposing words cancel each other. The stage text, partner lines, firing
 * loop and volleys are chains of timers, each step scheduling the next through After. Arriving
 * words do the damage: shouts lower the bottle's points and can open a stage, which stops the
 * firing until its texts have been shown. Start must come first, as it builds the figures and
 * begins the first chain.
 */
#include "challenges/BottleDuel.h"

#include "data/mgr/GameMgr.h"
#include "data/mgr/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Halvek {

namespace {

constexpr float kDeg = 180.f / std::numbers::pi_v<float>;
constexpr int kContactSteps = 4;

// The length of a UTF-8 text in 16-bit units: characters beyond the basic plane count twice.
int Utf16Length(const std::string& text)
{
    int units = 0;
    // The lead byte tells how many bytes to skip. The shout kShout has four characters of three
    // bytes each and counts 4.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t bytes = 1;
        if (lead >= 0xF0) bytes = 4;
        else if (lead >= 0xE0) bytes = 3;
        else if (lead >= 0xC0) bytes = 2;
        units += bytes == 4 ? 2 : 1;
        i += bytes;
    }
    return units;
}

float AngleTowards(Engine::Vector2 from, Engine::Vector2 to)
{
    // The added half turn makes the angle point back along the flight: a word flying straight
    // right gets 180.
    return std::atan2(to.y - from.y, to.x - from.x) * kDeg + 180.f;
}

float CubicIn(float t)
{
    return t * t * t;
}

} // namespace

float BottleDuel::Fade::Value() const
{
    // A fade without duration is already at its target, which also keeps the division below from
    // dividing by zero.
    if (duration <= 0.f || elapsed >= duration) return to;
    return from + (to - from) * (elapsed / duration);
}

void BottleDuel::Fade::Start(float target, float seconds)
{
    // The current value has to be read before the other fields change. A fade from 0 to 1 turned
    // back halfway then starts from 0.5 and does not jump.
    from = Value();
    to = target;
    elapsed = 0.f;
    duration = seconds;
}

Engine::Vector2 BottleDuel::Word::Size() const
{
    // The width follows the text, so contact boxes do too: four units give 36 * 4 + 10 = 154.
    return {36.f * static_cast<float>(Utf16Length(text)) + 10.f, kWordHeight};
}

BottleDuel::BottleDuel(Texts texts, Engine::Vector2 bottlePos) : texts_(std::move(texts)), bottlePos_(bottlePos) {}

void BottleDuel::Start(const std::vector<std::string>& partners)
{
    // Pending timers hold figure indices, so they go before the figures are rebuilt. The clock
    // itself runs on, since due times are relative to it.
    timers_.clear();
    words_.clear();
    bottleWords_.clear();
    persons_.clear();
    ++generation_;
    for (std::size_t i = 0; i < partners.size(); ++i) {
        Figure figure;
        figure.name = partners[i];
        // Figures stand 250 apart from -400: the first three at -400, -150 and 100.
        figure.prePos = {250.f * static_cast<float>(i) - 400.f, 285.f};
        figure.body.Start(1.f, kFigureFadeIn);
        persons_.push_back(std::move(figure));
    }
    hpLimit_ = kHpLimit;
    curHp_ = kHpLimit;
    bottleShake_ = 0.f;
    curStage_ = 0;
    hasStageEffect_ = true;
    isOver_ = false;
    result_.reset();
    canBottleShoot_ = false;
    // A fresh fade makes the stage text appear from 0 and not from the alpha the last duel left.
    rim_ = Fade{};
    chosen_.clear();
    ShowInfoRim();
}

void BottleDuel::Update(float dt)
{
    now_ += dt;
    for (Figure& figure : persons_) {
        if (figure.isCd) {
            figure.operateCd -= dt;
            if (figure.operateCd <= 0.f) {
                figure.operateCd = 0.f;
                figure.isCd = false;
            }
        }
        if (figure.state == State::Def) {
            figure.defDuration -= dt;
            if (figure.defDuration <= 0.f) {
                figure.state = State::Normal;
                figure.shieldAlpha = 0.f;
            }
        }
        figure.bubble.Advance(dt);
        figure.body.Advance(dt);
        figure.shakeLeft = std::max(0.f, figure.shakeLeft - dt);
    }
    rim_.Advance(dt);
    bottleShake_ = std::max(0.f, bottleShake_ - dt);

    // Timers that fall due run in the order they fall due; a timer may add others.
    for (;;) {
        // The search starts anew after every callback, because a callback can add or cancel
        // timers. After counts from now_, so one long frame of 3 s runs the 1.5 s firing timer
        // once, not twice.
        auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.at != b.at ? a.at < b.at : a.serial < b.serial;
        });
        // The small tolerance lets a timer run on its frame despite rounding in the summed clock.
        if (due == timers_.end() || due->at > now_ + 1e-5f) break;
        // The callback is moved out and its timer erased before the call, since the callback may
        // change timers_ and make the iterator invalid.
        std::function<void()> fn = std::move(due->fn);
        timers_.erase(due);
        fn();
    }

    // Words move before contacts are checked, so a word that arrives this frame has already done
    // its damage and lost its collider. Hidden words go last, when nothing refers to them any
    // more.
    MoveWords(words_, dt);
    MoveWords(bottleWords_, dt);
    Contacts();
    RemoveHidden(words_);
    RemoveHidden(bottleWords_);
}

bool BottleDuel::Operate(int index, State state)
{
    if (index < 0 || index >= static_cast<int>(persons_.size())) return false;
    Figure& figure = persons_[static_cast<std::size_t>(index)];
    // One cooldown covers both actions. At 2 s it outlasts the 1 s shield, so a shield is down
    // before the figure can act again.
    if (!figure.IsNormal() || !figure.canShoot || figure.isCd || state == figure.state) return false;
    figure.isCd = true;
    figure.operateCd = kCooldown;
    if (state == State::Atk) {
        // An attack leaves the state at Normal; the shout in flight is its whole effect.
        ShootToBottle(index);
    } else if (state == State::Def) {
        figure.state = State::Def;
        figure.defDuration = kShieldTime;
        figure.shieldAlpha = 1.f;
    }
    return true;
}

void BottleDuel::ShowInfoRim()
{
    // Firing stops while the stage is introduced. The text takes 0.3 + 2 + 0.3 s, the partner
    // lines hold for 2 s, and the first word follows 1.5 s later, about 6.1 s after this call.
    canBottleShoot_ = false;
    Cancel(kFire);
    rimText_ = texts_.stageInfo ? texts_.stageInfo(curStage_) : std::string();
    // Drops the fade-out of an earlier stage text, which would otherwise hide the new one too
    // soon.
    Cancel(kRim);
    rim_.Start(1.f, kRimFade);
    After(kRimFade + kRimHold, kRim, [this] {
        rim_.Start(0.f, kRimFade);
        After(kRimFade, kRim, [this] {
            // Without a partner no word is ever fired and nothing could end the duel: it is lost.
            if (persons_.empty()) {
                BottleOver(false);
                return;
            }
            if (!hasStageEffect_) return;
            // Stage 1 gives two partners a line, stages 0, 2 and 3 one, and later stages all of
            // them, which -1 stands for.
            const int count = curStage_ == 1 ? 2 : (curStage_ < 0 || curStage_ > 3 ? -1 : 1);
            ShowPartnerInfo(count);
        });
    });
}

void BottleDuel::ShowPartnerInfo(int count)
{
    std::vector<int> candidates;
    for (std::size_t i = 0; i < persons_.size(); ++i) candidates.push_back(static_cast<int>(i));
    if (count > 0) candidates = Mgr::GameMgr::GetRandDatasList(count, candidates, false);
    if (!candidates.empty()) {
        const std::string line = texts_.stageTip ? texts_.stageTip(curStage_) : std::string();
        for (int i : candidates) {
            chosen_.push_back(i);
            ShowBubble(i, line);
        }
    }
    After(kLinesHold, kNone, [this] {
        // The flag must be set first, because StartFiring returns without a timer while it is
        // false.
        canBottleShoot_ = true;
        StartFiring();
    });
}

int BottleDuel::FiringLoops() const
{
    // Each loop keeps one pending kFire timer, so counting those counts the loops.
    return static_cast<int>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.group == kFire; }));
}

void BottleDuel::StartFiring()
{
    // One loop at a time: the one running ends before the new one starts.
    Cancel(kFire);
    // This check ends the loop: the timer below calls back here after its shot, and nothing more
    // is scheduled once the duel is over.
    if (isOver_ || !canBottleShoot_) return;
    After(kFireEvery, kFire, [this] {
        ShootWords();
        StartFiring();
    });
}

void BottleDuel::ShootWords()
{
    if (isOver_ || persons_.empty()) return;
    if (hasStageEffect_) {
        // The first shot of a stage uses up its effect. Stage 2 sends three rounds at the partners
        // who had a line, stage 3 one; other stages go on to the random pick.
        hasStageEffect_ = false;
        if (curStage_ == 2) {
            Fire(chosen_, 3);
            return;
        }
        if (curStage_ == 3) {
            Fire(chosen_, 1);
            return;
        }
    }
    std::vector<int> alive;
    for (std::size_t i = 0; i < persons_.size(); ++i) {
        if (persons_[i].IsNormal()) alive.push_back(static_cast<int>(i));
    }
    if (alive.empty()) return;
    const int pick = Mgr::GameRandom::Engine().Range(0, static_cast<int>(alive.size()));
    Fire({alive[static_cast<std::size_t>(pick)]}, 1);
}

void BottleDuel::Fire(std::vector<int> targets, int passes)
{
    // The targets travel by value, as the end of the volley clears chosen_, which may be where
    // they came from.
    FireOne(std::move(targets), passes, 0, generation_);
}

void BottleDuel::FireOne(std::vector<int> targets, int passes, std::size_t at, int generation)
{
    const std::size_t total = targets.size() * static_cast<std::size_t>(std::max(passes, 0));
    // An empty target list gives a total of 0 and returns here, before the modulo below could
    // divide by zero.
    if (at >= total) {
        chosen_.clear();
        return;
    }
    // Rounds go through the list in turn: targets 0 and 2 with three passes give 0, 2, 0, 2, 0, 2.
    const int target = targets[at % targets.size()];
    // The figures were rebuilt, or this one is gone: the rest of the volley is not fired.
    if (generation != generation_ || target < 0 || target >= static_cast<int>(persons_.size())) return;
    const Engine::Vector2 aim = persons_[static_cast<std::size_t>(target)].prePos + kPartOffset;
    Word word = MakeWord(texts_.attack ? texts_.attack() : std::string(), true, kMouth, aim);
    // kMouth.x is 0, so aim.x alone is the horizontal difference; moving the mouth sideways would
    // need it subtracted here.
    word.angleDeg = std::atan2(aim.y - kMouth.y, aim.x) * kDeg + 180.f;
    word.target = target;
    words_.push_back(std::move(word));
    After(kWordGap, kNone, [this, targets = std::move(targets), passes, at, generation]() mutable {
        FireOne(std::move(targets), passes, at + 1, generation);
    });
}

void BottleDuel::RemoveWords(int id)
{
    auto same = [id](const Word& w) { return w.id == id; };
    // Both lists take ids from one counter, so an id found among the monster's words cannot also
    // be in the other list.
    if (std::erase_if(words_, same) == 0) std::erase_if(bottleWords_, same);
}

void BottleDuel::ShootToBottle(int index)
{
    // Checks only the index. Cooldown, points and the partner's line are checked in Operate.
    if (index < 0 || index >= static_cast<int>(persons_.size())) return;
    const Engine::Vector2 start = persons_[static_cast<std::size_t>(index)].prePos + kPartOffset;
    Word word = MakeWord(kShout, false, start, bottlePos_);
    word.angleDeg = AngleTowards(start, bottlePos_);
    bottleWords_.push_back(std::move(word));
}

BottleDuel::Word BottleDuel::MakeWord(std::string text, bool fromMonster, Engine::Vector2 start, Engine::Vector2 aim)
{
    Word word;
    word.id = nextWord_++;
    word.text = std::move(text);
    word.fromMonster = fromMonster;
    word.start = start;
    word.pos = start;
    word.lastPos = start;
    word.aim = aim;
    // With a duration of 0 this shows the word at full alpha from its first frame.
    word.alpha.to = 1.f;
    return word;
}

void BottleDuel::Hurt(int index)
{
    if (index < 0 || index >= static_cast<int>(persons_.size())) return;
    Figure& figure = persons_[static_cast<std::size_t>(index)];
    // A shield takes one hit whole and breaks, even with time left on it; the figure loses no
    // point.
    if (figure.state == State::Def) {
        figure.state = State::Normal;
        figure.shieldAlpha = 0.f;
        return;
    }
    if (!figure.IsNormal()) return;
    --figure.points;
    figure.shakeLeft = kShake;
}

void BottleDuel::ShowBubble(int index, const std::string& text)
{
    Figure& figure = persons_[static_cast<std::size_t>(index)];
    figure.canShoot = false;
    figure.bubbleText = text;
    // Each figure has its own group, 100 for the first and 101 for the second, so a new line
    // cancels only that figure's timers.
    const int group = kBubble + index;
    Cancel(group);
    figure.bubble.Start(1.f, kBubbleFade);
    After(kBubbleFade + kBubbleHold, group, [this, index, group] {
        // The index needs no check here, because Start clears the timers before it replaces the
        // figures.
        persons_[static_cast<std::size_t>(index)].bubble.Start(0.f, kBubbleFade);
        After(kBubbleFade, group, [this, index] { persons_[static_cast<std::size_t>(index)].canShoot = true; });
    });
}

void BottleDuel::BottleHurt()
{
    if (isOver_) return;
    bottleShake_ = kShake;
    --curHp_;
    // Integer division marks every fourth point: at 17 left it gives 3 / 4 = 0, at 16 it gives 1
    // and stage 1 begins. A hit takes one point, so no stage is skipped.
    if ((hpLimit_ - curHp_) / kDamagePerStage > curStage_) {
        hasStageEffect_ = true;
        ++curStage_;
        ShowInfoRim();
    }
    if (curHp_ <= 0) BottleOver(true);
}

void BottleDuel::BottleOver(bool won)
{
    // The first outcome stands; later calls change nothing. The result is stored before onOver
    // runs, so the handler can read it.
    if (isOver_) return;
    isOver_ = true;
    result_ = won ? 0 : 1;
    if (onOver) onOver(won);
}

void BottleDuel::Hide(Word& word)
{
    // A second call must not restart the fade, or the word would stay longer.
    if (word.hiding) return;
    word.hiding = true;
    word.collider = false;
    word.alpha.Start(0.f, kHideFade);
}

void BottleDuel::MoveWords(std::vector<Word>& words, float dt)
{
    // By index: an arrival may end the duel or start a stage, never add to the list being walked.
    for (std::size_t i = 0; i < words.size(); ++i) {
        Word& word = words[i];
        word.alpha.Advance(dt);
        // Set even for a stopped word, so that its last step becomes zero length.
        word.lastPos = word.pos;
        if (!word.moving) continue;
        word.flown += dt;
        // The cap at 1 lands the word exactly on its aim. Halfway through the flight, t is 0.5 and
        // the word has covered just 0.125 of the way.
        const float t = std::min(word.flown / kFlight, 1.f);
        word.pos = word.start + (word.aim - word.start) * CubicIn(t);
        if (t < 1.f) continue;
        word.moving = false;
        if (word.fromMonster) {
            Hurt(word.target);
            // Checked after the hit, so the duel is lost on the arrival that takes the last
            // partner's last point.
            const bool anyLeft = std::any_of(persons_.begin(), persons_.end(), [](const Figure& f) { return f.IsNormal(); });
            if (!anyLeft) BottleOver(false);
            Hide(words[i]);
        } else {
            BottleHurt();
            Hide(words[i]);
        }
    }
}

void BottleDuel::Contacts()
{
    for (Word& mine : words_) {
        if (!mine.collider) continue;
        for (Word& theirs : bottleWords_) {
            if (!theirs.collider) continue;
            // Words fly fast at the end of their ease: the frame's way is checked in steps, so two words
            // that pass through each other between frames still meet.
            bool touch = false;
            // Both words are placed at the same fraction of the frame: 0.25, 0.5, 0.75 and 1.
            // Fraction 0 is left out, being where the previous frame ended.
            for (int step = 1; step <= kContactSteps && !touch; ++step) {
                const float f = static_cast<float>(step) / kContactSteps;
                touch = BoxesTouch(mine.lastPos + (mine.pos - mine.lastPos) * f, mine.Size(), mine.angleDeg,
                                   theirs.lastPos + (theirs.pos - theirs.lastPos) * f, theirs.Size(), theirs.angleDeg);
            }
            if (!touch) continue;
            mine.moving = false;
            theirs.moving = false;
            Hide(mine);
            Hide(theirs);
            // One word stops one opposing word; its collider is off now, so it must not go on to
            // others.
            break;
        }
    }
}

void BottleDuel::RemoveHidden(std::vector<Word>& words)
{
    // The hiding test is needed because a visible word's fade has duration 0 and would count as
    // finished.
    std::erase_if(words, [](const Word& w) { return w.hiding && w.alpha.elapsed >= w.alpha.duration; });
}

void BottleDuel::After(float seconds, int group, std::function<void()> fn)
{
    // The serial keeps timers with equal due times in the order they were added.
    timers_.push_back(Timer{now_ + seconds, group, serial_++, std::move(fn)});
}

void BottleDuel::Cancel(int group)
{
    // Timers in kNone, such as the rest of a volley, are not cancelled by group; Start clears
    // them.
    std::erase_if(timers_, [group](const Timer& t) { return t.group == group; });
}

bool BottleDuel::BoxesTouch(Engine::Vector2 a, Engine::Vector2 sizeA, float degA, Engine::Vector2 b, Engine::Vector2 sizeB,
                            float degB)
{
    // Separating axes: the two edge directions of each box.
    struct Box {
        Engine::Vector2 c;
        Engine::Vector2 u;
        Engine::Vector2 v;
        float hu;
        float hv;
    };
    auto make = [](Engine::Vector2 c, Engine::Vector2 size, float deg) {
        const float r = deg / kDeg;
        return Box{c, {std::cos(r), std::sin(r)}, {-std::sin(r), std::cos(r)}, size.x / 2.f, size.y / 2.f};
    };
    const Box boxes[2] = {make(a, sizeA, degA), make(b, sizeB, degB)};
    auto dot = [](Engine::Vector2 p, Engine::Vector2 q) { return p.x * q.x + p.y * q.y; };
    const Engine::Vector2 d = b - a;
    for (const Box& box : boxes) {
        for (const Engine::Vector2 axis : {box.u, box.v}) {
            float reach = 0.f;
            for (const Box& other : boxes) {
                // Sums the half widths of both boxes as seen along this axis. Two unturned boxes
                // 154 wide reach 77 + 77 = 154, so centres 150 apart sideways overlap on it and
                // 160 apart do not.
                reach += other.hu * std::abs(dot(other.u, axis)) + other.hv * std::abs(dot(other.v, axis));
            }
            // A gap on one axis is enough to rule out contact. Boxes whose edges just meet count
            // as touching.
            if (std::abs(dot(d, axis)) > reach) return false;
        }
    }
    return true;
}

} // namespace Halvek
