#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program: kovra30 (default) or qel4win.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-kovra30}
case "$program" in
  kovra30 | qel4win) ;;
  *) echo "usage: $0 [kovra30|qel4win]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target "$program"
exe="$root/build/kovra30/app/kovra30"
[ "$program" = qel4win ] && exe="$root/build/qel4win/qel4win"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Started on a virtual display the program would run unseen, waiting for input that
  # cannot come.
  cat >&2 <<EOF
$program is built ($exe), but there is no display to show its windows
(neither DISPLAY nor WAYLAND_DISPLAY is set). Run scripts/run.sh on a desktop, or over
"ssh -X". To run it on a virtual display all the same, where its windows cannot be seen
(scripts/screenshots.sh and scripts/qel_screenshots.sh drive them there and take
screenshots):

    xvfb-run -a $exe
EOF
  exit 2
fi
exec "$exe"
