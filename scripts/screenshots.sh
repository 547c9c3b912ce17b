#!/usr/bin/env bash
# Pictures of kovra30's windows, for a look by eye: the main and text output windows at
# start-up, the same with Caps Lock and Num Lock on, the about box, the file dialog and the
# series-selection dialog of an import of the North Sea turbot data set, the text output
# window after Analysis Standard, and the plot window with its save dialog, the box of a
# cancelled save and the print dialog; the types that Copy puts on the clipboard go to
# kovra30_clipboard_targets.txt.
# Run it by hand on a display, for instance on a virtual one:
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" scripts/screenshots.sh [folder]
#
# The pictures go to the folder given (build/screenshots by default). Needs ImageMagick
# (import) and xdotool (xclip for the clipboard), and the real data sets in ../shared/data beside the clone for the
# import; builds kovra30 first. The program runs in a temporary home folder, on a
# temporary copy of the data set, and is ended at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/screenshots}" && cd "${1:-$root/build/screenshots}" && pwd)
data="$root/../shared/data/lowestoft/tur.27.4_IBP2018"

if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run under xvfb-run -a (see the head of $0)" >&2
  exit 2
fi
for tool in import xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (ImageMagick, xdotool)" >&2; exit 2; }
done

cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
cmake --build "$root/build" -j4 --target kovra30 >/dev/null

work=$(mktemp -d)
program=""
finish() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/home"

shot() {
  sleep 1
  import -window root "$out/$1.png"
  echo "$out/$1.png"
}
keys() {
  xdotool key --delay 150 "$@"
  sleep 0.5
}

HOME="$work/home" QT_QPA_PLATFORM=xcb "$root/build/kovra30/app/kovra30" &
program=$!
# The text output window opens last and takes the keyboard; the menus of the main
# window are reached through it.
main=$(xdotool search --sync --name '^KOVRA 3\.0 $' | head -1)
xdotool search --sync --name 'Text output' >/dev/null
shot kovra30_start

# CAPS and NUM in the text window's status bar; both locks are turned off again.
keys Caps_Lock Num_Lock
shot kovra30_lock_keys
keys Caps_Lock Num_Lock

xdotool windowfocus --sync "$main"
keys alt+h a
shot kovra30_about
keys Return

if [ ! -d "$data" ]; then
  echo "no real data at $data: no import" >&2
  exit 0
fi
cp -r "$data" "$work/turbot"
chmod -R u+w "$work/turbot"
xdotool windowfocus --sync "$main"
keys alt+f Down Right Return  # File > Import data > Lowestoft VPA files
xdotool search --sync --name 'Select Lowestoft index file' >/dev/null
xdotool type --delay 20 "$work/turbot/index-kovra.txt"
shot kovra30_file_dialog
keys Return
sleep 2
shot kovra30_series_dialog
keys Return  # OK with the dialog's defaults
sleep 2
xdotool windowfocus --sync "$main"
keys alt+a Return  # Analysis > Standard
sleep 5
shot kovra30_standard

# The plot window has the main window's title: it is the window of that title that was not
# there before.
before=$(xdotool search --name '^KOVRA 3\.0 $' | sort)
xdotool windowfocus --sync "$main"
keys alt+p  # Plot
plot=""
for _ in $(seq 50); do
  plot=$(comm -13 <(echo "$before") <(xdotool search --name '^KOVRA 3\.0 $' | sort) | head -1)
  [ -n "$plot" ] && break
  sleep 0.2
done
shot kovra30_plot
xdotool windowfocus --sync "$plot"
keys alt+s  # Save
xdotool search --sync --name 'Choose filename for plot output' >/dev/null
shot kovra30_plot_save_dialog
keys Escape
shot kovra30_plot_no_file_selected
keys Return
xdotool windowfocus --sync "$plot"
keys alt+c  # Copy
if command -v xclip >/dev/null; then
  xclip -o -selection clipboard -t TARGETS >"$out/kovra30_clipboard_targets.txt"
  echo "$out/kovra30_clipboard_targets.txt"
fi
xdotool windowfocus --sync "$plot"
keys alt+p  # Print
xdotool search --sync --name '^Print$' >/dev/null
shot kovra30_plot_print_dialog
keys Escape
xdotool windowfocus --sync "$plot"
keys alt+l  # Close

xdotool windowfocus --sync "$main"
keys alt+a Down Return  # Analysis > Scan settings
sleep 1
shot kovra30_scan_running
sleep 15
shot kovra30_scan
