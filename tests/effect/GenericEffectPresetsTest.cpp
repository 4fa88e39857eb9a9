// The preset controls of the effect instance: the two lists, save, load,
// "Load Defaults", delete and the documentation button, with the user preset
// folder under a temporary HOME.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "EffectInstanceHarness.h"
#include "EffectTestSupport.h"
#include "effect/GenericEffect.h"
#include "ofx/api/ofx_message.h"
#include "presets/FileText.h"
#include "presets/PresetManager.h"
#include "presets/TempDir.h"

namespace {

using Strings = std::vector<std::string>;

// The tests expect this bundle to hold the factory preset folder at Contents/Resources/presets and
// the documentation page at Contents/Resources/doc/index.html.
constexpr char kDefinitionPath[] =
    "/usr/OFX/Plugins/effect_probe.ofx.bundle/Contents/effects/effect_probe.xml";
// The name is used three ways here: to find the effect's log, as the last folder of the user
// preset path, and as the <effect> element of a saved preset.
constexpr char kEffectName[] = "ofxfw effect probe";
// This entry always sits at index 1 of preset_list, behind the header at index 0. User presets
// therefore start at index 2.
constexpr char kLoadDefaults[] = ">> Load Defaults <<";

// Members are built in declaration order. The temporary folder exists and HOME points at it before
// GenericEffect is constructed, so the effect's user preset folder lands inside the temporary
// HOME.
class GenericEffectPresetsTest : public testing::Test {
  protected:
    // Tests search this text with find, so they prove that a line appears, not that it appears
    // only once.
    std::string log() const { return logText(kEffectName); }
    // The user preset folder is per effect and lies under HOME, which here is the fixture's
    // temporary folder.
    std::string presetDirectory() const {
        return home.path() + "/.config/corvane/presets/" + kEffectName;
    }
    // The file is the preset name plus ".xml". The save test shows that a typed "glow.xml" becomes
    // glow.xml on disk, not glow.xml.xml.
    std::string presetFile(const std::string& name) const {
        return presetDirectory() + "/" + name + ".xml";
    }
    // What the host does for a user's change: the new value, then the action.
    void select(const std::string& list, int index) {
        // A choice parameter holds its index as a single double. Setting it alone does not notify
        // the effect, so changedParam must follow.
        host.setNumbers(list, {static_cast<double>(index)});
        effect.changedParam(OFX::InstanceChangedArgs{}, list);
    }
    // A button has no value, so pressing it is only the change notification carrying the button's
    // name.
    void press(const std::string& button) {
        effect.changedParam(OFX::InstanceChangedArgs{}, button);
    }
    // The save handler reads the name from preset_name when the button is pressed, so the text
    // must be set first.
    void saveAs(const std::string& name) {
        host.setText("preset_name", name);
        press("save_preset");
    }
    // The first identity request fills the lists.
    void askIdentity() {
        // The clip and time are out-arguments the effect may fill in. They are ignored; the call
        // is made only for its side effect on the lists.
        OFX::Clip* clip = nullptr;
        double time = 0.0;
        effect.isIdentity(OFX::IsIdentityArguments{}, clip, time);
    }
    // Every file and folder under HOME, relative to it.
    Strings homeEntries() const {
        Strings entries;
        // The iterator also yields folders, so an empty result means that not even the preset
        // directory was created.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
            // The HOME prefix is stripped so that failure output shows short paths such as
            // /.config/....
            entries.push_back(entry.path().string().substr(home.path().size()));
        }
        return entries;
    }

    // Declared first, so it is destroyed last: the folder outlives the effect and the harness that
    // use it.
    TempDir home;
    ScopedHome scopedHome{home.path()};
    EffectInstanceHarness host;
    GenericEffect effect{host.handle(), kDefinitionPath};
};

