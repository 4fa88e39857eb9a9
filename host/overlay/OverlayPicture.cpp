/*
 * Rasterises a recorded overlay Draw onto a float RGBA picture with Cairo. The picture is copied
 * into a premultiplied 8-bit ARGB surface with its rows flipped. The calls are then replayed in
 * order on a Cairo context whose transform maps canonical units with y up onto that surface, and
 * the result is copied back as straight-alpha floats. Colour, line width and dash pattern persist
 * from one call to the next as Cairo context state, and getColour calls leave that state as it is.
 */
#include "overlay/OverlayPicture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "library/HostError.h"

namespace ofxhost {

namespace {

// Text height in screen pixels; the standard leaves font and size to the host.
constexpr double TEXT_SIZE = 13.0;
constexpr double PI = 3.14159265358979323846;

// These deleters let unique_ptr release the surface and context even when check throws partway
// through.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

std::uint32_t toByte(float value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Premultiplied 8-bit ARGB, top row first, as Cairo keeps it.
void copyIn(const RgbaImage& picture, cairo_surface_t* surface) {
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height(); ++y) {
        // Picture row y goes to surface row height - 1 - y: with height 4, y = 0 lands in the
        // surface's last row.
        auto* row = reinterpret_cast<std::uint32_t*>(data + (picture.height() - 1 - y) * stride);
        for (int x = 0; x < picture.width(); ++x) {
            const float* p = picture.at(x, y);
            // Colours are premultiplied by the clamped alpha before packing: (1, 0.5, 0, 0.5)
            // packs as alpha 128, red 128, green 64, blue 0.
            const float alpha = std::clamp(p[3], 0.0f, 1.0f);
            row[x] = toByte(alpha) << 24 | toByte(p[0] * alpha) << 16 | toByte(p[1] * alpha) << 8 |
                     toByte(p[2] * alpha);
        }
    }
    // Cairo must be told its pixels were written directly, or it may keep working from stale
    // cached contents.
    cairo_surface_mark_dirty(surface);
}

void copyOut(cairo_surface_t* surface, RgbaImage& picture) {
    // Flushing makes all pending drawing reach the surface memory before it is read.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + (picture.height() - 1 - y) * stride);
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint32_t pixel = row[x];
            const float alpha = static_cast<float>(pixel >> 24) / 255.0f;
            float* p = picture.at(x, y);
            for (int c = 0; c < 3; ++c) {
                const float premultiplied =
                    static_cast<float>((pixel >> (16 - 8 * c)) & 0xFF) / 255.0f;
                // Un-premultiplies, with min capping rounding excess. Alpha 128/255 with red byte
                // 128 gives red 1.0, and a fully transparent pixel gets colour 0 because its
                // colour was lost.
                p[c] = alpha > 0.0f ? std::min(premultiplied / alpha, 1.0f) : 0.0f;
            }
            p[3] = alpha;
        }
    }
}

// Dash lengths in screen pixels for each line pattern.
void setStipple(cairo_t* cairo, OfxDrawLineStipplePattern pattern, double scale) {
    // Solid leaves the list empty, and an empty dash array turns dashing off in Cairo.
    std::vector<double> dashes;
    double offset = 0.0;
    switch (pattern) {
        case kOfxDrawLineStipplePatternSolid:
            break;
        case kOfxDrawLineStipplePatternDot:
            dashes = {1.0, 3.0};
            break;
        case kOfxDrawLineStipplePatternDash:
            dashes = {6.0, 4.0};
            break;
        case kOfxDrawLineStipplePatternAltDash:
            dashes = {6.0, 4.0};
            // Same lengths as Dash, but started 5 pixels into the pattern, so the dashes fall at
            // other places.
            offset = 5.0;
            break;
        case kOfxDrawLineStipplePatternDotDash:
            dashes = {6.0, 3.0, 1.0, 3.0};
            break;
    }
    // Scaled from screen pixels to picture pixels: at pixel scale 2 a dash of 6 becomes 12.
    for (double& dash : dashes) {
        dash *= scale;
    }
    cairo_set_dash(cairo, dashes.data(), static_cast<int>(dashes.size()), offset * scale);
}

