// `ofxhost overlay` against the built plug-ins: scripted drags on a
// 1920 x 1080 frame, as a user would make them in a viewer, and what they
// write, draw and group into edit blocks.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "E2ePaths.h"
#include "OverlayPaths.h"
#include "ToolRun.h"
#include "image/ImageFile.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"

namespace {

using json = nlohmann::json;

// Runs `ofxhost overlay BUNDLE --size 1920x1080 ARGS...`.
ToolRun overlay(const char* bundle, const std::vector<std::string>& args) {
    // Each run gets a fresh temporary directory that exists only for this call and is handed to
    // runTool, so no run sees files left by another.
    const TempDir home;
    // The size is fixed here, so every pen coordinate in the cases below is on a 1920 x 1080
    // frame; the caller's switches follow it.
    std::vector<std::string> arguments = {"overlay", bundle, "--size", "1920x1080"};
    arguments.insert(arguments.end(), args.begin(), args.end());
    return runTool(arguments, home.path());
}

// The handled flag of each event the tool reports, in event order: a down, motion and up drag
// gives three entries; get<bool> throws if a flag is missing or is not a boolean.
std::vector<bool> handled(const ToolRun& run) {
    std::vector<bool> answers;
    for (const json& event : run.output["events"]) {
        answers.push_back(event["handled"].get<bool>());
    }
    return answers;
}

// The labels of the begun blocks; fails unless every block is closed before
// the next begins.
std::vector<std::string> editBlocks(const ToolRun& run) {
    std::vector<std::string> labels;
    // True between a begin mark and the next mark; any mark without "begin" counts as an end, so a
    // stray end, a second begin or a final open block each fail the test, yet the labels are still
    // returned for comparison.
    bool open = false;
    for (const json& mark : run.output["editBlocks"]) {
        if (mark.contains("begin")) {
            EXPECT_FALSE(open) << run.output["editBlocks"];
            labels.push_back(mark["begin"]);
            open = true;
        } else {
            EXPECT_TRUE(open) << run.output["editBlocks"];
            open = false;
        }
    }
    EXPECT_FALSE(open) << "a block was left open: " << run.output["editBlocks"];
    return labels;
}

// The colours set in one draw.
std::vector<json> colours(const json& draw) {
    // Keeps the args of each setColour call in the draw's call list, in call order; a draw with no
    // such call gives an empty vector.
    std::vector<json> found;
    for (const json& call : draw) {
        if (call["call"] == "setColour") {
            found.push_back(call["args"]);
        }
    }
    return found;
}

// One scripted drag: the bundle and tool switches to run, the events' expected handled flags, the
// expected edit block labels in order (empty for a miss or for a control that opens none), and the
// parameter's expected value, one number per component.
struct DragCase {
    const char* label;
    const char* bundle;
    std::vector<std::string> args;
    // The parameter the drag edits and its value afterwards.
    const char* param;
    std::vector<double> value;
    std::vector<bool> handled;
    std::vector<std::string> blocks;
};

// Lets gtest print a failing case by its label rather than as raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.label;
}

std::vector<std::string> drag(const std::string& down, const std::string& to) {
    // The motion and the release are both at the destination, so every drag is three events,
    // matching the three flags each case expects.
    return {"--pen", "down:" + down, "--pen", "motion:" + to, "--pen", "up:" + to};
}

// The same with the radius ring moved off the centre's arrow.
std::vector<std::string> arrow(const std::string& down, const std::string& to) {
    // Moving the ring to 0.3 first lets a press at the arrow's tip reach the arrow; without it the
    // same press edits the radius, as the "arrow tip under the ring" case expects.
    std::vector<std::string> args = {"--set", "radius=0.3"};
    for (const std::string& arg : drag(down, to)) {
        args.push_back(arg);
    }
    return args;
}