// The placeholder is the only option until the first identity request. After it, the Load Defaults
// entry is appended even with no presets, and the selection stays at 0.
TEST_F(GenericEffectPresetsTest, FirstIdentityRequestFillsBothLists) {
    EXPECT_EQ(host.options("preset_list"), Strings{"(no presets found)"});
    askIdentity();
    EXPECT_EQ(host.options("preset_list"), (Strings{"(no presets found)", kLoadDefaults}));
    EXPECT_EQ(host.numbers("preset_list"), std::vector<double>{0});
    // No factory presets for a binary outside a bundle: the list is hidden and
    // keeps its placeholder.
    EXPECT_TRUE(host.secret("factory_preset_list"));
    EXPECT_EQ(host.options("factory_preset_list"), Strings{"(no factory presets)"});
    const std::string text = log();
    EXPECT_NE(text.find("[INFO] Found 0 presets in " + presetDirectory()), std::string::npos);
    EXPECT_NE(text.find("[INFO] Found 0 factory presets in "
                        "/usr/OFX/Plugins/effect_probe.ofx.bundle/Contents/Resources/presets"),
              std::string::npos);
    EXPECT_NE(text.find("[INFO] No factory presets found - hiding dropdown"), std::string::npos);
}

// The folder named old.xml.d and the .txt file are not counted. Only .xml files appear, and the
// header changes between "1 preset" and "3 presets".
TEST_F(GenericEffectPresetsTest, ListHeaderCountsThePresetFilesInNameOrder) {
    std::filesystem::create_directories(presetDirectory() + "/old.xml.d");
    ASSERT_TRUE(writeFileText(presetFile("only"), "<preset/>"));
    ASSERT_TRUE(writeFileText(presetDirectory() + "/notes.txt", "not a preset"));
    // Here refreshPresetList is called directly, without an identity request, so the parameters
    // are fetched beforehand.
    effect.fetchParametersLazily();
    effect.refreshPresetList();
    EXPECT_EQ(host.options("preset_list"),
              (Strings{"Select from 1 preset", kLoadDefaults, "only"}));

    ASSERT_TRUE(writeFileText(presetFile("beta"), "<preset/>"));
    ASSERT_TRUE(writeFileText(presetFile("Alpha"), "<preset/>"));
    // The expected order Alpha, beta, only holds both for byte order and for case-insensitive
    // order, so this check cannot tell the two apart.
    effect.refreshPresetList();
    EXPECT_EQ(host.options("preset_list"),
              (Strings{"Select from 3 presets", kLoadDefaults, "Alpha", "beta", "only"}));
}

// After saving, the list is refreshed and the new preset is selected at index 2 (header 0,
// defaults 1, first preset 2). The factory list is set back to 0.
TEST_F(GenericEffectPresetsTest, SaveWritesOneFileUnderTheTypedNameAndSelectsIt) {
    askIdentity();
    host.setNumbers("amount", {0.75});
    saveAs("glow.xml");
    EXPECT_TRUE(PresetManager::fileExists(presetFile("glow")));
    EXPECT_FALSE(PresetManager::fileExists(presetFile("glow.xml")));
    EXPECT_EQ(host.options("preset_list"),
              (Strings{"Select from 1 preset", kLoadDefaults, "glow"}));
    EXPECT_EQ(host.numbers("preset_list"), std::vector<double>{2});
    EXPECT_EQ(host.numbers("factory_preset_list"), std::vector<double>{0});

    const std::string saved = readFileText(presetFile("glow"));
    // A saved preset carries the effect name and a version, then one <param> per value with its
    // name, type and value.
    EXPECT_NE(saved.find("<effect>ofxfw effect probe</effect>"), std::string::npos);
    EXPECT_NE(saved.find("<version>2.5</version>"), std::string::npos);
    EXPECT_NE(saved.find("<param name=\"amount\" type=\"float\" value=\"0.75\" />"),
              std::string::npos);
    // Buttons such as refresh_presets hold no value and are not written into the file.
    EXPECT_EQ(saved.find("refresh_presets"), std::string::npos);
    EXPECT_NE(log().find("[INFO] Selected saved preset 'glow' at index 2"), std::string::npos);
}

// An empty name is refused before any folder is made, so HOME stays completely empty.
TEST_F(GenericEffectPresetsTest, SaveWithoutANameWritesNothing) {
    saveAs("");
    EXPECT_TRUE(homeEntries().empty());
    EXPECT_NE(log().find("[ERROR] No preset name specified - enter a name in 'Preset Name' field"),
              std::string::npos);
}

class HostilePresetNameTest : public GenericEffectPresetsTest,
                              public testing::WithParamInterface<const char*> {};

// The handler is called again with the bad name still in preset_name. This checks its false result
// as well as the absence of files.
TEST_P(HostilePresetNameTest, IsRefusedAndNothingIsWrittenAnywhere) {
    askIdentity();
    saveAs(GetParam());
    EXPECT_FALSE(effect.handlePresetSave());
    EXPECT_TRUE(homeEntries().empty());
    EXPECT_NE(log().find(std::string("[ERROR] Invalid preset name '")), std::string::npos);

    // A typed name is not read from outside the folder either.
    EXPECT_FALSE(effect.handlePresetLoad());
}

