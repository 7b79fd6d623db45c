#!/usr/bin/env bash
# Builds Halvek with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, then checks the
# default content, builds the fuzz targets with clang and runs each for a few seconds; last, builds
# everything once more as Release with warnings as errors (the optimizer finds warnings the Debug build
# does not) and runs that build's tests too, all but the window tests (the sanitizer build has run
# those). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build/asan "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DHALVEK_SANITIZE=ON -DHALVEK_WERROR=ON >/dev/null
cmake --build build/asan -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build/asan && ctest --output-on-failure -j "$(nproc)" --timeout 600)
build/asan/halvek --check-content --content content
# The fuzz targets build with clang, which rejects code gcc takes; a few seconds each also catch a quick
# crash in the save readers.
tools/fuzz.sh 5
cmake -S . -B build/release-check "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DHALVEK_SANITIZE=OFF -DHALVEK_WERROR=ON >/dev/null
cmake --build build/release-check -j "$(nproc)"
# A release build leaves the developer switches out, and its timing differs: its tests run as well.
(cd build/release-check && ctest --output-on-failure -j "$(nproc)" --timeout 600 -E 'Windowed|InAWindow')
