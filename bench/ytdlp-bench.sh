#!/bin/bash
# yt-dlp beside the engine and curl on loopback, served by nginx: the
# download of one 512 MiB file (wall time and CPU of the whole process
# tree), and the analysis of an HTML5 page against the engine's analysis
# of a watch page.
# Usage: bench/ytdlp-bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-3}
engine="$build/bench/bench_engine"
[ -x "$engine" ] || { echo "build first: $engine is missing" >&2; exit 1; }
ytdlp=${CLIP_YTDLP:-$(command -v yt-dlp)}

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/clip-bench-XXXXXX")
nginx_pid=""
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www"
head -c 512M /dev/urandom > "$work/www/big.mp4"
printf '<html><head><title>Bench clip</title></head><body><video><source src="big.mp4" type="video/mp4"></video></body></html>\n' \
  > "$work/www/page.html"
printf '<title>Bench - YouTube</title><script>var f = "url_encoded_fmt_stream_map=url%%3Dhttp%%253A%%252F%%252F127.0.0.1%%252Fbig.mp4%%26itag%%3D18\\u0026amp;";</script>\n' \
  > "$work/www/watch.html"

# shellcheck source=bench/nginx.sh
. "$(dirname "$0")/nginx.sh"
# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"
start_nginx "$work/www" "$work"
nginx_pid=$NGINX_PID
url="http://127.0.0.1:$NGINX_PORT"

report() {  # name command...
  local name=$1; shift
  : > "$work/$name"
  for _ in $(seq "$rounds"); do
    measure "$@" >> "$work/$name"
    rm -f "$work"/out*
  done
  printf '%-16s wall %.3f s  cpu %.3f s\n' "$name" \
    "$(cut -d' ' -f1 "$work/$name" | median)" \
    "$(cut -d' ' -f2 "$work/$name" | median)"
}

echo "nginx on 127.0.0.1:$NGINX_PORT, $("$ytdlp" --version)"
report download-engine "$engine" download "$url/big.mp4" "$work/out.mp4"
report download-curl curl -s -o "$work/out.mp4" "$url/big.mp4"
report download-ytdlp "$ytdlp" --ignore-config -q -f 0 -o "$work/out.mp4" \
  -- "$url/page.html"
report analyse-engine "$engine" analyse "$url/watch.html?v=bench"
report analyse-ytdlp "$ytdlp" --ignore-config --no-playlist -J \
  -- "$url/page.html"
