/*
 * Turns the window layer's negative error codes into words and shows them in an error box; the
 * ignored code returns before any text is made.
 */
#include "app/internal_error.h"

#include "core/messages.h"

namespace tarn {

std::string internalErrorText(int code) {
    switch (code) {
    case -1:
        return "Invalid child window";
    case -2:
        return "Invalid client window";
    case -3:
        return "Invalid main window";
    case -4:
        return "Invalid module";
    case -5:
        return "Invalid window";
    case -6:
        return "Out of memory";
    default:
        return "Unknown error " + std::to_string(code);
    }
}

void reportInternalError(int code, const char* moduleName) {
    if (code == ignoredInternalErrorCode)
        return;
    // A null module name must not reach %s, so it is shown as empty parentheses.
    errorBox("%s Internal Error : %s (%s)\nPlease try to save your work and exit !",
             applicationName, internalErrorText(code).c_str(), moduleName ? moduleName : "");
}

} // namespace tarn
