// `ofxhost render` through the host library: files in and out, the JSON
// line, failures and the parsing of sizes and render windows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "FakePlugin.h"
#include "TestPaths.h"
#include "commands/RenderCommand.h"
#include "image/ImageFile.h"
#include "library/HostError.h"
#include "presets/FileText.h"
#include "presets/TempDir.h"
#include "support/ImageCompare.h"
#include "support/OpenExrFiles.h"

namespace {

using ofxhost::RenderRequest;
using ofxhost::RgbaImage;
using testing::HasSubstr;

// Holds the exit status and both streams of one runRender call, so a test can check the JSON line
// on out and the messages on err separately.
struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

class RenderCommandTest : public testing::Test {
  protected:
    // Joins the name onto the fixture's temporary folder, so every file a test reads or writes
    // lands there.
    std::string path(const std::string& name) const { return _folder / name; }

    // Sets only the fake bundle and the output. No input and no size are set, so each test adds
    // one of them; with neither, runRender refuses the request with "--input FILE or --size".
    RenderRequest request(const std::string& output) const {
        RenderRequest request;
        request.instance.bundle = kFakePluginBundle;
        request.output = path(output);
        return request;
    }

    // Runs the command against string streams instead of the process's own, so the whole of each
    // stream can be compared.
    static CommandRun run(const RenderRequest& request) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = ofxhost::runRender(request, out, err);
        return {status, out.str(), err.str()};
    }

    // Tests make actions fail through failAction and read what the plug-in saw through report().
    FakePlugin _fake;

  private:
    TempDir _folder;
};

// With no input, the size alone sets the picture. Two frames give two entries in "milliseconds",
// and the file keeps the last frame.
TEST_F(RenderCommandTest, RendersAPatternIntoAFileAndPrintsOneJsonLine) {
    RenderRequest render = request("out.png");
    render.size = {40, 30};
    render.frames = 2;
    const CommandRun run = RenderCommandTest::run(render);
    ASSERT_EQ(run.status, 0) << run.err;
    // The first newline being the last character means exactly one line, ending in a newline.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["status"], "kOfxStatOK");
    EXPECT_EQ(json["identity"], false);
    EXPECT_EQ(json["backend"], "cpu");
    EXPECT_EQ(json["width"], 40);
    EXPECT_EQ(json["height"], 30);
    EXPECT_EQ(json["frames"], 2);
    ASSERT_EQ(json["milliseconds"].size(), 2u);
    EXPECT_TRUE(json["milliseconds"][0].is_number());
    EXPECT_EQ(run.err, "") << "no progress when not asked for";

    const RgbaImage written = ofxhost::readImageFile(path("out.png"));
    // Without an input file the source is the checker pattern at the requested size.
    const RgbaImage source = ofxhost::makePattern(40, 30, ofxhost::Pattern::Checker);
    RgbaImage expected(40, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // 1.0 is the time of the second and last frame, and 0.5 is the fake's default gain.
            fakeRenderPixel(source.at(x, y), x, y, 1.0, 0.5, expected.at(x, y));
        }
    }
    // PNG stores 8 bits per channel, so the tolerance is half a byte step (about 0.00196) plus
    // slack for float error.
    EXPECT_TRUE(imagesNear(expected, written, 0.5 / 255 + 1e-6));
}

// The input is turned bottom row first and the output back: the fake's
// alpha grows with y counted from the bottom, its blue with x.
TEST_F(RenderCommandTest, FilesKeepTheirOrientationThroughARender) {
    const RgbaImage gradient = ofxhost::makePattern(20, 10, ofxhost::Pattern::Gradient);
    ofxhost::writeImageFile(path("in.exr"), gradient);
    RenderRequest render = request("out.exr");
    render.input = path("in.exr");
    // No frame count is set, so the one render happens at this time, which the expected picture
    // uses too.
    render.instance.time = 3.0;
    ASSERT_EQ(run(render).status, 0);
    const RgbaImage written = ofxhost::readImageFile(path("out.exr"));
    RgbaImage expected(20, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            fakeRenderPixel(gradient.at(x, y), x, y, 3.0, 0.5, expected.at(x, y));
        }
    }
    // Tolerance zero: the EXR round trip must give back exactly what fakeRenderPixel computes.
    EXPECT_TRUE(imagesNear(expected, written, 0.0));
    EXPECT_FLOAT_EQ(written.at(0, 9)[3], 9.0f / 64.0f) << "the top row is y = 9";
    EXPECT_FLOAT_EQ(written.at(0, 9)[1], 0.5f) << "green of the gradient's top row, halved";
}

// The request's file options reach the files: the part of a multi-part
// input named, and a 16-bit PNG output.
TEST_F(RenderCommandTest, FileOptionsPickThePartReadAndTheDepthWritten) {
    // Imath boxes include their max corner, so {0,0}-{5,3} is the full 6 by 4 data window given to
    // both headers.
    const Imath::Box2i all({0, 0}, {5, 3});
    std::ofstream(path("parts.exr"), std::ios::binary)
        << test_openexr::write({test_openexr::header(test_openexr::Layout{"first"}, 6, 4, all),
                                test_openexr::header(test_openexr::Layout{"second"}, 6, 4, all)});
    RenderRequest render = request("out.png");
    render.input = path("parts.exr");
    // "part1" picks the second of the two parts, as the expected pixel below shows. A 16-bit depth
    // is asked of the PNG writer.
    render.files.exrPart = "part1";
    render.files.pngDepth = 16;
    ASSERT_EQ(run(render).status, 0);
    const std::string png = readFileText(path("out.png"));
    // A PNG starts with an 8-byte signature, then the IHDR length and type (8 bytes), then width
    // and height (8 bytes), so the bit depth byte sits at offset 24.
    EXPECT_EQ(static_cast<int>(png[8 + 8 + 8]), 16) << "the bit depth in IHDR";
    // The top left pixel comes from the second part's (0, 0), to 16 bits.
    const float source[4] = {test_openexr::value(0, 0, 0, 1), test_openexr::value(1, 0, 0, 1),
                             test_openexr::value(2, 0, 0, 1), test_openexr::value(3, 0, 0, 1)};
    float expected[4];
    // The fake is given y = 3 because the top row of a 4-row picture is y = 3, counted from the
    // bottom. Time is 0.0 because the request sets none.
    fakeRenderPixel(source, 0, 3, 0.0, 0.5, expected);
    const RgbaImage written = ofxhost::readImageFile(path("out.png"));
    // PNG output is clamped to 1, and the tolerance is half a 16-bit step.
    EXPECT_NEAR(written.at(0, 3)[0], std::min(expected[0], 1.0f), 0.5 / 65535);
    // The same request is reused with a name that no part has.
    render.files.exrPart = "third";
    EXPECT_THAT(run(render).err, HasSubstr("no part named 'third'"));
}

