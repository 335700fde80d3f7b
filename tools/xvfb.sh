# Starts a virtual display for the benchmarks and screenshots. Source it,
# then: start_xvfb WORKDIR SIZE; it sets DISPLAY and XVFB_PID once the
# server answers, on a display number the server picked as free.
start_xvfb() {
  local work=$1 size=$2
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp \
    3>"$work/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(cat "$work/display")"
}
