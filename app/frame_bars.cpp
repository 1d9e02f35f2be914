/*
 * Puts itself between the frame and its MDI client, makes both bars as its own children and places
 * all three by hand, without a Qt layout. layOut runs at construction and at each resize; after a
 * change of the bar options it has to be called again.
 */
#include "app/frame_bars.h"

#include "app/bars_accessibility.h"
#include "app/organizer_frame_base.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/toolbar_layout.h"
#include "core/general_options.h"

#include <QMdiArea>

namespace tarn {

TFrameBars::TFrameBars(TOrganizerFrameBase& frame) : QWidget(&frame), client_(frame.mdiClient()) {
    installBarsAccessibility();
    // The status bar first, then the toolbar.
    statusBar_ = new TStatusBar(this);
    toolbar_ = new TToolBar(frame, this);
    // QMainWindow deletes the old central widget when a new one is set, so it is taken out first.
    frame.takeCentralWidget();
    client_->setParent(this);
    frame.setCentralWidget(this);
    // Changing a widget's parent hides it.
    client_->show();
    layOut();
}

void TFrameBars::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void TFrameBars::layOut() {
    const GeneralOptions& options = generalOptions();
    const bool toolbarShown = options.toolbarHidden == 0;
    const bool statusShown = options.statusBarHidden == 0;
    // The toolbar's side borders lie outside the client area.
    const int border = 1;
    toolbar_->setGeometry(-border, toolbarShown ? 0 : toolbarHiddenTop, width() + 2 * border,
                          toolbarHeight);
    toolbar_->setVisible(toolbarShown);
    const int top = toolbarShown ? toolbarHeight : 0;
    const int statusHeight = statusShown ? statusBar_->barHeight() : 0;
    statusBar_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    statusBar_->setVisible(statusShown);
    // In a frame lower than both bars together the height would turn negative, so it stops at 0.
    client_->setGeometry(0, top, width(), std::max(0, height() - top - statusHeight));
}

} // namespace tarn
