#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and UBSan,
# and runs each for SECONDS (default 60) on its seeds and its dictionary.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Each target keeps its working corpus in ${FUZZ_BUILD_DIR:-build-fuzz}/fuzz/corpus/TARGET
# (it grows from run to run), writes what it finds to .../findings/TARGET/ and
# its whole output to .../logs/TARGET.log. One summary line per target, with
# libFuzzer's executions and coverage (cov: edges, ft: features); the exit
# status is 1 when any target found something in this run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-60}"
shift || true

# What fuzzing needs beyond the normal build: clang, its libFuzzer and
# sanitizer runtimes, and the symbolizer for readable reports.
"$root/scripts/install-deps.sh" clang-14 libclang-rt-14-dev llvm-14

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOFXFW_FUZZ=ON -DOFXFW_SANITIZE=address -DOFXFW_BUILD_TESTS=OFF -DOFXFW_WITH_CUDA=OFF >/dev/null
cmake --build "$build" --target fuzzers --parallel "$(nproc)"

fuzz="$build/fuzz"
mkdir -p "$fuzz/seed_images" "$fuzz/logs"
"$fuzz/fuzz_seed_images" "$fuzz/seed_images"

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || true)}"

failed=0
while IFS='|' read -r name binary dictionary seeds; do
    [[ -n "$name" ]] || continue
    if (($#)) && [[ " $* " != *" $name "* ]]; then
        continue
    fi
    corpus="$fuzz/corpus/$name"
    seed_dir="$fuzz/seeds/$name"
    findings="$fuzz/findings/$name"
    log="$fuzz/logs/$name.log"
    mkdir -p "$corpus" "$findings"
    rm -rf "$seed_dir" && mkdir -p "$seed_dir"
    IFS=';' read -r -a globs <<<"$seeds"
    for glob in "${globs[@]}"; do
        for file in $glob; do
            [[ -f "$file" ]] && cp "$file" "$seed_dir/"
        done
    done
    earlier=$(find "$findings" -type f | wc -l)
    status=0
    "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -dict="$dictionary" \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seed_dir" >"$log" 2>&1 ||
        status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | awk '{ n += $1 } END { print n }')
    coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
    found=$(($(find "$findings" -type f | wc -l) - earlier))
    echo "$name: ${runs:-0} runs in ${seconds} s, ${coverage:-no coverage}, corpus $(find "$corpus" -type f | wc -l) files, findings $found"
    if ((status != 0 || found != 0)); then
        failed=1
        echo "$name failed (status $status); the end of $log:"
        tail -n 40 "$log"
    fi
done <"$fuzz/fuzzers.txt"
exit "$failed"
