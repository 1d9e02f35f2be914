/*
 * Turns the editor font stored in a folder header into a print font with negative pixel heights,
 * using fixed defaults when that font has no face or cannot be made.
 */
#include "print/folder_print_font.h"

#include "core/ansi_text.h"
#include "folder/folder_header.h"

#include <algorithm>

namespace tarn {
namespace {

constexpr const char* defaultEditorFace = "Times New Roman";
constexpr int defaultEditorPoints = 12;
constexpr int screenPixelsPerInch = 96;

int pixelsOfPoints(int points) {
    // Multiplying before dividing keeps the integer result close: 12 points give 1152 / 72 = 16,
    // returned as -16.
    return -(points * screenPixelsPerInch / 72);
}

} // namespace

PrintFont folderPrintFont(const TFolderHeader& header) {
    const TLogFont& logFont = header.editorFont;
    PrintFont font;
    const std::string face = logFont.faceName.str();
    // A record the editors cannot make either prints in the default font.
    if (face.empty() || !logFont.canBeMade()) {
        font.face = QString::fromLatin1(defaultEditorFace);
        font.height = pixelsOfPoints(defaultEditorPoints);
        return font;
    }
    font.face = QString::fromStdString(ansiToUtf8(face));
    // A stored height wins over the point size, and its sign is evened out: 16 and -16 both give
    // -16.
    font.height = logFont.height != 0
                      ? -std::abs(int(logFont.height))
                      : pixelsOfPoints(header.editorFontPoints > 0 ? header.editorFontPoints
                                                                   : defaultEditorPoints);
    if (logFont.weight > 0)
        font.weight = std::clamp(int(logFont.weight), 100, 900);
    font.italic = logFont.italic != 0;
    font.underline = logFont.underline != 0;
    font.strikeOut = logFont.strikeOut != 0;
    return font;
}

} // namespace tarn
