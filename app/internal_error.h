#pragma once

#include <string>

// Reports of internal errors of the window layer, by code.
namespace tarn {

// Code the report ignores.
inline constexpr int ignoredInternalErrorCode = 9999;

// "Invalid child window" (-1) ... "Out of memory" (-6); other codes get
// "Unknown error <code>".
std::string internalErrorText(int code);

// Shows the error box "TarnFolders Internal Error : <text> (<module>)" asking the user
// to save and exit; code 9999 shows nothing. The program carries on.
void reportInternalError(int code, const char* moduleName);

} // namespace tarn
