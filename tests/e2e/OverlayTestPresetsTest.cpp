// The preset controls of the Overlay Test effect, driven through
// `ofxhost params` as a user drives them: each run is one host session with
// one instance, and presets persist between runs in the user preset folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "E2ePaths.h"
#include "ToolRun.h"
#include "presets/FileText.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The log file the plug-in instance writes. Tests search it for the messages that their actions
// should have produced.
constexpr char kInstanceLog[] = "/tmp/Overlay Test_plugin_log.txt";

// Creates the parent folders first, so fixture files can be placed in a preset folder that does
// not exist yet.
bool writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    return writeFileText(path, text);
}

class OverlayTestPresetsTest : public testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in place and returns the same buffer, which `home` copies. Each
    // test thus runs against its own empty home folder.
    OverlayTestPresetsTest() {
        char pattern[] = "/tmp/ofxfw_presets_e2e_XXXXXX";
        home = ::mkdtemp(pattern);
    }
    // Removes the whole temporary home; any error is ignored so that the destructor never throws.
    ~OverlayTestPresetsTest() override {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    // `ofxhost params BUNDLE ARGS...`; fails the test unless it succeeds.
    nlohmann::json params(const Strings& arguments,
                          const std::string& bundle = kOverlayTestBundle) {
        // The tool runs with `home` as its home folder, so the presets it reads and writes stay
        // inside this test's folder.
        Strings all = {"params", bundle};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ToolRun run = runTool(all, home);
        EXPECT_EQ(run.status, 0) << run.errors;
        // Among others: an edit block left open, or a nested change that failed.
        EXPECT_EQ(run.errors.find("warning:"), std::string::npos) << run.errors;
        EXPECT_FALSE(run.output.is_null()) << run.errors;
        // A null result yields an empty json, so the test's later lookups fail as comparisons
        // rather than reading from a missing object.
        return run.output.is_null() ? nlohmann::json() : run.output["params"];
    }

    // The folder of user presets that the effect uses under the home folder, named after the
    // effect "Overlay Test".
    fs::path presetDirectory() const { return home / ".config/corvane/presets/Overlay Test"; }

    // Every entry under HOME.
    Strings homeEntries() const {
        // Lists every file and folder under home; an empty list shows that a run wrote nothing at
        // all.
        Strings entries;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            entries.push_back(entry.path().string());
        }
        return entries;
    }

    fs::path home;
};

// With no user presets the list holds the placeholder and the Load Defaults entry. The factory
// list is marked secret because the bundle ships no factory presets. Merely listing presets
// creates no folder.
TEST_F(OverlayTestPresetsTest, EmptyHomeShowsOnlyTheFixedEntries) {
    const nlohmann::json values = params({});
    EXPECT_EQ(values["preset_list"]["options"],
              (Strings{"(no presets found)", ">> Load Defaults <<"}));
    EXPECT_EQ(values["preset_list"]["value"], 0);
    EXPECT_EQ(values["factory_preset_list"]["secret"], true);
    EXPECT_TRUE(homeEntries().empty());
}

// A typed ".xml" suffix is not doubled. After the save the list is the header, Load Defaults and
// the new preset, so index 2 selects the preset just saved.
TEST_F(OverlayTestPresetsTest, SaveWritesTheTypedNameOnceInThePresetFormat) {
    const nlohmann::json values =
        params({"--set", "preset_name=glow.xml", "--press", "save_preset"});
    EXPECT_EQ(values["preset_list"]["options"],
              (Strings{"Select from 1 preset", ">> Load Defaults <<", "glow"}));
    EXPECT_EQ(values["preset_list"]["value"], 2);
    // The host reports the plug-in's own selection back to it, which loads
    // the preset just saved.
    EXPECT_NE(
        readFileText(kInstanceLog).find("[INFO] Preset dropdown changed to index 2 - auto-loading"),
        std::string::npos);

    EXPECT_FALSE(fs::exists(presetDirectory() / "glow.xml.xml"));
    // Vectors are written from single precision: scale's 0.2f prints as 0.200000003, while the
    // double radius prints as 0.15.
    const std::string saved = readFileText(presetDirectory() / "glow.xml");
    for (const char* line : {
             "<effect>Overlay Test</effect>",
             "<version>1.0</version>",
             "<param name=\"center\" type=\"vec2\" value=\"0,0\" />",
             "<param name=\"color\" type=\"vec3\" value=\"1,0.5,0\" />",
             "<param name=\"scale\" type=\"vec2\" value=\"0.200000003,0.200000003\" />",
             "<param name=\"radius\" type=\"float\" value=\"0.15\" />",
         }) {
        EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
    }
}

