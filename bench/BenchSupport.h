#pragma once

// Helpers of the benches that time the game against a peer program.

#include "engine/testing/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace Halvek::Bench {

// The benches' peers are optional: an empty path when the program is not installed.
using Engine::Testing::FindProgram;

// Wall time of one call of f, averaged over `rounds` calls.
template <typename F>
double MicrosecondsPerRound(int rounds, F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / rounds;
}

} // namespace Halvek::Bench
