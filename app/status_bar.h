#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace tarn {

// The status bar (the modeless dialog STATUSBAR, a child of the frame): a shaded frame
// (control 101) holding one line of text (control 102, at most 80 characters). It
// shows what SetStatusText is given for as long as it lives.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int shadeControl = 101;
    static constexpr int textControl = 102;
    static constexpr int maxTextLength = 80;

    explicit TStatusBar(QWidget* parent);
    ~TStatusBar() override;

    void setText(const QString& text);
    QString text() const;
    // The bar's height when shown: 11/8 of the dialog base height unit.
    int barHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* shade_;
    QLabel* line_;
};

} // namespace tarn
