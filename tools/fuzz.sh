#!/usr/bin/env bash
# Fuzzes the save-file readers (container, gzip, binary format) with libFuzzer for a bounded time.
#   tools/fuzz.sh [SECONDS]      default 60
# Crashes, leaks and slow inputs are written to build/fuzz/findings/; the corpus grows in
# build/fuzz/corpus/ and is reused by the next run.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHALVEK_FUZZ=ON -DHALVEK_SANITIZE=ON -DHALVEK_BENCH=OFF >/dev/null
cmake --build "$build" -j 6 --target fuzz_save

mkdir -p "$build/corpus" "$build/findings"
# -rss_limit_mb and -malloc_limit_mb make unbounded memory a finding; -timeout makes a hang one.
"$build/fuzz_save" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=512 \
  -max_len=65536 -artifact_prefix="$build/findings/" "$build/corpus" "$root/tools/fuzz/seeds"
