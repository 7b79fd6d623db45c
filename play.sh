#!/usr/bin/env bash
# Builds Halvek (release) and its save tool, then starts the game. Extra arguments go to the game, e.g.
#   ./play.sh --data-dir /tmp/h
#   ./play.sh --headless --script walk.txt
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
[ -f build/release/CMakeCache.txt ] || cmake -S . -B build/release "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DHALVEK_BENCH=OFF >/dev/null
cmake --build build/release --target halvek halvek-save -j "$(nproc)"
echo "Built build/release/halvek and the save tool build/release/halvek-save"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ "$#" -eq 0 ]; then
    echo "No display found: running headless for 600 frames; the last frame is written to halvek-last-frame.png"
    exec build/release/halvek --headless --frames 600 --screenshot halvek-last-frame.png
  fi
  printf 'No display found: running build/release/halvek --headless'
  printf ' %q' "$@"
  printf '\n'
  exec build/release/halvek --headless "$@"
fi
exec build/release/halvek "$@"
