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
  exec xvfb-run -a "$exe"
fi
exec "$exe"
