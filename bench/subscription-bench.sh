#!/bin/bash
# A check of a followed podcast feed of EPISODES episodes (default 5,000),
# NEW of them (default 10) not seen before, served by nginx on loopback and
# listed by yt-dlp from PATH, in the real classes under Xvfb: the time
# until the new episodes' tasks are queued, the window's timer lag
# meanwhile, and the memory.
# Usage: bench/subscription-bench.sh BUILD_DIR [EPISODES] [NEW]
set -euo pipefail
export CLIP_RELEASES_BASE=http://127.0.0.1:9
build=$(realpath "$1")
episodes=${2:-5000}
new=${3:-10}
bench="$build/bench-gui/bin/bench_subscription_check"
[ -x "$bench" ] || { echo "build first: $bench is missing" >&2; exit 1; }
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
start_xvfb "$work" 1024x768
mkdir -p "$work/www/media" "$work/home" "$work/out"
head -c 1M /dev/urandom > "$work/www/media/episode.bin"
. "$here/nginx.sh"
start_nginx "$work/www" "$work"
base="http://127.0.0.1:$NGINX_PORT"
{
  printf '<?xml version="1.0"?><rss version="2.0"><channel>'
  printf '<title>Bench %s</title><link>%s/</link><description>d</description>' \
    "$episodes" "$base"
  for i in $(seq 1 "$episodes"); do
    printf '<item><title>Episode %d</title><guid>e%d</guid>' "$i" "$i"
    printf '<enclosure url="%s/media/episode.bin?n=%d" type="audio/mpeg" length="1048576"/></item>' \
      "$base" "$i"
  done
  printf '</channel></rss>'
} > "$work/www/feed.xml"
for run in 1 2 3; do
  rm -rf "$work/out" && mkdir -p "$work/out"
  echo "run $run:"
  HOME="$work/home" "$bench" "$base/feed.xml" "$episodes" "$new" "$work/out"
done
