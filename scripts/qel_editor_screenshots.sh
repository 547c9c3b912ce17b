#!/usr/bin/env bash
# Drives qel4win on a virtual display with the keyboard, as a new user would, and takes a
# screenshot of the whole screen after each step, to look at:
#   scripts/qel_editor_screenshots.sh [output folder]   (default: build/qel_editor_screenshots)
# Types a data set (8 age classes, a plus class, two gears) and its parameters from
# scratch in the editors, saves both, opens them again, runs both VPA methods with each
# plus-class method, changes the VPA options, opens the help at its contents, with F1 and
# from an error box's Help button, and opens the about box. Needs the program built
# (scripts/run.sh qel4win or the test script) and xvfb-run, xdotool and ImageMagick's
# import (scripts/setup.sh installs them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/qel_editor_screenshots}
exe="$root/build/qel4win/qel4win"

if [ -z "${QEL_SCREENSHOTS_DISPLAY:-}" ]; then
  [ -x "$exe" ] || { echo "build qel4win first: $exe is missing" >&2; exit 1; }
  mkdir -p "$out"
  export QEL_SCREENSHOTS_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$out"
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
files=$(mktemp -d)
step=0
shot() {
  step=$((step + 1))
  sleep 1
  import -window root "$out/$(printf '%02d' "$step")_$1.png"
  echo "$out/$(printf '%02d' "$step")_$1.png"
}
# With no window manager on the virtual display, the keyboard focus falls back to the
# root window when a menu or a window closes; a user's desktop gives it back.
keys() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  if [ -z "$focus" ] || [ "$focus" = "$root_window" ]; then
    xdotool windowfocus "$main" 2>/dev/null || true
  fi
  xdotool key --delay 120 "$@"
  sleep 0.5
}
text() {
  xdotool type --delay 30 -- "$1"
}
# Types a path into the file dialog that has just opened and accepts it.
pick() {
  sleep 1.5
  text "$1"
  keys Return
}
# Clicks at x, y of the main window's client area (the tab of an editor's page: Ctrl+Tab
# belongs to the frame, which goes from child window to child window with it).
click_at() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.7
}
# Back to the main window, above the help window.
to_main() {
  xdotool windowraise "$main" windowfocus "$main" 2>/dev/null || true
  sleep 0.5
}

"$exe" &
program=$!
trap 'kill "$program" 2>/dev/null || true; rm -rf "$files"' EXIT
main=$(xdotool search --sync --name "QEL 1.3" | head -1)
root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1 || true)
xdotool windowfocus --sync "$main"

# File > New > Data: the header, typed from the title on.
keys alt+f n Return
text "Scratch stock, catch in thousands"
keys Tab; text 8; keys Tab; text 2; keys Tab; text 1; keys Tab; text 1
# Class type: Age; Class +: the last class is a plus class.
keys Tab Up space Tab Down
shot data_header
# The grid: one line per class, the two gears.
click_at 114 102
for row in "2100 900" "1700 800" "1200 650" "800 420" "500 260" "300 150" "160 90" "140 70"; do
  for value in $row; do text "$value"; keys Tab; done
done
shot data_grid
keys alt+c
# Save data: the chooser (Data), then the file.
keys alt+s
keys Return
pick "$files/scratch.dat"
shot data_saved

# File > New > Parameters: growth, length-weight, terminal F, then the gear factors.
keys alt+w l
keys alt+f n alt+p Return
sleep 1
for value in 100 0.3 -0.1 0.01 3 0.5; do text "$value"; keys Tab; done
keys Tab
text 1; keys Tab; text 1; keys Return
shot parameters_header
# Maturity and M by class.
click_at 250 102
for row in "0 0.2" "0 0.2" "0.3 0.2" "0.7 0.2" "1 0.2" "1 0.2" "1 0.2" "1 0.2"; do
  for value in $row; do text "$value"; keys Tab; done
done
shot parameters_classes
keys alt+f s alt+p Return
pick "$files/scratch.ini"
shot parameters_saved

# Close everything and open the two files again.
keys alt+w l
keys alt+f o Return
pick "$files/scratch.dat"
shot reopened_plus_class_message
keys Return
keys alt+f o alt+p Return
pick "$files/scratch.ini"
shot reopened

# Both methods with the traditional plus class, then General Info and Full Results.
keys alt+v v
keys alt+v c
keys alt+r f
shot cohort_traditional

# VPA options: precision 1e-8 and the "ignore" method, then "average" with 3 younger ages.
keys alt+o v
sleep 1
keys ctrl+a; text 8; keys Tab Down
shot options_ignore
keys Return
keys alt+v v
keys alt+r f
shot standard_ignore
keys alt+v c
keys alt+o v
sleep 1
# The dialog opens again with the focus where it was left, on the "ignore" method.
keys Down
shot options_average
keys Return
keys alt+v v
keys alt+v c
keys alt+r f
shot cohort_average

# Help > Help: the contents.
keys alt+h h
sleep 1.5
shot help_contents
to_main
# F1 in the frame: the page of the VPA options.
keys F1
sleep 1
shot help_f1
to_main
# An error box and its Help button: File > New > Data, then the Run VPA menu.
keys alt+w l
keys alt+f n Return
keys alt+v
sleep 1
shot error_box
keys alt+h
sleep 1.5
shot error_box_help
to_main
keys Escape
keys Escape
# Help > About.
keys alt+h a
sleep 1
shot about_box
keys Return
shot about_closed
