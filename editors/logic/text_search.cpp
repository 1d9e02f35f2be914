#include "editors/logic/text_search.h"

#include "core/messages.h"
#include "editors/logic/case_conversion.h"

#include <new>

namespace tarn {

namespace {

// Folding keeps every length, so positions in a folded text are positions in the text.
QString foldedUnits(QStringView text) {
    QString folded(text.size(), Qt::Uninitialized);
    for (qsizetype k = 0; k < text.size(); ++k)
        folded[k] = ansiLowerUnit(text[k]);
    return folded;
}

} // namespace

int findInText(QStringView text, int from, QStringView what, bool caseSensitive) {
    if (what.isEmpty() || from < 0 || from > text.size())
        return -1;
    if (caseSensitive)
        return int(text.indexOf(what, from, Qt::CaseSensitive));
    // The text is folded character by character while it is compared: a step searches
    // close to where the one before stopped.
    const QString needle = foldedUnits(what);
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

std::vector<int> findAllInText(QStringView text, int from, QStringView what, bool caseSensitive) {
    std::vector<int> starts;
    if (what.isEmpty() || from < 0 || from > text.size())
        return starts;
    const QString folded = caseSensitive ? QString() : foldedUnits(text);
    const QString needle = caseSensitive ? QString() : foldedUnits(what);
    const QStringView in = caseSensitive ? text : QStringView(folded);
    const QStringView sought = caseSensitive ? what : QStringView(needle);
    for (qsizetype at = in.indexOf(sought, from); at >= 0;
         at = in.indexOf(sought, at + sought.size()))
        starts.push_back(int(at));
    return starts;
}

namespace {

// A Replace of all occurrences without prompting in one edit; false when the target
// cannot take it that way (or the copy of the text cannot be made).
bool replaceAllAtOnce(SearchLoopTarget& target, const SearchRequest& request,
                      SearchOutcome& outcome) {
    std::vector<int> starts;
    try {
        starts = findAllInText(target.text(), target.selectionEnd(), request.findText,
                               request.caseSensitive);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!starts.empty() &&
        !target.replaceMatches(starts, int(request.findText.size()), request.replaceText))
        return false;
    outcome.matches = outcome.replacements = int(starts.size());
    outcome.missed = true;
    return true;
}

} // namespace

SearchOutcome runSearchLoop(SearchLoopTarget& target, const SearchRequest& request) {
    SearchOutcome outcome;
    // Each step polls once; the first poll may have been made for the one-edit replace.
    bool polled = false;
    if (request.replace && request.replaceAll && !request.promptOnReplace) {
        if (target.cancelled()) {
            outcome.cancelled = true;
            return outcome;
        }
        if (replaceAllAtOnce(target, request, outcome))
            return outcome;
        polled = true;
    }
    for (;; polled = false) {
        if (!polled && target.cancelled()) {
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
