#include "editors/logic/text_search.h"

#include "core/messages.h"
#include "editors/logic/case_conversion.h"

#include <new>

namespace tarn {

int findInText(QStringView text, int from, QStringView what, bool caseSensitive) {
    if (what.isEmpty() || from < 0 || from > text.size())
        return -1;
    if (caseSensitive)
        return int(text.indexOf(what, from, Qt::CaseSensitive));
    // Folding keeps every length, so the text is folded character by character while
    // it is compared (a replace-all searches close to where it stopped, many times).
    QString needle(what.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < what.size(); ++k)
        needle[k] = ansiLowerUnit(what[k]);
    const qsizetype last = text.size() - needle.size();
    for (qsizetype i = from; i <= last; ++i) {
        qsizetype k = 0;
        while (k < needle.size() && ansiLowerUnit(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size())
            return int(i);
    }
    return -1;
}

SearchOutcome runSearchLoop(SearchLoopTarget& target, const SearchRequest& request) {
    SearchOutcome outcome;
    for (;;) {
        if (target.cancelled()) {
            outcome.cancelled = true;
            break;
        }
        int found = -1;
        try {
            found = findInText(target.text(), target.selectionEnd(), request.findText,
                               request.caseSensitive);
        } catch (const std::bad_alloc&) {
            outcome.memoryShortage = true;
        }
        if (found < 0) {
            outcome.missed = true;
            break;
        }
        target.selectMatch(found, found + int(request.findText.size()));
        ++outcome.matches;
        if (!request.replace)
            break;
        const int answer = request.promptOnReplace ? target.askReplace(found) : answerYes;
        if (answer == answerCancel) {
            outcome.cancelled = true;
            break;
        }
        if (answer == answerYes) {
            target.replaceSelection(request.replaceText);
            ++outcome.replacements;
        }
        if (!request.replaceAll)
            break;
    }
    return outcome;
}

} // namespace tarn