// The expected values follow the centered_aspect mapping: x = (px / 1920 - 0.5) * 1920 / 1080 and
// y = py / 1080 - 0.5, so (420, 864) is (-0.5, 0.3) and (960, 540) is (0, 0).
std::vector<DragCase> dragCases() {
    const char* test = kOverlayTestBundle;
    // The answer for the three events of a drag that hits its control.
    const std::vector<bool> all = {true, true, true};
    // Lengths are in frame heights and clamped: 540 units is 0.5, 2000 units stops at 1.0, and
    // zero stops at 0.01 for strength or 0.001 for radius; the slider maps y 108..972 onto 0..1,
    // so 540 gives (540 - 108) / 864 = 0.5.
    return {
        // point_crosshair (-0.5, 0.3) in centered_aspect sits at (420, 864).
        {"point hit, frame centre writes (0, 0)",
         test,
         drag("434,850", "960,540"),
         "point_crosshair",
         {0.0, 0.0},
         all,
         {"Drag point_crosshair"}},
        {"point missed",
         test,
         drag("436,864", "960,540"),
         "point_crosshair",
         {-0.5, 0.3},
         {false, false, false},
         {}},
        // The centre's arrow: 45 degrees, 0.15, its tip at (1074.55, 654.55), where
        // the radius ring lies too until the radius changes.
        {"arrow straight down",
         test,
         arrow("1074.55,654.55", "960,100"),
         "direction",
         {270.0},
         all,
         {"Drag vector"}},
        {"arrow straight left",
         test,
         arrow("1074.55,654.55", "0,540"),
         "direction",
         {180.0},
         all,
         {"Drag vector"}},
        {"arrow 540 units long",
         test,
         arrow("1050,630", "1500,540"),
         "strength",
         {0.5},
         all,
         {"Drag vector"}},
        {"arrow 2000 units long",
         test,
         arrow("1088,668", "960,2540"),
         "strength",
         {1.0},
         all,
         {"Drag vector"}},
        {"arrow onto its centre",
         test,
         arrow("1074.55,654.55", "960,540"),
         "strength",
         {0.01},
         all,
         {"Drag vector"}},
        {"arrow tip under the ring",
         test,
         drag("1074.55,654.55", "960,540"),
         "radius",
         {0.001},
         all,
         {"Drag radius"}},
        // The radius ring: 0.15 of 1080 = 162 units.
        {"radius 540 units",
         test,
         drag("960,710", "1500,540"),
         "radius",
         {0.5},
         all,
         {"Drag radius"}},
        {"radius 2000 units",
         test,
         drag("960,710", "2960,540"),
         "radius",
         {1.0},
         all,
         {"Drag radius"}},
        {"radius onto the centre",
         test,
         drag("960,710", "960,540"),
         "radius",
         {0.001},
         all,
         {"Drag radius"}},
        // The slider at x 153.6 from 108 to 972.
        {"slider to the top",
         test,
         drag("160,100", "160,972"),
         "opacity",
         {1.0},
         all,
         {"Drag slider"}},
        {"slider below the bottom",
         test,
         drag("160,100", "160,0"),
         "opacity",
         {0.0},
         all,
         {"Drag slider"}},
        {"slider to the middle",
         test,
         drag("160,100", "100,540"),
         "opacity",
         {0.5},
         all,
         {"Drag slider"}},
        {"slider missed",
         test,
         drag("170,540", "160,972"),
         "opacity",
         {0.5},
         {false, false, false},
         {}},
        // The ellipse's X handle at (1176, 540).
        {"ellipse X",
         test,
         drag("1176,540", "1500,700"),
         "scale",
         {0.5, 0.2},
         all,
         {"Drag ellipse X"}},
        // A scale (0.2, 0.2) rectangle around the centre: 576 to 1344, 324 to 756.
        {"scale corner",
         kOverlayKindsBundle,
         drag("1340,750", "1440,810"),
         "size",
         {0.25, 0.25},
         all,
         {"Drag scale corner"}},
        {"scale X only",
         kOverlayKindsBundle,
         drag("1344,540", "480,600"),
         "size",
         {0.25, 0.2},
         all,
         {"Drag scale X"}},
        // A hidden point keeps the pen from its arrow, whose tip is at (588, 810).
        {"hidden point's arrow",
         kOverlayKindsBundle,
         drag("588,810", "588,900"),
         "marker_angle",
         {0.0},
         {false, false, false},
         {}},
        {"shown point's arrow",
         kOverlayKindsBundle,
         {"--set", "show_marker=true", "--pen", "down:588,810", "--pen", "motion:480,918", "--pen",
          "up:480,918"},
         "marker_angle",
         {90.0},
         all,
         {"Drag vector"}},
        // The centre-point crosshair: normalized coordinates, no edit blocks.
        {"crosshair",
         kCentrePointBundle,
         drag("970,530", "480,270"),
         "center",
         {0.25, 0.25},
         all,
         {}},
        {"crosshair beyond the frame",
         kCentrePointBundle,
         drag("970,530", "-96,540"),
         "center",
         {-0.05, 0.5},
         all,
         {}},
        {"crosshair missed",
         kCentrePointBundle,
         drag("980,540", "480,270"),
         "center",
         {0.5, 0.5},
         {false, false, false},
         {}},
    };
}

