/*
 * Builds the installed bundle's Resources path from the build-defined folder.
 */
#include "util/PluginFolder.h"

std::string installedBundleResources(const std::string& bundleName) {
    return std::string(OFX_PLUGIN_FOLDER) + "/" + bundleName + ".ofx.bundle/Contents/Resources";
}
