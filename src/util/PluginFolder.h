#pragma once

#include <string>

// The folder where OFX hosts look for plug-in bundles first and where the
// install rule puts ours. Defined by the build from its one setting
// (OFXFW_PLUGIN_FOLDER in cmake/OfxBundle.cmake).
extern const char OFX_PLUGIN_FOLDER[];

// Contents/Resources of the bundle `bundleName` installed in that folder.
std::string installedBundleResources(const std::string& bundleName);
