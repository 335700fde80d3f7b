#!/bin/bash
# Starts the Windows program under Wine on a virtual display, in a Wine
# prefix of its own, and takes a picture of its main window.
#   tools/windows-screenshot.sh [WINDOWS_BUILD_DIR] [HOST_BUILD_DIR] [FILE]
set -euo pipefail
windows=$(realpath "${1:-build-windows}")
host=$(realpath "${2:-build}")
file=$(realpath "${3:-docs/windows-main-window.png}")
work=$(mktemp -d)
cleanup() {
  WINEPREFIX="$work/wine" /usr/lib/wine/wineserver -k 2>/dev/null || true
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 1024x700
export WINEPREFIX=$work/wine WINEDEBUG=-all
/usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
/usr/lib/wine/wine64 "$windows/stage/bin/clipdesk.exe" >/dev/null 2>&1 &
for _ in $(seq 120); do
  id=$( (xdotool search --onlyvisible --name '^Brisko Clip Fetcher$' \
    2>/dev/null || true) | head -1)
  [ -n "$id" ] && break
  sleep 0.5
done
[ -n "$id" ] || { echo "no main window under Wine" >&2; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$id")"
"$host/tools/clip-screenshot" "$file" "$X" "$Y" "$WIDTH" "$HEIGHT"
echo "$file"
