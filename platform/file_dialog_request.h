#pragma once

// The common file dialogs as dialog service requests: the resources and their fields
// (texts in UTF-8), shared by every caller and every dialog service.
namespace tarn::filedialog {

inline constexpr const char* openResource = "OPENFILE";
inline constexpr const char* saveResource = "SAVEFILE";

// In: the proposed file name. Out: the chosen file's full path.
inline constexpr int nameField = 1152;
// In: the filters, "description\npattern" pairs, one pair a line
// ("TarnFolder Files (*.TRN)\n*.TRN"); several patterns are separated by ";".
inline constexpr int filterField = 1136;
// In: the extension added to a name typed without one ("trn").
inline constexpr int defaultExtensionField = 1137;
// In: the option flags below, in decimal.
inline constexpr int flagsField = 1138;
// In: the directory the dialog starts in; empty for the current one.
inline constexpr int directoryField = 1139;

inline constexpr unsigned hideReadOnly = 0x4;
inline constexpr unsigned enableHook = 0x20;
inline constexpr unsigned pathMustExist = 0x800;
inline constexpr unsigned noReadOnlyReturn = 0x8000;

} // namespace tarn::filedialog
