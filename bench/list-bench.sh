#!/bin/bash
# Twenty downloads at full speed from nginx on loopback in the real
# download list (under Xvfb when there is no display), against twenty curl
# processes fetching the same files at once. With "ytdlp", the list's tasks
# are yt-dlp tasks reading an HTML5 page per file, their files through the
# engine; with "ytdlp-alone", yt-dlp downloads them by itself.
# Usage: [NGINX_RATE=8m] bench/list-bench.sh BUILD_DIR [COUNT] [MIB_PER_FILE]
#   [ytdlp|ytdlp-alone]
set -euo pipefail
build=$(realpath "$1")
count=${2:-20}
mib=${3:-100}
mode=${4:-}
here=$(dirname "$(realpath "$0")")
base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/clip-list-bench-XXXXXX")
NGINX_PID=""
trap '[ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/www" "$work/out" "$work/curl"
head -c "${mib}M" /dev/urandom > "$work/www/file0.bin"
for i in $(seq 1 $((count - 1))); do ln "$work/www/file0.bin" "$work/www/file$i.bin"; done
for i in $(seq 0 $((count - 1))); do
  printf '<html><head><title>file%d</title></head><body><video><source src="file%d.bin" type="video/mp4"></video></body></html>\n' \
    "$i" "$i" > "$work/www/page$i.html"
done
. "$here/nginx.sh"
start_nginx "$work/www" "$work"
url="http://127.0.0.1:$NGINX_PORT"

HOME="$work" "$here/../tools/with-display.sh" \
  "$build/bench-gui/bin/bench_download_list" "$url" "$count" $((mib * 1048576)) "$work/out" $mode 2>/dev/null
rm -f "$work"/out/*.bin

start=$(date +%s.%N)
pids=()
for i in $(seq 0 $((count - 1))); do
  curl -s -o "$work/curl/file$i.bin" "$url/file$i.bin" &
  pids+=($!)
done
wait "${pids[@]}"
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v n="$count" -v m="$mib" 'BEGIN {
  printf "curl, %d processes at once: %.2f s, %.1f MiB/s\n", n, e - s, n * m / (e - s) }'
