#!/bin/sh
# Takes the pictures in docs/ from the staged program on a virtual display:
# the main window with a task in every state, the New Task dialog after an
# analysis, the Subscriptions page after the start-up check, a feed's
# playlist with the episodes downloaded before, the settings (Downloads,
# Proxy and Unattended pages), the About
# box, the window grown, in roomy and compact rows, the title bar's mark
# of what is done once all are done, desktop notifications (dunst on a
# D-Bus session of its own: a download finished, a copied link offered),
# and the focus ring on a toolbar button.
# At SCALE 2 (GDK_SCALE) the pictures are named NAME@2x.png; with
# LOOK=high-contrast the desktop asks for high contrast (GTK's HighContrast
# theme) and they are named NAME-high-contrast.png. Needs Xvfb, xdotool,
# dbus-daemon, dunst and xclip.
#   [SCALE=1|2] [LOOK=standard|high-contrast] tools/take-screenshots.sh \
#     [BUILD_DIR] [OUT_DIR]
set -eu
# The program's daily yt-dlp check goes to a closed port on loopback,
# never to an outside host.
export CLIP_RELEASES_BASE=http://127.0.0.1:9
build=$(cd "${1:-build}" && pwd)
out=$(mkdir -p "${2:-docs}" && cd "${2:-docs}" && pwd)
scale=${SCALE:-1}
suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
if [ "${LOOK:-standard}" = high-contrast ]; then
  export GTK_THEME=HighContrast
  suffix="-high-contrast$suffix"
