#include "editors/logic/paragraph_conversion.h"

namespace tarn {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
bool isWhite(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

class Converter {
public:
    Converter(QStringView text, ParagraphQuestions& questions, int forcedBreakSize)
        : s_(text), n_(text.size()), questions_(questions), forcedBreakSize_(forcedBreakSize) {
        out_.reserve(n_ + 64);
    }

    std::optional<QString> run() {
        qsizetype i = 0;
        // Leading blanks and tabs stay; the paragraph begins after them.
        while (i < n_ && isBlank(s_[i]))
            out_ += s_[i++];
        paragraphStart_ = out_.size();
        const qsizetype firstRun = i;
        while (i < n_) {
            if (isWhite(s_[i])) {
                if (!whiteRun(i, i == firstRun))
                    return std::nullopt;
            } else if (!word(i)) {
                return std::nullopt;
            }
        }
        // A selection that ended with a single line break keeps one.
        if (n_ > 0 && s_[n_ - 1] == u'\n' && (n_ < 3 || s_[n_ - 3] != u'\n') &&
            !out_.endsWith(u'\n'))
            out_ += u"\r\n";
        return out_;
    }

private:
    // The CR of the run [i, j) after which a new paragraph begins: the line after it
    // is empty, begins with "-" or begins with a blank or tab.
    qsizetype paragraphBreakIn(qsizetype i, qsizetype j) const {
        for (qsizetype k = i; k < j; ++k) {
            if (s_[k] != u'\r' || k + 2 >= n_)
                continue;
            const QChar next = s_[k + 2];
            if (next == u'\r' || next == u'-' || isBlank(next))
                return k;
        }
        return -1;
    }

    bool whiteRun(qsizetype& i, bool atStart) {
        qsizetype j = i;
        while (j < n_ && isWhite(s_[j]))
            ++j;
        const qsizetype cr = paragraphBreakIn(i, j);
        if (cr >= 0) {
            // Line breaks from that CR on, then the next line's white space as indentation.
            out_ += s_.mid(cr, j - cr);
            qsizetype indentStart = cr;
            while (indentStart < j && (s_[indentStart] == u'\r' || s_[indentStart] == u'\n'))
                ++indentStart;
            paragraphStart_ = out_.size() - (j - indentStart);
            i = j;
            return true;
        }
        if (!askedSpacing_ && hasEmbeddedSpacing(i, j)) {
            askedSpacing_ = true;
            qsizetype from = i;
            while (from < j && !isBlank(s_[from]))
                ++from;
            qsizetype to = from;
            while (to < j && to - from < 10 && isBlank(s_[to]))
                ++to;
            if (!questions_.trimEmbeddedSpacing(int(from), int(to - from)))
                return false;
        }
        if (!atStart)
            out_ += u' ';
        i = j;
        return true;
    }

    bool hasEmbeddedSpacing(qsizetype i, qsizetype j) const {
        int blanks = 0;
        for (qsizetype k = i; k < j; ++k) {
            if (s_[k] == u'\t')
                return true;
            blanks = s_[k] == u' ' ? blanks + 1 : 0;
            if (blanks >= 3)
                return true;
        }
        return false;
    }

    bool word(qsizetype& i) {
        if (s_.mid(i).startsWith(u"-~"))
            keepBlock(i);
        copyWord(i);
        return checkParagraphSize();
    }

    void copyWord(qsizetype& i) {
        while (i < n_ && !isWhite(s_[i]))
            out_ += s_[i++];
    }

    // From a word beginning with "-~" up to the next line beginning with "-~", all is
    // copied unchanged; i is left at that line, whose first word follows as a word.
    void keepBlock(qsizetype& i) {
        qsizetype k = i;
        for (;;) {
            while (k < n_ && s_[k] != u'\n')
                ++k;
            if (k >= n_)
                break;
            ++k;
            if (s_.mid(k).startsWith(u"-~"))
                break;
        }
        out_ += s_.mid(i, k - i);
        i = k;
        const qsizetype lastBreak = out_.lastIndexOf(u'\n');
        if (lastBreak >= paragraphStart_)
            paragraphStart_ = lastBreak + 1;
    }

    bool checkParagraphSize() {
        if (forcedBreakSize_ <= 0 || out_.size() - paragraphStart_ < forcedBreakSize_)
            return true;
        if (!askedBreak_) {
            askedBreak_ = true;
            if (!questions_.forceParagraphBreak())
                return false;
        }
        out_ += u"\r\n\r\n";
        paragraphStart_ = out_.size();
        out_ += QLatin1String(forcedBreakMarker);
        return true;
    }

    QStringView s_;
    qsizetype n_;
    ParagraphQuestions& questions_;
    int forcedBreakSize_;
    QString out_;
    qsizetype paragraphStart_ = 0;
    bool askedSpacing_ = false;
    bool askedBreak_ = false;
};

} // namespace

std::optional<QString> convertIntoParagraph(QStringView selection, ParagraphQuestions& questions,
                                            int forcedBreakSize) {
    return Converter(selection, questions, forcedBreakSize).run();
}

} // namespace tarn
