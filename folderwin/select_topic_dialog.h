#pragma once

#include <functional>
#include <string>

// The "Select Topic Beginning with..." dialog (resource SEARCHTOPIC): an edit field for
// the beginning of a topic name, OK, Cancel and Help.
namespace tarn {

inline constexpr const char* searchTopicResource = "SEARCHTOPIC";
inline constexpr int searchTopicField = 4090;
inline constexpr int searchTopicHelpButton = 998;
inline constexpr int searchTopicHelpContext = 296;
inline constexpr int searchTopicMaxLength = 79;

// Makes the dialog answerable by the Qt dialog service.
void registerTopicListDialogs();

struct SearchTopicAnswer {
    bool ok = false;
    std::string text; // Windows-1252, the field's contents when the dialog ended
};

// Runs the dialog through the dialog service. While it shows, textChanged gets the
// field's text (Windows-1252) on every change, and help is called for the help button.
SearchTopicAnswer runSearchTopicDialog(std::function<void(const std::string&)> textChanged,
                                       std::function<void()> help);

} // namespace tarn
