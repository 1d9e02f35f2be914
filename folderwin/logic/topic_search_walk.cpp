#include "folderwin/logic/topic_search_walk.h"

#include "core/ansi_search.h"
#include "core/ansi_text.h"
#include "core/busy_state.h"
#include "core/messages.h"
#include "core/ui_hooks.h"
#include "folder/folder_document.h"
#include "folder/topic_text_store.h"

#include <chrono>

namespace tarn {
namespace {

// Texts of the string table used here.
constexpr int notFoundMessage = 80;
constexpr int replaceQuestionMessage = 146;
constexpr int searchReplaceTitleMessage = 148;
constexpr int endOfFolderMessage = 152;
constexpr int sortedReplaceMessage = 209;
constexpr int replacedNameTakenMessage = 234;
constexpr int searchingMessage = 239;
constexpr int emptyReplacedNameMessage = 317;

// How often the walk through the texts shows where it is.
constexpr std::chrono::milliseconds progressInterval{200};

// The folder window whose search runs (program-wide).
const TTopicSearch* searchingFolder = nullptr;

TAnsiTextSearcher searcherFor(const TSearchSettings& settings) {
    return TAnsiTextSearcher(settings.findText, settings.caseSensitive());
}

// Whether topic texts hold the search text, looked at in place in the folder file
// (never copied or converted).
class StoredTexts {
public:
    StoredTexts(TFolderDocument& folder, const TAnsiTextSearcher& searcher)
        : folder_(folder), searcher_(searcher), scanner_(folder.folderFile(), folder.fileName()) {}