// The two runs share one home. The second run changes radius and color, then selects index 2,
// which loads "mine" and so restores 0.4 and (0.25, 0.5, 0.75).
TEST_F(OverlayTestPresetsTest, ASavedPresetRestoresItsValuesInALaterRun) {
    params({"--set", "radius=0.4", "--set", "color=0.25,0.5,0.75", "--set", "preset_name=mine",
            "--press", "save_preset"});
    const nlohmann::json values =
        params({"--set", "radius=2", "--set", "color=0,0,0", "--set", "preset_list=2"});
    EXPECT_DOUBLE_EQ(values["radius"]["value"].get<double>(), 0.4);
    EXPECT_EQ(values["color"]["value"], (std::vector<double>{0.25, 0.5, 0.75}));
    EXPECT_EQ(values["preset_list"]["value"], 2);
}

// Index 1 is the Load Defaults entry. Selecting it after the edits brings every parameter back to
// its describe-time default, strength included, which was never changed.
TEST_F(OverlayTestPresetsTest, LoadDefaultsResetsEveryParameter) {
    const nlohmann::json values =
        params({"--set", "radius=2", "--set", "center=0.5,0.25", "--set", "direction=90", "--set",
                "scale=1,1", "--set", "color=0,0,1", "--set", "preset_list=1"});
    EXPECT_DOUBLE_EQ(values["radius"]["value"].get<double>(), 0.15);
    EXPECT_DOUBLE_EQ(values["direction"]["value"].get<double>(), 45.0);
    EXPECT_DOUBLE_EQ(values["strength"]["value"].get<double>(), 0.15);
    EXPECT_EQ(values["center"]["value"], (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(values["color"]["value"], (std::vector<double>{1.0, 0.5, 0.0}));
    // Vectors pass through single precision.
    EXPECT_FLOAT_EQ(values["scale"]["value"][0].get<float>(), 0.2f);
    EXPECT_FLOAT_EQ(values["scale"]["value"][1].get<float>(), 0.2f);
    EXPECT_EQ(values["preset_list"]["value"], 1);
}

// Saved presets are listed by name, so "one" takes index 2 and "two" index 3. Deleting "one"
// leaves "two" at index 2 and resets the selection to the header.
TEST_F(OverlayTestPresetsTest, DeleteRemovesTheFileAndRefreshesTheList) {
    params({"--set", "preset_name=one", "--press", "save_preset", "--set", "preset_name=two",
            "--press", "save_preset"});
    ASSERT_TRUE(fs::exists(presetDirectory() / "one.xml"));
    const nlohmann::json values = params({"--set", "preset_list=2", "--press", "delete_preset"});
    EXPECT_FALSE(fs::exists(presetDirectory() / "one.xml"));
    EXPECT_TRUE(fs::exists(presetDirectory() / "two.xml"));
    EXPECT_EQ(values["preset_list"]["options"],
              (Strings{"Select from 1 preset", ">> Load Defaults <<", "two"}));
    EXPECT_EQ(values["preset_list"]["value"], 0);
}

// Names that hold a path separator or point to a parent folder are refused. Nothing appears under
// home, and nothing appears in the folder above it either.
TEST_F(OverlayTestPresetsTest, HostileNamesWriteNothingAnywhere) {
    // The typed name, and the name the refusal reports (without ".xml").
    const std::vector<std::pair<std::string, std::string>> names = {
        {"../x", "../x"}, {"a/b", "a/b"}, {"..", ".."}, {"../../escape.xml", "../../escape"}};
    for (const auto& [typed, reported] : names) {
        params({"--set", "preset_name=" + typed, "--press", "save_preset"});
        EXPECT_TRUE(homeEntries().empty()) << typed;
        EXPECT_NE(readFileText(kInstanceLog).find("[ERROR] Invalid preset name '" + reported + "'"),
                  std::string::npos)
            << typed;
    }
    EXPECT_FALSE(fs::exists(home.parent_path() / "x.xml"));
}

// The byte 0xE9 alone is not valid UTF-8. That file is left out of the list, so "fine" is the only
// preset shown. Typing such a name makes the tool itself exit with status 1 before the value
// reaches the plug-in.
TEST_F(OverlayTestPresetsTest, APresetFileWhoseNameIsNotUtf8NeverReachesTheHost) {
    ASSERT_TRUE(writeFile(presetDirectory() / "caf\xe9.xml", "<preset/>"));
    ASSERT_TRUE(writeFile(presetDirectory() / "fine.xml", "<preset/>"));
    const nlohmann::json values = params({});
    EXPECT_EQ(values["preset_list"]["options"],
              (Strings{"Select from 1 preset", ">> Load Defaults <<", "fine"}));

    // Nor can a name like that be typed in.
    const ToolRun typed = runTool(
        {"params", kOverlayTestBundle, "--set", "preset_name=caf\xe9", "--press", "save_preset"},
        home);
    EXPECT_EQ(typed.status, 1);
    EXPECT_NE(typed.errors.find("error: cannot set preset_name to 'caf\\xE9': not UTF-8 text"),
              std::string::npos)
        << typed.errors;
}

// Where a save cannot write, ofxhost shows what the plug-in posts, with the
// system's reason.
TEST_F(OverlayTestPresetsTest, AFailedSaveIsShownWithItsReason) {
    // A regular file used as the home folder, so creating the preset folder below it fails with
    // "Not a directory".
    ASSERT_TRUE(writeFile(home / "home_file", "not a folder"));
    // A folder named taken.xml stands where the preset file would go, so replacing it fails with
    // "Is a directory".
    ASSERT_TRUE(fs::create_directories(presetDirectory() / "taken.xml"));
    // A 300-character name, longer than the usual limit of 255 bytes for a file name, so the write
    // fails with "File name too long".
    const std::string tooLong(300, 'n');
    struct Case {
        fs::path home;
        std::string name;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {home / "home_file", "look",
         "cannot create " + (home / "home_file").string() +
             "/.config/corvane/presets/Overlay Test: Not a directory"},
        {home, "taken",
         "cannot replace " + (presetDirectory() / "taken.xml").string() + ": Is a directory"},
        {home, tooLong,
         "cannot replace " + (presetDirectory() / tooLong).string() + ".xml: File name too long"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool({"params", kOverlayTestBundle, "--set", "preset_name=" + c.name,
                                     "--press", "save_preset"},
                                    c.home.string());
        // The tool still exits with 0: the failure reaches it as a message that the plug-in posts,
        // not as an error of the tool.
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("message (error): Failed to save preset '" + c.name +
                                  "': " + c.reason + "\n"),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(readFileText(kInstanceLog).find("[ERROR] Preset write error: " + c.reason),
                  std::string::npos);
    }
}

// Names sort so that a_broken is at index 2 and b_foreign at index 3. The broken file loads
// nothing, and opacity keeps the 0.7 set before it. From the foreign file only the values that fit
// are applied.
TEST_F(OverlayTestPresetsTest, BrokenAndForeignPresetFilesNeverCrash) {
    ASSERT_TRUE(writeFile(presetDirectory() / "a_broken.xml", "<preset><parameters><param"));
    ASSERT_TRUE(writeFile(presetDirectory() / "b_foreign.xml", R"(<preset>
  <meta><effect>Another Effect</effect><version>3</version></meta>
  <parameters>
    <param name="radius" type="float" value="0.3"/>
    <param name="softness" type="float" value="0.9"/>
    <param name="color" type="vec3" value="0.5,0.5"/>
    <param name="opacity" type="float" value="not a number"/>
    <param type="float" value="1"/>
    <param name="direction" value="3"/>
    <param name="strength" type="vec2" value="1e300,2"/>
    <param name="center" type="float" value="1e308"/>
  </parameters>
</preset>)"));

    nlohmann::json values = params({"--set", "opacity=0.7", "--set", "preset_list=2"});
    EXPECT_DOUBLE_EQ(values["opacity"]["value"].get<double>(), 0.7);
    std::string log = readFileText(kInstanceLog);
    EXPECT_NE(log.find("[ERROR] Failed to load preset file: "), std::string::npos);
    EXPECT_NE(log.find("[ERROR] Failed to load preset or preset is empty: "), std::string::npos);

    values = params({"--set", "opacity=0.7", "--set", "preset_list=3"});
    EXPECT_DOUBLE_EQ(values["radius"]["value"].get<double>(), 0.3);
    EXPECT_DOUBLE_EQ(values["opacity"]["value"].get<double>(), 0.7);
    // Color has only two components in the file, so it is not applied and keeps its default.
    EXPECT_EQ(values["color"]["value"], (std::vector<double>{1.0, 0.5, 0.0}));
    // No type: nothing read. A kind the parameter does not have converts by
    // the effect's own type: a vector is no number, a number has no components.
    EXPECT_DOUBLE_EQ(values["direction"]["value"].get<double>(), 45.0);
    // The vector reads as 0 for a number, and 0 lies below the range's 0.01.
    EXPECT_DOUBLE_EQ(values["strength"]["value"].get<double>(), 0.01);
    // A single number has no components to give a pair, so center keeps its default of (0, 0).
    EXPECT_EQ(values["center"]["value"], (std::vector<double>{0.0, 0.0}));
    log = readFileText(kInstanceLog);
    EXPECT_NE(log.find("[INFO] Preset was created for 'Another Effect' but loading into "
                       "'Overlay Test' - some parameters may not apply"),
              std::string::npos);
    EXPECT_NE(log.find("[INFO] Preset parameter 'softness' not found in effect - skipping"),
              std::string::npos);
}

// Preset values go through the same checks as a user's edit. NaN, infinity and values too large
// for the parameter are refused, and the rest are clamped into the declared range: direction -720
// becomes 0, and center (5, -5) becomes (1, -0.5).
TEST_F(OverlayTestPresetsTest, HandEditedValuesAreCheckedAsAUsersEdit) {
    ASSERT_TRUE(writeFile(presetDirectory() / "edited.xml", R"(<preset>
  <meta><effect>Overlay Test</effect><version>1.0</version></meta>
  <parameters>
    <param name="radius" type="float" value="nan"/>
    <param name="opacity" type="float" value="1e300"/>
    <param name="direction" type="float" value="-720"/>
    <param name="center" type="vec2" value="5,-5"/>
    <param name="color" type="vec3" value="1e300,0,0"/>
    <param name="scale" type="vec2" value="0.5,inf"/>
  </parameters>
</preset>)"));
    const nlohmann::json values =
        params({"--set", "radius=0.3", "--set", "color=0,0,1", "--set", "preset_list=2"});
    // Refused: the values set before stay.
    EXPECT_DOUBLE_EQ(values["radius"]["value"].get<double>(), 0.3);
    EXPECT_EQ(values["color"]["value"], (std::vector<double>{0.0, 0.0, 1.0}));
    // Scale is refused as a whole because one component is infinite, so it keeps its default of
    // 0.2 on both axes.
    EXPECT_EQ(values["scale"]["value"], (std::vector<double>{0.2, 0.2}));
    // Clamped into the declared ranges.
    EXPECT_DOUBLE_EQ(values["opacity"]["value"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(values["direction"]["value"].get<double>(), 0.0);
    EXPECT_EQ(values["center"]["value"], (std::vector<double>{1.0, -0.5}));

    const std::string log = readFileText(kInstanceLog);
    for (const char* line : {
             "[ERROR] Preset value of 'radius' is not a finite number (nan) - not applied",
             "[INFO] Preset value of 'opacity' clamped from 1e+300 to 1, its range being 0 to 1",
             "[INFO] Preset value of 'direction' clamped from -720 to 0, its range being 0 to 360",
             "[INFO] Preset value of 'center' clamped from -5 to -0.5, its range being -0.5 to 0.5",
             "[ERROR] Preset value of 'color' is too large for the parameter (1e+300) - not "
             "applied",
             "[ERROR] Preset value of 'scale' is not a finite number (inf) - not applied",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
}

// The bundle is copied to another folder and given a factory preset there. The preset appears only
// if the plug-in reads factory presets from wherever its bundle actually lies.
TEST_F(OverlayTestPresetsTest, FactoryPresetsComeFromTheBundleWhereverItIs) {
    const fs::path copy = home / "elsewhere" / "overlay_test.ofx.bundle";
    fs::create_directories(copy.parent_path());
    fs::copy(kOverlayTestBundle, copy, fs::copy_options::recursive);
    ASSERT_TRUE(writeFile(copy / "Contents/Resources/presets/warm.xml", R"(<preset>
  <meta><effect>Overlay Test</effect><version>1.0</version></meta>
  <parameters>
    <param name="radius" type="float" value="0.33"/>
    <param name="color" type="vec3" value="1,0.25,0"/>
  </parameters>
</preset>)"));

    nlohmann::json values = params({}, copy.string());
    // With one factory preset the list shows a header and the preset, and it is no longer secret.
    EXPECT_EQ(values["factory_preset_list"]["options"], (Strings{"Select from 1 preset", "warm"}));
    EXPECT_EQ(values["factory_preset_list"]["secret"], false);

    // Load Defaults runs first, then the factory preset applies its two values on top. The user
    // preset list then returns to its header.
    values = params({"--set", "preset_list=1", "--set", "factory_preset_list=1"}, copy.string());
    EXPECT_DOUBLE_EQ(values["radius"]["value"].get<double>(), 0.33);
    EXPECT_EQ(values["color"]["value"], (std::vector<double>{1.0, 0.25, 0.0}));
    EXPECT_EQ(values["preset_list"]["value"], 0);
    EXPECT_NE(readFileText(kInstanceLog)
                  .find("[INFO] Factory preset loaded: warm (2 parameters applied)"),
              std::string::npos);
}

// The save takes the name set just before it. The later rename only changes the field and writes
// no second file.
TEST_F(OverlayTestPresetsTest, ActionsApplyInCommandLineOrder) {
    const nlohmann::json values = params(
        {"--set", "preset_name=first", "--press", "save_preset", "--set", "preset_name=second"});
    EXPECT_TRUE(fs::exists(presetDirectory() / "first.xml"));
    EXPECT_FALSE(fs::exists(presetDirectory() / "second.xml"));
    EXPECT_EQ(values["preset_name"]["value"], "second");
}

}  // namespace
