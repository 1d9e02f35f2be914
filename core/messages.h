#pragma once

#include <cstdint>

// Numbered texts and the program's message boxes. Texts are UTF-8; topic names, held as
// Windows-1252 bytes, go into a message through topicNameForMessage() (folder/), which
// converts them and shows control characters escaped.
namespace tarn {

inline constexpr const char* applicationName = "TarnFolders";

// Answers of askYesNoCancel and end codes of the message dialogs.
inline constexpr int answerYes = 6;
inline constexpr int answerNo = 7;
inline constexpr int answerCancel = 2;

// Kinds of runMessageDialog and their resources.
inline constexpr int errorMessageKind = 0;    // ERRORMSG, errors and warnings
inline constexpr int infoMessageKind = 1;     // INFOMSG
inline constexpr int questionMessageKind = 2; // YESNOMSG

// Screen y wanted for the top of the next message dialog, -1 for none. The next message
// dialog takes it and resets it to -1, whether or not it was meant for that dialog.
extern std::int16_t nextMessageTop;
// Text lines that fit in a message dialog's text area: -1 at start, measured once per
// run by the first message dialog shown.
extern std::int16_t fitLineCount;

// Loads text N of the string table into the next of eight 256-byte ring slots. A slot
// stays valid until eight further texts have been loaded. A number the table lacks
// gives "Can not obtain message. Possible memory shortage."
const char* loadText(std::uint16_t number);
// Like loadText, with the text used as a printf format; cut to 255 bytes, never inside
// a UTF-8 character. (The number is not 16-bit here: va_start needs an unpromoted type.)
const char* formatText(unsigned number, ...);

// The boxes format the body (cut to 4,095 bytes, the size of smallWorkBuffer less one),
// show it with CR LF line ends and repaint the windows the dialog uncovered. Titles and
// bodies are UTF-8.
void errorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warningBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
void infoBox(const char* title, const char* format, ...) __attribute__((format(printf, 2, 3)));
// 6 Yes, 7 No, 2 Cancel (or the dialog was closed).
int askYesNoCancel(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// askYesNoCancel whose default button is defaultAnswer (6 Yes or 7 No) instead of Yes.
int askYesNoCancelWithDefault(int defaultAnswer, const char* title, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Shows body and title in the dialog of the kind (0 error and warning, 1 information,
// 2 question) through the dialog service; 2 when no dialog can be shown. defaultButton:
// the id of the button that is the default instead of the resource's (0: the resource's).
int runMessageDialog(const char* body, const char* title, int kind, int defaultButton = 0);

} // namespace tarn
