#!/bin/bash
# Serves one video from the fixture program and lets the C consumer fetch it.
#   run_c_consumer.sh FIXTURE_PROGRAM [RUNNER...] CONSUMER
# A cross-built consumer runs through its runner (Wine).
set -euo pipefail
fixture=$1
shift
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/content/videos/cvid" "$work/out"
printf 'Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac' > "$work/content/videos/cvid/title.txt"
head -c 300000 /dev/urandom > "$work/content/videos/cvid/18.mp4"

"$fixture" --content "$work/content" > "$work/server.out" &
server=$!
for _ in $(seq 100); do
  grep -q listening "$work/server.out" 2>/dev/null && break
  sleep 0.05
done
base=$(sed -n 's/^listening on //p' "$work/server.out")

"$@" "$base/watch?v=cvid" "$work/out" 2> "$work/trace.txt"
cmp "$work/content/videos/cvid/18.mp4" "$work/out/Café 日本.mp4"
echo "C consumer downloaded a byte-identical stream"
