#!/usr/bin/env bash
# Builds Tarnwick and starts it on the bundled demo data, the demo ROM loaded and its home town shown.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_BUILD_TESTS=OFF
cmake --build build --target tarnwick
# The build copies the demo beside the executable, which is the program's default data folder.
exec build/bin/tarnwick --map "Fernhollow Town" build/bin/Demo.gbc "$@"
