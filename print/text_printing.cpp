/*
 * Feeds a text to a printout one line at a time, and wraps that loop in the start, finish and
 * close of a whole print job.
 */
#include "print/text_printing.h"

#include "print/printout.h"

namespace tarn {

bool printTextLines(TPrintout& printout, const QString& text) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!(line.isEmpty() ? printout.PrintBlankLines(1) : printout.PrintLine(line)))
            return false;
        // Steps over the line feed. "a\n" ends here with start 2, the text's size, so a final line
        // feed adds no blank line.
        start = end + 1;
    }
    return true;
}

bool printPlainText(QObject* parent, const QString& title, const QString& text, bool wrapAtWords,
                    const std::optional<PrintFont>& font, int tabSize) {
    TPrintout printout(parent, title, wrapAtWords, font, tabSize);
    if (printout.StartPrinting() && printTextLines(printout, text))
        printout.FinishPrinting();
    // Close runs on success and failure alike, and its result is the answer.
    return printout.Close();
}

} // namespace tarn
