#pragma once

// Topics whose working file was deleted by someone else (a cleaner of the temporary
// directory, a user) while their folder was open.
namespace tarn {

class TFolderDocument;

// Before a save: the working directory is made again when it is gone, and each topic
// whose working file has vanished gets its text back from its open editor, else from
// the folder file (empty for a topic the folder file lacks), with a message naming each
// topic whose kept text was lost outside the program. False when a text could not be
// given a place (the save must not go on).
bool restoreVanishedWorkingFiles(TFolderDocument& folder);

} // namespace tarn
