#pragma once

#include "platform/dialog_service.h"

#include <string>

// The common file dialogs as dialog service requests: the resources and their fields
// (texts in UTF-8), shared by every caller and every dialog service.
namespace tarn::filedialog {

inline constexpr const char* openResource = "OPENFILE";
inline constexpr const char* saveResource = "SAVEFILE";

// In: the proposed file name. Out: the chosen file's full path; with allowMultiSelect
// the full paths of the chosen files, one a line.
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
// In: a name must end in this extension (".TRN", without regard to case) to be taken;
// the dialog stays open otherwise. Empty: any name.
inline constexpr int requiredExtensionField = 1140;

// Flags: ask before replacing an existing file; hide the read-only check box; the hook
// checks the name (requiredExtensionField); the directory must exist; the file must
// exist; a read-only file is not taken.
inline constexpr unsigned overwritePrompt = 0x2;
inline constexpr unsigned hideReadOnly = 0x4;
inline constexpr unsigned allowMultiSelect = 0x200;
inline constexpr unsigned enableHook = 0x20;
inline constexpr unsigned pathMustExist = 0x800;
inline constexpr unsigned fileMustExist = 0x1000;
inline constexpr unsigned noReadOnlyReturn = 0x8000;

// The request every file dialog starts from: its proposed name, filters, default
// extension and flags; callers add the other fields they need.
inline DialogRequest request(const char* resource, const std::string& title,
                             const std::string& name, const std::string& filters,
                             const std::string& extension, unsigned flags) {
    DialogRequest made;
    made.resource = resource;
    made.title = title;
    made.fields[nameField] = name;
    made.fields[filterField] = filters;
    made.fields[defaultExtensionField] = extension;
    made.fields[flagsField] = std::to_string(flags);
    return made;
}

} // namespace tarn::filedialog
