#!/usr/bin/env bash
# The main job: build everything, check the Overlay Test definition, and render
# the effect over a generated picture into a PNG, whose path it prints.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/build.sh"
"$build/tools/ofxdef/ofxdef" check --strict "$root/effects/overlay_test/overlay_test.xml" \
    --output "$build/overlay_test.summary.json"
echo "Definition checked: $build/overlay_test.summary.json"
picture="$build/overlay_test.png"
"$build/host/ofxhost" render "$build/bundles/overlay_test.ofx.bundle" \
    --size 1920x1080 --pattern gradient --output "$picture"
echo "Rendered: $picture"
