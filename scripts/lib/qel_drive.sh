# Driving the built qel4win on a virtual display as a user does, and taking screenshots:
# sourced by the scripts/qel_*screenshots.sh, each of which goes through its own steps.
#
#   source "$(dirname "$0")/lib/qel_drive.sh"
#   qel_on_virtual_display "$0" "$out"   # runs the script again under xvfb-run, once
#   qel_start                            # starts the program and waits for its window
#   keys alt+f o; pick "$data/hake.dat"; shot files_open
#
# Needs the program built (scripts/run.sh qel4win or the test script), xvfb-run, xdotool
# and ImageMagick's import (scripts/setup.sh installs them).

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
exe="$root/build/qel4win/qel4win"
data="$root/qel4win/tests/data"
# Pauses of the keyboard: between two keys, and after a run of keys.
key_delay=${key_delay:-150}
key_pause=${key_pause:-0.7}

# Runs `script` again, with the output folder `out`, on a virtual display of its own;
# returns at once when the script already runs there.
qel_on_virtual_display() {
  local script=$1 out=$2
  if [ -n "${QEL_SCREENSHOTS_DISPLAY:-}" ]; then
    export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
    return
  fi
  [ -x "$exe" ] || { echo "build qel4win first: $exe is missing" >&2; exit 1; }
  mkdir -p "$out"
  export QEL_SCREENSHOTS_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$script" "$out"
}

# Starts the program; `main` is its main window, `program` its process. The program ends
# with the script.
qel_start() {
  "$exe" &
  program=$!
  trap qel_stop EXIT
  main=$(xdotool search --sync --name "QEL 1.3" | head -1)
  root_window=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1 || true)
  xdotool windowfocus --sync "$main"
  step=0
}

qel_stop() {
  kill "$program" 2>/dev/null || true
}

# A screenshot of the whole screen, numbered after the ones before it: $out/NN_name.png.
shot() {
  step=$((step + 1))
  sleep 1
  import -window root "$out/$(printf '%02d' "$step")_$1.png"
  echo "$out/$(printf '%02d' "$step")_$1.png"
}

# Keys pressed in the window that has the keyboard. With no window manager on the
# virtual display, the keyboard falls back to the root window when a menu or a window
# closes, where a user's desktop gives it back to the program: it goes to the main
# window then.
keys() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null || true)
  if [ -z "$focus" ] || [ "$focus" = "$root_window" ]; then
    xdotool windowfocus "$main" 2>/dev/null || true
  fi
  xdotool key --delay "$key_delay" "$@"
  sleep "$key_pause"
}

# Keys pressed in the program's newest window: a dialog over the main window, or the main
# window itself.
newest_keys() {
  local w
  w=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | sort -n | tail -1)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null || true
  xdotool key --delay "$key_delay" "$@"
  sleep "$key_pause"
}

# The program's visible window of exactly that title, or nothing.
window_titled() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ]; then
      echo "$w"
      return
    fi
  done
}

# Text typed where the keyboard is.
text() {
  xdotool type --delay 30 -- "$1"
}

# Types a path into the file dialog that has just opened, over whatever it holds, and
# accepts it.
pick() {
  sleep 1.5
  keys ctrl+a
  xdotool type --delay 20 -- "$1"
  keys Return
}

# Back to the main window, above the other windows of the program.
to_main() {
  xdotool windowraise "$main" windowfocus "$main" 2>/dev/null || true
  sleep 0.5
}

# The place of the main window on the screen, in X and Y, for click and edit.
main_place() {
  eval "$(xdotool getwindowgeometry --shell "$main")"
}

# A click at x, y from the top left corner of the main window (main_place first).
click() {
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.5
}

# Replaces the text of the edit at x, y from the top left corner of the main window.
edit() {
  xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat 3 --delay 60 1
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
  sleep 0.3
}
