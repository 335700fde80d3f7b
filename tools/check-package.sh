#!/bin/sh
# Installs the Debian package, starts the installed program on a virtual
# display until its window shows, closes it, removes the package and checks
# that nothing of it stays behind. Run as root.
#   tools/check-package.sh PACKAGE.deb
set -eu
# The program's daily yt-dlp check goes to a closed port on loopback,
# never to an outside host.
export CLIP_RELEASES_BASE=http://127.0.0.1:9
package=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
prefix=/opt/brisko-clip-fetcher
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

apt-get install -y -qq "$package" >/dev/null
test -x "$prefix/bin/clipdesk"
test -f /usr/share/applications/brisko-clip-fetcher.desktop
test -f /usr/share/icons/hicolor/128x128/apps/brisko-clip-fetcher.png
grep -q "^Exec=$prefix/bin/clipdesk %u$" \
  /usr/share/applications/brisko-clip-fetcher.desktop

# The browsers find the installed host, and it answers the extension.
manifests="/etc/chromium/native-messaging-hosts/com.brisko.clip_fetcher.json
/etc/opt/chrome/native-messaging-hosts/com.brisko.clip_fetcher.json
/usr/lib/mozilla/native-messaging-hosts/com.brisko.clip_fetcher.json"
for manifest in $manifests; do
  grep -q "\"path\": \"$prefix/bin/clipdesk-host\"" "$manifest"
done
origin=$(sed -n 's/.*"\(chrome-extension:[^"]*\)".*/\1/p' \
  /etc/chromium/native-messaging-hosts/com.brisko.clip_fetcher.json)
printf '\020\000\000\000{"type":"hello"}' |
  HOME="$home" "$prefix/bin/clipdesk-host" "$origin" | grep -q '"ok":true'

HOME="$home" xvfb-run -a sh -c '
  "$1/bin/clipdesk" &
  pid=$!
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name "^Brisko Clip Fetcher\$" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "the installed program showed no window"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The title bar close button.
  xdotool mousemove $((X + 633)) $((Y + 25)) sleep 0.3 click 1
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || exit 0
    sleep 0.2
  done
  echo "the installed program did not close"
  exit 1
' check "$prefix"

apt-get remove -y -qq brisko-clip-fetcher >/dev/null
leftovers=
for manifest in $manifests; do [ -e "$manifest" ] && leftovers=yes; done
if [ -e "$prefix" ] || [ -e /usr/share/applications/brisko-clip-fetcher.desktop ] ||
   [ -n "$leftovers" ]; then
  echo "files stayed behind after removal"
  exit 1
fi
echo "package installs, starts, closes and removes cleanly"
