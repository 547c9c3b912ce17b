#!/usr/bin/env bash
# Drives qel4win on a virtual display, as a new user would, through the charts with values
# of every size: the graph assistant of the hake's Full Results (natural mortality, then
# the VPA numbers, Plot with nothing checked, then catches in weight), and both
# assistants of a transition on hake_age with values from 1e-6 to 1e9 for every item.
# After each Plot or Try it prints how much CPU the program used in the next 2 seconds
# (0 or 1 tick when it answers at once) and its memory, and at the end how much the
# memory grew since before the first Plot; a screenshot follows each step:
#   scripts/qel_extreme_values_screenshots.sh [output folder]
#                                        (default: build/qel_extreme_values_screenshots)
# Needs what scripts/lib/qel_drive.sh says.
set -uo pipefail
source "$(dirname "$0")/lib/qel_drive.sh"
out=${1:-$root/build/qel_extreme_values_screenshots}
qel_on_virtual_display "$0" "$out"
qel_start
# The program's memory in kB, and its CPU time in clock ticks.
rss() { ps -o rss= -p "$program" | tr -d ' '; }
cpu() { awk '{print $14 + $15}' "/proc/$program/stat"; }
# The CPU the program uses in the 2 seconds after a step: near 0 when it answers.
busy() {
  local a b
  sleep 0.5
  a=$(cpu)
  sleep 2
  b=$(cpu)
  echo "cpu ticks in 2 s: $((b - a)), memory $(rss) kB ($1)"
}
# Places, from the top left corner of the main window. Tool bar:
graph_button=(283 41)
# A graph assistant at the top left of the frame: the check box of its first item, the
# height of an item in tenths of a pixel, and Plot.
first_item=(24 130); item_height=140; plot=(82 581)
item() { click "${first_item[0]}" $((first_item[1] + $1 * item_height / 10)); }
# A transition window: models, simulation, the factor cells and Proceed.
beverton_holt=(236 261); ricker=(237 287); stochastic=(31 261)
gear_1=(650 143); gear_2=(650 173); proceed=(460 325)
# The parameters assistant over it: the items of the two models and the value field; the
# value field of the variance assistant.
smax=(205 405); ricker_slope=(205 432)
half=(205 379); bh_slope=(205 405); asymptote=(205 432)
value_y=458; value_x=323; variance_value=(269 418)

# A box that a step shows (a computing error, a value refused) is looked at and closed.
close_box() {
  local w
  w=$(window_titled QELwin)
  [ -z "$w" ] && return
  shot "box_$1"
  xdotool windowfocus "$w"
  xdotool key Return
  sleep 0.5
}
# Chooses the item at x, y of the parameters assistant, types the value and tries it.
try_value() {
  click "$1" "$2"
  edit "$value_x" "$value_y" "$3"
  xdotool key alt+t
  busy "$4 = $3"
  close_box "$4_$3"
}

# The hake (size classes, one gear): Standard VPA, Full Results, its graph assistant.
keys alt+f o Return
pick "$data/hake.dat"
keys Return
keys alt+f o alt+p Return
pick "$data/hake.ini"
keys alt+v v
keys alt+r f
main_place
click "${graph_button[@]}"
shot graph_open
start_rss=$(rss)
echo "before the first Plot: $start_rss kB"
# Natural mortality (below 1), then the VPA numbers (about 1e5), Plot with nothing
# checked, then the catch in weight; then several series at once.
item 6; click "${plot[@]}"; busy "natural mortality"; shot natural_mortality
item 6; item 12; click "${plot[@]}"; busy "VPA initial number"; shot vpa_initial_number
item 12; click "${plot[@]}"; busy "nothing checked"; keys Return; shot nothing
item 10; click "${plot[@]}"; busy "catch in weight after nothing"; shot catch_weight
item 10; item 7; click "${plot[@]}"; busy "maturity"; shot maturity
item 7; item 12; item 13; item 15; click "${plot[@]}"; busy "numbers and weights"
shot numbers_weights
echo "after the Plots: $(rss) kB, grown $(($(rss) - start_rss)) kB"

# hake_age (ages, two gears): the windows of the hake name it as an earlier data set.
keys alt+f o Return
pick "$data/hake_age.dat"
keys Return
keys alt+f o alt+p Return
pick "$data/hake_age.ini"
shot earlier_data_set
keys alt+v v
keys alt+a t
main_place
shot transition_window

# The parameters assistant of the Ricker model (S* = 0.14): S(max), then the slope at
# the origin, from 1e-6 to 1e9.
click "${ricker[@]}"
keys alt+p
shot parameters_assistant
for v in 1e-6 1e9 0.14 1000 0.001 1 0.05 1e-6; do try_value "${smax[@]}" "$v" smax; done
shot ricker_smax
for v in 1e6 1e9 8 1e-6 100 1e6; do try_value "${ricker_slope[@]}" "$v" slope; done
shot ricker_slope_1e6
xdotool key alt+o
sleep 1
# The same for Beverton and Holt: S(1/2), the slope, the asymptote.
click "${beverton_holt[@]}"
keys alt+p
shot bh_assistant
for v in 1e-6 1e9 0.14 1000; do try_value "${half[@]}" "$v" half; done
for v in 1e6 1e9 1e-6 8; do try_value "${bh_slope[@]}" "$v" bh_slope; done
for v in 1e9 1.000001 1e-6 2; do try_value "${asymptote[@]}" "$v" asymptote; done
shot bh_asymptote_2
xdotool key alt+o
sleep 1

# The variance assistant of a stochastic run, from 1e-6 to 1e9.
click "${stochastic[@]}"
keys alt+v
shot variance_assistant
for v in 1e-6 1e9 1 0.3 1e3 1e-6 0.3; do
  edit "${variance_value[@]}" "$v"
  xdotool key alt+t
  busy "variance = $v"
  close_box "variance_$v"
done
shot variance_0.3
xdotool key alt+o
sleep 1

# The stochastic run with factors 1, and its graph.
main_place
edit "${gear_1[@]}" 1
xdotool key Return
edit "${gear_2[@]}" 1
xdotool key Return
click "${proceed[@]}"
busy proceed
close_box proceed
shot transition_stochastic
click "${graph_button[@]}"
item 0; item 7; click "${plot[@]}"; busy "graph of the transition"
shot graph_transition
echo "at the end: $(rss) kB, grown $(($(rss) - start_rss)) kB since before the first Plot"
