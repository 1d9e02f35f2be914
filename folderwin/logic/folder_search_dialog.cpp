/*
 * Runs the folder search dialog in its find, replace or select form and carries the settings into
 * its fields and back. Select uses the find resource but leaves the start-at-first field alone.
 */
#include "folderwin/logic/folder_search_dialog.h"

#include "platform/dialog_service.h"

namespace tarn {

bool runFolderSearchDialog(TSearchSettings& settings, FolderSearchDialog kind) {
    const bool replace = kind == FolderSearchDialog::replace;
    const bool select = kind == FolderSearchDialog::select;
    constexpr auto continueBit = TSearchSettings::continueFromCurrentBit;
    DialogRequest request = searchDialogRequest(
        settings, replace ? folderReplaceDialogResource : folderFindDialogResource, replace);
    request.fields[folderSearchContentsControl] = checkField(settings.searchContents != 0);
    // The box is the inverse of the flag: checked means the continue bit is clear.
    if (!select)
        request.fields[folderStartAtFirstControl] =
            checkField((settings.searchFlags & continueBit) == 0);
    const DialogResult result = runDialog(request);
    // The answer is built in a copy, so a cancelled dialog or an unreadable answer leaves the
    // caller's settings unchanged.
    TSearchSettings answered = settings;
    if (result.endCode != 1 || !readSearchDialogAnswer(result.fields, replace, answered))
        return false;
    answered.searchContents = checkFieldOn(result.fields, folderSearchContentsControl) ? 1 : 0;
    // Only the continue bit changes here; select keeps it as it was.
    if (!select)
        answered.searchFlags = checkFieldOn(result.fields, folderStartAtFirstControl)
                                   ? std::uint8_t(answered.searchFlags & ~continueBit)
                                   : std::uint8_t(answered.searchFlags | continueBit);
    settings = answered;
    return true;
}

} // namespace tarn
