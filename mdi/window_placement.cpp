/*
 * Remembers each sub-window's normal rectangle and icon position as dynamic properties on the
 * window, so they vanish with it. An event filter refreshes the rectangle while the window is in
 * its normal state, and normalWindowRect reads it back in the other states. Icon positions are
 * noted on request and reapplied by restoreIconPositions.
 */
#include "mdi/window_placement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>

namespace tarn {
namespace {

constexpr const char* normalRectProperty = "tarnNormalRect";
constexpr const char* trackedProperty = "tarnPlacementTracked";
constexpr const char* iconProperty = "tarnIconPosition";

// Stores the rectangle whenever the window moves or resizes in its normal state.
class PlacementTracker : public QObject {
public:
    // The window is the parent and so deletes the tracker. The first remember call covers a window
    // that is never moved before it is minimized.
    explicit PlacementTracker(QMdiSubWindow* window) : QObject(window) {
        window->installEventFilter(this);
        remember(window);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            remember(static_cast<QMdiSubWindow*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    static void remember(QMdiSubWindow* window) {
        // Without this test the icon's or the maximized geometry would overwrite the rectangle to
        // return to.
        if (!window->isMinimized() && !window->isMaximized())
            window->setProperty(normalRectProperty, window->geometry());
    }
};

} // namespace

QRect rectInsideClient(const QRect& stored, const QSize& client) {
    if (client.isEmpty() || stored.isEmpty())
        return stored;
    const QRect area(QPoint(0, 0), client);
    const QRect shown = stored.intersected(area);
    // Widened to 64 bits so that the products, and the doubling below, do not overflow int.
    const qint64 shownArea = qint64(shown.width()) * shown.height();
    const qint64 wholeArea = qint64(stored.width()) * stored.height();
    // In a 1000 by 800 client, a 400 by 300 window at x 700 shows 90000 of 120000 and stays. At x
    // 850 it shows 45000, less than half, and moves to x 600.
    if (stored.top() >= 0 && 2 * shownArea >= wholeArea)
        return stored;
    // The inner qMax keeps the upper bound from going below 0 when the window is wider than the
    // client; x is then 0.
    const int x = qBound(0, stored.x(), qMax(0, client.width() - stored.width()));
    const int y = qBound(0, stored.y(), qMax(0, client.height() - stored.height()));
    return QRect(QPoint(x, y), stored.size());
}

void placeStoredRect(QMdiSubWindow* window, const QRect& stored) {
    if (!window)
        return;
    const QMdiArea* area = window->mdiArea();
    const QSize client = area ? area->viewport()->size() : QSize();
    window->setGeometry(rectInsideClient(stored, client));
}

void trackWindowPlacement(QMdiSubWindow* window) {
    // The property guards against a second filter on the same window.
    if (!window || window->property(trackedProperty).toBool())
        return;
    window->setProperty(trackedProperty, true);
    new PlacementTracker(window);
}

QRect normalWindowRect(QMdiSubWindow* window) {
    if (!window)
        return {};
    if (!window->isMinimized() && !window->isMaximized())
        return window->geometry();
    const QVariant stored = window->property(normalRectProperty);
    return stored.isValid() ? stored.toRect() : window->geometry();
}

QPoint iconPosition(QMdiSubWindow* window) {
    if (!window || !window->isMinimized())
        return noIconPosition;
    const QVariant noted = window->property(iconProperty);
    return noted.isValid() ? noted.toPoint() : window->pos();
}

void rememberIconPositions(QMdiArea* area) {
    if (!area)
        return;
    for (QMdiSubWindow* window : area->subWindowList())
        if (window->isMinimized())
            window->setProperty(iconProperty, window->pos());
}

void minimizeWindowAt(QMdiSubWindow* window, QPoint icon) {
    if (!window)
        return;
    // Tracking has to start before minimizing, because the tracker records nothing from a
    // minimized window.
    trackWindowPlacement(window);
    window->showMinimized();
    if (icon == noIconPosition)
        return;
    // Noted as well as applied, so that restoreIconPositions can repeat the move later.
    window->setProperty(iconProperty, icon);
    window->move(icon);
}

void restoreIconPositions(QMdiArea* area) {
    if (!area)
        return;
    for (QMdiSubWindow* window : area->subWindowList()) {
        const QVariant icon = window->property(iconProperty);
        // Minimized windows without a noted position stay where they are.
        if (window->isMinimized() && icon.isValid())
            window->move(icon.toPoint());
    }
}

} // namespace tarn
