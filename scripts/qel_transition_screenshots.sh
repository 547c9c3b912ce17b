#!/usr/bin/env bash
# Drives qel4win on a virtual display, as a new user would, through the transition
# analysis, its two assistants and the graph assistant, and takes a screenshot of the
# whole screen after each step, to look at:
#   scripts/qel_transition_screenshots.sh [output folder]  (default: build/qel_transition_screenshots)
# Opens hake_age.dat and hake_age.ini of qel4win/tests/data (the hake converted to ages),
# runs a VPA, runs a transition deterministically from typed factors, charts it with the
# graph assistant, copies the chart (saved from the clipboard as clipboard_chart.png) and
# prints it to a PDF through the print dialog ("Graph Assistant.pdf", and print.png made
# from it with ghostscript); runs a stochastic Beverton and Holt transition whose A, B and variance
# come from the two assistants and charts it; runs transitions from the two transition
# files; and charts the full results and the points of a yield per recruit. Needs xclip
# and ghostscript besides what scripts/lib/qel_drive.sh says.
set -euo pipefail
source "$(dirname "$0")/lib/qel_drive.sh"
out=${1:-$root/build/qel_transition_screenshots}
qel_on_virtual_display "$0" "$out"
# The print dialog offers to print to a PDF file named after the document in the home
# folder: the output folder.
export HOME="$out"
rm -f "$out/Graph Assistant.pdf"
qel_start

# Places in the windows, from the top left corner of the main window. Tool bar:
copy_button=(202 41); print_button=(243 41); graph_button=(283 41)
# The Results menu:
results_menu=(131 8)
# A transition window, at the top left of the frame:
gear_1=(650 143); gear_2=(650 173); first_year=(273 137); each_year=(273 163); modify=(31 163)
stochastic=(31 261); beverton_holt=(236 261)
years=(608 263); proceed=(460 325)
# A graph assistant, at the top left of the frame: the check box of its first item, the
# height of an item in tenths of a pixel, and Plot.
first_item=(24 130); item_height=133; plot=(82 581)
item() { click "${first_item[0]}" $((first_item[1] + $1 * item_height / 10)); }

# File > Open > Data and Parameters; Run VPA > Standard VPA.
keys alt+f o Return
pick "$data/hake_age.dat"
keys Return
keys alt+f o alt+p Return
pick "$data/hake_age.ini"
keys alt+v v
main_place

# Analyses > Transition: factors 0.8 and 1.2 for the two gears, deterministic, constant
# recruitment; Proceed.
keys alt+a t
main_place
shot transition_window
edit "${gear_1[@]}" 0.8
xdotool key Return
edit "${gear_2[@]}" 1.2
xdotool key Return
click "${proceed[@]}"
shot transition_deterministic

# Graph: Y/R, B/R and SSB/R against the years; Copy and Print the chart.
click "${graph_button[@]}"
item 0; item 1; item 2
click "${plot[@]}"
shot graph_deterministic
click "${copy_button[@]}"
xclip -selection clipboard -t image/png -o > "$out/clipboard_chart.png" || true
click "${print_button[@]}"
shot print_dialog
keys Return
sleep 2
[ -f "$out/Graph Assistant.pdf" ] &&
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r60 -sOutputFile="$out/print.png" \
    "$out/Graph Assistant.pdf"

# A second transition window: stochastic, Beverton and Holt, A and B from the parameters
# assistant (S(1/2) of 0.05), the variance from its assistant (0.3).
keys alt+a t
edit "${gear_1[@]}" 1
xdotool key Return
edit "${gear_2[@]}" 1
xdotool key Return
click "${stochastic[@]}"
click "${beverton_holt[@]}"
keys alt+p
xdotool type --delay 20 0.05
keys alt+t
shot parameters_assistant
keys alt+o
# Alt+V in the transition window is its Variance assistant, not the Run VPA menu.
keys alt+v
xdotool type --delay 20 0.3
keys alt+t
shot variance_assistant
keys alt+o
click "${proceed[@]}"
shot transition_stochastic
click "${graph_button[@]}"
item 0; item 5
click "${plot[@]}"
shot graph_stochastic

# A third one: factors for each year from transition_factors.dat, 6 years.
keys alt+a t
click "${each_year[@]}"
pick "$data/transition_factors.dat"
edit "${years[@]}" 6
# Alt+R in the transition window is its Proceed, not the Results menu.
keys alt+r
shot transition_factors_file
# The same window: new values of F from transition_mortalities.dat, first year only.
click "${first_year[@]}"
click "${modify[@]}"
pick "$data/transition_mortalities.dat"
click "${proceed[@]}"
shot transition_mortalities_file

# Results > Full Results, charted: total F and the F of each gear against the age. The
# menu is opened with the mouse: with the focus in a transition window, Alt+R is its
# Proceed.
click "${results_menu[@]}"
keys f
click "${graph_button[@]}"
item 20; item 21; item 22
click "${plot[@]}"
shot graph_full_results

# Analyses > Yield per Recruit with the options as they come (200 points up to a factor
# of 2 on all gears), charted: Y/R and the Y/R of each gear against the effort factor.
keys alt+a y
keys Return
shot ypr_points
click "${graph_button[@]}"
item 0; item 3; item 4
click "${plot[@]}"
shot graph_ypr_points

# The Graph button on a window it cannot chart: its error box.
keys alt+r s
click "${graph_button[@]}"
shot graph_wrong_source
keys Escape
