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
exec /usr/lib/wine/wine64 "$@"
