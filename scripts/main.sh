#!/usr/bin/env bash
# The main job: builds the plug-ins and the tools (not the tests or the
# benchmark), checks the Overlay Test definition and renders the effect over a
# generated picture into a PNG, whose path it prints. One line per stage; what
# the build and the tools print goes to $build/main.log, whose last lines are
# shown when a stage fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
source "$root/scripts/stages.sh"

stages_begin "$build/main.log"
stage "Installing missing packages" "$root/scripts/install-deps.sh"
stage "Configuring $build" \
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOFXFW_WERROR=ON
stage "Building the plug-ins and tools" \
    cmake --build "$build" --target plugins_and_tools --parallel "$(nproc)"
stages_own_warnings "$root" effects
summary="$build/overlay_test.summary.json"
stage "Checking the Overlay Test definition" \
    "$build/tools/ofxdef/ofxdef" check --strict "$root/effects/overlay_test/overlay_test.xml" \
    --output "$summary"
picture="$build/overlay_test.png"
stage "Rendering the Overlay Test at 1920x1080" \
    "$build/host/ofxhost" render "$build/bundles/overlay_test.ofx.bundle" \
    --size 1920x1080 --pattern gradient --output "$picture"
echo "Definition summary: $summary"
echo "Rendered: $picture"
