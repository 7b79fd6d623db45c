/*
 * Keeps the arithmetic and the clock of the interrogation apart from its display. The free
 * functions hold no state: they work out a try's difficulty, the needle's place and the hit test,
 * and pick conversations against a list of started ids. PressureGame uses the first group as a
 * small state machine: Start opens a try, Confirm stops the needle and begins a pause, and Advance
 * runs that pause down to the next try or to the verdict. Hooks report each step as it happens.
 */
#include "challenges/ReasoningRules.h"

#include "data/mgr/GameMgr.h"

#include <algorithm>
#include <cmath>

namespace Halvek::ReasoningRules {

namespace {

bool Started(const std::vector<int>& started, int id)
{
    return std::find(started.begin(), started.end(), id) != started.end();
}

} // namespace

PressureLevel LevelFor(int triesLeft)
{
    PressureLevel level;
    // The count includes the try about to be played, so it runs 3, 2, 1; with 3 the width is 435 -
    // 85 = 350.
    level.zoneWidth = 145.f * static_cast<float>(triesLeft) - 85.f;
    level.speed = static_cast<float>(kPressureTries - triesLeft) * 0.2f + 0.5f;
    return level;
}

float SweepSeconds(float speed)
{
    return speed > 0.f ? 1.f / speed : 2.f;
}

float NeedleValue(float elapsed, float sweepSeconds)
{
    if (sweepSeconds <= 0.f || elapsed <= 0.f) return 0.f;
    // One cycle is two sweeps, there and back: 1.5 sweeps after the start the phase is 1.5 and the
    // needle is at 0.5 on its way back.
    const float phase = std::fmod(elapsed / sweepSeconds, 2.f);
    return phase <= 1.f ? phase : 2.f - phase;
}

bool IsHit(float value, float zoneX, float zoneWidth)
{
    const float half = kTrackLength / 2.f;
    // The zone's edges are turned into slider values: centre 0 and width 350 give 250 / 850 to 600
    // / 850, about 0.29 to 0.71.
    return value >= (zoneX + half - zoneWidth / 2.f) / kTrackLength && value <= (zoneX + half + zoneWidth / 2.f) / kTrackLength;
}

bool PressureSucceeded(int hits)
{
    return hits > 1;
}

int AccusedIndex(int selected, int suspectCount)
{
    if (suspectCount <= 0) return -1;
    return selected >= 0 && selected < suspectCount ? selected : 0;
}

const Config::ReasoningDialogData* PickNormalDialog(const Config::ReasoningNpcData* record, const std::vector<int>& started)
{
    if (record == nullptr) return nullptr;
    std::vector<const Config::ReasoningDialogData*> left;
    for (const Config::ReasoningDialogData& dialog : record->NormalDialog) {
        // The pointers lead into the record's own list, so the result is good only as long as that
        // list stays unchanged.
        if (!Started(started, dialog.Id)) left.push_back(&dialog);
    }
    return left.empty() ? nullptr : Mgr::GameMgr::GetRandData(left);
}

bool HasSomethingToReveal(const Config::ReasoningNpcData* record, const std::vector<int>& started)
{
    if (record == nullptr) return true;
    bool anyInfo = false;
    for (const Config::ReasoningDialogData& dialog : record->NormalDialog) {
        if (!dialog.HasInfo) continue;
        anyInfo = true;
        if (!Started(started, dialog.Id)) return true;
    }
    return !anyInfo;
}

// --- the pressure game ------------------------------------------------------------------------------

void PressureGame::Start(float zoneX, Hooks hooks)
{
    hooks_ = std::move(hooks);
    zoneX_ = zoneX;
    triesLeft_ = kPressureTries;
    hits_ = 0;
    running_ = true;
    over_ = false;
    pauseLeft_ = 0.f;
    BeginTry();
    chatterIn_ = kChatterPeriod;
    if (hooks_.onChatter) hooks_.onChatter();
}

void PressureGame::BeginTry()
{
    level_ = LevelFor(triesLeft_);
    needleTime_ = 0.f;
    needle_ = 0.f;
    needleMoving_ = true;
    canConfirm_ = true;
    if (hooks_.onLevel) hooks_.onLevel(level_);
}

void PressureGame::Advance(float dt)
{
    if (!running_) return;
    if (needleMoving_) {
        needleTime_ += dt;
        needle_ = NeedleValue(needleTime_, SweepSeconds(level_.speed));
    }
    chatterIn_ -= dt;
    // A long frame can owe several lines, and a hook may abort the game between two of them.
    while (running_ && chatterIn_ <= 0.f) {
        chatterIn_ += kChatterPeriod;
        if (hooks_.onChatter) hooks_.onChatter();
    }
    if (pauseLeft_ <= 0.f) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0.f) return;
    pauseLeft_ = 0.f;
    if (triesLeft_ <= 0) {
        // The state is final before the hook runs, so a hook that asks Running or Over gets the
        // finished answer.
        running_ = false;
        over_ = true;
        canConfirm_ = true;
        if (hooks_.onOver) hooks_.onOver(PressureSucceeded(hits_));
        return;
    }
    BeginTry();
}

std::optional<bool> PressureGame::Confirm()
{
    if (!CanConfirm()) return std::nullopt;
    canConfirm_ = false;
    --triesLeft_;
    needleMoving_ = false;
    // The level is still that of the try just played, although the count has dropped; BeginTry
    // alone replaces it.
    const bool hit = IsHit(needle_, zoneX_, level_.zoneWidth);
    if (hit) ++hits_;
    pauseLeft_ = kPauseAfterStop;
    if (hooks_.onStop) hooks_.onStop(hit);
    return hit;
}

void PressureGame::Abort()
{
    running_ = false;
    needleMoving_ = false;
    pauseLeft_ = 0.f;
}

} // namespace Halvek::ReasoningRules
