#!/bin/sh
# The installer under Wine, silent, in a prefix of its own: the installed
# tree is the stage, with a Start menu entry and an entry among the
# installed programs; the uninstaller takes all of it away again but a
# file the user put beside the program.
#   installer_test.sh INSTALLER STAGE VERSION
set -eu
installer=$1 stage=$2 version=$3
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX/home"
HOME="$WINEPREFIX/home" $wine wineboot -i >/dev/null 2>&1

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\BriskoClipFetcher'
hosts='HKLM\Software\Google\Chrome\NativeMessagingHosts\com.brisko.clip_fetcher
HKLM\Software\Chromium\NativeMessagingHosts\com.brisko.clip_fetcher
HKLM\Software\Microsoft\Edge\NativeMessagingHosts\com.brisko.clip_fetcher
HKLM\Software\Mozilla\NativeMessagingHosts\com.brisko.clip_fetcher'
program_dir="$WINEPREFIX/drive_c/Program Files/Brisko Clip Fetcher"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Brisko Clip Fetcher"

$wine "$installer" /S || fail "the installer ended with $?"
diff -r -x Uninstall.exe "$stage" "$program_dir" ||
  fail "the installed tree differs from the stage"
[ -f "$program_dir/Uninstall.exe" ] || fail "no uninstaller"
[ -f "$menu/Brisko Clip Fetcher.lnk" ] || fail "no Start menu entry"
[ -f "$menu/Uninstall Brisko Clip Fetcher.lnk" ] ||
  fail "no uninstaller in the Start menu"
$wine reg query "$key" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
  fail "no entry among the installed programs"
# Each browser's registration names the manifest beside the host, and the
# manifest names the host relative to itself.
echo "$hosts" | while read -r host; do
  manifest=$($wine reg query "$host" /ve 2>/dev/null |
    sed -n 's/.*REG_SZ *//p' | tr -d '\r')
  case $host in
    *Mozilla*) family=firefox ;;
    *) family=chromium ;;
  esac
  [ "$manifest" = "C:\Program Files\Brisko Clip Fetcher\bin\com.brisko.clip_fetcher.$family.json" ] ||
    fail "$host names \"$manifest\""
done
grep -q '"path": "clipdesk-host.exe"' \
  "$program_dir/bin/com.brisko.clip_fetcher.chromium.json" ||
  fail "the manifest does not name the host beside it"

# Its size in KiB: about that of the installed files.
size=$($wine reg query "$key" /v EstimatedSize 2>/dev/null |
  sed -n 's/.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p' | tr -d '\r')
expected=$(du -sk "$program_dir" | cut -f1)
[ -n "$size" ] && [ $((0x$size * 10 > expected * 9)) = 1 ] &&
  [ $((0x$size * 10 < expected * 11)) = 1 ] ||
  fail "size among the installed programs: 0x$size KiB, files $expected KiB"

echo "the user's" >"$program_dir/yt-dlp.exe"
# It runs from a copy of itself, so that it can remove its own file: the
# checks wait for every program of the prefix to end.
$wine "$program_dir/Uninstall.exe" /S || fail "the uninstaller ended with $?"
/usr/lib/wine/wineserver -w
[ "$(ls "$program_dir")" = "yt-dlp.exe" ] ||
  fail "left after uninstalling: $(ls "$program_dir")"
[ ! -e "$menu" ] || fail "the Start menu entry is left"
if $wine reg query "$key" >/dev/null 2>&1; then
  fail "the entry among the installed programs is left"
fi
echo "$hosts" | while read -r host; do
  if $wine reg query "$host" >/dev/null 2>&1; then
    fail "the registration $host is left"
  fi
done
echo "installed and uninstalled"
