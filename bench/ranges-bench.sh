#!/bin/bash
# Several connections per file, side by side with aria2c and curl: one
# 256 MiB file on nginx on loopback, first with nginx's limit_rate of
# 2 MiB/s a connection (the engine and `aria2c -x N -s N -k 1M` with 1, 4, 8
# and 16 connections, curl with its one), then unlimited (the engine with 1
# and 4 connections, curl). Prints wall time, throughput and CPU seconds.
# Usage: bench/ranges-bench.sh BUILD_DIR [ROUNDS]   (1 unless given; five
# times as many unlimited)
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-1}
engine="$build/bench/bench_engine"
[ -x "$engine" ] || { echo "build first: $engine is missing" >&2; exit 1; }
command -v aria2c > /dev/null || { echo "aria2c is missing" >&2; exit 1; }

base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
work=$(mktemp -d "$base/clip-ranges-XXXXXX")
limited="" unlimited=""
cleanup() {
  for pid in $limited $unlimited; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www"
head -c 256M /dev/urandom > "$work/www/big.bin"
size=$(stat -c %s "$work/www/big.bin")

# shellcheck source=bench/nginx.sh
. "$(dirname "$0")/nginx.sh"
# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"
NGINX_RATE=2m start_nginx "$work/www" "$work/limited"
limited=$NGINX_PID
limited_url="http://127.0.0.1:$NGINX_PORT/big.bin"
NGINX_RATE=0 start_nginx "$work/www" "$work/unlimited"
unlimited=$NGINX_PID
unlimited_url="http://127.0.0.1:$NGINX_PORT/big.bin"

# name rounds command...: the medians of wall and CPU time, and MB/s.
run() {
  local name=$1 n=$2; shift 2
  : > "$work/times"
  for _ in $(seq "$n"); do
    rm -f "$work/out.bin" "$work/out.bin.ctl" "$work/out.bin.aria2"
    measure "$@" >> "$work/times"
    cmp -s "$work/out.bin" "$work/www/big.bin" || { echo "$name: file differs" >&2; exit 1; }
  done
  local wall cpu
  wall=$(cut -d' ' -f1 "$work/times" | median)
  cpu=$(cut -d' ' -f2 "$work/times" | median)
  awk -v n="$name" -v w="$wall" -v c="$cpu" -v s="$size" 'BEGIN {
    printf "%-22s wall %7.2f s  %7.2f MB/s  cpu %6.2f s\n", n, w, s / w / 1e6, c }'
}

aria() {  # connections url
  aria2c -q -x "$1" -s "$1" -k 1M --file-allocation=none --allow-overwrite=true \
    -d "$work" -o out.bin "$2"
}

echo "limit_rate 2m a connection, $rounds rounds each"
for n in 1 4 8 16; do
  run "clipcore $n" "$rounds" "$engine" download "$limited_url" "$work/out.bin" "$n"
  run "aria2c -x $n" "$rounds" aria "$n" "$limited_url"
done
run "curl" 1 curl -s -o "$work/out.bin" "$limited_url"

echo "unlimited, $(( rounds * 5 )) rounds each"
run "clipcore 1" $(( rounds * 5 )) "$engine" download "$unlimited_url" "$work/out.bin" 1
run "clipcore 4" $(( rounds * 5 )) "$engine" download "$unlimited_url" "$work/out.bin" 4
run "aria2c -x 4" $(( rounds * 5 )) aria 4 "$unlimited_url"
run "curl" $(( rounds * 5 )) curl -s -o "$work/out.bin" "$unlimited_url"
