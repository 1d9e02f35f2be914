#include "app/qt_services.h"

#include "editors/find_replace_dialog.h"
#include "platform/qt/file_dialog.h"
#include "platform/qt/message_dialog.h"
#include "platform/qt/qt_dialog_service.h"

namespace tarn {

void installQtDialogService() {
    static bool dialogsRegistered = false;
    if (!dialogsRegistered) {
        registerMessageDialogs();
        registerEditorDialogs();
        registerFileDialogs();
        dialogsRegistered = true;
    }
    static QtDialogService service;
    if (!dialogService())
        setDialogService(&service);
}

} // namespace tarn
