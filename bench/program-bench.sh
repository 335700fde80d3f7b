#!/bin/bash
# Start-up of the staged program until its main window is on the screen,
# with 10, 1,000 and 10,000 stored tasks, and its
# resident memory idle and with twenty downloads running (nginx on loopback, each
# download throttled so that all twenty run at once); then start-up and
# memory at 200 % (GDK_SCALE=2) against 100 %; and how long a later start
# takes to hand over to the running one. Under Xvfb.
# Usage: bench/program-bench.sh BUILD_DIR [ROUNDS] [startup]
# (with "startup", only the start-ups by the number of stored tasks)
set -euo pipefail
# The program's daily yt-dlp check goes to a closed port on loopback,
# never to an outside host.
export CLIP_RELEASES_BASE=http://127.0.0.1:9
build=$(realpath "$1")
rounds=${2:-7}
only_startup=${3:-}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
NGINX_PID=""
XVFB_PID=""
cleanup() {
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/../tools/xvfb.sh"
start_xvfb "$work" 2048x1400

mkdir -p "$work/www"
head -c 200M /dev/urandom > "$work/www/file.bin"
. "$here/nginx.sh"
NGINX_RATE=2m start_nginx "$work/www" "$work"
url="http://127.0.0.1:$NGINX_PORT/file.bin"

# A home whose task list holds COUNT tasks.
make_home() {
  local home=$1 count=$2 process=$3
  local data="$home/Documents/Brisko files/Brisko Clip Fetcher"
  mkdir -p "$data" "$home/out"
  {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<video-info>\n'
    printf '<Output last-output-dir="%s"/>\n' "$home/out"
    for i in $(seq 1 "$count"); do
      printf '<Task Url="%s?n=%d" Name="Clip %d" Process="%s" Output="%s" Type="640x360 mp4" Suffix=".mp4"/>\n' \
        "$url" "$i" "$i" "$process" "$home/out"
    done
    printf '</video-info>\n'
  } > "$data/ZEZOZADIRARAZ_BRSK.cfg"
}

window_of() {
  xdotool search --onlyvisible --pid "$1" --name '^Brisko Clip Fetcher$' 2>/dev/null | head -1
}

# Seconds from the start of the process to its visible main window; fails
# when the process ends before its window shows.
startup_once() {
  local home=$1 scale=$2 start pid
  start=$(date +%s.%N)
  GDK_SCALE=$scale HOME="$home" "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(window_of $pid)" ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    # Polling without a pause fills the server's client slots.
    sleep 0.01
  done
  local end
  end=$(date +%s.%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }'
}

# With xdotool polling, GTK now and then fails to open the display (about
# one start in thirty here, never without the polling): such a start is
# tried again.
startup() {
  for _ in 1 2 3; do startup_once "$1" "${2:-1}" && return; done
  echo "clipdesk ended before its window showed, three times" >&2
  exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# The first start of each gives its tasks their ids; the rounds measure
# the starts after it.
homes="10 1000 10000"
for count in 0 $homes; do
  make_home "$work/h$count" "$count" "100:Finished"
  startup "$work/h$count" > /dev/null
done
for _ in $(seq 1 "$rounds"); do
  for count in $homes; do startup "$work/h$count" >> "$work/h$count.times"; done
done
echo "start-up until the window shows, median of $rounds:"
fewest=$(median < "$work/h10.times")
for count in $homes; do
  took=$(median < "$work/h$count.times")
  awk -v n="$count" -v a="$fewest" -v b="$took" \
    'BEGIN { printf "  %6d stored tasks: %.3f s (%.2f x 10)\n", n, b, b / a }'
done
[ "$only_startup" = startup ] && exit 0

# A second click on the icon while the program runs: the later start hands
# its command line to the first and ends. Seconds until it has ended.
HOME="$work/h0" "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
first=$!
until [ -n "$(window_of $first)" ]; do sleep 0.05; done
for _ in $(seq 1 "$rounds"); do
  start=$(date +%s.%N)
  HOME="$work/h0" "$build/stage/bin/clipdesk" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", e - s }' \
    >> "$work/handover.times"
done
kill "$first"
wait "$first" 2>/dev/null || true
echo "a later start handing over to the running one, until it ends:" \
  "$(median < "$work/handover.times") s (median of $rounds)"

rss() { awk '/^VmRSS/ { printf "%.1f MiB\n", $2 / 1024 }' "/proc/$1/status"; }

# Twenty restored tasks, paused; Ctrl+A and the toolbar's Download start
# them all. nginx sends each at 2 MB/s, so that they keep running.
make_home "$work/twenty" 20 ""
HOME="$work/twenty" "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
pid=$!
until [ -n "$(window_of $pid)" ]; do sleep 0.05; done
sleep 2
echo "resident memory:"
echo "  idle, 20 stored tasks: $(rss $pid)"
eval "$(xdotool getwindowgeometry --shell "$(window_of $pid)")"
xdotool mousemove $((X + 250)) $((Y + 156 + 32 + 25)) click 1 sleep 0.3 key ctrl+a sleep 0.3
xdotool mousemove $((X + 10 + 114 + 56)) $((Y + 50 + 18 + 22)) click 1
sleep 4
running=$(ls "$work/twenty/out" | wc -l)
echo "  with $running downloads running: $(rss $pid)"
kill "$pid"
wait "$pid" 2>/dev/null || true

# The same program at 200 %: the pictures drawn at twice the size. The
# scales take turns, so that a slower spell of the machine hits both.
echo "by screen scale, empty task list (start-up: median of $rounds):"
for _ in $(seq 1 "$rounds"); do
  for scale in 1 2; do
    startup "$work/h0" "$scale" >> "$work/scale$scale.times"
  done
done
for scale in 1 2; do
  GDK_SCALE=$scale HOME="$work/h0" "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(window_of $pid)" ]; do sleep 0.05; done
  sleep 2
  echo "  ${scale}x: start-up $(median < "$work/scale$scale.times") s, idle $(rss $pid)"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
