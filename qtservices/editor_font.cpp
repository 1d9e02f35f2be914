/*
 * Turns stored font records into QFonts, falling back step by step to the default font when a
 * record cannot be made.
 */
#include "qtservices/editor_font.h"

#include "core/ansi_text.h"
#include "core/messages.h"

#include <algorithm>

namespace tarn {

QFont fontOfLogFont(const TLogFont& stored, int defaultPixels) {
    QFont font(QString::fromStdString(ansiToUtf8(stored.faceName.str())));
    // The sign is dropped: -13 and 13 both give 13 pixels.
    const int height = stored.height < 0 ? -int(stored.height) : int(stored.height);
    // A QFont sized in points reports a pixel size of -1, so the default is raised to at least 1.
    font.setPixelSize(height != 0 ? height : std::max(1, defaultPixels));
    if (stored.weight > 0)
        font.setWeight(QFont::Weight(std::clamp(int(stored.weight), 100, 900)));
    font.setItalic(stored.italic != 0);
    font.setUnderline(stored.underline != 0);
    font.setStrikeOut(stored.strikeOut != 0);
    return font;
}

QFont makeEditorFont(const TLogFont& stored, const QFont& defaultFont, int failureText,
                     bool sameFaceFirst) {
    if (stored.faceName.empty())
        return defaultFont;
    if (stored.canBeMade())
        return fontOfLogFont(stored, defaultFont.pixelSize());
    warningBox("%s", loadText(std::uint16_t(failureText)));
    if (sameFaceFirst && stored.faceCanBeMade()) {
        // Only the face is carried over, leaving out the size and style that came with it.
        TLogFont sameFace;
        sameFace.faceName = stored.faceName;
        return fontOfLogFont(sameFace, defaultFont.pixelSize());
    }
    return defaultFont;
}

} // namespace tarn
