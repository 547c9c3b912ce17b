#!/usr/bin/env bash
# Drives qel4win on a virtual display with the keyboard, as a new user would, and takes a
# screenshot of the whole screen after each step, to look at:
#   scripts/qel_screenshots.sh [output folder]     (default: build/qel_screenshots)
# Opens hake.dat and hake.ini of qel4win/tests/data, runs both VPA methods, opens every
# result window, maximises Full Results and opens General Information over it, closes it
# with Ctrl+F4, answers an error box with Escape, and opens a new data file with no
# window left to copy from. Needs the program built (scripts/run.sh qel4win or the test
# script) and xvfb-run, xdotool and ImageMagick's import (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/qel_screenshots}
exe="$root/build/qel4win/qel4win"
data="$root/qel4win/tests/data"

if [ -z "${QEL_SCREENSHOTS_DISPLAY:-}" ]; then
  [ -x "$exe" ] || { echo "build qel4win first: $exe is missing" >&2; exit 1; }
  mkdir -p "$out"
  export QEL_SCREENSHOTS_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
step=0
shot() {
  step=$((step + 1))
  sleep 1
  import -window root "$out/$(printf '%02d' "$step")_$1.png"
  echo "$out/$(printf '%02d' "$step")_$1.png"
}
# With no window manager on the virtual display, the keyboard focus falls back to the
# root window when a menu closes; a user's desktop gives it back to the program.
keys() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  if [ -z "$focus" ] || [ "$focus" = "$root_window" ]; then
    xdotool windowfocus "$main" 2>/dev/null || true
  fi
  xdotool key --delay 150 "$@"
  sleep 0.7
}
# Types a path into the file dialog that has just opened and accepts it.
pick() {
  sleep 1.5
  xdotool type --delay 20 "$1"
  keys Return
}

"$exe" &
program=$!
trap 'kill "$program" 2>/dev/null || true' EXIT
main=$(xdotool search --sync --name "QEL 1.3" | head -1)
root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1 || true)
xdotool windowfocus --sync "$main"
shot start

# File > Open > Data: hake.dat; the plus-class message follows.
keys alt+f o
shot chooser
keys Return
pick "$data/hake.dat"
shot plus_class_message
keys Return
# File > Open > Parameters: hake.ini.
keys alt+f o alt+p Return
pick "$data/hake.ini"
shot files_open

# Run VPA > Standard VPA, then Run VPA > Cohort Analysis.
keys alt+v v
shot standard_vpa
keys alt+v c

# Results: General Info, Summary, Full Results.
keys alt+r g
keys alt+r s
shot summary
keys alt+r f
shot full_results

# Maximise Full Results (a double click on its title bar, at the top left of the frame),
# then open General Information over it.
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove $((X + 200)) $((Y + 82)) click --repeat 2 --delay 80 1
shot full_results_maximised
keys alt+r g
shot general_info_over_maximised
keys ctrl+F4
shot general_info_closed

# An error box, closed with Escape: File > New > Data, then the Run VPA menu.
keys alt+w l
keys alt+f n Return
keys alt+v
shot error_box
keys Escape
shot error_box_escaped
keys Escape

# A new data file, with no window left to copy from: the tool bar.
keys alt+f o Return
pick "$data/fixture_c.dat"
shot new_data_file
