#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs one of them, or all in turn, for a bounded time:
#     scripts/fuzz.sh TARGET [SECONDS]      TARGET: ini, ini_write, tile_sheet, rom_edit, clipboard,
#                                           map_file, generator, file_name, journal, cell_block, bps, ips
#                                           or all
# New inputs go to build-fuzz/corpus/TARGET; the repository's seeds (fuzz/corpus) and earlier
# crash inputs (fuzz/regressions) are read, never written. A crash leaves its input in
# build-fuzz/artifacts: copy it into fuzz/regressions/TARGET once the fault is mended, so every
# build replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(ini ini_write tile_sheet rom_edit clipboard map_file generator file_name journal cell_block bps ips room)
if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: scripts/fuzz.sh TARGET [SECONDS]   (TARGET: ${targets[*]} or all)" >&2
    exit 2
fi
chosen=("$1")
[[ "$1" == all ]] && chosen=("${targets[@]}")
seconds=${2:-600}
for target in "${chosen[@]}"; do
    if [[ ! " ${targets[*]} " == *" $target "* ]]; then
        echo "scripts/fuzz.sh: unknown target \"$target\" (${targets[*]} or all)" >&2
        exit 2
    fi
done

scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTARNWICK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/artifacts
summary=()
for target in "${chosen[@]}"; do
    echo "== Fuzzing $target for $seconds s"
    mkdir -p "build-fuzz/corpus/$target"
    if ! "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" "fuzz/regressions/$target" \
        2>"build-fuzz/$target.log"; then
        tail -n 60 "build-fuzz/$target.log" >&2
        echo "scripts/fuzz.sh: $target failed; its input is in build-fuzz/artifacts/" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/$target.log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build-fuzz/$target.log")
    echo "$target: ${runs:-?} runs, ${speed:-?} a second"
    summary+=("$(printf '%-12s %10s runs %8s a second' "$target" "${runs:-?}" "${speed:-?}")")
done
echo "== Executions of each target"
printf '%s\n' "${summary[@]}"