// The names cover separators, an absolute path, the names "." and "..", and a name that is not
// UTF-8. The name "..xml" would become "." if its .xml suffix were dropped, as in the save test.
INSTANTIATE_TEST_SUITE_P(Names, HostilePresetNameTest,
                         testing::Values("../x", "a/b", "a\\b", ".", "..", "../x.xml", "..xml",
                                         "/etc/passwd", "caf\xe9"));

// The files are created with raw byte names. The lister keeps only "good" and logs each skipped
// name with its bytes written as \xHH.
TEST_F(GenericEffectPresetsTest, FilesWhoseNameIsNotUtf8AreLeftOutOfTheList) {
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(presetDirectory()));
    for (const char* name : {"good", "caf\xe9", "\xff\xfe"}) {
        ASSERT_TRUE(writeFileText(presetFile(name), "<preset/>"));
    }
    askIdentity();
    EXPECT_EQ(host.options("preset_list"),
              (Strings{"Select from 1 preset", kLoadDefaults, "good"}));
    EXPECT_NE(log().find("[ERROR] Skipping preset file whose name is not UTF-8: caf\\xE9.xml\n"),
              std::string::npos);
    EXPECT_NE(log().find("[ERROR] Skipping preset file whose name is not UTF-8: \\xFF\\xFE.xml\n"),
              std::string::npos);
}

// A save that fails tells the user why where the user looks: the host's
// message suite, besides the log.
TEST_F(GenericEffectPresetsTest, AFailedSaveIsPostedAsAnErrorWithItsReason) {
    // A plain file is made where a folder is needed.
    ASSERT_TRUE(writeFileText(home / "blocker", "a file where a folder should be"));
    // HOME now points at that file, so creating .config below it fails with ENOTDIR. That error
    // gives the "Not a directory" text. This nested ScopedHome overrides the fixture's HOME for
    // this test.
    const ScopedHome fileHome(home / "blocker");
    askIdentity();
    saveAs("look");
    // Three different failures follow: a write error, an empty name and an invalid name. The check
    // below expects exactly one error message from each, in this order.
    saveAs("");
    saveAs("../look");

    const std::vector<ofxhost::Message> messages = host.messages();
    ASSERT_EQ(messages.size(), 3u);
    for (const ofxhost::Message& message : messages) {
        EXPECT_EQ(message.type, kOfxMessageError);
    }
    // The posted text names the folder that could not be created and ends with the system's error
    // text.
    EXPECT_EQ(messages[0].text, "Failed to save preset 'look': cannot create " + home.path() +
                                    "/blocker/.config/corvane/presets/" + kEffectName +
                                    ": Not a directory");
    EXPECT_EQ(messages[1].text, "No preset name specified - enter a name in 'Preset Name' field");
    EXPECT_EQ(messages[2].text,
              "Invalid preset name '../look' - a name must be UTF-8 text without '/' or '\\', "
              "and not '.' or '..'");
    EXPECT_NE(log().find("[ERROR] Preset write error: cannot create "), std::string::npos);
}

TEST_F(GenericEffectPresetsTest, SavedValuesComeBackWhenThePresetIsSelected) {
    askIdentity();
    host.setNumbers("amount", {0.75});
    host.setNumbers("tint", {0.1, 0.2, 0.3});
    host.setNumbers("mode", {2});
    host.setText("title", "kept");
    saveAs("look");

    // Every value is changed so that loading the preset visibly restores it.
    host.setNumbers("amount", {-1});
    host.setNumbers("tint", {0, 0, 0});
    host.setNumbers("mode", {0});
    host.setText("title", "");
    select("preset_list", 0);  // the header does nothing
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{-1});

    // Index 2 is "look", the only user preset.
    select("preset_list", 2);
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{0.75});
    const std::vector<double> tint = host.numbers("tint");
    ASSERT_EQ(tint.size(), 3u);
    // Compared at float precision, since the values pass through text in the file and may not come
    // back exactly as doubles.
    EXPECT_FLOAT_EQ(static_cast<float>(tint[0]), 0.1f);
    EXPECT_FLOAT_EQ(static_cast<float>(tint[2]), 0.3f);
    EXPECT_EQ(host.numbers("mode"), std::vector<double>{2});
    EXPECT_EQ(host.text("title"), "kept");
    EXPECT_NE(log().find("[INFO] Loading preset from dropdown: look (index 2)"), std::string::npos);
}

