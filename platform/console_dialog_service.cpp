/*
 * Answers dialog requests without waiting for a user: message boxes are printed and get a fixed
 * end code, and other resources return a default result.
 */
#include "platform/console_dialog_service.h"

#include <string>

namespace tarn {
namespace {

constexpr int bodyField = 101;

std::string withLineFeeds(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    // Drops a CR only when an LF follows, so a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            plain += text[i];
    return plain;
}

} // namespace

DialogResult ConsoleDialogService::run(const DialogRequest& request) {
    DialogResult result;
    const bool question = request.resource == "YESNOMSG";
    if (!question && request.resource != "ERRORMSG" && request.resource != "INFOMSG")
        return result;
    auto body = request.fields.find(bodyField);
    const std::string text =
        request.title + ": " + withLineFeeds(body == request.fields.end() ? "" : body->second);
    std::fprintf(output, "%s\n", text.c_str());
    std::fflush(output);
    result.endCode = question ? (answerYes ? 6 : 7) : 1;
    // The request's fields go back unchanged, as nobody can edit them here.
    result.fields = request.fields;
    return result;
}

} // namespace tarn