fi
work=$(mktemp -d)
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" $((1024 * scale))x$((700 * scale))
pids="$pids $XVFB_PID"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null &
pids="$pids $!"
for _ in $(seq 50); do [ -s "$work/bus" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS
cat > "$work/dunstrc" <<INI
[global]
scale = $scale
font = DejaVu Sans 9
origin = top-right
offset = 20x20
frame_width = 1
frame_color = "#d6dce5"
corner_radius = 8
[urgency_low]
background = "#f4f6f9"
foreground = "#212934"
timeout = 6
[urgency_normal]
background = "#f4f6f9"
foreground = "#212934"
timeout = 6
INI
dunst -config "$work/dunstrc" >/dev/null 2>&1 &
pids="$pids $!"

# Videos of the fixture service: a title and one stream each.
for video in lake1:"Mountain lake at dawn" city2:"City at night" \
             concert3:"Old concert" cooking4:"Cooking lesson"; do
  id=${video%%:*}
  mkdir -p "$work/content/videos/$id"
  printf '%s' "${video#*:}" > "$work/content/videos/$id/title.txt"
  head -c 30000000 /dev/urandom > "$work/content/videos/$id/18.mp4"
done
port=$((20000 + $$ % 20000))
# A podcast feed of four episodes; three were downloaded before.
mkdir -p "$work/content/files/media"
{
  printf '<?xml version="1.0"?><rss version="2.0"><channel>'
  printf '<title>Harbour Podcast</title><link>http://127.0.0.1:%s/</link>' "$port"
  printf '<description>d</description>'
  for n in 1 2 3 4; do
    head -c 20000 /dev/urandom > "$work/content/files/media/h$n.mp3"
    printf '<item><title>Harbour talk %s</title><guid>h%s</guid>' "$n" "$n"
    printf '<enclosure url="http://127.0.0.1:%s/media/h%s.mp3" type="audio/mpeg" length="20000"/></item>' \
      "$port" "$n"
  done
  printf '</channel></rss>'
} > "$work/content/files/feed.xml"
"$build/tools/clip-fixture-server" --port "$port" --content "$work/content" \
  >/dev/null &
pids="$pids $!"
sleep 0.5
base="http://127.0.0.1:$port"
stream() { echo "$base/videoplayback?id=$1&amp;itag=18$2&amp;signature=SIG0123"; }

home="$work/home"
data="$home/Documents/Brisko files/Brisko Clip Fetcher"
output="$home/Documents/Brisko/Brisko Clip Fetcher"
mkdir -p "$data" "$output"
# Two browsers for the settings' line: Firefox connected, Chromium not.
mkdir -p "$home/.mozilla/firefox" "$home/.mozilla/native-messaging-hosts" \
  "$home/.config/chromium"
"$build/tools/clip-host-manifests" firefox "$build/stage/bin/clipdesk-host" \
  "$home/.mozilla/native-messaging-hosts/com.brisko.clip_fetcher.json"
head -c 14000000 /dev/urandom > "$output/City at night [640x360].mp4"
cat > "$data/ZEZOZADIRARAZ_BRSK.cfg" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<video-info>
<Output last-output-dir="$output"/>
<Task Url="$(stream lake1 '&amp;rate=300000')" Name="Mountain lake at dawn" Process="" Output="$output" Type=" [640x360]" Suffix=".mp4"/>
<Task Url="$(stream city2 '')" Name="City at night" Process="46:13.4MB / 28.6MB" Output="$output" Type=" [640x360]" Suffix=".mp4"/>
<Task Url="$(stream concert3 '&amp;status=503')" Name="Old concert" Process="" Output="$output" Type=" [320x240]" Suffix=".flv"/>
<Task Url="$(stream cooking4 '')" Name="Cooking lesson" Process="100:Finished" Output="$output" Type=" [640x360]" Suffix=".mp4"/>
</video-info>
XML
printf 'generic h1\ngeneric h2\ngeneric h3\n' > "$data/download-archive.txt"
# Copied links are offered (the last picture).
printf '{"watch-clipboard": true}' > "$data/unattended.json"
# Checked at start-up: the feed has nothing new, the gone one fails; the
# paused one keeps its last result.
cat > "$data/subscriptions.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<subscriptions version="1" check-every-hours="6">
 <subscription id="s1" address="$base/feed.xml" title="Harbour Podcast" folder="$output/Harbour Podcast" quality="audio" listed="1" last-check="$(($(date +%s) - 7200))" result="1 new"><known>generic h1</known><known>generic h2</known><known>generic h3</known><known>generic h4</known></subscription>
 <subscription id="s2" address="$base/cooking.xml" title="Cooking lessons" folder="$output/Cooking lessons" quality="720p" paused="1" listed="1" last-check="$(($(date +%s) - 86400))" result="2 new"/>
 <subscription id="s3" address="$base/gone.xml" title="Old concerts" folder="$output/Old concerts" quality="best" listed="1" last-check="$(($(date +%s) - 90000))" result="nothing new"/>
</subscriptions>
XML

GDK_SCALE=$scale HOME="$home" "$build/stage/bin/clipdesk" >/dev/null 2>&1 &
pids="$pids $!"
window() {
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.2
  done
  echo "no window $1" >&2
  exit 1
}
origin() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^\([XY]\)=/\1=/p'; }
# Offsets and sizes below are in layout units, origins in screen pixels.
click() {
  xdotool mousemove $(($1 + $3 * scale)) $(($2 + $4 * scale)) \
    sleep 0.3 click 1 sleep 0.5
}
point() { xdotool mousemove $(($1 + $3 * scale)) $(($2 + $4 * scale)); }
shot() {
  "$build/tools/clip-screenshot" "$out/$1$suffix.png" $(($2 + $4 * scale)) \
    $(($3 + $5 * scale)) $(($6 * scale)) $(($7 * scale))
}

main=$(window "Brisko Clip Fetcher")
eval "$(origin "$main")"
mx=$X my=$Y
sleep 1
# A click on a row's status icon starts it: the list starts at (10, 156),
# rows are 50 pixels high below the filter bar and the header, about 72.
click "$mx" "$my" 32 $((156 + 72 + 25))
click "$mx" "$my" 32 $((156 + 72 + 125))
sleep 9
point "$mx" "$my" 600 470
sleep 1.5
shot main-window "$mx" "$my" 0 0 660 520

click "$mx" "$my" 68 90
dialog=$(window "New Task")
eval "$(origin "$dialog")"
click "$X" "$Y" 180 65
xdotool type --delay 10 "$base/watch?v=lake1"
click "$X" "$Y" 365 65
sleep 2
point "$X" "$Y" 400 150
sleep 0.5
shot new-task "$X" "$Y" -20 -20 490 340
xdotool key Escape
sleep 1

# The sources were checked 15 s after the start.
sleep 4
click "$mx" "$my" 222 134
sleep 1
point "$mx" "$my" 600 40
shot subscriptions "$mx" "$my" 0 0 660 520
click "$mx" "$my" 80 134

click "$mx" "$my" 68 90
dialog=$(window "New Task")
eval "$(origin "$dialog")"
click "$X" "$Y" 180 65
xdotool type --delay 10 "$base/feed.xml"
click "$X" "$Y" 365 65
playlist=$(window "Playlist")
eval "$(origin "$playlist")"
click "$X" "$Y" 310 42
point "$X" "$Y" 440 20
sleep 0.5
shot playlist "$X" "$Y" -20 -20 490 450
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 1

click "$mx" "$my" $((430 + 23 + 13)) $((12 + 13))
dialog=$(window "Settings")
eval "$(origin "$dialog")"
proxyX=$X proxyY=$Y
# Downloads, the first page: downloads at once and the total speed.
click "$X" "$Y" 350 98
xdotool key ctrl+a type --delay 10 "3"
click "$X" "$Y" 350 126
xdotool key ctrl+a type --delay 10 "2048"
point "$X" "$Y" 600 300
sleep 0.5
shot settings "$X" "$Y" -20 -20 660 440
# Ctrl+Tab to the Proxy page.
xdotool key ctrl+Tab
click "$X" "$Y" 400 130
xdotool type --delay 10 "127.0.0.1"
click "$X" "$Y" 400 158
xdotool type --delay 10 "3128"
click "$X" "$Y" 400 214
xdotool type --delay 10 "secret"
point "$X" "$Y" 600 300
sleep 0.5
shot proxy "$X" "$Y" -20 -20 660 440
# The last page, Unattended, by a click in the page list.
click "$X" "$Y" 80 198
point "$X" "$Y" 600 300
sleep 0.5
shot settings-unattended "$X" "$Y" -20 -20 660 440
click "$X" "$Y" 80 60
sleep 0.3
click "$proxyX" "$proxyY" 230 190
options=$(window "Download Options")
eval "$(origin "$options")"
click "$X" "$Y" 60 192
click "$X" "$Y" 200 192
point "$X" "$Y" 440 240
sleep 0.5
shot options "$X" "$Y" -20 -20 490 450
xdotool key Escape
sleep 1
xdotool key Escape
sleep 1

click "$mx" "$my" $((430 + 67 + 13)) $((12 + 13))
sleep 0.5
shot help-menu "$mx" "$my" 330 0 420 230
xdotool key a
about=$(window "About")
eval "$(origin "$about")"
sleep 0.5
shot about "$X" "$Y" -20 -20 460 330
click "$X" "$Y" 375 254
sleep 0.5

# City at night continues from 46 % without a limit and finishes at once:
# the desktop tells of it in the screen's top right corner.
click "$mx" "$my" 32 $((156 + 72 + 75))
sleep 2
shot notification 0 0 $((1024 - 380)) 0 380 80

# The keyboard's way: from the list, Tab comes round to the title bar's
# Settings and on to the toolbar's Download.
click "$mx" "$my" 300 $((156 + 72 + 175))
point "$mx" "$my" 600 470
for _ in 1 2 3 4 5 6 7; do xdotool key Tab sleep 0.2; done
sleep 0.5
shot focus-ring "$mx" "$my" 0 50 660 106

# Grown, the face stretches and the list shows more rows and columns.
xdotool windowmove "$main" 0 0 windowsize "$main" $((1000 * scale)) \
  $((690 * scale))
sleep 1.5
shot main-window-large 0 0 0 0 1000 690

# Compact rows, from the header's menu (its last item): more tasks shown.
point 0 0 300 200
xdotool sleep 0.3 click 3 sleep 0.7 key Up sleep 0.3 key Return
sleep 1
shot main-window-compact 0 0 0 0 1000 690

# Quit the Program once all are done, from the Help menu (its mnemonics):
# the title bar marks it.
click 0 0 $((430 + 67 + 13 + 340)) $((12 + 13))
xdotool sleep 0.5 key n sleep 0.5 key q
sleep 1
shot title-when-done 0 0 0 0 1000 50

# A video link copied in another program is offered.
printf '%s' "https://media.example.com/films/harbour-lights.mp4" |
  xclip -selection clipboard >/dev/null 2>&1
sleep 2
shot clipboard-offer 0 0 $((1024 - 380)) 0 380 80
echo "pictures in $out"
