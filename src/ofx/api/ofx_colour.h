/*
 * String constants for OFX colour management, the exact names that host and plug-in exchange. They
 * are static arrays with internal linkage, so each file that includes the header gets its own copy
 * and the linker sees no clash. The header has no code, only names.
 */
#pragma once

// Colour management (OFX 1.5): properties, styles, the native config and its
// basic colourspaces, and the output colourspace action.

static const char kOfxImageEffectActionGetOutputColourspace[] =
    "OfxImageEffectActionGetOutputColourspace";

// Clip properties: the colourspace a clip's image is in, and the colourspaces a clip would prefer.
static const char kOfxImageClipPropColourspace[] = "OfxImageClipPropColourspace";
static const char kOfxImageClipPropPreferredColourspaces[] =
    "OfxImageClipPropPreferredColourspaces";
// Effect-level properties: the configs a host offers, the one in use, the management style, the
// display colourspace, and the OCIO config, display and view.
static const char kOfxImageEffectPropColourManagementAvailableConfigs[] =
    "OfxImageEffectPropColourManagementAvailableConfigs";
static const char kOfxImageEffectPropColourManagementConfig[] =
    "OfxImageEffectPropColourManagementConfig";
static const char kOfxImageEffectPropColourManagementStyle[] =
    "OfxImageEffectPropColourManagementStyle";
static const char kOfxImageEffectPropDisplayColourspace[] = "OfxImageEffectPropDisplayColourspace";
static const char kOfxImageEffectPropOCIOConfig[] = "OfxImageEffectPropOCIOConfig";
static const char kOfxImageEffectPropOCIODisplay[] = "OfxImageEffectPropOCIODisplay";
static const char kOfxImageEffectPropOCIOView[] = "OfxImageEffectPropOCIOView";

// Values of the colour management style property, from none through basic, core and full to OCIO.
static const char kOfxImageEffectColourManagementNone[] = "OfxImageEffectColourManagementNone";
static const char kOfxImageEffectColourManagementBasic[] = "OfxImageEffectColourManagementBasic";
static const char kOfxImageEffectColourManagementCore[] = "OfxImageEffectColourManagementCore";
static const char kOfxImageEffectColourManagementFull[] = "OfxImageEffectColourManagementFull";
static const char kOfxImageEffectColourManagementOCIO[] = "OfxImageEffectColourManagementOCIO";
// Identifier of the native config. It is compared as a whole string and never parsed here.
static const char kOfxConfigIdentifier[] = "ofx-native-v1.5_aces-v1.3_ocio-v2.3";
// Names of the native config's basic colourspaces: raw, scene-linear, scene-log, and SDR and HDR
// display.
static const char kOfxColourspaceOfxRaw[] = "ofx_raw";
static const char kOfxColourspaceOfxSceneLinear[] = "ofx_scene_linear";
static const char kOfxColourspaceOfxSceneLog[] = "ofx_scene_log";
static const char kOfxColourspaceOfxDisplaySdr[] = "ofx_display_sdr";
static const char kOfxColourspaceOfxDisplayHdr[] = "ofx_display_hdr";
