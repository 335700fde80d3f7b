#!/bin/sh
# Notes that a stage of the build and tests has ended, with the seconds
# since the note before, when CLIP_STAGE_TIMES names the notes' file (CI
# sets it and prints them all at its end).
#   tools/stage-time.sh NAME
[ -n "${CLIP_STAGE_TIMES:-}" ] || exit 0
now=$(date +%s)
last=$(tail -n 1 "$CLIP_STAGE_TIMES" 2>/dev/null | cut -d' ' -f2)
took=$((now - ${last:-$now}))
echo "$1 $now $took" >> "$CLIP_STAGE_TIMES"
echo "== $1 took $took s"
