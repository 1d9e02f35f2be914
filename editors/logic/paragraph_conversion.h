#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Convert into Paragraph: joins the lines of a selection into paragraphs. Works on
// the selection with CR LF line breaks.
namespace tarn {

// Paragraph size at which a forced break is made (0: never).
inline constexpr int forcedBreakParagraphSize = 7168;
inline constexpr const char* forcedBreakMarker = "***FORCED PARA-BREAK***";

// The questions the conversion may ask; each is asked at most once per conversion.
class ParagraphQuestions {
public:
    virtual ~ParagraphQuestions() = default;
    // Embedded spacing (three blanks or a tab) is about to be trimmed. offset and
    // length give the spacing in the selection (CR LF positions, at most 10
    // characters). True goes on and trims such spacing without asking again.
    virtual bool trimEmbeddedSpacing(int offset, int length) = 0;
    // A paragraph reached the forced-break size; true breaks it (and later ones).
    virtual bool forceParagraphBreak() = 0;
};

// The converted text, or nothing when a question was answered No (the selection is
// then to be left unchanged).
std::optional<QString> convertIntoParagraph(QStringView selection, ParagraphQuestions& questions,
                                            int forcedBreakSize = forcedBreakParagraphSize);

} // namespace tarn
