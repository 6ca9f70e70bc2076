#!/usr/bin/env bash
# Builds Tarnwick twice, normally and with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs the whole test suite on both builds (the fuzz targets' seeds and regression inputs
# included), builds the Debian package and checks that it installs into a clean Debian 12 root
# and starts there, then runs every libFuzzer target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
# Each stage says how long it took, so that the time of a whole run can be followed.
stage_start=$SECONDS
took() {
    echo "== ($1 took $((SECONDS - stage_start)) s)"
    stage_start=$SECONDS
}
run_suite() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja "$@"
    cmake --build "$folder" -j "$jobs"
    ctest --test-dir "$folder" --output-on-failure -j "$jobs" --timeout 300
}

echo "== Normal build"
run_suite build-test -DCMAKE_BUILD_TYPE=Debug
took "the normal build and its tests"
echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNWICK_SANITIZE=ON
unset ASAN_OPTIONS
took "the sanitizer build and its tests"
echo "== The Debian package: built, installed into a clean Debian 12 root, started there"
scripts/package-test.sh
took "the package test"
echo "== Fuzzing every reader for 20 s each (clang, libFuzzer, ASan + UBSan)"
scripts/fuzz.sh all 20
took "fuzzing"
echo "== All tests passed in both builds, and the fuzz targets ran clean"
