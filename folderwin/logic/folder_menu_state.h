#pragma once

#include <optional>

// The folder window's menu states: which items are enabled and which carry a check
// mark, from the facts of the folder and its list.
namespace tarn {

struct FolderMenuFacts {
    int count = 0;    // topics in the list
    int selected = 0; // selected topics
    bool firstSelected = false;
    bool lastSelected = false;
    bool userOrder = true;
    bool hasFile = false; // the folder has been saved under a name
    bool openAtLastPosition = false;
    int listFontSize = 10;
    bool hScroll = false;
    bool keepOnTop = false;
    bool jumpChainEmpty = true;
    bool clipboardHasText = false;
};

struct FolderItemState {
    bool enabled = true;
    bool checked = false;
};

// The state of a command of the folder menu; nothing for an id the table leaves alone.
std::optional<FolderItemState> folderMenuState(int id, const FolderMenuFacts& facts);

// The items of the topic popup menu: Find, Find Next and Select Topics Containing Text
// while the list has topics; Rename with exactly one topic selected; Open, Delete, Print,
// Save As Text and the copies with at least one; everything else always.
bool topicPopupItemEnabled(int id, int count, int selected);

} // namespace tarn
