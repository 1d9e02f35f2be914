// The folder window's search across topics: Find, Replace, Find Next and Select Topics
// Containing Text, and the continuation when an editor hands the search back. The
// search is not part of the program yet: the commands reach the window and do nothing.
#include "folderwin/folder_window.h"

namespace tarn {

void TFolderWindow::searchCommand(int) {}

void TFolderWindow::continueSearch() {}

} // namespace tarn
