// The folder window's print commands: Print All Topics, Print Selected Topics and Print List
// of Topics with the folder's editor font and tab size.
#include "folderwin/folder_window.h"

#include "folderwin/topic_list_box.h"
#include "print/topic_printing.h"

namespace tarn {

void TFolderWindow::printCommand(int command) {
    const TopicPrintJob job = folderPrintJob(*document_, this);
    switch (command) {
    case foldercmd::printAll:
        printAllTopics(*document_, job);
        break;
    case foldercmd::printSelected:
        printSelectedTopics(*document_, list_->selectedItems(), job);
        break;
    case foldercmd::printList:
        printTopicList(*document_, job);
        break;
    default:
        break;
    }
}

} // namespace tarn