void drawPrimitive(cairo_t* cairo, const DrawCall& call) {
    const std::vector<OfxPointD>& p = call.points;
    // Each primitive is a path of its own, never joined to what came before.
    cairo_new_path(cairo);
    switch (call.primitive) {
        case kOfxDrawPrimitiveLines:
            // Points are taken in pairs as separate segments; the i + 1 bound stops before an
            // unpaired last point.
            for (std::size_t i = 0; i + 1 < p.size(); i += 2) {
                cairo_move_to(cairo, p[i].x, p[i].y);
                cairo_line_to(cairo, p[i + 1].x, p[i + 1].y);
            }
            cairo_stroke(cairo);
            return;
        case kOfxDrawPrimitiveLineStrip:
        case kOfxDrawPrimitiveLineLoop:
        case kOfxDrawPrimitivePolygon:
            // The draw suite guarantees at least two points here, and three for a polygon, so p[0]
            // exists.
            cairo_move_to(cairo, p[0].x, p[0].y);
            for (std::size_t i = 1; i < p.size(); ++i) {
                cairo_line_to(cairo, p[i].x, p[i].y);
            }
            // Loop and polygon close back to the first point; a strip stays open.
            if (call.primitive != kOfxDrawPrimitiveLineStrip) {
                cairo_close_path(cairo);
            }
            if (call.primitive == kOfxDrawPrimitivePolygon) {
                cairo_fill(cairo);
            } else {
                cairo_stroke(cairo);
            }
            return;
        case kOfxDrawPrimitiveRectangle:
            // The two points are opposite corners in either order. Corners (10, 5) and (2, 8) give
            // x 2, y 5, width 8 and height 3, and the result is filled.
            cairo_rectangle(cairo, std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y),
                            std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y));
            cairo_fill(cairo);
            return;
        case kOfxDrawPrimitiveEllipse: {
            const double rx = std::abs(p[1].x - p[0].x) / 2.0;
            const double ry = std::abs(p[1].y - p[0].y) / 2.0;
            // With zero width or height nothing is drawn, which also keeps cairo_scale from
            // getting a zero factor.
            if (rx > 0.0 && ry > 0.0) {
                // The path is scaled, the stroke afterwards is not.
                cairo_save(cairo);
                // A unit circle centred between the corners and scaled to the radii: corners (0,
                // 0) and (20, 10) give centre (10, 5) with radii 10 and 5.
                cairo_translate(cairo, (p[0].x + p[1].x) / 2.0, (p[0].y + p[1].y) / 2.0);
                cairo_scale(cairo, rx, ry);
                cairo_arc(cairo, 0.0, 0.0, 1.0, 0.0, 2.0 * PI);
                cairo_restore(cairo);
                cairo_stroke(cairo);
            }
            return;
        }
    }
}

