#pragma once

#include "folderwin/logic/transfer_options.h"

#include <string>
#include <string_view>
#include <vector>

// Importing text files as topics: a delimited file cut into many topics at its delimiter
// lines (the line after each is the topic's name), or a whole file as one topic named
// "Copy of" the file's name. A topic holds at most 20,000 characters of a file; the rest
// continues in further topics named as renamed duplicates are (duplicateTopicName: the
// part's number after the name, from 2 on). Each topic is written completely to its
// working file (or into memory, when the folder holds new texts:
// TFolderDocument::holdNewTexts) before it joins the folder, so a failure or a cancel
// leaves only whole topics behind.
namespace tarn {

class TFolderDocument;

// Where new topics show: the folder window's list, or the folder's own list.
class TImportTarget {
public:
    virtual ~TImportTarget() = default;
    // Puts the new topic (already in the folder) into the list after the selection and
    // makes it the only selected one; false when the list refuses it.
    virtual bool listTopic(std::string_view name) = 0;
    // count new topics have been listed so far in this import.
    virtual void topicsListed(int count) { (void)count; }
};

// The folder's own topic list without a window: each new topic after the last one listed
// (at the end at first) in user order, at its sorted place otherwise.
class TFolderListTarget : public TImportTarget {
public:
    explicit TFolderListTarget(TFolderDocument& folder);
    bool listTopic(std::string_view name) override;

private:
    TFolderDocument& folder_;
    int last_ = -1;
};

enum class ImportMode { delimited, wholeFile };

inline constexpr std::size_t importTopicLimit = 20000;

class TTopicImporter {
public:
    TTopicImporter(TFolderDocument& folder, TImportTarget& target, const TImportOptions& options);

    // Imports one file (full name). True on success, also when a whole file was skipped
    // because its topic exists and the user chose to go on. False after the failure's
    // message, or when the user cancelled (cancelled() tells).
    bool importFile(const std::string& path, ImportMode mode);

    bool cancelled() const { return cancelled_; }
    int topicsAdded() const { return added_; }

private:
    class FileRun;
    TFolderDocument& folder_;
    TImportTarget& target_;
    TImportOptions options_;
    bool cancelled_ = false;
    int added_ = 0;
};

// "*." and the file's extension (at most 3 characters), empty when it has none.
std::string importPatternOf(const std::string& path);

// Import Topics from Text File after its dialogs: the long operation "Importing
// topics...", the delimited import, and importPattern after a success.
bool importDelimitedFile(TFolderDocument& folder, TImportTarget& target, const std::string& path,
                         const TImportOptions& options);
// Import Whole Text Files as Topics after its dialogs, and the import of dropped files:
// the files (full names) in the order given, with the long operation when there are
// more than 5, until one fails or the user cancels. True when every file was imported.
bool importWholeFiles(TFolderDocument& folder, TImportTarget& target,
                      const std::vector<std::string>& paths, const TImportOptions& options);

} // namespace tarn
