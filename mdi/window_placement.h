#pragma once

#include <QPoint>
#include <QRect>

class QMdiArea;
class QMdiSubWindow;

// Where an MDI child's window is beyond what the toolkit reports: its normal rectangle
// also while it is minimized or maximized (a sub-window keeps none that can be read),
// and the place of its icon, the minimized window.
namespace tarn {

// A stored normal rectangle as it opens in a client area of the size: unchanged when
// at least half of it lies inside the area and its top edge (the title bar) is not
// above it; otherwise moved, with its size kept, as far as needed to lie inside (to the
// area's top left corner when it is larger). An empty area changes nothing.
QRect rectInsideClient(const QRect& stored, const QSize& client);
// Gives the window its stored normal rectangle, moved inside its MDI area as above.
void placeStoredRect(QMdiSubWindow* window, const QRect& stored);

// The position that means "no icon position".
inline constexpr QPoint noIconPosition{-1, -1};

// Starts following the window's normal rectangle (once per window).
void trackWindowPlacement(QMdiSubWindow* window);
// The rectangle the window has, or returns to, in its normal state.
QRect normalWindowRect(QMdiSubWindow* window);
// The minimized window's place; noIconPosition while it is not minimized. After
// rememberIconPositions, the place it had then.
QPoint iconPosition(QMdiSubWindow* window);
// Notes where every minimized window of the area is now. Closing windows one after the
// other makes the toolkit line the rest up anew, so a sequence of closes that reports
// icon positions notes them first.
void rememberIconPositions(QMdiArea* area);
// Minimizes the window with its icon at the position (noIconPosition: where the
// toolkit puts it).
void minimizeWindowAt(QMdiSubWindow* window, QPoint icon);
// The toolkit lines the icons up again whenever the area changes size or another window
// is minimized: puts the icons of the area's minimized windows back at the positions
// minimizeWindowAt gave them.
void restoreIconPositions(QMdiArea* area);

} // namespace tarn
