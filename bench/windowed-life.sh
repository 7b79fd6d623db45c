#!/usr/bin/env bash
# The peak memory of one whole life played in a window: the Release game, as a player starts it, in a
# real window (on a virtual display when there is none), plays bench/one-life.txt (written by
# bench_LifeScript: the title, the begin page, the hub, the talents and the whole journey to the end of
# the life and back to the hub, 185 taps over 39,171 frames on the fixed clock) with its seed and with
# local settings that keep answers from outside out of the life. The sound device is probed as on a
# player's machine (SDL_AUDIODRIVER is cleared).
#
#   bench/windowed-life.sh [HALVEK] [RUNS]     (default build/release/halvek, 3 runs)
#
# Per run it prints the peak resident memory of the game's process (max RSS, as the kernel counts it:
# /usr/bin/time's %M) and, from the sample of /proc/PID/status and /proc/PID/smaps with the most resident
# memory (taken every 50 ms), how that peak splits: anonymous memory (the heap, malloc's other arenas,
# thread stacks), shared memory (the X server's shared pictures), and pages of mapped files (the
# executable, its shared libraries, fonts), the largest mapped files named; then the mean and median of
# the peaks.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$here/build/release/halvek}
runs=${2:-3}
if [ -z "${DISPLAY:-}" ] && [ -z "${HALVEK_LIFE_BENCH_DISPLAY:-}" ]; then
  exec env HALVEK_LIFE_BENCH_DISPLAY=1 "$here/engine/testing/run-on-virtual-display.sh" -s 1280x1024x24 "$0" "$exe" "$runs"
fi

work=$(mktemp -d -t halvek-life.XXXXXX)
trap 'rm -rf "$work"' EXIT
script="$here/bench/one-life.txt"
seed=$(sed -n 's/.*play it with --seed \([0-9]*\).*/\1/p' "$script")
sed -n '3s/^# //p' "$script" >"$work/settings.json"

field() { awk -v k="$1:" '$1 == k { print $2 }' "$2"; }
peaks=()
for run in $(seq 1 "$runs"); do
  data="$work/data$run"
  env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 /usr/bin/time -f '%M' -o "$work/rss" \
    "$exe" --data-dir "$data" --settings "$work/settings.json" --seed "$seed" --script "$script" >"$work/out" 2>&1 &
  timer=$!
  game=""
  best=0
  while kill -0 "$timer" 2>/dev/null; do
    [ -n "$game" ] || game=$(pgrep -P "$timer" || true)
    if [ -n "$game" ] && rss=$(field VmRSS "/proc/$game/status" 2>/dev/null) && [ -n "$rss" ] && [ "$rss" -gt "$best" ]; then
      best=$rss
      cp "/proc/$game/status" "$work/peak.status" 2>/dev/null || true
      cp "/proc/$game/smaps" "$work/peak.smaps" 2>/dev/null || true
    fi
    sleep 0.05
  done
  wait "$timer" || {
    echo "run $run failed:" >&2
    tail -5 "$work/out" >&2
    exit 1
  }
  grep -q 'script done' "$data/log.txt" || {
    echo "run $run did not play the whole script" >&2
    exit 1
  }
  peak=$(($(cat "$work/rss") / 1024))
  mb() { echo $((${1:-0} / 1024)); }
  echo "run $run: max RSS $peak MB; at the largest sample ($(mb "$best") MB): anonymous $(mb "$(field RssAnon "$work/peak.status")") MB" \
    "(heap $(mb "$(awk '/^[0-9a-f]+-/ { heap = ($6 == "[heap]") } /^Rss:/ && heap { s += $2 } END { print s + 0 }' "$work/peak.smaps")") MB)," \
    "shared $(mb "$(field RssShmem "$work/peak.status")") MB, mapped files $(mb "$(field RssFile "$work/peak.status")") MB"
  awk '/^[0-9a-f]+-/ { name = $6 } /^Rss:/ && name ~ /^\// && name !~ /^\/SYSV/ { r[name] += $2 }
       END { for (n in r) if (r[n] >= 1024) printf "    %6.1f MB  %s\n", r[n] / 1024, n }' "$work/peak.smaps" | sort -rn | head -6
  peaks+=("$peak")
done

printf '%s\n' "${peaks[@]}" | sort -n | awk '{ v[NR] = $1; s += $1 }
  END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
        printf "max RSS (MB): mean %.1f, median %.1f, min %d, max %d (%d runs)\n", s / NR, m, v[1], v[NR], NR }'
