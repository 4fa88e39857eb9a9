#!/usr/bin/env bash
# Writes a new effect folder that builds, checks clean and renders at once:
# its definition NAME.xml (an exposure and a tint, with a centre control), its
# kernel NAME.cuh and the two lines of CMakeLists.txt. In effects/ (the
# default) the next build picks it up; `scripts/preview.sh NAME` renders it.
#
#   scripts/new-effect.sh NAME [--dir FOLDER] [--title "Effect Name"]
#
# NAME is the folder and file stem: lower case letters, digits and
# underscores, starting with a letter. The title (the name hosts show)
# defaults to NAME with its words capitalised.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    sed -n '7p' "$0" | sed 's/^#  *//' >&2
    exit 2
}

name=""
folder="$root/effects"
title=""
while (($# > 0)); do
    case "$1" in
    --dir)
        (($# >= 2)) || usage
        folder="$2"
        shift 2
        ;;
    --title)
        (($# >= 2)) || usage
        title="$2"
        shift 2
        ;;
    -*) usage ;;
    *)
        [[ -z "$name" ]] || usage
        name="$1"
        shift
        ;;
    esac
done
[[ -n "$name" ]] || usage
if [[ ! "$name" =~ ^[a-z][a-z0-9_]*$ ]]; then
    echo "error: '$name' is not a usable name: lower case letters, digits and underscores," \
        "starting with a letter" >&2
    exit 1
fi
if [[ -z "$title" ]]; then
    title="$(sed -E 's/_+/ /g; s/(^| )([a-z])/\1\u\2/g' <<<"$name")"
fi
if [[ "$title" =~ [\<\>\&\"] ]]; then
    echo "error: the title may not hold <, >, & or \"" >&2
    exit 1
fi
effect="$folder/$name"
if [[ -e "$effect" ]]; then
    echo "error: $effect exists already" >&2
    exit 1
fi
mkdir -p "$effect"

cat >"$effect/CMakeLists.txt" <<EOF
ofxfw_add_effect_definition($name $name.xml)
ofxfw_add_ofx_bundle($name)
EOF

cat >"$effect/$name.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<!-- $title: exposure and tint, brightest around a centre the user drags on
     the frame. A starting point: see docs/writing-effects.md. -->
<effect name="$title" category="Custom" version="1.0">
    <description>Brightens or darkens the source and tints it</description>

    <inputs>
        <source name="Source"/>
    </inputs>

    <parameters>
        <parameter name="exposure" type="float" default="0.5" min="-4.0" max="4.0" label="Exposure"
                   hint="Stops of light added (above 0) or taken away (below 0)"/>
        <parameter name="tint" type="color" default="1.0,0.9,0.8" label="Tint"
                   hint="Colour the result is multiplied by"/>
        <parameter name="center" type="vec2" default="0.0,0.0" min="-1.0,-0.5" max="1.0,0.5"
                   label="Center" hint="Where the light is fullest; drag the target on the frame"/>
        <parameter name="falloff" type="float" default="0.0" min="0.0" max="4.0" label="Falloff"
                   hint="How fast the exposure fades away from the centre; 0 is even"/>
    </parameters>

    <overlays coordinates="centered_aspect">
        <point param="center" style="target" color="cyan" label="Center"/>
    </overlays>

    <pipeline>
        <process name="main">
            <cuda file="$name.cu"/>
        </process>
    </pipeline>
</effect>
EOF

cat >"$effect/$name.cuh" <<EOF
#pragma once

#include "effect_parameters.h"
#include "gpu/EffectKernel.h"

// $title: the source times 2^exposure and the tint. Away from the centre the
// exposure fades by falloff x distance (in frame heights).
struct ${name}Kernel {
    GPU_HOST_DEVICE static gpu::Float4 pixel(const gpu::PixelContext& c) {
        const gpu::Float4 source =
            c.samplePixel(c.source(0), static_cast<float>(c.x), static_cast<float>(c.y));

        // This pixel from the centre, in frame heights (y up), as the overlay
        // places the centre.
        const gpu::Float2 center = c.param<param::center>();
        const float aspect = static_cast<float>(c.width()) / static_cast<float>(c.height());
        const float dx = (c.u() - 0.5f) * aspect - center.x;
        const float dy = (c.v() - 0.5f) - center.y;
        const float distance = sqrtf(dx * dx + dy * dy);

        const float fade = 1.0f - c.param<param::falloff>() * distance;
        const float gain = exp2f(c.param<param::exposure>() * (fade > 0.0f ? fade : 0.0f));
        const gpu::Float3 tint = c.param<param::tint>();
        return gpu::Float4{source.x * gain * tint.x, source.y * gain * tint.y,
                           source.z * gain * tint.z, source.w};
    }
};
EOF

echo "Wrote $effect: $name.xml, $name.cuh, CMakeLists.txt"
if [[ "$folder" -ef "$root/effects" ]]; then
    echo "Render it: scripts/preview.sh $name"
fi
