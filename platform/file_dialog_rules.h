#pragma once

#include <string>

// The checks a file dialog makes before it takes a chosen name, by the request's flags.
namespace tarn::filedialog {

enum class Refusal {
    none,
    wrongExtension,   // the name does not end in the required extension
    fileMissing,      // fileMustExist and there is no such file
    directoryMissing, // pathMustExist and the directory does not exist
    readOnly,         // noReadOnlyReturn and the file exists but cannot be written
    replaceQuestion,  // overwritePrompt and the file exists: the user is asked
};

// The first rule the chosen full path breaks, in the order above.
Refusal checkChosenFile(const std::string& path, unsigned flags,
                        const std::string& requiredExtension);

// The text shown for a refusal (replaceQuestion: the question), with the path in it.
std::string refusalText(Refusal refusal, const std::string& path,
                        const std::string& requiredExtension);

} // namespace tarn::filedialog
