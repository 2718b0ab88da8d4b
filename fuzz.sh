#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and runs
# each for the given number of seconds (default 60), starting from its seed corpus
# in tests/fuzz/corpus/<target>. Inputs worth keeping collect in
# build/fuzz/corpus/<target>; an input that fails is saved in
# build/fuzz/findings/<target>/ and the script ends with a failure status.
#   ./fuzz.sh [seconds] [target...]     targets: header font number highlight ini incremental messages
set -euo pipefail
cd "$(dirname "$0")"
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(header font number highlight ini incremental messages)

./scripts/ensure-fuzz-deps.sh

build_dir=build/fuzz
cmake -S tests/fuzz -B "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)"

declare -A dictionary=([header]=story.dict [highlight]=story.dict [incremental]=story.dict [ini]=ini.dict [messages]=messages.dict)

failed=()
for target in "${targets[@]}"; do
    corpus=$build_dir/corpus/$target
    findings=$build_dir/findings/$target
    mkdir -p "$corpus" "$findings"
    # The time limit of one input is wall-clock time: on a machine busy with builds
    # an input that takes some milliseconds of processor time can wait seconds for
    # it. 30 s still catches a hang.
    options=(-max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=2048
        -artifact_prefix="$findings/" -print_final_stats=1)
    [ -n "${dictionary[$target]:-}" ] && options+=(-dict="tests/fuzz/${dictionary[$target]}")
    echo "== $target: $seconds s"
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build_dir/fuzz_$target" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target" ||
        failed+=("$target")
done

if ((${#failed[@]})); then
    echo "Failing inputs found for: ${failed[*]} (see $build_dir/findings/)"
    exit 1
fi
echo "No failing input found."
