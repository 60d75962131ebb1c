#!/usr/bin/env bash
# The real program window under a virtual display:
#   desktop_window.sh PATH/TO/tavoline-pos
# Opens the program, checks the window "Tavoline POS" (size, minimum size), keeps a screenshot in
# tests/e2e/output/ and checks it is not blank, runs desktop-host-check (built beside the program)
# for the served page, the command bridge and refused navigation, closes the window and expects
# exit code 0; then starts it again with its start held in the preparation of the database (a test
# hook) and expects the window to paint, to answer the desktop's ping and to close meanwhile; then
# expects exit code 101 when no display can be opened.
set -euo pipefail

die() {
  echo "desktop_window: FAIL: $*" >&2
  exit 1
}

app=${1:-}
[[ -n "$app" && -x "$app" ]] || die "usage: desktop_window.sh PATH/TO/tavoline-pos"
app=$(cd "$(dirname "$app")" && pwd)/$(basename "$app")
check=$(dirname "$app")/desktop-host-check
[[ -x "$check" ]] || die "desktop-host-check is not built beside $app"
for tool in Xvfb xwininfo xprop import identify timeout; do
  command -v "$tool" >/dev/null || die "$tool is not installed (scripts/install-deps)"
done
output=$(cd "$(dirname "$0")" && pwd)/output
mkdir -p "$output"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private home, so the program's data and the web view's storage start empty and stay here.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CACHE_HOME=$work/home/cache
export XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/runtime
# No session bus or accessibility bus to find under a bare X server.
export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 GDK_BACKEND=x11
unset WAYLAND_DISPLAY

# Xvfb picks a free display number itself and writes it to fd 3. Without -noreset the server
# starts over whenever its last client leaves (xwininfo below, the program when its window
# closes) and refuses whoever connects in that moment: the next client failed with "cannot open
# the display" in busy full runs.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || die "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
  sleep 0.1
done
[[ -s "$work/display" ]] || die "Xvfb did not report its display"
export DISPLAY=":$(head -1 "$work/display")"
# The number can come before the server takes clients; a busy machine showed the gap.
ready=""
for _ in $(seq 100); do
  xwininfo -root >/dev/null 2>&1 && ready=yes && break
  sleep 0.1
done
[[ -n "$ready" ]] || die "Xvfb on $DISPLAY did not take a client: $(tail -3 "$work/xvfb.log")"

# ---- the program's window ---------------------------------------------------------------------
# Twice in busy full runs the fresh server refused the program's first connection although it had
# just answered xwininfo; a second start then opened normally. Only that refusal earns a retry.
start_window() {
  "$app" >"$work/app.log" 2>&1 &
  app_pid=$!
  window=""
  for _ in $(seq 150); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      app_pid=""
      return 1
    fi
    window=$(xwininfo -name "Tavoline POS" 2>/dev/null | awk '/Window id:/ {print $4}') || true
    [[ -n "$window" ]] && return 0
    sleep 0.1
  done
  return 0
}
if ! start_window; then
  grep -q "the display could not be opened" "$work/app.log" && xwininfo -root >/dev/null 2>&1 ||
    die "the program ended before its window opened: $(cat "$work/app.log")"
  echo "desktop_window: the display refused the first start ($(cat "$work/app.log")); starting again"
  sleep 1
  start_window || die "the program ended before its window opened: $(cat "$work/app.log")" \
    "(server log: $(tail -5 "$work/xvfb.log"))"
fi
[[ -n "$window" ]] || die "no window \"Tavoline POS\" appeared"
echo "desktop_window: window $window on $DISPLAY"

geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[[ "$width" == 1280 && "$height" == 820 ]] || die "the window is ${width}x${height}, not 1280x820"
xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 960 by 640" ||
  die "the window's minimum size is not 960x640: $(xprop -id "$window" WM_NORMAL_HINTS)"
echo "desktop_window: ok: 1280x820, at least 960x640"

# The page draws after the web view's process has started: wait for more than one colour.
shot=$output/desktop_window.png
colours=0
for _ in $(seq 100); do
  if import -window "$window" "$shot" 2>/dev/null; then
    colours=$(identify -format '%k' "$shot")
    ((colours > 1)) && break
  fi
  sleep 0.2
done
((colours > 1)) || die "the window stayed blank (screenshot $shot)"
echo "desktop_window: ok: screenshot $shot shows $colours colours"

"$check" --close-window "$window" || die "could not ask the window to close"
status=0
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && die "the program did not end when its window was closed"
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || die "the program ended with $status after its window was closed: $(cat "$work/app.log")"
echo "desktop_window: ok: closing the window ends the program with 0"

# ---- a long start: the window paints and answers while the database is prepared ---------------
# The hook holds the start before it touches the data folder, as a long upgrade would hold it, for
# far longer than these checks take: the database file appears only once it is over.
slow_data=$work/home/slow-data
export XDG_DATA_HOME=$slow_data TAVOLINE_TEST_SLOW_START_MS=600000
start_window || die "the program ended before its window opened: $(cat "$work/app.log")"
unset TAVOLINE_TEST_SLOW_START_MS
export XDG_DATA_HOME=$work/home/data
[[ -n "$window" ]] || die "no window \"Tavoline POS\" appeared during a long start"
shot=$output/desktop_window_long_start.png
colours=0
for _ in $(seq 100); do
  if import -window "$window" "$shot" 2>/dev/null; then
    colours=$(identify -format '%k' "$shot")
    ((colours > 1)) && break
  fi
  sleep 0.2
done
((colours > 1)) || die "the window stayed blank during a long start (screenshot $shot)"
"$check" --ping-window "$window" || die "the window did not answer the desktop during a long start"
[[ ! -e "$slow_data/com.tavoline.pos/laundry.db" ]] ||
  die "the start was over before the checks: they did not run during it"
echo "desktop_window: ok: during a long start the window paints ($colours colours) and answers"
"$check" --close-window "$window" || die "could not ask the window to close"
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && die "the program did not end when its window was closed during a long start"
status=0
wait "$app_pid" || status=$?
app_pid=""
((status == 0)) || die "the program ended with $status after its window was closed during a long start"
echo "desktop_window: ok: closing the window during a long start ends the program with 0"

# ---- the web view: served page, command bridge, refused navigation ----------------------------
timeout 60 "$check" || die "desktop-host-check found faults"

# ---- no display ---------------------------------------------------------------------------------
for display in ":999" ""; do
  status=0
  if [[ -n "$display" ]]; then
    DISPLAY=$display timeout 20 "$app" >"$work/nodisplay.log" 2>&1 || status=$?
  else
    env -u DISPLAY timeout 20 "$app" >"$work/nodisplay.log" 2>&1 || status=$?
  fi
  ((status == 101)) || die "with DISPLAY=${display:-(unset)} the program ended with $status, not 101"
  [[ $(wc -l <"$work/nodisplay.log") -eq 1 ]] ||
    die "with DISPLAY=${display:-(unset)} the program did not print one line: $(cat "$work/nodisplay.log")"
done
echo "desktop_window: ok: no display ends the program with 101"
echo "desktop_window: all checks passed"
