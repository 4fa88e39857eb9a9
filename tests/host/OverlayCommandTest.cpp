// The pieces of `ofxhost overlay`: drawings as pictures (Cairo) and as JSON,
// where and how the recorded draw-suite calls end up, and the scripted events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/OverlayCommand.h"
#include "image/RgbaImage.h"
#include "library/HostError.h"
#include "overlay/DrawCall.h"
#include "overlay/DrawCallJson.h"
#include "overlay/OverlayPicture.h"

namespace {

using ofxhost::DrawCall;
using ofxhost::RgbaImage;

// Only the alpha channel is written, to 1 at every pixel, so the picture starts opaque. The tests
// read undrawn pixels as red 0.0, so they rely on the colour channels starting at zero.
RgbaImage blackPicture(int width, int height) {
    RgbaImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y)[3] = 1.0f;
        }
    }
    return picture;
}

// Builds a SetColour call. Alpha defaults to 1, so the colour is opaque unless a test asks
// otherwise.
DrawCall colour(float r, float g, float b, float a = 1.0f) {
    DrawCall call(DrawCall::Kind::SetColour);
    call.colour = {r, g, b, a};
    return call;
}

DrawCall width(float lineWidth) {
    DrawCall call(DrawCall::Kind::SetLineWidth);
    call.lineWidth = lineWidth;
    return call;
}

// Builds a Draw call. The points are moved in, and how many there are depends on the primitive:
// two box corners for a rectangle or ellipse, and line endpoints for lines.
DrawCall shape(OfxDrawPrimitive primitive, std::vector<OfxPointD> points) {
    DrawCall call(DrawCall::Kind::Draw);
    call.primitive = primitive;
    call.points = std::move(points);
    return call;
}

// Builds a DrawText call. The anchor is the call's only point, and alignment carries the OR-ed
// kOfxDrawTextAlignment flags unchanged.
DrawCall text(const std::string& words, OfxPointD at, int alignment) {
    DrawCall call(DrawCall::Kind::DrawText);
    call.text = words;
    call.points = {at};
    call.alignment = alignment;
    return call;
}

// Channel 0 of the pixel, which is the only colour the overlay tests draw with.
float red(const RgbaImage& picture, int x, int y) {
    return picture.at(x, y)[0];
}

// Red in any of the rows from y0 to y1 of column x.
bool redBetween(const RgbaImage& picture, int x, int y0, int y1) {
    // The rows from y0 to y1 are both inclusive. The 0.1 threshold also counts faint anti-aliased
    // glyph edges as red.
    for (int y = y0; y <= y1; ++y) {
        if (red(picture, x, y) > 0.1f) {
            return true;
        }
    }
    return false;
}

TEST(OverlayPictureTest, ShapesLandInCanonicalCoordinatesWithYUp) {
    RgbaImage picture = blackPicture(100, 100);
    // The last argument is the pixel scale. At 1,1, canonical units and picture pixels coincide,
    // so the coordinates below can be read directly as pixels.
    ofxhost::drawOverlayPicture(
        picture,
        {colour(1, 0, 0), width(2.0f), shape(kOfxDrawPrimitiveLines, {{10, 20}, {90, 20}}),
         shape(kOfxDrawPrimitiveRectangle, {{30, 60}, {10, 70}}),
         shape(kOfxDrawPrimitiveEllipse, {{40, 40}, {80, 60}})},
        {1.0, 1.0});
    // The line covers rows 19 and 20 (y up), not the rows mirrored.
    EXPECT_FLOAT_EQ(red(picture, 50, 19), 1.0f);
    EXPECT_FLOAT_EQ(red(picture, 50, 20), 1.0f);
    // A width-2 line centred on y = 20 covers y 19 to 21, that is rows 19 and 20, so row 22 must
    // stay dark.
    EXPECT_FLOAT_EQ(red(picture, 50, 22), 0.0f);
    // Row 79 is where y = 20 would land if the picture were mirrored (99 − 20). Darkness here
    // shows that row index grows with canonical y.
    EXPECT_FLOAT_EQ(red(picture, 50, 79), 0.0f);
    // The rectangle is filled, whichever corners are given.
    EXPECT_FLOAT_EQ(red(picture, 20, 65), 1.0f);
    // The corners come right to left: (30,60), then (10,70). x = 20 lies between them and is
    // filled, while x = 35 lies past the larger x of 30.
    EXPECT_FLOAT_EQ(red(picture, 35, 65), 0.0f);
    // The ellipse is an outline inside its box.
    EXPECT_GT(red(picture, 79, 50), 0.5f);
    // The box runs from x 40 to 80 and y 40 to 60. Its centre, (60,50), is inside the outline but
    // never painted, while x = 79 touches the right edge at 80.
    EXPECT_FLOAT_EQ(red(picture, 60, 50), 0.0f);
    // Alpha stays at 1 where nothing is drawn, so the overlay never makes the picture transparent.
    EXPECT_FLOAT_EQ(picture.at(60, 50)[3], 1.0f);
}

