#!/bin/sh
# Starts the staged program; until the window program exists, says so.
set -eu
stage=$1
if [ ! -x "$stage/bin/clipdesk" ]; then
  echo "Built the engine into $stage/lib/libclipcore.so."
  echo "The window program clipdesk comes later; nothing to start yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Start it under a virtual one:"
  echo "  xvfb-run -a $stage/bin/clipdesk"
  exit 1
fi
exec "$stage/bin/clipdesk"