TEST_F(RenderCommandTest, AFailedRenderPrintsItsStatusAndWritesNoFile) {
    // The fake's render action now returns kOfxStatErrMemory.
    _fake.failAction(kOfxImageEffectActionRender, kOfxStatErrMemory);
    RenderRequest render = request("out.png");
    render.size = {8, 8};
    const CommandRun run = RenderCommandTest::run(render);
    EXPECT_EQ(run.status, 1);
    const nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["status"], "kOfxStatErrMemory");
    // The JSON line is still printed on failure, with the plug-in's status and zero finished
    // frames.
    EXPECT_EQ(json["frames"], 0);
    EXPECT_EQ(run.err,
              "error: OfxImageEffectActionRender of org.test.fake failed: kOfxStatErrMemory\n");
    EXPECT_FALSE(std::filesystem::exists(path("out.png")));
}

TEST_F(RenderCommandTest, TheRefusalReasonFollowsTheStatus) {
    RenderRequest render = request("out.exr");
    render.size = {8, 8};
    // The fake does not declare half images. The host warns first, then the plug-in's refusal
    // reason is appended in parentheses after the status.
    render.instance.options.pixelDepth = kOfxBitDepthHalf;
    const CommandRun run = RenderCommandTest::run(render);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("warning: org.test.fake does not declare OfxBitDepthHalf"));
    EXPECT_THAT(run.err, HasSubstr("error: OfxImageEffectActionRender of org.test.fake failed: "
                                   "kOfxStatErrUnsupported (Fake Effect cannot render "
                                   "OfxBitDepthHalf images)\n"));
}

TEST_F(RenderCommandTest, RequestsWithoutAPictureOrPlaceAreRefused) {
    struct Case {
        const char* output;
        const char* input;
        int width;
        int height;
        const char* message;
    };
    // Each case must fail before any render: exit status 1, nothing on out, and its message on
    // err. The last case checks only the missing file's name.
    const Case cases[] = {
        {"out.png", "", 0, 0, "--input FILE or --size"},
        {"out.jpg", "", 8, 8, "--output must name an .exr or .png file"},
        {"out.png", "", 8, 40000, "--size: 8x40000"},
        {"out.png", "missing.png", 0, 0, "missing.png"},
    };
    for (const Case& c : cases) {
        RenderRequest render = request(c.output);
        // An empty input stays empty instead of becoming path(""), which would name the folder
        // itself.
        render.input = *c.input == '\0' ? "" : path(c.input);
        render.size = {c.width, c.height};
        const CommandRun run = RenderCommandTest::run(render);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // Across all four refused requests the plug-in was never asked to render.
    EXPECT_EQ(_fake.report().renders, 0);
}

TEST_F(RenderCommandTest, ProgressGoesToTheErrorStream) {
    RenderRequest render = request("out.png");
    render.size = {8, 8};
    render.frames = 2;
    render.progress = true;
    const CommandRun run = RenderCommandTest::run(render);
    ASSERT_EQ(run.status, 0);
    // Each frame's line starts with a carriage return, so it overwrites the previous one. Only the
    // last frame ends with a newline.
    EXPECT_THAT(run.err, testing::MatchesRegex("\rframe 1 of 2: [0-9.]+ ms\rframe 2 of 2: "
                                               "[0-9.]+ ms\n"));
}

TEST(RenderTextTest, SizesAndRenderWindowsAreReadStrictly) {
    const ofxhost::ProjectSize size = ofxhost::parseSize("1920x1080");
    EXPECT_EQ(size.width, 1920);
    EXPECT_EQ(size.height, 1080);
    const OfxRectI window = ofxhost::parseRenderWindow("0,-5,10,20");
    EXPECT_EQ(std::vector<int>({window.x1, window.y1, window.x2, window.y2}),
              std::vector<int>({0, -5, 10, 20}));
    // Sizes must be WIDTHxHEIGHT with both parts present, positive whole numbers, no third part,
    // and not as large as 40000.
    for (const char* text :
         {"", "1920", "1920x", "x1080", "0x10", "10x-1", "1.5x2", "3x4x5", "40000x1"}) {
        EXPECT_THROW(ofxhost::parseSize(text), ofxhost::HostError) << text;
    }
    // Render windows need exactly four comma-separated integers, with no trailing comma, extra
    // field, letters or trailing text. Negative values are allowed, as "0,-5,10,20" shows.
    for (const char* text : {"", "1,2,3", "1,2,3,4,", "1,2,3,4,5", "a,2,3,4", "1, 2,3,4x"}) {
        EXPECT_THROW(ofxhost::parseRenderWindow(text), ofxhost::HostError) << text;
    }
}

}  // namespace
