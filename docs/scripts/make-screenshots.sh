#!/usr/bin/env bash
# Takes the manual's screenshots from the real program under Xvfb and writes them to
# docs/manual/images/. The program runs from a temporary folder of its own that holds a sample
# settings file (docs/scripts/sample_settings.py); windows are opened with xdotool and grabbed
# with ImageMagick's import.
#
#   docs/scripts/make-screenshots.sh [PELLORY_BINARY]
#
# PELLORY_BINARY defaults to build/pellory (built with scripts/build when missing).
# PELLORY_TEST_DISPLAY_NUM picks the X display (default 107); an Xvfb is started on it when none
# runs there. A window manager (openbox) is used when installed, so that dialogs get their title
# bars in the pictures. Needs xdotool, xwininfo, ImageMagick and the IPA fonts.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="$ROOT/docs/manual/images"
BINARY="${1:-$ROOT/build/pellory}"
DISPLAY_NUM="${PELLORY_TEST_DISPLAY_NUM:-107}"
export DISPLAY=":$DISPLAY_NUM"
export LANG=C.UTF-8 TZ="${TZ:-Asia/Tokyo}"

if [ ! -x "$BINARY" ]; then
  (cd "$ROOT" && scripts/build >/dev/null)
fi
for tool in xdotool xwininfo import convert Xvfb python3; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

WORK="$(mktemp -d /tmp/pellory-manual.XXXXXX)"
# The program folder shows in the pictures (the default sound's path): a short one reads best.
PROGRAM_DIR="/tmp/pellory"
if [ -e "$PROGRAM_DIR" ]; then PROGRAM_DIR="$WORK/pellory"; fi
STARTED=()
cleanup() {
  for pid in "${STARTED[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${PID:-}" ]; then kill "$PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
  if [ "$PROGRAM_DIR" = /tmp/pellory ]; then rm -rf "$PROGRAM_DIR"; fi
}
trap cleanup EXIT

if [ ! -e "/tmp/.X11-unix/X$DISPLAY_NUM" ]; then
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  STARTED+=($!)
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$DISPLAY_NUM" ] && break; sleep 0.1; done
fi
if command -v openbox >/dev/null && ! xwininfo -root -tree | grep -q '"Openbox"'; then
  openbox >"$WORK/openbox.log" 2>&1 &
  STARTED+=($!)
  sleep 1
fi
# A key left pressed by an earlier run would close every dialog at once.
xdotool keyup Escape Return 2>/dev/null || true
mkdir -p "$OUT"

PID=""

# Polls a command until it succeeds (at most $2 seconds).
wait_until() {
  local what="$1" limit="${2:-20}" i
  for i in $(seq 1 $((limit * 10))); do
    if eval "$what" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $what" >&2
  return 1
}

# The visible window of the program with exactly this title.
window_named() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$PID" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then echo "$id"; return 0; fi
  done
  return 1
}

await_window() {
  wait_until "window_named '$1'" "${2:-20}"
  window_named "$1"
}

await_gone() {
  wait_until "! window_named '$1'" "${2:-20}"
}

start_program() {
  rm -rf "$PROGRAM_DIR"
  mkdir -p "$PROGRAM_DIR"
  cp "$BINARY" "$PROGRAM_DIR/pellory"
  cp "$(dirname "$BINARY")/default.wav" "$PROGRAM_DIR/default.wav"
  python3 "$ROOT/docs/scripts/sample_settings.py" "$PROGRAM_DIR/zanbel.ini" --scene "$1" \
    >"$WORK/order.txt"
  (cd "$PROGRAM_DIR" && exec ./pellory >"$WORK/pellory.log" 2>&1) &
  PID=$!
}

stop_program() {
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  PID=""
}

clock() { await_window pellory; }

# Clicks at x, y inside a window (client coordinates).
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click "${4:-1}"
}

press() {
  local key
  for key in "$@"; do xdotool key "$key"; sleep 0.15; done
}

focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  sleep 0.3
}

# Saves a window (with its frame when a window manager draws one) as a small PNG. The window
# is found again by its title when its id went away (a window can be mapped anew).
shot() {
  local id="$1" name="$2" title attempt
  title="$(xdotool getwindowname "$id" 2>/dev/null || true)"
  sleep 0.6
  for attempt in 1 2 3 4 5; do
    if timeout 20 import -frame -window "$id" "$WORK/raw.png" 2>"$WORK/import.log"; then
      convert "$WORK/raw.png" -strip -define png:compression-level=9 "$OUT/$name.png"
      echo "$name.png $(identify -format '%wx%h' "$OUT/$name.png")"
      return 0
    fi
    sleep 0.5
    if [ -n "$title" ]; then id="$(window_named "$title" || echo "$id")"; fi
  done
  cat "$WORK/import.log" >&2
  return 1
}

