#pragma once

#include <QString>

class QDialog;
class QWidget;

// TEXTDIALOG: a text shown read-only with the buttons Ok and "Print..." (the message of a
// TarnMenu item). Fields of its dialog request: the text (UTF-8) by textDialogTextId; the
// caption is the request's title.
namespace tarn {

inline constexpr const char* textDialogResource = "TEXTDIALOG";
inline constexpr int textDialogTextId = 101;
inline constexpr int textDialogPrintId = 103;

// Registers the dialog's factory with the Qt dialog service.
void registerTextDialogFactory();
// The dialog for a caption and text (the factory's work), parented to owner.
QDialog* makeTextDialog(const QString& caption, QWidget* owner);

} // namespace tarn
