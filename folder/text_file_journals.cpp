#include "folder/text_file_journals.h"

#include "folder/recovery_record_keeper.h"
#include "folder/working_directory.h"
#include "platform/scripted_dialog_service.h"

namespace tarn {

std::shared_ptr<TRecoveryRecordKeeper> textFileJournalKeeper() {
    static TWorkingDirectory directory;
    if (directory.exists()) {
        if (!directory.ensureExists())
            return nullptr;
        return directory.keeper();
    }
    // A journal that cannot be written costs nothing but the journal: no message.
    SilentDialogService quiet;
    ScopedDialogService scoped(&quiet);
    if (!directory.create())
        return nullptr;
    directory.keeper()->setFolder({}, true);
    directory.keeper()->write();
    return directory.keeper();
}

} // namespace tarn
