#pragma once

// Names of the parameters every effect built from the framework has, outside
// its definition: the preset section at the top of the panel and the global
// blend at the bottom. The describe step defines them, the effect instance
// fetches and dispatches on them, and the presets leave them out.
namespace FrameworkParameterNames {

inline constexpr char PRESETS_HELP[] = "presetsHelp";
inline constexpr char FACTORY_PRESET_LIST[] = "factory_preset_list";
inline constexpr char PRESET_LIST[] = "preset_list";
inline constexpr char DELETE_PRESET[] = "delete_preset";
inline constexpr char PRESET_NAME[] = "preset_name";
inline constexpr char SAVE_PRESET[] = "save_preset";
inline constexpr char TUTORIALS_BUTTON[] = "tutorialsButton";
inline constexpr char GLOBAL_BLEND_GROUP[] = "Global Blend";
inline constexpr char BLEND[] = "Blend";

// All of the above, in the order they are defined.
inline constexpr const char* ALL[] = {
    PRESETS_HELP, FACTORY_PRESET_LIST, PRESET_LIST,        DELETE_PRESET, PRESET_NAME,
    SAVE_PRESET,  TUTORIALS_BUTTON,    GLOBAL_BLEND_GROUP, BLEND,
};

// Push buttons that act only when a definition declares them.
inline constexpr char LOAD_PRESET[] = "load_preset";
inline constexpr char REFRESH_PRESETS[] = "refresh_presets";

}  // namespace FrameworkParameterNames
