#!/usr/bin/env bash
# Builds Halvek (release) and starts it. Extra arguments go to the game, e.g. ./play.sh --data-dir /tmp/h
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
[ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DHALVEK_BENCH=OFF >/dev/null
cmake --build build/release --target halvek -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running headless for 600 frames; the last frame is written to halvek-last-frame.png"
  exec build/release/halvek --headless --frames 600 --screenshot halvek-last-frame.png "$@"
fi
exec build/release/halvek "$@"