TEST(OverlayPictureTest, WidthsAndDashesAreScreenPixels) {
    RgbaImage thin = blackPicture(100, 20);
    RgbaImage wide = blackPicture(100, 20);
    const std::vector<DrawCall> line = {colour(1, 0, 0), width(2.0f),
                                        shape(kOfxDrawPrimitiveLines, {{0, 10}, {100, 10}})};
    ofxhost::drawOverlayPicture(thin, line, {1.0, 1.0});
    // The same calls are drawn at pixel scale 2. Line widths are in screen pixels, so in canonical
    // pixels the width-2 line grows, and at y = 10 it reaches row 8 only in the wide picture.
    ofxhost::drawOverlayPicture(wide, line, {2.0, 2.0});
    EXPECT_FLOAT_EQ(red(thin, 50, 8), 0.0f);
    EXPECT_FLOAT_EQ(red(wide, 50, 8), 1.0f);

    RgbaImage dashed = blackPicture(100, 20);
    DrawCall dash(DrawCall::Kind::SetLineStipple);
    dash.stipple = kOfxDrawLineStipplePatternDash;
    // line[2] is the same horizontal Draw call. Only the stipple set before it differs from the
    // solid case.
    ofxhost::drawOverlayPicture(dashed, {colour(1, 0, 0), width(2.0f), dash, line[2]}, {1.0, 1.0});
    int lit = 0;
    for (int x = 0; x < 100; ++x) {
        lit += red(dashed, x, 10) > 0.5f ? 1 : 0;
    }
    // Between 40 and 80 lit columns out of 100 means the line has gaps. It is neither solid nor
    // almost empty.
    EXPECT_GT(lit, 40);
    EXPECT_LT(lit, 80);
}

