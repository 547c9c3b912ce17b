#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

# The sources stay as .clang-format lays them out.
(cd "$root" && git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWARNINGS_AS_ERRORS=ON
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

# The import's fuzz test once more, built with AddressSanitizer.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_ASAN=ON -DWARNINGS_AS_ERRORS=ON
cmake --build "$root/build-asan" -j"$jobs" --target kovra_import_fuzz_test
"$root/build-asan/kovra30/import/kovra_import_fuzz_test"
