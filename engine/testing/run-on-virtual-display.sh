#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and exits with the command's status.
#
# Starts Xvfb on the first free display number from 99 on, with a fresh cookie, and waits until the
# server itself says it accepts clients (-displayfd) before the command starts. A number that another
# server holds (its lock file, or its sockets, even without a lock file here) makes Xvfb stop, and the
# next number is tried. When the command fails, the display's own log is printed after it, so that a
# window that could not be opened says why. Exits 125 when no display could be started.
#
# The server runs with -noreset: by default Xvfb resets itself when its last client goes, and a command
# that lets go of the display after one window and opens the next would then find no display.
#
#   run-on-virtual-display.sh [-s WxHxD] command [args...]
set -uo pipefail

screen="1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  screen="$2"
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [-s WxHxD] command [args...]" >&2
  exit 2
fi
for tool in Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "virtual display: $tool is not installed" >&2
    exit 125
  fi
done

dir=$(mktemp -d -t halvek-display.XXXXXX) || exit 125
server=
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
  fi
}
trap 'stop_server; rm -rf "$dir"' EXIT
trap 'exit 130' INT TERM

auth="$dir/Xauthority"
log="$dir/Xvfb.log"
: >"$auth"
cookie=$(mcookie 2>/dev/null || od -An -N16 -tx1 /dev/urandom | tr -d ' \n')

display=
for number in $(seq 99 199); do
  [ -e "/tmp/.X$number-lock" ] && continue
  xauth -f "$auth" add ":$number" . "$cookie" >/dev/null 2>&1
  : >"$dir/ready"
  echo "--- Xvfb :$number" >>"$log"
  Xvfb ":$number" -screen 0 "$screen" -nolisten tcp -noreset -auth "$auth" -displayfd 3 3>"$dir/ready" >>"$log" 2>&1 &
  server=$!
  # The server writes its number once it listens; it stops at once when the number is taken.
  for _ in $(seq 1 300); do
    if [ -s "$dir/ready" ]; then
      display=$number
      break 2
    fi
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  stop_server
done

if [ -z "$display" ]; then
  echo "virtual display: Xvfb did not start; its log:" >&2
  cat "$log" >&2
  exit 125
fi

DISPLAY=":$display" XAUTHORITY="$auth" "$@"
status=$?
if [ $status -ne 0 ]; then
  echo "virtual display :$display, the command exited with $status; the display's log:" >&2
  cat "$log" >&2
fi
exit $status
