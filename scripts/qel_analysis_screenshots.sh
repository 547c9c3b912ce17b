#!/usr/bin/env bash
# Drives the analyses of qel4win on a virtual display, as a new user would, and takes a
# screenshot of the whole screen after each step, to look at:
#   scripts/qel_analysis_screenshots.sh [output folder]   (default: build/qel_analysis_screenshots)
# Opens hake_gears.dat and hake_gears.ini of qel4win/tests/data (two gears) and runs a
# standard VPA; yield per recruit with the reference points, points with each way of
# scaling the effort, two windows side by side and options refused; sensitivity
# automatic, a combination, and the Linf question; copies (the clipboard goes to
# copy_*.txt) and prints (to print_*.pdf, through the print dialog) a window of each;
# then converts hake.dat and hake.ini to ages, writes the two files in files/ and opens
# them again as a data set. Needs xclip besides what scripts/lib/qel_drive.sh says.
set -euo pipefail
source "$(dirname "$0")/lib/qel_drive.sh"
out=${1:-$root/build/qel_analysis_screenshots}
qel_on_virtual_display "$0" "$out"
mkdir -p "$out/files"
rm -f "$out"/*.png "$out"/*.pdf "$out"/*.txt "$out"/files/*
# The keyboard goes to the program's newest window.
keys() { newest_keys "$@"; }
# The tool bar's Copy and Print buttons, by their place in the main window.
tool() {
  case $1 in
    copy) xdotool mousemove --window "$main" 202 41 click 1 ;;
    print) xdotool mousemove --window "$main" 242 41 click 1 ;;
  esac
  sleep 1.5
}
copy_to() {
  tool copy
  xclip -o -selection clipboard > "$out/$1"
}
# Prints the active window to a PDF file through the print dialog.
print_to() {
  tool print
  shot "print_dialog_$1"
  keys alt+f ctrl+a
  xdotool type --delay 20 "$out/print_$1.pdf"
  keys Return
  sleep 1
}
open_files() {
  keys alt+f o
  keys Return
  pick "$1.dat"
  keys Return  # the plus-class hint
  keys alt+f o alt+p Return
  pick "$1.ini"
}

qel_start
# The frame enlarged, as a user reading several windows at once would.
xdotool windowmove "$main" 0 0 windowsize "$main" 1240 960

open_files "$data/hake_gears"
keys alt+v v
shot vpa_two_gears

# Yield per recruit: the options, then the reference points.
keys alt+a y
shot ypr_options
keys Tab Tab Up space
shot ypr_options_reference_points
keys Return
shot ypr_reference_points
copy_to copy_ypr_reference_points.txt
print_to ypr_reference_points

# The points on all gears beside the reference points.
keys alt+a y
keys Return
keys alt+w Return
shot ypr_side_by_side
copy_to copy_ypr_points.txt
keys alt+w l

# The factor on each gear alone, then inversely on the two gears, with the mean weights
# of the VPA and 50 points up to 3.
keys alt+a y
keys Tab Down space
keys Return
shot ypr_each_gear
keys alt+a y
keys Down Down space Tab Down Down space Tab Tab ctrl+a
xdotool type --delay 20 50
keys Tab ctrl+a
xdotool type --delay 20 3
shot ypr_options_inverse
keys Return
shot ypr_inverse
keys alt+w Return
shot ypr_each_gear_and_inverse
keys alt+w l

# Options that make no analysis are refused.
keys alt+a y
keys Tab Tab Tab ctrl+a
xdotool type --delay 20 0
keys Return
shot ypr_no_points_refused
keys Return
keys Tab ctrl+a
xdotool type --delay 20 0
keys shift+Tab ctrl+a
xdotool type --delay 20 200
keys Return
shot ypr_no_factor_refused
keys Return
keys Escape

# Sensitivity: automatic, then k and M combined.
keys alt+a s
shot sensitivity_open
keys space
shot sensitivity_automatic
copy_to copy_sensitivity.txt
print_to sensitivity
keys shift+Tab shift+Tab Down space
keys shift+Tab shift+Tab shift+Tab
keys Down space Down Down Down Down space
keys alt+p
shot sensitivity_combination
# Automatic with Linf lowered by 40%: below the last class, so the user is asked.
keys Tab Up space shift+Tab ctrl+a
xdotool type --delay 20 0.4
keys alt+p
shot sensitivity_linf_question
keys Return
shot sensitivity_failed_cases
keys Return
shot sensitivity_with_failed_cases
keys alt+w l

# Size to age: hake's size classes to whole ages, two files, opened again.
open_files "$data/hake"
keys alt+o s
shot size_to_age_data_dialog
pick "$out/files/hake_ages.dat"
shot size_to_age_parameter_dialog
pick "$out/files/hake_ages.ini"
open_files "$out/files/hake_ages"
keys alt+v v
keys alt+r g
shot ages_general_info
keys alt+r f
shot ages_full_results
