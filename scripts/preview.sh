#!/usr/bin/env bash
# The effect author's edit loop: builds one effect's bundle in a quick build
# (build-quick/: kernels for the CPU back-end only, no tests, no benchmark),
# renders it and prints the picture's path. With --watch it waits for the
# effect's folder to change and does it again, until interrupted.
#
#   scripts/preview.sh [--watch] [EFFECT] [-- RENDER-OPTIONS...]
#
# EFFECT is a folder of effects/ (default: overlay_test). RENDER-OPTIONS go to
# `ofxhost render` (default: --size 1920x1080 --pattern gradient). Set
# OFXFW_CUDA_ARCHITECTURES (e.g. native) to build the CUDA back-end for those
# GPU architectures only instead of leaving it out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${QUICK_BUILD_DIR:-$root/build-quick}"
source "$root/scripts/stages.sh"

watch=0
if [[ "${1:-}" == "--watch" ]]; then
    watch=1
    shift
fi
effect=overlay_test
if [[ $# -gt 0 && "$1" != "--" ]]; then
    effect="$1"
    shift
fi
[[ "${1:-}" == "--" ]] && shift
render_options=("$@")
if ((${#render_options[@]} == 0)); then
    render_options=(--size 1920x1080 --pattern gradient)
fi
folder="$root/effects/$effect"
if [[ ! -d "$folder" ]]; then
    echo "error: no effect folder $folder" >&2
    exit 1
fi

cuda=(-DOFXFW_WITH_CUDA=OFF)
if [[ -n "${OFXFW_CUDA_ARCHITECTURES:-}" ]]; then
    cuda=(-DOFXFW_WITH_CUDA=ON "-DOFXFW_CUDA_ARCHITECTURES=$OFXFW_CUDA_ARCHITECTURES")
fi
picture="$build/$effect.png"

preview() {
    stages_begin "$build/preview.log"
    # Configuring takes seconds: only for a new build folder or other options
    # (the build itself configures again when a CMake file changes).
    local options="$build/preview-options.txt"
    if [[ ! -f "$build/CMakeCache.txt" || "$(cat "$options" 2>/dev/null)" != "${cuda[*]}" ]]; then
        # Ninja skips what depends on a generated file the build rewrote
        # unchanged (the definition's parameter header and launchers), so
        # a definition change recompiles no kernel.
        local generator=()
        [[ -f "$build/CMakeCache.txt" ]] || generator=(-G Ninja)
        stage "Installing missing packages" "$root/scripts/install-deps.sh"
        stage "Configuring $build" cmake -S "$root" -B "$build" "${generator[@]}" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFXFW_BUILD_TESTS=OFF -DOFXFW_BUILD_BENCH=OFF \
            "${cuda[@]}"
        echo "${cuda[*]}" >"$options"
    fi
    stage "Building $effect" cmake --build "$build" --target "${effect}_bundle" ofxhost \
        --parallel "$(nproc)"
    stages_own_warnings "$root" "effects/$effect"
    stage "Rendering" "$build/host/ofxhost" render "$build/bundles/$effect.ofx.bundle" \
        "${render_options[@]}" --output "$picture"
    echo "Rendered: $picture"
}

if ((!watch)); then
    preview
    exit 0
fi
# A failed build or render waits for the next edit instead of ending the loop.
stamp="$(mktemp)"
trap 'rm -f "$stamp"' EXIT
while true; do
    touch "$stamp"
    (preview) || true
    echo "Watching $folder (Ctrl-C to stop)"
    until [[ -n "$(find "$folder" -newer "$stamp" -type f -print -quit)" ]]; do
        sleep 0.3
    done
done
