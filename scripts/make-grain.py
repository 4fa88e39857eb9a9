#!/usr/bin/env python3
"""Writes effects/echo_trail/resources/grain.exr: a 64 x 64 tile of film grain
(grey, mean 0.5, clumped by a small blur), as an uncompressed float RGBA
OpenEXR file. The tile repeats seamlessly: the blur wraps around.

    scripts/make-grain.py [OUTPUT]
"""
import os
import random
import struct
import sys

SIDE = 64


def grain_tile():
    rng = random.Random(20)
    noise = [[rng.gauss(0.0, 1.0) for _ in range(SIDE)] for _ in range(SIDE)]
    # A 3 x 3 weighted blur, wrapping at the edges, gives the grain its clumps.
    weights = ((1, 2, 1), (2, 4, 2), (1, 2, 1))
    tile = []
    for y in range(SIDE):
        row = []
        for x in range(SIDE):
            total = 0.0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    total += weights[dy + 1][dx + 1] * noise[(y + dy) % SIDE][(x + dx) % SIDE]
            value = 0.5 + 0.5 * total / 16.0
            row.append(min(1.0, max(0.0, value)))
        tile.append(row)
    return tile


def attribute(name, kind, value):
    return name.encode() + b"\0" + kind.encode() + b"\0" + struct.pack("<i", len(value)) + value


def exr_bytes(tile):
    channels = b"".join(
        name.encode() + b"\0" + struct.pack("<iB3xii", 2, 0, 1, 1) for name in "ABGR") + b"\0"
    window = struct.pack("<iiii", 0, 0, SIDE - 1, SIDE - 1)
    header = (b"\x76\x2f\x31\x01" + struct.pack("<i", 2) +
              attribute("channels", "chlist", channels) +
              attribute("compression", "compression", b"\0") +
              attribute("dataWindow", "box2i", window) +
              attribute("displayWindow", "box2i", window) +
              attribute("lineOrder", "lineOrder", b"\0") +
              attribute("pixelAspectRatio", "float", struct.pack("<f", 1.0)) +
              attribute("screenWindowCenter", "v2f", struct.pack("<ff", 0.0, 0.0)) +
              attribute("screenWindowWidth", "float", struct.pack("<f", 1.0)) + b"\0")
    line_bytes = SIDE * 4 * 4
    first_line = len(header) + 8 * SIDE
    offsets = b"".join(struct.pack("<Q", first_line + y * (8 + line_bytes)) for y in range(SIDE))
    lines = []
    for y, row in enumerate(tile):
        # Channels in name order: A, B, G, R; grey grain, opaque.
        data = struct.pack("<%df" % SIDE, *([1.0] * SIDE))
        data += struct.pack("<%df" % SIDE, *row) * 3
        lines.append(struct.pack("<ii", y, line_bytes) + data)
    return header + offsets + b"".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "effects", "echo_trail", "resources", "grain.exr")
    with open(output, "wb") as f:
        f.write(exr_bytes(grain_tile()))
    print(output)


if __name__ == "__main__":
    main()
