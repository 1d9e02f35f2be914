#pragma once

#include "folder/folder_document.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Folder documents in tests: their texts, an editor's save, and a process that runs a
// document and is killed.
namespace tarn::test {

// The names in list order with their texts.
std::vector<std::pair<std::string, std::string>> documentContents(TFolderDocument& folder);

// What a topic editor's save does: the topic gets a working file and the text goes into
// it (the editor writes the file itself).
bool editAsAnEditorSaves(TFolderDocument& folder, std::string_view topic, std::string_view text);

// Waits (up to ten seconds) until the file can be locked exclusively, as after a process
// that held it was killed: the system drops the lock of a mapped file a little after the
// process is reaped. True when it can.
bool waitUntilUnlocked(const std::string& path);

// Opens the folder file (empty: a new untitled folder) in a document in a child process,
// runs work on it there, and kills the child with SIGKILL once work is done, so nothing
// of it is cleaned up, as when the program is killed. With temporaryBase the child's
// working directories go below it. Returns once the folder file is free again; the
// child's working directory, empty when the child failed.
std::string killedWhileEditing(const std::string& folderPath,
                               const std::function<bool(TFolderDocument&)>& work,
                               const std::string& temporaryBase = {});

} // namespace tarn::test