    // 1 when the topic's stored text holds the search text, 0 when not, -1 (after the
    // store's message) when it cannot be read.
    int holds(int index) {
        const TFileSpec* info = folder_.topics().infoAt(index);
        if (!info)
            return -1;
        auto test = [](const std::uint8_t* bytes, std::size_t n, void* searcher) {
            return static_cast<const TAnsiTextSearcher*>(searcher)->foundIn(
                std::string_view(reinterpret_cast<const char*>(bytes), n));
        };
        return scanner_.scan(*info, test, const_cast<TAnsiTextSearcher*>(&searcher_));
    }

private:
    TFolderDocument& folder_;
    const TAnsiTextSearcher& searcher_;
    TFolderTextScanner scanner_;
};

} // namespace

std::optional<std::string> replacedTopicName(std::string_view name,
                                             const TSearchSettings& settings) {
    const TAnsiTextSearcher searcher = searcherFor(settings);
    std::string replaced;
    std::size_t from = 0;
    for (std::size_t at; (at = searcher.find(name, from)) != TAnsiTextSearcher::npos;
         from = at + searcher.length()) {
        replaced.append(name.substr(from, at - from));
        replaced.append(settings.replaceText);
    }
    replaced.append(name.substr(from));
    if (replaced.size() > maxTopicNameLength)
        replaced.resize(maxTopicNameLength);
    std::string trimmed(trimTopicName(replaced));
    if (trimmed.empty())
        return std::nullopt;
    return trimmed;
}

std::string selectedTopicsStatus(int count, std::string_view searchText) {
    const std::string text = ansiToUtf8(searchText);
    return count == 1 ? "1 topic holds \"" + text + "\" and is selected."
                      : std::to_string(count) + " topics hold \"" + text + "\" and are selected.";
}

std::vector<int> topicsContainingText(TFolderDocument& folder, const TSearchSettings& settings,
                                      TTopicSearchHost* host, bool* complete) {
    std::vector<int> found;
    if (complete)
        *complete = false;
    const TAnsiTextSearcher searcher = searcherFor(settings);
    if (searcher.length() == 0)
        return found;
    TTopicDictionary& topics = folder.topics();
    StoredTexts stored(folder, searcher);
    std::string editorText;
    for (int i = 0; i < topics.listCount(); ++i) {
        if (pollLongOperation())
            return found;
        if (searcher.foundIn(topics.list()[std::size_t(i)]->name())) {
            found.push_back(i);
            continue;
        }
        if (settings.searchContents == 0)
            continue;
        int holds = 0;
        if (host && host->openEditorText(i, &editorText))
            holds = searcher.foundIn(editorText) ? 1 : 0;
        else
            holds = stored.holds(i);
        if (holds < 0)
            return found;
        if (holds > 0)
            found.push_back(i);
    }
    if (complete)
        *complete = true;
    return found;
}

// ---- TTopicSearch ----

TTopicSearch::TTopicSearch(TFolderDocument& folder, TTopicSearchHost& host)
    : folder_(folder), host_(host), settings_(programSearchSettings()) {}

TTopicSearch::~TTopicSearch() {
    if (searchingFolder == this)
        searchingFolder = nullptr;
}

bool TTopicSearch::startedCurrentSearch() const {
    return searchingFolder == this;
}

// The start that Find, Replace and Select share: the program-wide settings in, the
// dialog, and on OK the settings back out.
bool TTopicSearch::startCommand(FolderSearchDialog kind) {
    settings_ = programSearchSettings();
    if (!runFolderSearchDialog(settings_, kind))
        return false;
    searchingFolder = this;
    host_.newSearchStarted();
    searchHandedOver_ = false;
    settings_.replaceMode = kind == FolderSearchDialog::replace ? 1 : 0;
    programSearchSettings() = settings_;
    flushPaintMessages();
    return true;
}

SearchEnd TTopicSearch::finish(SearchEnd end) {
    endLongOperation();
    host_.updateMenus();
    return end;
}

// Find and Replace after their dialog: from the first topic unless the settings say to
// continue from the current one; Replace compares the starting topic's name too.
SearchEnd TTopicSearch::walkFromCommand(FolderSearchDialog kind) {
    if (!startCommand(kind))
        return SearchEnd::notStarted;
    if (!(settings_.searchFlags & TSearchSettings::continueFromCurrentBit) &&
        folder_.topics().listCount() > 0)
        host_.selectOnlyTopic(0);
    foundInNames_ = replacedSomething_ = false;
    return finish(walk(kind == FolderSearchDialog::replace, false));
}

SearchEnd TTopicSearch::find() {
    return walkFromCommand(FolderSearchDialog::find);
}

SearchEnd TTopicSearch::replace() {
    // Renaming would move topics of a sorted list during the walk.
    if (!folder_.topics().userOrder()) {
        warningBox("%s", loadText(sortedReplaceMessage));
        return SearchEnd::refused;
    }
    return walkFromCommand(FolderSearchDialog::replace);
}

SearchEnd TTopicSearch::findNextWalk(bool skipStartText) {
    settings_ = programSearchSettings();
    if (settings_.replaceMode == 1 && !folder_.topics().userOrder()) {
        warningBox("%s", loadText(sortedReplaceMessage));
        return SearchEnd::refused;
    }
    if (!settings_.findText.empty() &&
        (settings_.replaceMode == 0 || settings_.promptOnReplace != 0 || startedCurrentSearch() ||
         searchHandedOver_))
        return finish(walk(false, skipStartText));
    return settings_.replaceMode == 1 ? replace() : find();
}

SearchEnd TTopicSearch::findNext() {
    return findNextWalk(false);
}

SearchEnd TTopicSearch::continueAfterEditor() {
    return findNextWalk(true);
}

std::vector<int> TTopicSearch::selectTopicsContaining() {
    if (!startCommand(FolderSearchDialog::select) || folder_.topics().listCount() == 0)
        return {};
    host_.deselectAllTopics();
    beginLongOperation(loadText(searchingMessage));
    bool complete = false;
    const std::vector<int> found = topicsContainingText(folder_, settings_, &host_, &complete);
    for (int index : found)
        host_.selectTopic(index);
    finish(SearchEnd::reachedEnd);
    // A miss says so, as Find's does; a hit says how many topics it selected.
    if (complete && found.empty())
        infoBox(applicationName, "%s",
                formatText(notFoundMessage, ansiToUtf8(settings_.findText).c_str()));
    else if (!found.empty() && uiHooks().showStatusText)
        uiHooks().showStatusText(selectedTopicsStatus(int(found.size()), settings_.findText));
    return found;
}

// A name that holds the search text, in replace mode: build the replaced name, ask,
// rename. goOn: the walk may go on (the replaceAll rule decides); stop: No to 234;
// cancel: Cancel in the question; fail: the rename was refused.
TTopicSearch::NameStep TTopicSearch::replaceInName(int index) {
    VTopic* key = folder_.topics().keyAt(index);
    const std::string oldName(key->name());
    const std::optional<std::string> newName = replacedTopicName(oldName, settings_);
    if (!newName) {
        warningBox("%s", formatText(emptyReplacedNameMessage, ansiToUtf8(oldName).c_str()));
        return NameStep::goOn;
    }
    if (settings_.promptOnReplace != 0) {
        const int answer = askYesNoCancel(loadText(searchReplaceTitleMessage), "%s",
                                          loadText(replaceQuestionMessage));
        if (answer == answerCancel)
            return NameStep::cancel;
        if (answer != answerYes)
            return NameStep::goOn;
    }
    if (*newName != oldName) {
        const VTopic* other = folder_.topics().findKey(*newName);
        if (other && other != key) {
            const int answer =
                askYesNoCancel(loadText(searchReplaceTitleMessage), "%s",
                               formatText(replacedNameTakenMessage, ansiToUtf8(*newName).c_str()));
            return answer == answerYes ? NameStep::goOn : NameStep::stop;
        }
        if (!folder_.renameTopic(oldName, *newName))
            return NameStep::fail;
        host_.topicRenamed(index, oldName);
    }
    replacedSomething_ = true;
    return NameStep::goOn;
}

SearchEnd TTopicSearch::walk(bool compareStartName, bool skipStartText) {
    TTopicDictionary& topics = folder_.topics();
    const int count = topics.listCount();
    if (count == 0 || settings_.findText.empty())
        return SearchEnd::notStarted;
    int current = host_.firstSelectedTopic();
    if (current < 0 || current >= count)
        current = 0;
    host_.selectOnlyTopic(current);

    const bool replaceMode = settings_.replaceMode == 1;
    const bool replaceAll = settings_.replaceAll != 0;
    const bool searchTexts = settings_.searchContents != 0;
    if (replaceMode && replaceAll && settings_.promptOnReplace == 0 && !host_.openCancelDialog())
        return SearchEnd::stopped;
    beginLongOperation(loadText(searchingMessage));
    const TAnsiTextSearcher searcher = searcherFor(settings_);
    StoredTexts stored(folder_, searcher);

    auto cancelAt = [&](int index) {
        endLongOperation(); // a cancel seen by the poll has ended it already
        host_.selectOnlyTopic(index);
        return SearchEnd::cancelled;
    };
    auto handOver = [&](int index) {
        searchHandedOver_ = true;
        host_.handSearchToEditor(index, settings_);
        return SearchEnd::handedOver;
    };

    // The list shows the walk's place a few times a second, by time: painting it per
    // topic would cost far more than the search itself.
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextProgress = Clock::now() + progressInterval;
    for (const int start = current; current < count; ++current) {
        const bool atStart = current == start;
        const bool compareName = !atStart || compareStartName;
        const bool searchText = searchTexts && !(atStart && skipStartText);
        if (!atStart && searchTexts && Clock::now() >= nextProgress) {
            host_.showSearchProgress(current);
            nextProgress = Clock::now() + progressInterval;
        }
        // One look at the events (and Escape) for each topic the walk reads.
        if ((compareName || searchText) && pollLongOperation())
            return cancelAt(current);
        if (compareName) {
            if (searcher.foundIn(topics.list()[std::size_t(current)]->name())) {
                foundInNames_ = true;
                host_.selectOnlyTopic(current);
                if (!replaceMode)
                    return SearchEnd::foundInName;
                switch (replaceInName(current)) {
                case NameStep::cancel:
                    return cancelAt(current);
                case NameStep::stop:
                case NameStep::fail:
                    return SearchEnd::stopped;
                case NameStep::goOn:
                    break;
                }
                // A single replace stops at the first name it replaced.
                if (!replaceAll && replacedSomething_)
                    return SearchEnd::foundInName;
            }
        }
        if (searchText) {
            if (host_.openEditorText(current, nullptr)) {
                host_.selectOnlyTopic(current);
                return handOver(current);
            }
            const int holds = stored.holds(current);
            if (holds < 0)
                return SearchEnd::stopped;
            if (holds > 0) {
                host_.selectOnlyTopic(current);
                if (!host_.openTopicEditor(current))
                    return SearchEnd::stopped;
                return handOver(current);
            }
        }
    }
    endLongOperation();
    if (searchTexts || foundInNames_) {
        host_.selectOnlyTopic(count - 1);
        infoBox(applicationName, "%s", loadText(endOfFolderMessage));
    } else {
        infoBox(applicationName, "%s",
                formatText(notFoundMessage, ansiToUtf8(settings_.findText).c_str()));
    }
    return SearchEnd::reachedEnd;
}

} // namespace tarn
