// The print engine's Qt services and the editors' Print.
#include "app/organizer_frame.h"

#include "core/busy_state.h"
#include "editors/editor_control.h"
#include "editors/file_edit_window.h"
#include "print/qt/print_dialogs.h"
#include "print/qt/qt_printer_device.h"
#include "print/text_printing.h"

#include <QPointer>

namespace tarn {

void TOrganizerFrame::installPrinting() {
    // The help callback stays installed beyond this call, so it holds a guarded pointer and does
    // nothing once the frame is gone.
    QPointer<TOrganizerFrame> self(this);
    installQtPrinting([self](int context) {
        if (self)
            self->showHelpContext(context);
    });
    // A busy program starts no print job, yet the hook returns true. Otherwise the text is printed
    // with the window's own wrapping, font and tab size.
    fileEditHooks().printText = [](TFileEditWindow* window, const QString& title) {
        if (programBusy())
            return true;
        return printPlainText(window, title, window->editor()->widgetText(), window->wrapsAtWords(),
                              printFontOf(window->editor()->font()), window->tabSize());
    };
}

} // namespace tarn
