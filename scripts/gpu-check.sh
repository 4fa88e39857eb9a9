#!/usr/bin/env bash
# For a machine with an NVIDIA GPU, run from the project root: builds with
# CUDA, runs the tests (the CUDA-against-CPU comparisons run only where a
# device is present), renders the Overlay Test on both back-ends at three
# sizes and compares them, runs the gallery's tests on CUDA (its effects
# against the references the CPU back-end matches exactly) and renders each
# gallery effect on both back-ends at full size, and times a 4K frame on each.
# One summary line per check; exits non-zero on any failure.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-gpu}"
host="$build/host/ofxhost"
bundle="$build/bundles/overlay_test.ofx.bundle"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

check() {
    local name="$1"
    shift
    if "$@" >"$work/$name.log" 2>&1; then
        echo "PASS $name"
    else
        echo "FAIL $name (see below)"
        tail -n 30 "$work/$name.log"
        failures=$((failures + 1))
    fi
}

check nvidia-smi nvidia-smi -L
check build env BUILD_DIR="$build" "$root/scripts/build.sh" -DOFXFW_WITH_CUDA=ON
check tests ctest --test-dir "$build" --output-on-failure --timeout 600
check cuda-matches-cpu ctest --test-dir "$build" --output-on-failure -R CudaBackendTest
check gallery-cuda-matches-references ctest --test-dir "$build" --output-on-failure \
    -R 'GalleryTest\..*/cuda'

for size in 1920x1080 3840x2160 1000x600; do
    for gpu in none cuda; do
        check "render-$gpu-$size" "$host" render "$bundle" --size "$size" --pattern gradient \
            --gpu "$gpu" --set center=0.2,-0.1 --set Blend=0.75 --output "$work/$gpu-$size.exr"
    done
done

# The gallery at full size on both back-ends (the tests above compare small
# frames with their references).
for effect in gaussian_blur glow echo_trail; do
    for gpu in none cuda; do
        check "render-$effect-$gpu" "$host" render "$build/bundles/$effect.ofx.bundle" \
            --size 1920x1080 --pattern gradient --gpu "$gpu" --frames 2 \
            --output "$work/$effect-$gpu.exr"
    done
done

for gpu in none cuda; do
    if "$host" render "$bundle" --size 3840x2160 --pattern gradient --gpu "$gpu" --frames 10 \
        --output "$work/timing-$gpu.exr" >"$work/timing-$gpu.json" 2>/dev/null; then
        echo "TIME 4K --gpu $gpu (ms per frame): $(cat "$work/timing-$gpu.json")"
    else
        echo "FAIL timing --gpu $gpu"
        failures=$((failures + 1))
    fi
done

echo "$failures failure(s)"
exit $((failures > 0))