TEST_F(GenericEffectPresetsTest, LoadDefaultsResetsEveryParameter) {
    askIdentity();
    host.setNumbers("amount", {9});
    host.setNumbers("glow", {0.5, 0.5, 0.5, 0.5});
    host.setText("texture", "/elsewhere");
    // The factory list is moved off 0 to show that Load Defaults also resets it.
    host.setNumbers("factory_preset_list", {1});
    // Index 1 is the Load Defaults entry.
    select("preset_list", 1);

    const std::vector<std::pair<const char*, std::vector<double>>> expected = {
        {"amount", {0.25}},
        {"level", {0}},
        {"count", {3}},
        {"flag", {1}},
        {"mode", {1}},
        {"tint", {1, 0.5, 0.25}},
        {"glow", {0.2, 0.4, 0.6, 1}},  // three values given: alpha counts as 1
        {"center", {0.1, -0.2}},
        {"offset", {1, 2, 3}},
        {"factory_preset_list", {0}},
    };
    for (const auto& [name, values] : expected) {
        const std::vector<double> got = host.numbers(name);
        ASSERT_EQ(got.size(), values.size()) << name;
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_FLOAT_EQ(static_cast<float>(got[i]), static_cast<float>(values[i])) << name;
        }
    }
    EXPECT_EQ(host.text("title"), "hello");
    EXPECT_EQ(host.text("texture"), "/tmp/t.exr");
    // The selection in preset_list itself is left on the Load Defaults entry.
    EXPECT_EQ(host.numbers("preset_list"), std::vector<double>{1});
    // Twelve parameters: the ten numeric entries above plus title and texture.
    EXPECT_NE(log().find("[INFO] Default values loaded: 12 parameters reset"), std::string::npos);
}

TEST_F(GenericEffectPresetsTest, CollectsEverySavableValueOfTheDefinition) {
    host.setText("texture", "/x.exr");
    // The result is a std::map, so the names come back sorted. There are eleven of them:
    // factory_preset_list is reset by Load Defaults but is not among the savable values, and
    // neither are buttons or the other preset controls.
    const std::map<std::string, ParameterValue> values = effect.collectAllParameterValues();
    Strings names;
    for (const auto& entry : values) {
        names.push_back(entry.first);
    }
    EXPECT_EQ(names, (Strings{"amount", "center", "count", "flag", "glow", "level", "mode",
                              "offset", "texture", "tint", "title"}));
    EXPECT_EQ(values.at("texture").getType(), "string");
    EXPECT_EQ(values.at("texture").asString(), "/x.exr");
}

// A name mismatch between preset and effect is only logged. An unknown name is skipped, and an
// unparsable value leaves its parameter as it was.
TEST_F(GenericEffectPresetsTest, ForeignPresetAppliesTheNamesItShares) {
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(presetDirectory()));
    ASSERT_TRUE(writeFileText(presetFile("foreign"), R"(<?xml version="1.0"?>
<preset>
  <meta><effect>Other Effect</effect><version>9</version></meta>
  <parameters>
    <param name="amount" type="float" value="0.5"/>
    <param name="zzz" type="float" value="1"/>
    <param name="offset" type="vec3" value="1,2"/>
    <param name="level" type="float" value="abc"/>
  </parameters>
</preset>
)"));
    // level is set first so that the unparsable "abc" can be seen to leave it at 0.3.
    host.setNumbers("level", {0.3});
    host.setText("preset_name", "foreign");
    // The load is driven by the typed name alone, with no identity request and no list filled.
    EXPECT_TRUE(effect.handlePresetLoad());
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{0.5});
    EXPECT_EQ(host.numbers("level"), std::vector<double>{0.3});
    const std::string text = log();
    EXPECT_NE(text.find("[INFO] Preset was created for 'Other Effect' but loading into "
                        "'ofxfw effect probe' - some parameters may not apply"),
              std::string::npos);
    EXPECT_NE(text.find("[INFO] Preset parameter 'zzz' not found in effect - skipping"),
              std::string::npos);
    EXPECT_NE(text.find("[INFO] Failed to parse preset param 'level': "), std::string::npos);
}

