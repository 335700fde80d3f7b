#!/bin/bash
# From the browser to New Task on the screen: the host handed a message
# (as a browser starts it) with the program running and with none running
# (its start-up plus the hand-over), and Chromium's page shortcut with the
# extension loaded and the program running. Under Xvfb, nginx on
# loopback serving the page.
# Usage: bench/browser-bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
# The program's daily yt-dlp check goes to a closed port on loopback,
# never to an outside host.
export CLIP_RELEASES_BASE=http://127.0.0.1:9
build=$(realpath "$1")
rounds=${2:-10}
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
NGINX_PID="" XVFB_PID="" PROGRAM_PID="" CHROMIUM_PID=""
stop_program() {
  if [ -n "$PROGRAM_PID" ]; then
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  PROGRAM_PID=""
}
cleanup() {
  stop_program
  [ -n "$CHROMIUM_PID" ] && kill "$CHROMIUM_PID" 2>/dev/null
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  sleep 0.5
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/measure.sh"
. "$here/../tools/xvfb.sh"
start_xvfb "$work" 1600x1200
mkdir -p "$work/www" "$work/home"
echo '<html><head><title>Clip</title></head><body>clip</body></html>' \
  > "$work/www/watch.html"
. "$here/nginx.sh"
start_nginx "$work/www" "$work"
page="http://127.0.0.1:$NGINX_PORT/watch.html"
export HOME="$work/home"

host="$build/stage/bin/clipdesk-host"
manifest="$build/stage/native-messaging-hosts/chromium/com.brisko.clip_fetcher.json"
origin=$(sed -n 's/.*"\(chrome-extension:[^"]*\)".*/\1/p' "$manifest")
message="{\"type\":\"open\",\"url\":\"$page\"}"
printf "$(printf '\\%03o\\000\\000\\000' ${#message})%s" "$message" \
  > "$work/open.msg"

now() { date +%s.%N; }
seconds_since() { awk -v s="$1" -v e="$(now)" 'BEGIN { printf "%.3f\n", e - s }'; }
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_for_window() { until [ -n "$(window_named "$1")" ]; do sleep 0.005; done; }

start_program() {
  "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
  PROGRAM_PID=$!
  wait_for_window "Brisko Clip Fetcher"
  sleep 1
}

# The host's message until New Task shows, program running.
for _ in $(seq 1 "$rounds"); do
  start_program
  start=$(now)
  "$host" "$origin" < "$work/open.msg" > /dev/null
  wait_for_window "New Task"
  seconds_since "$start" >> "$work/running.times"
  stop_program
done

# No program running: the host starts it and hands over.
for _ in $(seq 1 "$rounds"); do
  start=$(now)
  "$host" "$origin" < "$work/open.msg" > /dev/null
  wait_for_window "New Task"
  seconds_since "$start" >> "$work/cold.times"
  PROGRAM_PID=$(xdotool getwindowpid "$(window_named "Brisko Clip Fetcher")")
  kill "$PROGRAM_PID"
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do sleep 0.05; done
  PROGRAM_PID=""
done

# Chromium's Alt+Shift+G on the page, program running.
mkdir -p "$work/profile/NativeMessagingHosts"
cp "$manifest" "$work/profile/NativeMessagingHosts/"
chromium --no-sandbox --no-first-run --no-default-browser-check --disable-gpu \
  --disable-background-networking --disable-component-update --disable-sync \
  --password-store=basic --user-data-dir="$work/profile" \
  --disable-features=DisableLoadExtensionCommandLineSwitch \
  --load-extension="$build/extension/chromium" "$page" >/dev/null 2>&1 &
CHROMIUM_PID=$!
wait_for_window "Clip - Chromium"
sleep 3
for _ in $(seq 1 "$rounds"); do
  start_program
  xdotool windowfocus --sync "$(window_named "Clip - Chromium")"
  sleep 0.3
  start=$(now)
  xdotool key alt+shift+g
  wait_for_window "New Task"
  seconds_since "$start" >> "$work/key.times"
  stop_program
done

echo "until New Task shows, median of $rounds (min-max):"
for kind in running cold key; do
  case $kind in
    running) what="host message, program running" ;;
    cold) what="host message, no program running" ;;
    key) what="Chromium's Alt+Shift+G, program running" ;;
  esac
  printf '  %-42s %s s (%s-%s)\n' "$what:" "$(median < "$work/$kind.times")" \
    "$(sort -g "$work/$kind.times" | head -1)" "$(sort -g "$work/$kind.times" | tail -1)"
done
