#!/bin/bash
# Ten downloads at once from nginx on loopback under a shared total speed
# limit (20 MB/s unless given): the total they reach and how evenly it is
# shared (the slowest against the fastest download).
# Usage: bench/limit-bench.sh BUILD_DIR [TOTAL_BYTES_PER_SECOND] [SECONDS]
set -euo pipefail
build=$(realpath "$1")
total=${2:-20971520}
seconds=${3:-10}
engine="$build/bench/bench_engine"
[ -x "$engine" ] || { echo "build first: $engine is missing" >&2; exit 1; }
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
NGINX_PID=""
cleanup() {
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/www" "$work/out"
# Larger than a download can receive in the time, so that none ends early.
head -c 100M /dev/urandom > "$work/www/file.bin"
. "$here/nginx.sh"
NGINX_RATE=0 start_nginx "$work/www" "$work"
"$engine" shared "http://127.0.0.1:$NGINX_PORT/file.bin" "$work/out" 10 \
  "$total" "$seconds" 2>/dev/null
