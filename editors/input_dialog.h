#pragma once

#include <cstddef>
#include <string>

// The one-line input dialog (resource 32514): a caption, a prompt (control 4091), one
// edit field (control 4090), Ok and Cancel.
namespace tarn {

inline constexpr const char* inputDialogResource = "32514";
inline constexpr int inputPromptControl = 4091;
inline constexpr int inputFieldControl = 4090;
// A request field (no control carries it): "1" puts the caret at the end of the text
// whenever the edit field gets the focus.
inline constexpr int inputCaretAtEndOption = -4090;
// A request field: the most characters the edit field accepts.
inline constexpr int inputMaxLengthOption = -4091;

void registerInputDialog();

// Shows the dialog with the caption, the prompt (may be empty) and text as the initial
// field; the field accepts at most size - 1 characters (texts are UTF-8 and must be
// Windows-1252 characters). Ok copies the field into text and returns true.
bool runInputDialog(const std::string& caption, const std::string& prompt, std::string& text,
                    std::size_t size, bool caretAtEnd = false);

} // namespace tarn
