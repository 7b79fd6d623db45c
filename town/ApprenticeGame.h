#pragma once

#include <string>

namespace Halvek {

namespace Mgr {
class RandomSource;
}

// The rules of the apprentice's leaf game apart from the widgets: the catch count toward seven golden
// leaves, the seconds of play, when leaves still come, and the one retry of an opening. The panel drives
// them on the scaled game clock.
class ApprenticeGame {
public:
    static constexpr int kCountdownFrom = 3;
    static constexpr int kPlaySeconds = 17;
    // Leaves come once a second while more seconds than this are left.
    static constexpr int kLeavesUntil = 3;
    static constexpr int kGoal = 7;
    // The bar is full from this count on.
    static constexpr int kBarFull = 6;
    static constexpr int kRetries = 1;

    // An opening: one retry again.
    void Open() { retriesLeft_ = kRetries; }
    // A new round from `beginLeafCount` (the player's head start), 17 seconds left, not over.
    void Reset(int beginLeafCount);

    // A caught leaf: +1 golden, -1 plain, never below 0. True when the round is on and the count has
    // passed 6: the caller ends it won. The count changes after the end too.
    bool Catch(int n);
    // One second of play passed (none once the round is over): true when it was the last one and the
    // caller ends the round lost.
    bool Tick();
    // Ends the round once; false (nothing changes) when it is over already.
    bool End(bool won);

    bool IsOver() const { return over_; }
    bool IsWon() const { return won_; }
    int Count() const { return count_; }
    int SecondsLeft() const { return seconds_; }
    bool LeavesGoOn() const { return !over_ && seconds_ > kLeavesUntil; }

    // What the count shows: "n/7", and the bar's fill, full from 6.
    std::string CountText() const { return std::to_string(count_) + "/" + std::to_string(kGoal); }
    float BarFill() const;
    // Whether progress mark `i` (from 0) shows finished.
    bool MarkFinished(int i) const { return i < count_; }

    // A tap on the finished round: leave (won, or no retry left) or offer the retry.
    bool OffersRetry() const { return over_ && !won_ && retriesLeft_ > 0; }
    void SpendRetry()
    {
        if (retriesLeft_ > 0) --retriesLeft_;
    }
    int RetriesLeft() const { return retriesLeft_; }

private:
    int count_ = 0;
    int seconds_ = kPlaySeconds;
    bool over_ = false;
    bool won_ = false;
    int retriesLeft_ = kRetries;
};

// Which leaf falls next: two or three golden ones (drawn anew after each plain one), then a plain one;
// the first leaf is golden.
class LeafSchedule {
public:
    explicit LeafSchedule(Mgr::RandomSource& random);
    // True for a plain leaf.
    bool NextIsPlain();
    // Where a leaf starts across the play area: a whole x from -205 to 379.
    static int DrawX(Mgr::RandomSource& random);
    static constexpr int kMinX = -205;
    static constexpr int kMaxX = 379;
    static constexpr float kStartY = 735.f;

private:
    Mgr::RandomSource& random_;
    int goldenLeft_ = 0;
};

} // namespace Halvek
