#include "core/desktop_url.h"

#include "core/url.h"

#include <QFileInfo>
#include <QString>

namespace tarn {

std::optional<QUrl> desktopUrlFor(std::string_view target) {
    const QString text = QString::fromUtf8(target.data(), qsizetype(target.size()));
    if (isUrl(target)) {
        // The prefix fixes the scheme; what follows must still parse.
        const QUrl url(text, QUrl::TolerantMode);
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    }
    const QFileInfo file(text);
    if (!file.isAbsolute() || !file.exists())
        return std::nullopt;
    return QUrl::fromLocalFile(file.absoluteFilePath());
}

} // namespace tarn
