#!/usr/bin/env bash
# Drives qel4win on a virtual display with the keyboard, as a new user would, and takes a
# screenshot of the whole screen after each step, to look at:
#   scripts/qel_editor_screenshots.sh [output folder]   (default: build/qel_editor_screenshots)
# Types a data set (8 age classes, a plus class, two gears) and its parameters from
# scratch in the editors, saves both, opens them again, runs both VPA methods with each
# plus-class method, changes the VPA options, opens the help at its contents, with F1 and
# from an error box's Help button, and opens the about box. Needs what
# scripts/lib/qel_drive.sh says.
set -euo pipefail
source "$(dirname "$0")/lib/qel_drive.sh"
key_delay=120
key_pause=0.5
out=${1:-$root/build/qel_editor_screenshots}
qel_on_virtual_display "$0" "$out"
files=$(mktemp -d)
# Clicks at x, y of the main window's client area (the tab of an editor's page: Ctrl+Tab
# belongs to the frame, which goes from child window to child window with it).
click_at() {
  xdotool mousemove --window "$main" "$1" "$2" click 1
  sleep 0.7
}
# Types the values of a grid, row after row, each value followed by Tab.
type_cells() {
  local row value
  for row in "$@"; do
    for value in $row; do text "$value"; keys Tab; done
  done
}
qel_start
trap 'qel_stop; rm -rf "$files"' EXIT

# File > New > Data: the header, typed from the title on.
keys alt+f n Return
text "Scratch stock, catch in thousands"
keys Tab; text 8; keys Tab; text 2; keys Tab; text 1; keys Tab; text 1
# Class type: Age; Class +: the last class is a plus class.
keys Tab Up space Tab Down
shot data_header
# The grid: one line per class, the two gears.
click_at 114 102
type_cells "2100 900" "1700 800" "1200 650" "800 420" "500 260" "300 150" "160 90" "140 70"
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
type_cells "100 0.3 -0.1 0.01 3 0.5"
keys Tab
text 1; keys Tab; text 1; keys Return
shot parameters_header
# Maturity and M by class.
click_at 250 102
type_cells "0 0.2" "0 0.2" "0.3 0.2" "0.7 0.2" "1 0.2" "1 0.2" "1 0.2" "1 0.2"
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
# The error box, under the help window now, closed with Escape.
box=$(window_titled QELwin)
[ -n "$box" ] && xdotool windowraise "$box" windowfocus "$box" key Escape
sleep 0.5
to_main
# Help > About.
keys alt+h a
sleep 1
shot about_box
keys Return
shot about_closed