class OverlayDragTest : public testing::TestWithParam<DragCase> {};

TEST_P(OverlayDragTest, WritesTheValueInOneEditBlock) {
    const DragCase& c = GetParam();
    const ToolRun run = overlay(c.bundle, c.args);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(handled(run), c.handled);
    EXPECT_EQ(editBlocks(run), c.blocks);
    const json value = run.output["params"][c.param];
    // A scalar parameter comes back as a plain number and a vector one as an array; both become a
    // vector, so one loop compares them, and the size check stops before any out-of-range index.
    const std::vector<double> numbers = value.is_array() ? value.get<std::vector<double>>()
                                                         : std::vector<double>{value.get<double>()};
    ASSERT_EQ(numbers.size(), c.value.size()) << value;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_NEAR(numbers[i], c.value[i], 1e-9) << c.param << "[" << i << "]";
    }
    // One draw before the events and one after each.
    EXPECT_EQ(run.output["draws"].size(), c.handled.size() + 1);
}

// gtest names may hold only letters, digits and underscores, so every other character becomes '_':
// "point hit, frame centre writes (0, 0)" runs as point_hit__frame_centre_writes__0__0_. The cast
// to unsigned char keeps isalnum defined for bytes above 127.
INSTANTIATE_TEST_SUITE_P(Drags, OverlayDragTest, testing::ValuesIn(dragCases()),
                         [](const testing::TestParamInfo<DragCase>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// Each bundle reports the interact it got, and a bundle without one reports null; its pen down is
// still listed, as unhandled.
TEST(OverlayToolTest, NamesTheInteractEachDefinitionGets) {
    EXPECT_EQ(overlay(kOverlayTestBundle, {}).output["interact"], "generic");
    EXPECT_EQ(overlay(kCentrePointBundle, {}).output["interact"], "centre-point");
    const ToolRun none = overlay(kDescribeBareBundle, {"--pen", "down:1,1"});
    ASSERT_EQ(none.status, 0) << none.errors;
    EXPECT_TRUE(none.output["interact"].is_null());
    EXPECT_EQ(handled(none), std::vector<bool>{false});
}

// Whichever way the drag ends, its block is closed: a release outside the
// frame, or the viewer losing the focus, after which the pen moves nothing.
TEST(OverlayToolTest, EditBlocksCloseWhenTheReleaseIsOutsideOrTheFocusIsLost) {
    // The release lands at (3000, -500), outside the frame, yet exactly one "Drag center" block
    // must open and close.
    const ToolRun outside = overlay(kOverlayTestBundle, drag("960,540", "3000,-500"));
    ASSERT_EQ(outside.status, 0) << outside.errors;
    EXPECT_EQ(editBlocks(outside), std::vector<std::string>{"Drag center"});

    // The focus loss is itself reported as handled, so the flags are three trues and then false
    // for the motion and the release that follow it.
    const ToolRun lost =
        overlay(kOverlayTestBundle, {"--pen", "down:960,540", "--pen", "motion:1000,600", "--focus",
                                     "lost", "--pen", "motion:100,100", "--pen", "up:100,100"});
    ASSERT_EQ(lost.status, 0) << lost.errors;
    EXPECT_EQ(handled(lost), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(editBlocks(lost), std::vector<std::string>{"Drag center"});
    // Where the pen was when the focus went: (1000, 600).
    const std::vector<double> center = lost.output["params"]["center"];
    // Only the motion before the loss counts: (1000 - 960) / 1080 = 0.0370 across and (600 - 540)
    // / 1080 = 0.0556 up.
    EXPECT_NEAR(center[0], (1000.0 / 1920.0 - 0.5) * 1920.0 / 1080.0, 1e-9);
    EXPECT_NEAR(center[1], 600.0 / 1080.0 - 0.5, 1e-9);
}

TEST(OverlayToolTest, TheCrosshairIsGreenWhileDraggedAndWhiteAfterTheFocusGoes) {
    // Draws[0] comes before any event, draws[1] after the pen down and draws[2] after the focus
    // loss. With no motion while held, the centre keeps its (0.5, 0.5).
    const ToolRun run = overlay(kCentrePointBundle, {"--pen", "down:970,530", "--focus", "lost",
                                                     "--pen", "motion:100,100"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(handled(run), (std::vector<bool>{true, true, false}));
    const json& draws = run.output["draws"];
    const json white = {1.0, 1.0, 1.0, 1.0};
    const json green = {0.0, 1.0, 0.0, 1.0};
    EXPECT_EQ(colours(draws[0]), std::vector<json>{white});
    EXPECT_EQ(colours(draws[1]), std::vector<json>{green});
    EXPECT_EQ(colours(draws[2]), std::vector<json>{white});
    EXPECT_EQ(run.output["params"]["center"], json({0.5, 0.5}));
}

TEST(OverlayToolTest, PixelScaleSizesTheDrawingOnScreen) {
    // The lines call is the fourth call of the draw before any event; with a pixel scale of 2 its
    // arms reach 30 units either side of (960, 540).
    const ToolRun run = overlay(kCentrePointBundle, {"--pixel-scale", "2,2"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const json& lines = run.output["draws"][0][3];
    EXPECT_EQ(lines["args"],
              json({"lines", {{930.0, 540.0}, {990.0, 540.0}, {960.0, 510.0}, {960.0, 570.0}}}));
}

// Hosts without a draw suite, or that refuse the newer overlay property:
// the plug-in still describes, makes its instance and follows the pen.
TEST(OverlayToolTest, HostsWithoutTheDrawSuiteOrTheNewerPropertyStillGetWorkingOverlays) {
    // Each switch is run against each bundle. Only the missing draw suite leaves the first draw
    // empty, and the centre must still move off (0.5, 0.5) to show the drag reached the parameter.
    for (const char* bundle : {kOverlayTestBundle, kCentrePointBundle}) {
        for (const char* hostSwitch : {"--no-draw-suite", "--refuse-overlay-v2"}) {
            const ToolRun run = overlay(bundle, {hostSwitch, "--pen", "down:960,540", "--pen",
                                                 "motion:480,270", "--pen", "up:480,270"});
            ASSERT_EQ(run.status, 0) << bundle << " " << hostSwitch << ": " << run.errors;
            EXPECT_EQ(handled(run), (std::vector<bool>{true, true, true}))
                << bundle << " " << hostSwitch;
            const bool drawn = run.output["draws"][0].size() > 0;
            EXPECT_EQ(drawn, std::string(hostSwitch) != "--no-draw-suite") << bundle;
            EXPECT_NE(run.output["params"]["center"], json({0.5, 0.5}));
        }
    }
}

TEST(OverlayToolTest, PictureShowsTheControlsOverTheFrame) {
    const TempDir folder;
    // runTool is called directly to pick a 960 x 540 frame and write the picture into a folder the
    // test then reads.
    const ToolRun run = runTool(
        {"overlay", kOverlayTestBundle, "--size", "960x540", "--picture", folder / "controls.png"},
        folder.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    const ofxhost::RgbaImage picture = ofxhost::readImageFile(folder / "controls.png");
    ASSERT_EQ(picture.width(), 960);
    ASSERT_EQ(picture.height(), 540);
    // The orange slider track, 2 pixels wide at x 76.8, from y 54 to 486.
    const float* track = picture.at(76, 300);
    EXPECT_NEAR(track[0], 1.0f, 0.02f);
    EXPECT_NEAR(track[1], 0.5f, 0.02f);
    EXPECT_NEAR(track[2], 0.0f, 0.02f);
    // A corner far from every control shows the frame itself: grey.
    const float* corner = picture.at(940, 520);
    EXPECT_NEAR(corner[0], corner[1], 0.02f);
    EXPECT_NEAR(corner[1], corner[2], 0.02f);
}

TEST(OverlayToolTest, BadEventsAndOptionsAreRefused) {
    const TempDir folder;
    // Each case holds one malformed switch: an unknown pen action or focus state, the wrong count
    // of coordinates, a value that is not a number, a zero or single-value pixel scale, a picture
    // path ending .txt, or a missing input.
    const std::vector<std::vector<std::string>> cases = {
        {"--pen", "sideways:1,2"},       {"--pen", "down:1"},
        {"--pen", "down:a,b"},           {"--pen", "down:1,2,3"},
        {"--pen", "up:1,nan"},           {"--focus", "away"},
        {"--pixel-scale", "0,1"},        {"--pixel-scale", "2"},
        {"--picture", folder / "x.txt"}, {"--input", folder / "missing.png"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ToolRun run = overlay(kOverlayTestBundle, args);
        // The last argument names the failing case.
        EXPECT_NE(run.status, 0) << args.back();
        EXPECT_FALSE(run.errors.empty()) << args.back();
    }
    // Without --size and without an input, the tool has no frame to work on and must fail.
    const ToolRun noFrame = runTool({"overlay", kOverlayTestBundle}, folder.path());
    EXPECT_NE(noFrame.status, 0);
}

}  // namespace
