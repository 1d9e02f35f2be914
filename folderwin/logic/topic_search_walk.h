#pragma once

#include "editors/logic/search_settings.h"
#include "folderwin/logic/folder_search_dialog.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Search and replace across the topics of a folder: the walk over topic names and
// texts (from the folder document and its text store), replacing in topic names, and
// selecting the topics that contain a text. The folder window owns one TTopicSearch
// and implements TTopicSearchHost; as soon as a text holds the search text the search
// goes to that topic's editor, which gives it back (WM_USER+55) at the end of its text.
namespace tarn {

class TFolderDocument;

// What the walk needs from the folder window, its topic editors and the frame. List
// indices are those of the folder's topic list.
class TTopicSearchHost {
public:
    virtual ~TTopicSearchHost() = default;

    // List index of the first selected topic, -1 when none is selected.
    virtual int firstSelectedTopic() = 0;
    // Makes the topic the only selected one and lets paint messages through.
    virtual void selectOnlyTopic(int index) = 0;
    // Select Topics Containing Text: clears the selection, then adds topics to it.
    virtual void deselectAllTopics() = 0;
    virtual void selectTopic(int index) = 0;
    // While texts are searched the walk shows its place this way a few times a second.
    virtual void showSearchProgress(int index) { selectOnlyTopic(index); }
    // The menus' states are computed again after a command.
    virtual void updateMenus() {}

    // True when an editor of this folder has the topic open; its text (Windows-1252,
    // CR LF) is then copied into *text when text is given. Such a text is searched
    // there, never in the stored copy.
    virtual bool openEditorText(int index, std::string* text) = 0;
    // Opens an editor for the topic as Open Selected Topics does; false when the window
    // limit refuses (its message has been shown).
    virtual bool openTopicEditor(int index) = 0;
    // Gives the search to the topic's open editor: the settings are copied into it, its
    // selection goes to the start of the text, it comes forward and gets Find Next
    // (24328). At the end of the text it sends WM_USER+55, which the window passes to
    // TTopicSearch::continueAfterEditor.
    virtual void handSearchToEditor(int index, const TSearchSettings& settings) = 0;

    // The topic at index was renamed by a replacement (oldName its former name): the
    // item is repainted in place and an open editor of the topic is told the new name.
    virtual void topicRenamed(int index, const std::string& oldName) = 0;
    // A new search starts: WM_USER+59 to every MDI child, so that every folder window
    // calls TTopicSearch::clearHandedOver.
    virtual void newSearchStarted() = 0;
    // A Replace of all occurrences without prompting opens the modeless cancel dialog
    // (SEARCHREPLCANCEL) and registers it as the long operation's progressDialog, which
    // ending the operation closes; false when it cannot be made (the walk then ends).
    virtual bool openCancelDialog() { return true; }
};

// How a walk or a search command ended.
enum class SearchEnd {
    notStarted,  // the dialog was cancelled, or the list or the search text is empty
    refused,     // a replace on a sorted list: message 209
    foundInName, // a topic's name holds the search text; that topic is selected
    handedOver,  // a topic's editor goes on with the search
    reachedEnd,  // past the last topic: message 80, or 152 with the last topic selected
    cancelled,   // Escape, the cancel dialog or Cancel in a question; the current topic
                 // is selected
    stopped,     // No to message 234, a refused rename, an unreadable text (its message
                 // shown) or an editor the window limit refused
};

// The folder window's part of the search: its copy of the settings, the walk's marks
// and the commands. Not copyable: the program remembers which one started the search.
class TTopicSearch {
public:
    TTopicSearch(TFolderDocument& folder, TTopicSearchHost& host);
    ~TTopicSearch();
    TTopicSearch(const TTopicSearch&) = delete;
    TTopicSearch& operator=(const TTopicSearch&) = delete;

    // This folder's copy of the settings: taken from programSearchSettings() before each
    // dialog (and each Find Next), given back after OK.
    TSearchSettings& settings() { return settings_; }
    // A topic name matched / a name was replaced during this walk.
    bool foundInNames() const { return foundInNames_; }
    bool replacedSomething() const { return replacedSomething_; }
    // An editor of this folder holds the search.
    bool searchHandedOver() const { return searchHandedOver_; }
    // WM_USER+59.
    void clearHandedOver() { searchHandedOver_ = false; }
    // This folder started the current search.
    bool startedCurrentSearch() const;

    // Find (24326), Replace (24327), Find Next (24328) and WM_USER+55 (the editor
    // reached the end of the topic's text). Each ends the long operation and updates
    // the menus when it is done.
    SearchEnd find();
    SearchEnd replace();
    SearchEnd findNext();
    SearchEnd continueAfterEditor();
    // Select Topics Containing Text (151): the topics selected, in list order.
    std::vector<int> selectTopicsContaining();

    // The walk with the settings as they stand: from the selected topic (the first one
    // when none is), whose name is compared only with compareStartName and whose text
    // is skipped with skipStartText.
    SearchEnd walk(bool compareStartName, bool skipStartText);

private:
    bool startCommand(FolderSearchDialog kind);
    SearchEnd walkFromCommand(FolderSearchDialog kind);
    SearchEnd findNextWalk(bool skipStartText);
    SearchEnd finish(SearchEnd end);
    enum class NameStep { goOn, stop, cancel, fail };
    NameStep replaceInName(int index);

    TFolderDocument& folder_;
    TTopicSearchHost& host_;
    TSearchSettings settings_;
    bool foundInNames_ = false;
    bool replacedSomething_ = false;
    bool searchHandedOver_ = false;
};

// The name with every occurrence of the settings' search text replaced (folded unless
// case-sensitive; left to right, without overlap), cut at 255 bytes and trimmed. The
// name itself when it holds no occurrence; nothing when the result is empty.
std::optional<std::string> replacedTopicName(std::string_view name,
                                             const TSearchSettings& settings);

// What the status line says after Select Topics Containing Text selected count topics.
std::string selectedTopicsStatus(int count, std::string_view searchText);

// The topics whose names (and, when searchContents is on, texts) hold the search text,
// in list order: what Select Topics Containing Text selects. Texts open in an editor
// are taken from the host (none without one). Polls the long operation before each
// topic: a cancel, or a text that cannot be read (its message shown), ends the list
// there, with *complete false.
std::vector<int> topicsContainingText(TFolderDocument& folder, const TSearchSettings& settings,
                                      TTopicSearchHost* host, bool* complete = nullptr);

} // namespace tarn
