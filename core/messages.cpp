/*
 * Builds message boxes from printf-style arguments and turns the dialog's end code into an answer.
 * The variadic functions gather their arguments for showBox, which formats them, fixes the line
 * ends, runs the dialog and repaints; runMessageDialog can also be called directly with finished
 * text. The question functions reduce the end code to the answers they promise. A wanted position
 * travels through the shared nextMessageTop, which serves one dialog.
 */
#include "core/messages.h"

#include "core/busy_state.h"
#include "core/scratch_buffers.h"
#include "core/text_ring.h"
#include "platform/dialog_service.h"
#include "resources/dialog_resources.h"

#include <cstdarg>
#include <string>

namespace tarn {

std::int16_t nextMessageTop = -1;
std::int16_t fitLineCount = -1;

namespace {

constexpr std::uint16_t errorTitleText = 1;
constexpr std::uint16_t warningTitleText = 95;
// The edit control of the message dialogs holds at most this many characters.
constexpr std::size_t editTextLimit = 4096;

// Every LF not already preceded by CR gets one; a body whose converted form would pass
// the edit control's limit is left as it was.
std::string withEditLineEnds(const char* body) {
    const std::string text(body);
    // Counted first, so that the limit is checked before anything is built and the reserve is
    // exact. In "a\nb\r\nc" the first LF counts and the second, after its CR, does not: 6
    // characters become 7.
    std::size_t added = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            ++added;
    // A result of exactly 4,096 still passes: 4,090 bytes with 6 bare LFs are converted, with 7
    // they are left alone.
    if (added == 0 || text.size() + added > editTextLimit)
        return text;
    std::string converted;
    converted.reserve(text.size() + added);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

// The caller starts and ends args. The formatting below uses the list up, so it cannot be
// formatted a second time.
int showBox(const char* title, int kind, const char* format, std::va_list args,
            int defaultButton = 0) {
    // The body gets a buffer of its own: callers pass texts held in smallWorkBuffer (text
    // settings) as arguments, and formatting over them would garble the message.
    char body[smallWorkBufferSize];
    formatInto(body, sizeof body, format ? format : "", args);
    const std::string shown = withEditLineEnds(body);
    const int code = runMessageDialog(shown.c_str(), title, kind, defaultButton);
    flushPaintMessages();
    return code;
}

const char* resourceOfKind(int kind) {
    switch (kind) {
    case errorMessageKind:
        return "ERRORMSG";
    case infoMessageKind:
        return "INFOMSG";
    // Both question kinds end up here; runMessageDialog tells them apart with a field of the
    // request.
    default:
        return "YESNOMSG";
    }
}

} // namespace

void errorBox(const char* format, ...) {
    // A format that comes from loadText sits in one ring slot and the title takes the next, so
    // building the title does not overwrite it.
    const char* title = formatText(errorTitleText, applicationName);
    std::va_list args;
    va_start(args, format);
    showBox(title, errorMessageKind, format, args);
    va_end(args);
}

void warningBox(const char* format, ...) {
    const char* title = formatText(warningTitleText, applicationName);
    std::va_list args;
    va_start(args, format);
    // Warnings share the error dialog; the title alone tells them apart.
    showBox(title, errorMessageKind, format, args);
    va_end(args);
}

void infoBox(const char* title, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    showBox(title, infoMessageKind, format, args);
    va_end(args);
}

int askYesNoCancel(const char* title, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int code = showBox(title, questionMessageKind, format, args);
    va_end(args);
    // Any other end code, such as that of a closed dialog, counts as Cancel.
    return code == answerYes || code == answerNo ? code : answerCancel;
}

int askYesNo(const char* title, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int code = showBox(title, yesNoMessageKind, format, args);
    va_end(args);
    // This question has no Cancel answer, so closing the dialog means No.
    return code == answerYes ? answerYes : answerNo;
}

int askYesNoCancelWithDefault(int defaultAnswer, const char* title, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const int code = showBox(title, questionMessageKind, format, args, defaultAnswer);
    va_end(args);
    return code == answerYes || code == answerNo ? code : answerCancel;
}

int runMessageDialog(const char* body, const char* title, int kind, int defaultButton) {
    DialogRequest request;
    request.resource = resourceOfKind(kind);
    request.title = title ? title : "";
    request.fields[messageBodyId] = body ? body : "";
    if (defaultButton != 0)
        request.fields[messageDefaultButtonField] = std::to_string(defaultButton);
    if (kind == yesNoMessageKind)
        request.fields[messageYesNoOnlyField] = "1";
    request.requestedTop = nextMessageTop;
    // Cleared before the dialog runs, so that a message raised while it is open does not take over
    // the same position.
    nextMessageTop = -1;
    return runDialog(request).endCode;
}

} // namespace tarn
