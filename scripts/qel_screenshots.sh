#!/usr/bin/env bash
# Drives qel4win on a virtual display with the keyboard, as a new user would, and takes a
# screenshot of the whole screen after each step, to look at:
#   scripts/qel_screenshots.sh [output folder]     (default: build/qel_screenshots)
# Opens hake.dat and hake.ini of qel4win/tests/data, runs both VPA methods, opens every
# result window, maximises Full Results and opens General Information over it, closes it
# with Ctrl+F4, answers an error box with Escape, and opens a new data file with no
# window left to copy from. Needs what scripts/lib/qel_drive.sh says.
set -euo pipefail
source "$(dirname "$0")/lib/qel_drive.sh"
out=${1:-$root/build/qel_screenshots}
qel_on_virtual_display "$0" "$out"
qel_start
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
main_place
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
