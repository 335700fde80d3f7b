#!/bin/bash
# Compares clipcore with the curl command line on loopback, served by nginx:
#   DownloadFile against `curl -o` on one 1 GiB file, and GetVideoInfo on a
#   2 MB watch page against fetching that page with curl.
# Usage: bench/engine-bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-7}
engine="$build/bench/bench_engine"
[ -x "$engine" ] || { echo "build first: $engine is missing" >&2; exit 1; }

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/clip-bench-XXXXXX")
nginx_pid=""
cleanup() {
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www" "$work/tmp"
head -c 1G /dev/urandom > "$work/www/big.bin"
{
  printf '<html><head><title>Bench clip - YouTube</title></head><body>\n'
  for _ in $(seq 12000); do
    printf '<div class="item">padding padding padding padding padding padding padding padding padding padding padding padding padding padding</div>\n'
  done
  printf '<script>var f = "a=1\\u0026amp;url_encoded_fmt_stream_map='
  for i in $(seq 40); do
    printf 'url%%3Dhttp%%253A%%252F%%252F127.0.0.1%%252Fv%%253Fid%%253D%d%%26itag%%3D18%%26sig%%3DAB%d%%2C' "$i" "$i"
  done
  printf '\\u0026amp;b=2";</script></body></html>\n'
} > "$work/www/watch.html"
printf '<html></html>\n' > "$work/www/tiny.html"

# shellcheck source=bench/nginx.sh
. "$(dirname "$0")/nginx.sh"
start_nginx "$work/www" "$work"
nginx_pid=$NGINX_PID
port=$NGINX_PORT
url="http://127.0.0.1:$port/big.bin"
page="http://127.0.0.1:$port/watch.html?v=bench"

# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"

run_pair() {  # name rounds engine-command... -- curl-command...
  local name=$1 n=$2; shift 2
  local engine_cmd=() curl_cmd=()
  while [ "$1" != "--" ]; do engine_cmd+=("$1"); shift; done
  shift; curl_cmd=("$@")
  : > "$work/$name.engine"; : > "$work/$name.curl"
  for _ in $(seq "$n"); do
    measure "${engine_cmd[@]}" >> "$work/$name.engine"; rm -f "$work/out.bin"
    measure "${curl_cmd[@]}" >> "$work/$name.curl"; rm -f "$work/out.bin"
  done
  local ew ec cw cc
  ew=$(cut -d' ' -f1 "$work/$name.engine" | median)
  ec=$(cut -d' ' -f2 "$work/$name.engine" | median)
  cw=$(cut -d' ' -f1 "$work/$name.curl" | median)
  cc=$(cut -d' ' -f2 "$work/$name.curl" | median)
  awk -v n="$name" -v r="$n" -v ew="$ew" -v ec="$ec" -v cw="$cw" -v cc="$cc" 'BEGIN {
    printf "%-9s rounds %d  clipcore wall %.3f s cpu %.3f s | curl wall %.3f s cpu %.3f s | throughput ratio %.3f  cpu ratio %.3f\n",
      n, r, ew, ec, cw, cc, cw / ew, ec / cc }'
}

echo "nginx on 127.0.0.1:$port, work files in $work"
run_pair download "$rounds" "$engine" download "$url" "$work/out.bin" 1 \
  -- curl -s -o "$work/out.bin" "$url"
run_pair startup $(( rounds * 5 )) "$engine" analyse "http://127.0.0.1:$port/tiny.html" \
  -- curl -s -o "$work/out.bin" "http://127.0.0.1:$port/tiny.html"
run_pair analyse $(( rounds * 5 )) "$engine" analyse "$page" \
  -- curl -s -o "$work/out.bin" "$page"
