/*
 * Gives MDI children their default answers and links a child, its widget and its sub-window. Menu
 * requests pass to the per-kind table under the child's kind, so children of one kind share a
 * menu.
 */
#include "mdi/mdi_child.h"

#include "mdi/kind_menus.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace tarn {

TMdiChild::~TMdiChild() = default;

CommandState TMdiChild::commandState(int) const {
    return {};
}

qintptr TMdiChild::sendMessage(int, quintptr, qintptr) {
    return 0;
}

void TMdiChild::shutDown() {
    // Set before close(), because the widget's close handler may read it during that call.
    closeAgreed_ = true;
    if (QMdiSubWindow* window = subWindow())
        window->close();
    else
        childWidget()->close();
}

bool TMdiChild::reportDesktopState(TDskFile&) {
    return false;
}

void TMdiChild::setEditorFont(const QFont&) {}

void TMdiChild::setTabSize(int) {}

void TMdiChild::loadKindMenu(std::string_view menuName, int windowPopupPosition) {
    loadKindMenuFor(childKind_, menuName, windowPopupPosition);
}

const TKindMenu* TMdiChild::kindMenu() const {
    return kindMenuFor(childKind_);
}

QMdiSubWindow* TMdiChild::subWindow() {
    for (QWidget* up = childWidget()->parentWidget(); up; up = up->parentWidget())
        if (auto* window = qobject_cast<QMdiSubWindow*>(up))
            return window;
    return nullptr;
}

TMdiChild* mdiChildOf(QMdiSubWindow* window) {
    // The cast goes across from QWidget to an unrelated base, which needs dynamic_cast; other
    // widgets give null.
    return window ? dynamic_cast<TMdiChild*>(window->widget()) : nullptr;
}

QString titleShown(const QWidget* window, bool shownMarker) {
    QString title = window->windowTitle();
    const QString marker = QStringLiteral("[*]");
    // A modified "Notes[*]" becomes "Notes*", or "Notes" without shownMarker.
    if (window->isWindowModified() && title.endsWith(marker))
        title.replace(title.size() - marker.size(), marker.size(),
                      shownMarker ? QStringLiteral("*") : QString());
    return title;
}

void setTitleWithMarker(QWidget* window, const QString& title, bool modified) {
    // The title goes first, since Qt warns when a window is marked modified while its title lacks
    // the placeholder.
    window->setWindowTitle(modified ? title + QStringLiteral("[*]") : title);
    window->setWindowModified(modified);
}

} // namespace tarn
