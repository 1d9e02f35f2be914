/*
 * Carries search settings to a dialog and back, converting between the settings' code page bytes
 * and the dialog's UTF-8. The request and the answer use the same control numbers, and both must
 * be given the same replace value.
 */
#include "editors/logic/search_dialog_fields.h"

#include "core/ansi_text.h"
#include "editors/logic/search_settings.h"

namespace tarn {

bool searchTextField(const DialogFields& fields, int id, std::string& out) {
    int lost = 0;
    std::string ansi = utf8ToAnsi(dialogField(fields, id), &lost);
    // out is assigned only after this check, so a refused text leaves the caller's string as it
    // was.
    if (lost > 0)
        return false;
    if (ansi.size() > TSearchSettings::maxTextLength)
        ansi.resize(TSearchSettings::maxTextLength);
    out = std::move(ansi);
    return true;
}

DialogRequest searchDialogRequest(const TSearchSettings& settings, const char* resource,
                                  bool replace) {
    DialogRequest request;
    request.resource = resource;
    request.title = replace ? "Replace" : "Search";
    request.fields[findTextControl] = ansiToUtf8(settings.findText);
    request.fields[caseSensitiveControl] = checkField(settings.caseSensitive());
    // A plain search gets no replacement fields at all, and readSearchDialogAnswer then leaves
    // those settings alone.
    if (replace) {
        request.fields[replaceTextControl] = ansiToUtf8(settings.replaceText);
        request.fields[allOccurrencesControl] = checkField(settings.replaceAll != 0);
        request.fields[promptOnReplaceControl] = checkField(settings.promptOnReplace != 0);
    }
    return request;
}

bool readSearchDialogAnswer(const DialogFields& fields, bool replace, TSearchSettings& settings) {
    // Fields are read into a copy because a later one may still be refused, after the search text
    // has already been taken.
    TSearchSettings answered = settings;
    if (!searchTextField(fields, findTextControl, answered.findText) || answered.findText.empty())
        return false;
    answered.setCaseSensitive(checkFieldOn(fields, caseSensitiveControl));
    if (replace) {
        if (!searchTextField(fields, replaceTextControl, answered.replaceText))
            return false;
        answered.replaceAll = checkFieldOn(fields, allOccurrencesControl) ? 1 : 0;
        answered.promptOnReplace = checkFieldOn(fields, promptOnReplaceControl) ? 1 : 0;
    }
    settings = answered;
    return true;
}

} // namespace tarn
