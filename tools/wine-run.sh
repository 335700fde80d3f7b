#!/bin/sh
# Runs a cross-built Windows program under Wine: the emulator of the
# Windows build's tests.
#   tools/wine-run.sh PREFIX DLL_FOLDER PROGRAM [ARGUMENTS...]
# PREFIX is the Wine prefix (made on first use), DLL_FOLDER is searched for
# the program's DLLs.
set -eu
export WINEPREFIX="$1" WINEPATH="$2"
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
# Made with a home inside it: Wine links the user's folders to HOME's.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX/home"
  HOME="$WINEPREFIX/home" /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
fi
# Debian's wine starts its server with no persistence: every program would
# boot the prefix's services anew, and one that starts while the server
# winds down after the last is killed before it prints a line. A server
# that stays a minute serves programs run one after another. The services
# live as long as it does, so they are started here, holding none of the
# caller's output open (ctest waits for its pipes to close).
if /usr/lib/wine/wineserver64 -p60 </dev/null >/dev/null 2>&1; then
  /usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
fi
exec /usr/lib/wine/wine64 "$@"