// Text is set upright in picture pixels at the anchor, placed by the
// alignment flags: left/right/both (centred) horizontally, and top, bottom,
// baseline or top with baseline (centred) vertically.
void drawText(cairo_t* cairo, const DrawCall& call, int height, double scale) {
    cairo_save(cairo);
    // The identity matrix drops the y flip so glyphs stand upright, and dashing is turned off for
    // text. The save and restore bring both back afterwards.
    cairo_identity_matrix(cairo);
    cairo_set_dash(cairo, nullptr, 0, 0.0);
    cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, TEXT_SIZE * scale);
    cairo_text_extents_t text;
    cairo_text_extents(cairo, call.text.c_str(), &text);
    cairo_font_extents_t font;
    cairo_font_extents(cairo, &font);

    const int align = call.alignment;
    const double anchorX = call.points[0].x;
    // The anchor moves from y-up canonical units to Cairo's top-down pixels: in a 100-pixel-high
    // picture, y 30 becomes 70.
    const double anchorY = height - call.points[0].y;
    const bool left = (align & kOfxDrawTextAlignmentLeft) != 0;
    const bool right = (align & kOfxDrawTextAlignmentRight) != 0;
    double x = anchorX;
    // Left with right centres the text on the anchor, right alone ends it there, and left or
    // neither starts it there.
    if (left && right) {
        x -= text.x_advance / 2.0;
    } else if (right) {
        x -= text.x_advance;
    }
    const bool top = (align & kOfxDrawTextAlignmentTop) != 0;
    const bool baseline = (align & kOfxDrawTextAlignmentBaseline) != 0;
    double y = anchorY;
    // Top puts the ascent line at the anchor, bottom the descent line, and otherwise the baseline.
    // Top with baseline centres the ascent-to-descent band: with ascent 12 and descent 3 it moves
    // down 4.5.
    if (top && baseline) {
        y += (font.ascent - font.descent) / 2.0;
    } else if (top) {
        y += font.ascent;
    } else if ((align & kOfxDrawTextAlignmentBottom) != 0) {
        y -= font.descent;
    }
    cairo_move_to(cairo, x, y);
    cairo_show_text(cairo, call.text.c_str());
    cairo_restore(cairo);
}

// Turns any Cairo failure into a HostError carrying Cairo's own message.
void check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS) {
        throw HostError(std::string(what) + ": " + cairo_status_to_string(status));
    }
}

}  // namespace

void drawOverlayPicture(RgbaImage& picture, const std::vector<DrawCall>& calls,
                        const OfxPointD& pixelScale) {
    // An empty picture is left as it is, and no surface is made.
    if (picture.empty()) {
        return;
    }
    const Surface surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height()));
    // On failure Cairo returns an error surface rather than null, so its status is what has to be
    // checked.
    check(cairo_surface_status(surface.get()), "cannot make the overlay picture");
    copyIn(picture, surface.get());
    const Context cairo(cairo_create(surface.get()));
    check(cairo_status(cairo.get()), "cannot draw the overlay picture");

    // Canonical coordinates, y up.
    cairo_translate(cairo.get(), 0.0, picture.height());
    cairo_scale(cairo.get(), 1.0, -1.0);
    // Only the x component sets line widths, dash lengths and text size.
    const double scale = pixelScale.x;
    // Starting state before any set call: opaque white, with lines one screen pixel wide.
    cairo_set_source_rgba(cairo.get(), 1.0, 1.0, 1.0, 1.0);
    cairo_set_line_width(cairo.get(), scale);
    for (const DrawCall& call : calls) {
        switch (call.kind) {
            // getColour only reported a colour to the plug-in; it changes nothing here.
            case DrawCall::Kind::GetColour:
                break;
            case DrawCall::Kind::SetColour:
                cairo_set_source_rgba(cairo.get(), call.colour.r, call.colour.g, call.colour.b,
                                      call.colour.a);
                break;
            case DrawCall::Kind::SetLineWidth:
                // Width 0 is the thinnest line the screen shows: one pixel.
                cairo_set_line_width(cairo.get(),
                                     (call.lineWidth > 0.0f ? call.lineWidth : 1.0) * scale);
                break;
            case DrawCall::Kind::SetLineStipple:
                setStipple(cairo.get(), call.stipple, scale);
                break;
            case DrawCall::Kind::Draw:
                drawPrimitive(cairo.get(), call);
                break;
            case DrawCall::Kind::DrawText:
                drawText(cairo.get(), call, picture.height(), scale);
                break;
        }
    }
    // Cairo context errors are sticky, so a single check after the loop catches a failure in any
    // call.
    check(cairo_status(cairo.get()), "cannot draw the overlay picture");
    copyOut(surface.get(), picture);
}

}  // namespace ofxhost
