#pragma once

#include <QWidget>

class QMdiArea;

namespace tarn {

class TOrganizerFrameBase;
class TStatusBar;
class TToolBar;

// The frame's client area: the toolbar across the top, the status bar across the
// bottom and the MDI client between them. Whether each bar shows comes from the general
// options (toolbar hidden, status bar hidden).
class TFrameBars : public QWidget {
    Q_OBJECT
public:
    // Takes the frame's MDI client in and becomes the frame's central widget.
    explicit TFrameBars(TOrganizerFrameBase& frame);

    TToolBar* toolbar() const { return toolbar_; }
    TStatusBar* statusBar() const { return statusBar_; }
    // Places the bars and the client for the options now in force.
    void layOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QMdiArea* client_;
    TStatusBar* statusBar_;
    TToolBar* toolbar_;
};

} // namespace tarn
