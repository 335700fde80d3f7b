#!/bin/bash
# Several connections per file, side by side with aria2c and curl: one file
# on nginx on loopback, first with nginx's limit_rate a connection (the
# engine and `aria2c -x N -s N -k 1M` with each number of connections,
# curl with its one, taken in turn each round), then unlimited (the engine
# with 1 and 4 connections, aria2c, curl). Prints the medians of wall time,
# throughput and CPU seconds.
# Usage: [RATE=2m] [SIZE=256M] [CONNECTIONS="1 4 8 16"] \
#   bench/ranges-bench.sh BUILD_DIR [ROUNDS]   (1 unless given; five times
#   as many unlimited)
set -euo pipefail
build=$(realpath "$1")
rounds=${2:-1}
rate=${RATE:-2m}
connections=${CONNECTIONS:-1 4 8 16}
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

mkdir -p "$work/www" "$work/times"
head -c "${SIZE:-256M}" /dev/urandom > "$work/www/big.bin"
size=$(stat -c %s "$work/www/big.bin")

# shellcheck source=bench/nginx.sh
. "$(dirname "$0")/nginx.sh"
# shellcheck source=bench/measure.sh
. "$(dirname "$0")/measure.sh"
NGINX_RATE=$rate start_nginx "$work/www" "$work/limited"
limited=$NGINX_PID
limited_url="http://127.0.0.1:$NGINX_PORT/big.bin"
NGINX_RATE=0 start_nginx "$work/www" "$work/unlimited"
unlimited=$NGINX_PID
unlimited_url="http://127.0.0.1:$NGINX_PORT/big.bin"

# once name command...: one run, its times kept under name, its file checked.
once() {
  local name=$1; shift
  rm -f "$work/out.bin" "$work/out.bin.ctl" "$work/out.bin.aria2"
  measure "$@" >> "$work/times/$name"
  cmp -s "$work/out.bin" "$work/www/big.bin" || { echo "$name: file differs" >&2; exit 1; }
}

# report name...: the medians of wall and CPU time of each, and MB/s.
report() {
  local name wall cpu
  for name in "$@"; do
    wall=$(cut -d' ' -f1 "$work/times/$name" | median)
    cpu=$(cut -d' ' -f2 "$work/times/$name" | median)
    awk -v n="$name" -v w="$wall" -v c="$cpu" -v s="$size" 'BEGIN {
      printf "%-22s wall %7.2f s  %7.2f MB/s  cpu %6.2f s\n", n, w, s / w / 1e6, c }'
  done
}

aria() {  # connections url
  aria2c -q -x "$1" -s "$1" -k 1M --file-allocation=none --allow-overwrite=true \
    -d "$work" -o out.bin "$2"
}

echo "limit_rate $rate a connection, $size bytes, $rounds rounds each"
names=()
for n in $connections; do names+=("clipcore $n" "aria2c -x $n"); done
for _ in $(seq "$rounds"); do
  for n in $connections; do
    once "clipcore $n" "$engine" download "$limited_url" "$work/out.bin" "$n"
    once "aria2c -x $n" aria "$n" "$limited_url"
  done
done
report "${names[@]}"
if [ -z "${CONNECTIONS:-}" ]; then
  once "curl limited" curl -s -o "$work/out.bin" "$limited_url"
  report "curl limited"
fi

echo "unlimited, $(( rounds * 5 )) rounds each"
for _ in $(seq $(( rounds * 5 ))); do
  once "clipcore 1 unlimited" "$engine" download "$unlimited_url" "$work/out.bin" 1
  once "clipcore 4 unlimited" "$engine" download "$unlimited_url" "$work/out.bin" 4
  once "aria2c -x 4 unlimited" aria 4 "$unlimited_url"
  once "curl unlimited" curl -s -o "$work/out.bin" "$unlimited_url"
done
report "clipcore 1 unlimited" "clipcore 4 unlimited" "aria2c -x 4 unlimited" \
  "curl unlimited"
