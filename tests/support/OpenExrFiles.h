#pragma once

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfMultiPartOutputFile.h>
#include <ImfOutputPart.h>
#include <ImfPartType.h>
#include <ImfStdIO.h>
#include <ImfTiledOutputPart.h>
#include <half.h>

#include <ostream>
#include <string>
#include <vector>

// Small OpenEXR files that tests make with OpenEXR itself, in any layout the
// format has, and the pixels a reader must give for them. Every value is a
// multiple of 1/16 below 8, exact in half and float and in every compression.
namespace test_openexr {

struct Layout {
    const char* name;
    Imf::Compression compression = Imf::ZIP_COMPRESSION;
    Imf::LineOrder lineOrder = Imf::INCREASING_Y;
    // Tiles of this side (0: scanlines), at one level or as mip-/rip-maps.
    int tileSide = 0;
    Imf::LevelMode levels = Imf::ONE_LEVEL;
    Imf::PixelType type = Imf::FLOAT;
    // How far a lossy compression may move a value.
    double tolerance = 0.0;
};

inline void PrintTo(const Layout& layout, std::ostream* out) {
    *out << layout.name;
}

// The file's value of channel c (0 R, 1 G, 2 B, 3 A) at (x, y) of the data
// window's coordinates; `seed` tells parts apart.
inline float value(int c, int x, int y, int seed = 0) {
    return static_cast<float>(((x * 3 + y * 5 + c * 7 + seed * 11) % 127)) / 16.0f;
}

// One part's header: RGBA of the layout's type, the data window at (dx, dy)
// of the given size inside a display window of `displayWidth` x
// `displayHeight` from the origin.
inline Imf::Header header(const Layout& layout, int displayWidth, int displayHeight,
                          const Imath::Box2i& data) {
    Imf::Header header(Imath::Box2i({0, 0}, {displayWidth - 1, displayHeight - 1}), data);
    header.compression() = layout.compression;
    header.lineOrder() = layout.lineOrder;
    for (const char* name : {"R", "G", "B", "A"}) {
        header.channels().insert(name, Imf::Channel(layout.type));
    }
    if (layout.tileSide > 0) {
        header.setTileDescription(
            Imf::TileDescription(layout.tileSide, layout.tileSide, layout.levels));
    }
    return header;
}

// The pixels of every level (coarser ones filled from the first level's
// values of the same place) written into a part.
class PartPixels {
  public:
    PartPixels(const Imath::Box2i& data, Imf::PixelType type, int seed) : _data(data), _type(type) {
        const int width = data.max.x - data.min.x + 1;
        const int height = data.max.y - data.min.y + 1;
        _rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    _rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                        value(c, x + data.min.x, y + data.min.y, seed);
                }
            }
        }
        _halves.assign(_rgba.begin(), _rgba.end());
    }

    Imf::FrameBuffer frame() {
        Imf::FrameBuffer frame;
        const char* const names[4] = {"R", "G", "B", "A"};
        const std::size_t width = static_cast<std::size_t>(_data.max.x - _data.min.x + 1);
        // OpenEXR writes a channel only from a slice of its own type.
        const bool half = _type == Imf::HALF;
        const std::size_t bytes = half ? sizeof(::half) : sizeof(float);
        for (int c = 0; c < 4; ++c) {
            const void* first = half ? static_cast<const void*>(_halves.data() + c)
                                     : static_cast<const void*>(_rgba.data() + c);
            frame.insert(names[c],
                         Imf::Slice::Make(_type, first, _data, 4 * bytes, 4 * bytes * width));
        }
        return frame;
    }

  private:
    Imath::Box2i _data;
    Imf::PixelType _type;
    std::vector<float> _rgba;
    std::vector<::half> _halves;
};

// A file of the given parts, each with its pixels; parts named when more
// than one.
inline std::string write(const std::vector<Imf::Header>& headers) {
    std::vector<Imf::Header> named = headers;
    for (std::size_t p = 0; p < named.size(); ++p) {
        if (named.size() > 1) {
            named[p].setName(p == 0 ? "beauty" : "part" + std::to_string(p));
        }
        named[p].setType(named[p].hasTileDescription() ? Imf::TILEDIMAGE : Imf::SCANLINEIMAGE);
    }
    Imf::StdOSStream stream;
    {
        Imf::MultiPartOutputFile file(stream, named.data(), static_cast<int>(named.size()));
        for (std::size_t p = 0; p < named.size(); ++p) {
            PartPixels pixels(named[p].dataWindow(), named[p].channels().findChannel("R")->type,
                              static_cast<int>(p));
            Imf::FrameBuffer frame = pixels.frame();
            if (named[p].hasTileDescription()) {
                Imf::TiledOutputPart part(file, static_cast<int>(p));
                part.setFrameBuffer(frame);
                // Levels past the first are written from the same buffer
                // (their pixels are not checked), in the layout's order.
                for (int ly = 0; ly < part.numYLevels(); ++ly) {
                    for (int lx = 0; lx < part.numXLevels(); ++lx) {
                        if (part.isValidLevel(lx, ly)) {
                            part.writeTiles(0, part.numXTiles(lx) - 1, 0, part.numYTiles(ly) - 1,
                                            lx, ly);
                        }
                    }
                }
            } else {
                Imf::OutputPart part(file, static_cast<int>(p));
                part.setFrameBuffer(frame);
                const Imath::Box2i data = named[p].dataWindow();
                part.writePixels(data.max.y - data.min.y + 1);
            }
        }
    }
    return stream.str();
}

// A single-part file of the layout: a data window of width x height filling
// its display window.
inline std::string write(const Layout& layout, int width, int height) {
    return write({header(layout, width, height, Imath::Box2i({0, 0}, {width - 1, height - 1}))});
}

}  // namespace test_openexr
