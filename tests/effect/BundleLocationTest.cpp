/*
 * Checks where a bundle binary's resources folder is found: the Resources folder beside the
 * architecture folder inside Contents. Paths outside any bundle, including this test program's own
 * path, give an empty string.
 */
#include "effect/BundleLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(BundleLocationTest, ResourcesLieBesideTheArchitectureFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/usr/OFX/Plugins/overlay_test.ofx.bundle/Contents/Linux-x86-64/overlay_test.ofx",
         "/usr/OFX/Plugins/overlay_test.ofx.bundle/Contents/Resources"},
        {"/home/me/my plugins/a.ofx.bundle/Contents/Linux-x86-64/a.ofx",
         "/home/me/my plugins/a.ofx.bundle/Contents/Resources"},
        {"/opt/build/tests/effect/some_test", ""},
        {"/Linux-x86-64/a.ofx", ""},
        {"a.ofx", ""},
        {"", ""},
    };
    // A bare architecture folder with no .ofx.bundle/Contents above it also gives the empty
    // string, and spaces in a path are kept.
    for (const auto& [binary, resources] : cases) {
        EXPECT_EQ(BundleLocation::resourcesDirectoryOf(binary), resources) << binary;
    }
}

TEST(BundleLocationTest, ATestProgramIsInNoBundle) {
    EXPECT_EQ(BundleLocation::resourcesDirectory(), "");
}

}  // namespace
