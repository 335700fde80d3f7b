#!/bin/sh
# Starts the staged program, or says how to when there is no display.
set -eu
stage=$1
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start it under a virtual one:"
  echo "  xvfb-run -a $stage/bin/clipdesk"
  exit 1
fi
exec "$stage/bin/clipdesk"
