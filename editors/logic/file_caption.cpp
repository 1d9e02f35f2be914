/*
 * Chooses a caption by falling back from display name to file name to a fixed text, and shortens
 * captions for printing.
 */
#include "editors/logic/file_caption.h"

namespace tarn {

QString textFileCaption(const QString& fileName, const QString& displayName) {
    if (!displayName.isEmpty())
        return displayName;
    if (!fileName.isEmpty())
        return fileName;
    return QStringLiteral("(Untitled Text File)");
}

QString printTitle(const QString& caption) {
    return caption.left(31);
}

} // namespace tarn
