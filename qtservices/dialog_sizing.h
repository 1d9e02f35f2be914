#pragma once

#include <QFont>
#include <QSize>

class QDialog;
class QString;
class QWidget;

// How every dialog of the program sizes itself to its texts and the user's font: one
// rule, applied by the dialog service to each dialog it shows, and by the dialogs that
// build themselves from a resource. A dialog keeps its controls and their order; it only
// grows, so that no caption, prompt or message is cut.
namespace tarn {

// The font the resource dialogs use: the user's (the application's) font.
QFont userDialogFont();

// The width a window needs for the desktop's title bar to show the whole caption: the
// caption in a bold form of the window's font, centred between the bar's buttons.
int captionWidth(const QString& caption, const QWidget* window);

// The widest a text column of a dialog grows before its text wraps: about 70 average
// characters of the widget's font, and at most three quarters of the screen's width.
int sensibleTextWidth(const QWidget* widget);
// The tallest a dialog grows: three quarters of the screen's height.
int sensibleDialogHeight(const QWidget* widget);

// Grows a dialog whose controls are placed at fixed places (a resource dialog) by
// (dw, dh) around one control, the anchor, that takes the growth: controls that hold
// the anchor grow with it; controls below it move down, and are widened when they span
// its width (a shade line) or else move right by half the growth (buttons stay centred);
// the rest stay. The dialog's fixed size grows the same.
void growAroundControl(QDialog& dialog, QWidget* anchor, QSize growth);

// Sizes a dialog before it shows: at least its contents' size (its layout's), and wide
// enough for its caption, within the screen. A dialog at fixed places widens around its
// widest control.
void fitDialogToText(QDialog& dialog);

} // namespace tarn
