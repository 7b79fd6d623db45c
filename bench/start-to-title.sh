#!/usr/bin/env bash
# Times the game's start in a window, from the exec to the first frame that shows the title's health
# notice, and takes the peak memory (max RSS) of each run. Without a display it runs itself on a virtual
# one (engine/testing/run-on-virtual-display.sh). The sound device is probed as on a player's machine
# (SDL_AUDIODRIVER is cleared), so a machine without a sound card pays its probe where the game pays it.
#
#   bench/start-to-title.sh [--headless] [HALVEK] [RUNS]     (default build/release/halvek, 10 runs)
#
# With --headless the game starts without a window (`halvek --headless`), on no display.
#
# Prints one line per run (ms to the title, max RSS in MB) and the mean and median of each. The title is
# the moment the script's `wait-for` sees the notice, which the game logs as "script done" with a
# millisecond time stamp; the exec time is taken by this script just before the game starts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=()
if [ "${1:-}" = --headless ]; then
  mode=(--headless)
  shift
fi
exe=${1:-$here/build/release/halvek}
runs=${2:-10}
if [ ${#mode[@]} -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${HALVEK_START_BENCH_DISPLAY:-}" ]; then
  exec env HALVEK_START_BENCH_DISPLAY=1 "$here/engine/testing/run-on-virtual-display.sh" -s 1280x1024x24 "$0" "$exe" "$runs"
fi

work=$(mktemp -d -t halvek-start.XXXXXX)
trap 'rm -rf "$work"' EXIT
printf 'wait-for /TitleScene/HealthTip 10s\n' >"$work/title.txt"

starts=()
peaks=()
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  t0=$(date +%s%3N)
  env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 /usr/bin/time -f '%M' -o "$work/rss" \
    "$exe" "${mode[@]}" --data-dir "$data" --script "$work/title.txt" >"$work/out" 2>&1 || {
    echo "run $run failed:" >&2
    cat "$work/out" >&2
    exit 1
  }
  stamp=$(grep -m1 'script done' "$data/log.txt" | cut -d' ' -f1)
  t1=$(date -d "$stamp" +%s%3N)
  start=$((t1 - t0))
  peak=$(($(cat "$work/rss") / 1024))
  echo "run $run: start to title $start ms, max RSS $peak MB"
  starts+=("$start")
  peaks+=("$peak")
done

summary() {
  printf '%s\n' "${@:2}" | sort -n | awk -v what="$1" '{ v[NR] = $1; s += $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
          printf "%s: mean %.1f, median %.1f, min %d, max %d (%d runs)\n", what, s / NR, m, v[1], v[NR], NR }'
}
summary "start to title (ms)" "${starts[@]}"
summary "max RSS (MB)" "${peaks[@]}"