# Saves a part of the screen.
shot_area() {
  local geometry="$1" name="$2"
  sleep 0.6
  timeout 20 import -window root -crop "$geometry" +repage "$WORK/raw.png"
  convert "$WORK/raw.png" -strip -define png:compression-level=9 "$OUT/$name.png"
  echo "$name.png $(identify -format '%wx%h' "$OUT/$name.png")"
}

# Position of an alarm in the list, as sample_settings.py printed it.
line_of() { grep -F "$1" "$WORK/order.txt" | cut -f1; }

# Selects line n (0 = first) of the alarm list.
select_line() {
  local list="$1" n="$2" i
  click "$list" 200 60
  press Home
  for ((i = 0; i < n; i++)); do press Down; done
}

# ---- the clock, its menu, the compact layout --------------------------------------------------

start_program normal
CLOCK="$(clock)"
sleep 2.5
shot "$CLOCK" clock

eval "$(xdotool getwindowgeometry --shell "$CLOCK")"
click "$CLOCK" 60 10 3
sleep 1
shot_area "260x230+$((X - 10))+$((Y - 10))" clock-menu
press Escape

click "$CLOCK" 120 58
sleep 2.5
shot "$CLOCK" clock-compact
xdotool mousemove --window "$CLOCK" 60 8 click --repeat 2 --delay 80 1
sleep 3

# ---- settings -------------------------------------------------------------------------------

click "$CLOCK" 17 58
SETTINGS="$(await_window 設定)"
shot "$SETTINGS" settings
focus "$SETTINGS"
press Escape
await_gone 設定

# ---- registering an alarm and the date, time and repeat dialog ------------------------------

click "$CLOCK" 47 58
MOUNT="$(await_window アラームの登録)"
shot "$MOUNT" mount-new
click "$MOUNT" 100 42
TIME="$(await_window 鳴らしはじめの時刻)"
shot "$TIME" time-start
focus "$TIME"
press Escape
await_gone 鳴らしはじめの時刻
click "$MOUNT" 100 98
TIME="$(await_window 鳴らし終わりの時刻)"
shot "$TIME" time-end
focus "$TIME"
press Escape
await_gone 鳴らし終わりの時刻
focus "$MOUNT"
press Escape
await_gone アラームの登録

# ---- notices ---------------------------------------------------------------------------------

click "$CLOCK" 60 42
DISP="$(await_window 掲示一覧)"
click "$DISP" 100 12
shot "$DISP" notices
focus "$DISP"
press Escape
await_gone 掲示一覧

# ---- the alarm list, the history, the rules of the sample alarms ----------------------------

click "$CLOCK" 60 76
LIST="$(await_window アラーム予約)"
select_line "$LIST" "$(line_of 燃えないごみの日)"
shot "$LIST" list
click "$LIST" 40 335
sleep 0.8
select_line "$LIST" 0
shot "$LIST" list-groups
click "$LIST" 40 335
sleep 0.8

# Opens an alarm of the list in the registration window, then its repeat interval.
show_rule() {
  local message="$1" name="$2" with_form="${3:-}"
  select_line "$LIST" "$(line_of "$message")"
  click "$LIST" 116 369
  local form
  form="$(await_window アラームの登録)"
  [ -n "$with_form" ] && shot "$form" "$with_form"
  click "$form" 100 70
  local dialog
  dialog="$(await_window 鳴らす間隔)"
  shot "$dialog" "$name"
  focus "$dialog"
  press Escape
  await_gone 鳴らす間隔
  focus "$form"
  press Escape
  await_gone アラームの登録
  focus "$LIST"
}
show_rule おはようございます rule-daily mount-daily
show_rule 朝会 rule-weekdays
show_rule 燃えないごみの日 rule-2nd-4th-tuesday
show_rule エアコン rule-3-months

click "$LIST" 257 369
RECORD="$(await_window 過去鳴ったアラーム)"
click "$RECORD" 100 60
shot "$RECORD" history
focus "$RECORD"
press Escape
await_gone 過去鳴ったアラーム
focus "$LIST"
press Escape
await_gone アラーム予約
stop_program

# ---- an alarm rings: the message window and the away mark -----------------------------------

start_program ring
MESSAGE="$(await_window アラーム 30)"
shot "$MESSAGE" message
focus "$MESSAGE"
press Return
await_gone アラーム
CLOCK="$(clock)"
sleep 2.5
shot "$CLOCK" clock-away
stop_program

du -k "$OUT"/*.png | sort -n | tail -3
