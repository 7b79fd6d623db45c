/*
 * Replaces the game's random sources with scripted ones, so a test decides the outcome of each
 * draw and can check which ranges were asked for. Queue values on ScopedRandom's two members
 * before running the code under test.
 */
#pragma once

#include "data/mgr/RandomSource.h"
#include "data/mgr/ResMgr.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Halvek::Testing {

// Hands out queued values; an empty queue answers the minimum.
class ScriptedRandom : public Mgr::RandomSource {
public:
    std::deque<int> ints;
    std::deque<float> floats;
    std::vector<std::pair<int, int>> intCalls;
    std::vector<std::pair<float, float>> floatCalls;

    int Range(int minInclusive, int maxExclusive) override
    {
        intCalls.emplace_back(minInclusive, maxExclusive);
        if (ints.empty()) {
            return minInclusive;
        }
        // Queued values are returned as they are, without a range check, so the test must queue
        // ones that fit the call.
        const int value = ints.front();
        ints.pop_front();
        return value;
    }
    float Range(float minInclusive, float maxInclusive) override
    {
        floatCalls.emplace_back(minInclusive, maxInclusive);
        if (floats.empty()) {
            return minInclusive;
        }
        const float value = floats.front();
        floats.pop_front();
        return value;
    }
};

// Installs scripted sources for the engine and shared random for one test.
class ScopedRandom {
public:
    ScopedRandom()
    {
        Mgr::GameRandom::SetEngine(&engine);
        Mgr::GameRandom::SetShared(&shared);
    }
    ~ScopedRandom()
    {
        // Clears the sources rather than restoring earlier ones, so scopes must not be nested.
        Mgr::GameRandom::SetEngine(nullptr);
        Mgr::GameRandom::SetShared(nullptr);
    }
    ScriptedRandom engine;
    ScriptedRandom shared;
};

} // namespace Halvek::Testing
