#!/bin/bash
# Playlists through the staged program under Xvfb, served by nginx on
# loopback, with yt-dlp from PATH:
#  1. a podcast feed of 5,000 episodes: yt-dlp's listing of it alone; the
#     window's answer (10 ms timer lag) while New Task's classes analyse
#     it, show the Playlist dialog and add the tasks; then `clipdesk --add`
#     of it into the running program until the 5,000 tasks are in the task
#     list (download limit 3), and the program's memory;
#  2. ten episodes of 8 MiB, each connection held to 2 MB/s: the time until
#     all ten are finished with the limit at 3 against the limit at 1.
# Usage: bench/playlist-bench.sh BUILD_DIR [EPISODES]
set -euo pipefail
export CLIP_RELEASES_BASE=http://127.0.0.1:9
build=$(realpath "$1")
episodes=${2:-5000}
program="$build/stage/bin/clipdesk"
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
NGINX_PID=""
XVFB_PID=""
PROGRAM_PID=""
cleanup() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/../tools/xvfb.sh"
start_xvfb "$work" 1600x1200
mkdir -p "$work/www/media"
head -c 8M /dev/urandom > "$work/www/media/episode.bin"
. "$here/nginx.sh"
NGINX_RATE=2m start_nginx "$work/www" "$work"
base="http://127.0.0.1:$NGINX_PORT"

# A feed of COUNT episodes, all of the one file (a query tells them apart).
make_feed() {
  local count=$1 name=$2
  {
    printf '<?xml version="1.0"?><rss version="2.0"><channel>'
    printf '<title>Bench %s</title><link>%s/</link><description>d</description>' \
      "$count" "$base"
    for i in $(seq 1 "$count"); do
      printf '<item><title>Episode %d</title><guid>e%d</guid>' "$i" "$i"
      printf '<enclosure url="%s/media/episode.bin?n=%d" type="video/mp4" length="8388608"/></item>' \
        "$base" "$i"
    done
    printf '</channel></rss>'
  } > "$work/www/$name"
}

data_of() { echo "$1/Documents/Brisko files/Brisko Clip Fetcher"; }

# A home whose download limit is LIMIT.
make_home() {
  local home=$1 limit=$2
  mkdir -p "$(data_of "$home")" "$home/out"
  printf '<?xml version="1.0"?><download-limits max-running="%d" total-bytes-per-second="0"/>\n' \
    "$limit" > "$(data_of "$home")/download-limits.xml"
}

# How many stored tasks of HOME's list match PATTERN.
count_stored() {
  local list
  list="$(data_of "$1")/ZEZOZADIRARAZ_BRSK.cfg"
  [ -f "$list" ] || { echo 0; return; }
  grep -c "$2" "$list" || true
}
count_tasks() { count_stored "$1" '<Task '; }
count_finished() { count_stored "$1" 'Process="100:Finished"'; }

start_program() {
  HOME="$1" "$program" >/dev/null 2>&1 &
  PROGRAM_PID=$!
  until xdotool search --onlyvisible --pid "$PROGRAM_PID" \
          --name '^Brisko Clip Fetcher$' >/dev/null 2>&1; do
    sleep 0.05
  done
}
stop_program() {
  kill "$PROGRAM_PID"
  wait "$PROGRAM_PID" 2>/dev/null || true
  PROGRAM_PID=""
}
now() { date +%s.%N; }
since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.2f", e - s }'; }

make_feed "$episodes" big.xml
start=$(now)
yt-dlp --ignore-config --no-playlist --flat-playlist -j "$base/big.xml" \
  > /dev/null 2>&1
echo "yt-dlp listing $episodes episodes: $(since "$start") s"

mkdir -p "$work/window"
HOME="$work/window" "$build/bench-gui/bin/bench_playlist_window" \
  "$base/big.xml" "$work/window"

make_home "$work/big" 3
start_program "$work/big"
start=$(now)
HOME="$work/big" "$program" --add "$base/big.xml" --folder "$work/big/out"
until [ "$(count_tasks "$work/big")" -ge "$episodes" ]; do sleep 0.05; done
echo "--add of $episodes episodes until all are stored: $(since "$start") s"
echo "  resident memory with $episodes tasks: $(awk '/^VmRSS/ { printf "%.1f MiB", $2 / 1024 }' "/proc/$PROGRAM_PID/status")"
stop_program

make_feed 10 ten.xml
for limit in 3 1; do
  make_home "$work/ten$limit" "$limit"
  start_program "$work/ten$limit"
  start=$(now)
  HOME="$work/ten$limit" "$program" --add "$base/ten.xml" \
    --folder "$work/ten$limit/out"
  until [ "$(count_finished "$work/ten$limit")" -ge 10 ]; do sleep 0.2; done
  took=$(since "$start")
  echo "ten episodes of 8 MiB at 2 MB/s a connection, limit $limit: $took s" \
    "($(awk -v t="$took" 'BEGIN { printf "%.1f", 80 / t }') MiB/s)"
  stop_program
done
