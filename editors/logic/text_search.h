#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Find, Replace and Find Next inside one text: the search step and the loop that
// repeats it for Replace of all occurrences.
namespace tarn {

// Position of the first occurrence of what in text at or after from, or -1. Without
// case sensitivity both texts are compared in lower case (ansiLower). There is no
// wrap-around: the search ends at the end of the text.
int findInText(QStringView text, int from, QStringView what, bool caseSensitive);
// The matches that a Replace of all occurrences visits: the first at or after from,
// then each next one from the end of the one before (so they never overlap), compared
// as findInText compares.
std::vector<int> findAllInText(QStringView text, int from, QStringView what, bool caseSensitive);

// What the loop works on: the editor (positions are the widget's).
class SearchLoopTarget {
public:
    virtual ~SearchLoopTarget() = default;
    virtual QString text() const = 0;
    virtual int selectionEnd() const = 0;
    virtual void selectMatch(int start, int end) = 0;
    // Replaces the selected match; the caret ends after the replacement.
    virtual void replaceSelection(const QString& replacement) = 0;
    // "Replace this occurrence?" beside the match: answerYes, answerNo or answerCancel.
    virtual int askReplace(int matchStart) = 0;
    // Polls the long operation; true when the user cancelled it.
    virtual bool cancelled() = 0;
    // Replaces every match (ascending starts, each length long) in one edit, as if each
    // had been selected and replaced in turn: the caret ends after the last one. False
    // when the target cannot (nothing is changed; the loop then replaces one by one).
    virtual bool replaceMatches(const std::vector<int>& starts, int length,
                                const QString& replacement) {
        Q_UNUSED(starts);
        Q_UNUSED(length);
        Q_UNUSED(replacement);
        return false;
    }
};

struct SearchRequest {
    QString findText;
    QString replaceText;
    bool caseSensitive = false;
    bool replace = false;    // the operation is a Replace (else a Find)
    bool replaceAll = false; // go on after a replacement
    bool promptOnReplace = false;
};

struct SearchOutcome {
    int matches = 0;
    int replacements = 0;
    bool missed = false;    // the last step found nothing
    bool cancelled = false; // Cancel in the question or in the long operation
    // The text could not be copied for a step (the caller shows message 5); counts as
    // a miss.
    bool memoryShortage = false;
};

// Runs the loop: search from the end of the selection, select a match, replace it
// (asking first with promptOnReplace), and go on only for a Replace of all
// occurrences, from the end of the (possibly replaced) match. A Replace of all
// occurrences without prompting finds every match in one pass and hands them to
// replaceMatches, so that the text is copied once instead of once per match.
SearchOutcome runSearchLoop(SearchLoopTarget& target, const SearchRequest& request);

} // namespace tarn
