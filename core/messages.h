#pragma once

#include <cstdint>

// Numbered texts and the program's message boxes. Texts are UTF-8; names held as
// Windows-1252 bytes (topic names) are converted with ansiToUtf8() before they are
// inserted into a message.
namespace tarn {

inline constexpr const char* applicationName = "TarnFolders";

// Answers of askYesNoCancel and end codes of the message dialogs.
inline constexpr int answerYes = 6;
inline constexpr int answerNo = 7;
inline constexpr int answerCancel = 2;

// Loads text N of the string table into the next of eight 256-byte ring slots.
const char* loadText(std::uint16_t number);
// Like loadText, with the text used as a printf format; cut to 255 bytes.
const char* formatText(std::uint16_t number, ...);

void errorBox(const char* format, ...);
void warningBox(const char* format, ...);
void infoBox(const char* title, const char* format, ...);
// 6 Yes, 7 No, 2 Cancel (or the dialog was closed).
int askYesNoCancel(const char* title, const char* format, ...);

// Shows body and title in the dialog of the kind (0 error and warning, 1 information,
// 2 question) through the dialog service; 2 when no dialog can be shown.
int runMessageDialog(const char* body, const char* title, int kind);

} // namespace tarn
