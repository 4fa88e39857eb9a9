#!/usr/bin/env bash
# Makes the README's gallery pictures in docs/: a source frame (a bright disc
# over the checker pattern, drawn by the Overlay Test) and, for each gallery
# effect, that frame rendered through the effect, with its on-screen controls
# drawn over it where it has any. Builds what it needs in build/ (BUILD_DIR).
#
#   scripts/gallery.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
docs="$root/docs"
source "$root/scripts/stages.sh"

host="$build/host/ofxhost"
bundle() { echo "$build/bundles/$1.ofx.bundle"; }
size=480x270
source_picture="$docs/gallery-source.png"

stages_begin "$build/gallery.log"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    stage "Configuring $build" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
stage "Building the gallery's bundles" cmake --build "$build" --parallel "$(nproc)" --target \
    overlay_test_bundle gaussian_blur_bundle glow_bundle echo_trail_bundle ofxhost
stage "Rendering the source frame" "$host" render "$(bundle overlay_test)" --size "$size" \
    --pattern checker --set color=1,0.95,0.85 --set opacity=1 --set scale=0.12,0.12 \
    --set center=-0.35,0.05 --output "$source_picture"
stage "Rendering Gaussian Blur" "$host" render "$(bundle gaussian_blur)" \
    --input "$source_picture" --set radius=12 --set sigma=5 \
    --output "$docs/gallery-gaussian-blur.png"
stage "Rendering Glow with its threshold slider" "$host" overlay "$(bundle glow)" \
    --input "$source_picture" --set threshold=0.85 --set radius=48 --set sigma=16 \
    --set intensity=6 --picture "$docs/gallery-glow.png"
stage "Rendering Echo Trail with its centre" "$host" overlay "$(bundle echo_trail)" \
    --input "$source_picture" --set center=-0.35,0.05 --set echoes=8 --set zoom=1.05 \
    --set decay=0.85 --time 1 --picture "$docs/gallery-echo-trail.png"
echo "Pictures: $docs/gallery-*.png"
