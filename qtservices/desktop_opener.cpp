/*
 * Passes an address to the replacement opener while one is set, and otherwise to QDesktopServices;
 * the replacement lives in one function-local static.
 */
#include "qtservices/desktop_opener.h"

#include <QDesktopServices>

namespace tarn {
namespace {

DesktopOpener& replacement() {
    static DesktopOpener opener;
    return opener;
}

} // namespace

bool openOnDesktop(const QUrl& url) {
    if (replacement())
        return replacement()(url);
    return QDesktopServices::openUrl(url);
}

void setDesktopOpener(DesktopOpener opener) {
    replacement() = std::move(opener);
}

} // namespace tarn
