/*
 * Registers the dialogs of the program's windows once, then makes a Qt dialog service the current
 * one when none is set.
 */
#include "app/qt_services.h"

#include "app/general_options_dialog.h"
#include "app/more_windows_dialog.h"
#include "app/recovery_dialog.h"
#include "editors/find_replace_dialog.h"
#include "folderwin/folder_options_dialog.h"
#include "folderwin/jumps_to_topic_dialog.h"
#include "folderwin/select_topic_dialog.h"
#include "folderwin/transfer_dialogs.h"
#include "qtservices/file_dialog.h"
#include "qtservices/message_dialog.h"
#include "qtservices/qt_dialog_service.h"

namespace tarn {

void installQtDialogService() {
    // Set only after the last registration, so later calls skip the whole block.
    static bool dialogsRegistered = false;
    if (!dialogsRegistered) {
        registerMessageDialogs();
        registerEditorDialogs();
        registerFileDialogs();
        registerTopicListDialogs();
        registerTransferDialogs();
        registerJumpsToTopicDialog();
        registerRecoveryDialog();
        registerMoreWindowsDialog();
        registerGeneralOptionsDialog();
        registerFolderOptionsDialog();
        dialogsRegistered = true;
    }
    // Static because setDialogService receives its address, so the object has to outlive this
    // call.
    static QtDialogService service;
    if (!dialogService())
        setDialogService(&service);
}

} // namespace tarn