TEST(OverlayPictureTest, TranslucentColoursAreDrawnOverThePicture) {
    RgbaImage picture = blackPicture(10, 10);
    ofxhost::drawOverlayPicture(
        picture, {colour(1, 1, 1, 0.5f), shape(kOfxDrawPrimitiveRectangle, {{0, 0}, {10, 10}})},
        {1.0, 1.0});
    // Half-transparent white over opaque black blends to 0.5 red. Alpha stays at 1 because the
    // overlay is composited over the picture.
    EXPECT_NEAR(picture.at(5, 5)[0], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(picture.at(5, 5)[3], 1.0f);
}

// Top alignment hangs the text below its anchor, bottom alignment sets it
// above; centred text lies on both sides of the anchor's x.
TEST(OverlayPictureTest, TextFollowsItsAlignment) {
    // Each alignment is one horizontal flag OR-ed with one vertical flag.
    const int centredTop = kOfxDrawTextAlignmentCenterH | kOfxDrawTextAlignmentTop;
    const int leftBottom = kOfxDrawTextAlignmentLeft | kOfxDrawTextAlignmentBottom;
    RgbaImage below = blackPicture(200, 100);
    ofxhost::drawOverlayPicture(below, {colour(1, 0, 0), text("Label", {100, 50}, centredTop)},
                                {1.0, 1.0});
    bool leftOfAnchor = false;
    bool rightOfAnchor = false;
    for (int x = 0; x < 200; ++x) {
        // The anchor is at y = 50, and with y up, rows 52 to 99 lie above it. Top-aligned text
        // hangs below, so none of it may land there. Row 51 is left as slack.
        EXPECT_FALSE(redBetween(below, x, 52, 99)) << x;
        const bool lit = redBetween(below, x, 30, 50);
        // The margins of 98 and 102 leave two columns of slack on each side of the anchor x = 100.
        // Glyphs must appear beyond both to count as centred.
        leftOfAnchor = leftOfAnchor || (lit && x < 98);
        rightOfAnchor = rightOfAnchor || (lit && x > 102);
    }
    EXPECT_TRUE(leftOfAnchor);
    EXPECT_TRUE(rightOfAnchor);

    RgbaImage above = blackPicture(200, 100);
    ofxhost::drawOverlayPicture(above, {colour(1, 0, 0), text("Label", {100, 50}, leftBottom)},
                                {1.0, 1.0});
    for (int x = 0; x < 200; ++x) {
        // Bottom-aligned text sits above y = 50, so rows 0 to 48 below it must be dark.
        EXPECT_FALSE(redBetween(above, x, 0, 48)) << x;
        // Left alignment starts the text at the anchor x, so no column left of 98 may hold red in
        // any row.
        EXPECT_FALSE(x < 98 && redBetween(above, x, 0, 99)) << x;
    }
}

TEST(DrawCallJsonTest, NamesEveryCallAndItsArguments) {
    DrawCall standard(DrawCall::Kind::GetColour);
    standard.standardColour = kOfxStandardColourOverlayText;
    standard.colour = {1, 1, 1, 1};
    DrawCall dash(DrawCall::Kind::SetLineStipple);
    dash.stipple = kOfxDrawLineStipplePatternAltDash;
    // Each call becomes an object with "call" and "args". Enum arguments are written as names
    // (altDash, lineLoop), except the standard colour and the text alignment, which stay numbers.
    // Points become [x, y] pairs.
    const nlohmann::json json = ofxhost::drawCallsJson(
        {standard, colour(1, 0.5f, 0), width(1.5f), dash,
         shape(kOfxDrawPrimitiveLineLoop, {{1, 2}, {3, 4}}), text("a", {5, 6}, 7)});
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"call": "getColour", "args": [6, [1.0, 1.0, 1.0, 1.0]]},
        {"call": "setColour", "args": [1.0, 0.5, 0.0, 1.0]},
        {"call": "setLineWidth", "args": [1.5]},
        {"call": "setLineStipple", "args": ["altDash"]},
        {"call": "draw", "args": ["lineLoop", [[1.0, 2.0], [3.0, 4.0]]]},
        {"call": "drawText", "args": ["a", [5.0, 6.0], 7]}
    ])");
    EXPECT_EQ(json, expected);
}

TEST(OverlayCommandTest, EventsAndPixelScalesReadDecimalNumbers) {
    using Kind = ofxhost::OverlayEvent::Kind;
    // The text format is "kind:x,y". The kind is lowercase only, and both coordinates must be
    // finite decimal numbers, exponents allowed.
    const ofxhost::OverlayEvent down = ofxhost::parsePenEvent("down:1074.55,-2.5");
    EXPECT_EQ(down.kind, Kind::PenDown);
    // Exact equality holds because the text and the literal 1074.55 parse to the same nearest
    // double.
    EXPECT_EQ(down.position.x, 1074.55);
    EXPECT_EQ(down.position.y, -2.5);
    EXPECT_EQ(ofxhost::parsePenEvent("motion:1,2").kind, Kind::PenMotion);
    EXPECT_EQ(ofxhost::parsePenEvent("up:1e3,0").position.x, 1000.0);
    EXPECT_EQ(ofxhost::parseFocusEvent("lost").kind, Kind::FocusLost);
    EXPECT_EQ(ofxhost::parseFocusEvent("gained").kind, Kind::FocusGained);
    EXPECT_EQ(ofxhost::parsePixelScale("0.5,2").x, 0.5);
    // Each of these texts is refused. Either a coordinate is missing, an extra comma is left, the
    // kind is uppercase, or a value is infinite.
    for (const char* bad : {"down:", "down:1,", "down:,1", "down:1,2,", "DOWN:1,2", "down:inf,1"}) {
        EXPECT_THROW(ofxhost::parsePenEvent(bad), ofxhost::HostError) << bad;
    }
    // A negative pixel scale is refused, like a malformed pen event.
    EXPECT_THROW(ofxhost::parsePixelScale("-1,1"), ofxhost::HostError);
}

}  // namespace
