#!/usr/bin/env bash
# Fuzzes the save files with libFuzzer for a bounded time, each target in turn:
#   fuzz_save     the container, gzip and binary-format readers
#   fuzz_savemap  the game's mapping of the three saves (read, write, read again) and the save inspector
#   fuzz_mailstore  the online-service client's mail store "mail.bytes" (read, write, read again)
#   tools/fuzz.sh [SECONDS] [TARGET...]      default 60 seconds per target, every target
# Needs clang (CC=clang CXX=clang++ are set here); test.sh runs it for a few seconds per target. Crashes, leaks and slow inputs are written to
# build/fuzz/findings/<target>/; each target's corpus grows in build/fuzz/corpus/<target>/ and is reused
# by the next run.
set -euo pipefail

seconds="${1:-60}"
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=(fuzz_save fuzz_savemap fuzz_mailstore); fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHALVEK_FUZZ=ON -DHALVEK_SANITIZE=ON -DHALVEK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  # -rss_limit_mb and -malloc_limit_mb make unbounded memory a finding; -timeout makes a hang one.
  "$build/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -max_len=100000 -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "$root/tools/fuzz/seeds"
done