// A hand-edited or foreign file may give any type: values are converted by the
// effect's own definition, and the preset section's controls are never set
// from a file (selecting ">> Load Defaults <<" would wipe what was loaded).
TEST_F(GenericEffectPresetsTest, FileTypesAreConvertedByTheDefinitionAndNeverSetThePresetControls) {
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(presetDirectory()));
    ASSERT_TRUE(writeFileText(presetFile("mixed"), R"(<preset><parameters>
    <param name="amount" type="float" value="0.5"/>
    <param name="count" type="float" value="2.9"/>
    <param name="level" type="int" value="1"/>
    <param name="flag" type="string" value="no"/>
    <param name="title" type="float" value="0.5"/>
    <param name="tint" type="bool" value="1"/>
    <param name="center" type="vec4" value="1,2,3,4"/>
    <param name="offset" type="color" value="1e300,-1e300,nan"/>
    <param name="preset_list" type="int" value="1"/>
    <param name="preset_name" type="string" value="other"/>
  </parameters></preset>)"));
    askIdentity();
    // flag starts at 0, so the expected 1 shows that the string value changed it.
    host.setNumbers("flag", {0});
    host.setText("preset_name", "mixed");
    ASSERT_TRUE(effect.handlePresetLoad());

    // The vec4 gives center its first two components, clamped to the declared
    // 0..1 of each axis; offset holds a nan and keeps the host's value.
    const std::vector<std::pair<const char*, std::vector<double>>> expected = {
        {"amount", {0.5}},   {"count", {2}},     {"level", {1}},       {"flag", {1}},
        {"tint", {0, 0, 0}}, {"center", {1, 1}}, {"preset_list", {0}}, {"offset", {0, 0, 0}},
    };
    for (const auto& [name, values] : expected) {
        EXPECT_EQ(host.numbers(name), values) << name;
    }
    // The float 0.5 written into a text parameter appears with six decimals.
    EXPECT_EQ(host.text("title"), "0.500000");
    EXPECT_EQ(host.text("preset_name"), "mixed");
    const std::string text = log();
    EXPECT_NE(text.find("[ERROR] Failed to apply preset parameter 'preset_list': "),
              std::string::npos);
    EXPECT_NE(text.find("[ERROR] Failed to apply preset parameter 'preset_name': "),
              std::string::npos);
    EXPECT_NE(text.find("[ERROR] Preset value of 'offset' is not a finite number (nan) - not "
                        "applied"),
              std::string::npos);
    EXPECT_NE(text.find("[INFO] Preset value of 'center' clamped from 2 to 1, its range being 0 "
                        "to 1"),
              std::string::npos);
    // The count of ten equals the number of <param> elements in the file, including the two
    // refused preset controls and the nan offset.
    EXPECT_NE(
        text.find("[INFO] Preset loaded: " + presetFile("mixed") + " (10 parameters applied)"),
        std::string::npos);
}

// Three cases fail the same way with the same log line: truncated XML, a root element other than
// <preset>, and a missing file. In all of them amount keeps 0.3.
TEST_F(GenericEffectPresetsTest, MalformedPresetLoadsNothing) {
    ASSERT_TRUE(PresetManager::createDirectoryRecursive(presetDirectory()));
    ASSERT_TRUE(writeFileText(presetFile("broken"), "<preset><parameters><param name="));
    ASSERT_TRUE(
        writeFileText(presetFile("foreign_root"), "<effect><param name=\"amount\"/></effect>"));
    host.setNumbers("amount", {0.3});
    for (const char* name : {"broken", "foreign_root", "absent"}) {
        host.setText("preset_name", name);
        EXPECT_FALSE(effect.handlePresetLoad()) << name;
        EXPECT_NE(
            log().find("[ERROR] Failed to load preset or preset is empty: " + presetFile(name)),
            std::string::npos)
            << name;
    }
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{0.3});
}

// Index 7 lies past the four entries (header, defaults, first, typed), so the loader falls back to
// the name in preset_name.
TEST_F(GenericEffectPresetsTest, StaleListIndexFallsBackToTheTypedName) {
    askIdentity();
    saveAs("first");
    host.setNumbers("amount", {0.6});
    saveAs("typed");
    host.setNumbers("amount", {0.0});
    host.setNumbers("preset_list", {7});
    host.setText("preset_name", "typed");
    EXPECT_TRUE(effect.handlePresetLoad());
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{0.6});
}

