#!/usr/bin/env bash
# Builds in Release and runs the render benchmark: the framework against a
# hand-written loop, the fastest loop and a plain copy, at 1080p and 4K, and
# the cost of a pass (the Gaussian Blur bundle). Prints the table and, last,
# "ratio_hand=X ratio_floor=Y" and "ratio_fastest=X ratio_floor=Y
# pass_floor=Z" (at 1080p; see the README). Extra arguments go to the
# benchmark (e.g. --benchmark_repetitions=5).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD_DIR:-$root/build-release}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DOFXFW_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target render_bench --parallel "$(nproc)" >/dev/null
# The plug-in announces every render on the error stream; the table is on
# standard output.
"$build/bench/render_bench" --benchmark_color=false "$@" 2>/dev/null