TEST_F(GenericEffectPresetsTest, DeleteRemovesTheSelectedPresetAndRefreshesTheList) {
    askIdentity();
    saveAs("one");
    saveAs("two");
    // Saving "two" selected it at index 3. The list is moved back to index 2, which is "one".
    host.setNumbers("preset_list", {2});
    press("delete_preset");
    EXPECT_FALSE(PresetManager::fileExists(presetFile("one")));
    EXPECT_TRUE(PresetManager::fileExists(presetFile("two")));
    EXPECT_EQ(host.options("preset_list"), (Strings{"Select from 1 preset", kLoadDefaults, "two"}));
    EXPECT_NE(log().find("[INFO] Deleted preset: one"), std::string::npos);
}

// Deletion is refused while a factory preset is selected, even with a valid user index.
TEST_F(GenericEffectPresetsTest, DeleteNeedsAUserPresetAndNoFactoryPreset) {
    askIdentity();
    saveAs("kept");
    host.setNumbers("preset_list", {2});
    host.setNumbers("factory_preset_list", {1});
    EXPECT_FALSE(effect.handlePresetDelete());
    EXPECT_NE(log().find("[INFO] Cannot delete factory presets - select a user preset to delete"),
              std::string::npos);

    host.setNumbers("factory_preset_list", {0});
    // Index 0 is the header, 1 is Load Defaults, and 3 is past the single preset "kept"; none of
    // them may be deleted.
    for (const int index : {0, 1, 3}) {
        host.setNumbers("preset_list", {static_cast<double>(index)});
        EXPECT_FALSE(effect.handlePresetDelete()) << index;
    }
    EXPECT_NE(log().find("[ERROR] No user preset selected - choose a preset from 'My Presets' "
                         "dropdown first"),
              std::string::npos);
    EXPECT_TRUE(PresetManager::fileExists(presetFile("kept")));
}

TEST_F(GenericEffectPresetsTest, FactoryPlaceholderAndBadIndexLoadNothing) {
    askIdentity();
    host.setNumbers("amount", {0.3});
    // Index 0 is the placeholder, which loads nothing.
    select("factory_preset_list", 0);
    EXPECT_FALSE(effect.handleFactoryPresetLoad());
    // Index 1 is out of range, because this bundle has no factory presets.
    host.setNumbers("factory_preset_list", {1});
    EXPECT_FALSE(effect.handleFactoryPresetLoad());
    EXPECT_NE(log().find("[ERROR] Invalid factory preset index: 1"), std::string::npos);
    EXPECT_EQ(host.numbers("amount"), std::vector<double>{0.3});
}

// The save works with no earlier identity request, so it does not depend on the lists having been
// filled.
TEST_F(GenericEffectPresetsTest, PresetButtonsWorkBeforeAnyRenderOrIdentityRequest) {
    host.setNumbers("amount", {0.9});
    saveAs("early");
    EXPECT_TRUE(PresetManager::fileExists(presetFile("early")));
    // The lists are still filled at the first identity request.
    askIdentity();
    EXPECT_EQ(host.options("preset_list"),
              (Strings{"Select from 1 preset", kLoadDefaults, "early"}));
}

TEST_F(GenericEffectPresetsTest, DocumentationButtonStartsTheOpenerWithTheBundledPage) {
    TempDir work;
    const std::string script = work / "opener.sh";
    // The script writes its argument to a temporary file and then renames it. The file "seen"
    // therefore appears only when complete, and waitForFile never reads a partial write.
    ASSERT_TRUE(writeFileText(script, "#!/bin/sh\nprintf '%s' \"$1\" > \"" + work.path() +
                                          "/seen.tmp\" && mv \"" + work.path() + "/seen.tmp\" \"" +
                                          work.path() + "/seen\"\n"));
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    // The default opener is replaced with the script, so the test sees the URL instead of a
    // browser opening.
    effect.setDocumentationOpener(DocumentationOpener(script));
    press("tutorialsButton");
    ASSERT_TRUE(waitForFile(work / "seen"));
    EXPECT_EQ(readFileText(work / "seen"),
              "file:///usr/OFX/Plugins/effect_probe.ofx.bundle/Contents/Resources/doc/index.html");
    // The helper process was reaped; the opener itself is not our child.
    int status = 0;
    // A result of -1 with ECHILD means this process has no child left, neither running nor exited
    // and unwaited.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace
