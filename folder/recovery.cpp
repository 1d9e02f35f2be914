#include "folder/recovery.h"

#include "core/ansi_text.h"
#include "folder/folder_document.h"
#include "folder/folder_file.h"
#include "folder/folder_registries.h"
#include "folder/topic_text_store.h"
#include "folder/working_directory.h"
#include "platform/posix_io.h"
#include "platform/scripted_dialog_service.h"
#include "platform/temp_root.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

// Reads a working file of at most maxTopicTextLength bytes into text; its size and time
// of last change into the text's fields. The state for what went wrong, or nothing.
enum class FileReading { ok, missing, unreadable, tooLarge };
FileReading readWorkingFile(SurvivingText& found, std::string& text) {
    int fd = openRegularFile(found.workingFile, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? FileReading::missing : FileReading::unreadable;
    struct stat st {};
    FileReading result = FileReading::ok;
    if (::fstat(fd, &st) != 0) {
        result = FileReading::unreadable;
    } else {
        found.size = st.st_size;
        found.changedAt = st.st_mtim.tv_sec;
        if (st.st_size > std::int64_t(maxTopicTextLength)) {
            result = FileReading::tooLarge;
        } else {
            text.resize(std::size_t(st.st_size));
            if (readFully(fd, text.data(), text.size()) != std::int64_t(text.size()))
                result = FileReading::unreadable;
        }
    }
    ::close(fd);
    return result;
}

// The folder file a record names, read once for comparing texts with it.
class SavedTexts {
public:
    explicit SavedTexts(const std::string& path) {
        if (path.empty())
            return;
        data_.fileName = path;
        readable_ = file_.open(path, FileAccess::readOnly) == FileOpenResult::ok &&
                    readFolderFile(data_, file_.fd());
    }
    // The topic's text in the folder file into text; false when the folder (or the
    // topic) is not there or cannot be read.
    bool topicText(const std::string& name, bool& topicThere, std::string& text) {
        const TFileSpec* info = readable_ ? data_.topics.infoOf(name) : nullptr;
        topicThere = info != nullptr;
        return info && readTopicText(*info, file_, data_.fileName, text);
    }

private:
    TFolderData data_;
    LockedFile file_;
    bool readable_ = false;
};

bool isRecordOrMark(std::string_view name) {
    for (std::string_view own :
         {std::string_view(TWorkingDirectory::ownerMarkName), std::string_view(recoveryRecordName)})
        if (name == own || (name.starts_with(own) && name.substr(own.size()) == ".new"))
            return true;
    return false;
}

// Fills the offer from the directory's record and files.
void examine(RecoveryOffer& offer) {
    using State = SurvivingText::State;
    RecoveryRecordReading reading = readRecoveryRecord(offer.directory);
    offer.record = reading.state;
    offer.folderPath = reading.record.folderPath;
    offer.damagedLines = std::move(reading.damagedLines);
    struct stat st {};
    offer.folderGone =
        !offer.folderPath.empty() && ::stat(offer.folderPath.c_str(), &st) != 0 && errno == ENOENT;
    SavedTexts saved(offer.folderPath);

    std::set<std::string> recorded;
    for (const RecoveryRecordEntry& entry : reading.record.entries) {
        recorded.insert(entry.workingFile);
        SurvivingText found;
        found.topicName = entry.topicName;
        found.workingFile = offer.directory + "/" + entry.workingFile;
        std::string text, savedText;
        FileReading read = readWorkingFile(found, text);
        if (read == FileReading::missing)
            continue; // handed out and never written, or its topic was deleted
        bool savedThere = saved.topicText(entry.topicName, found.topicInFolder, savedText);
        if (read == FileReading::ok && savedThere) {
            addFinalLineBreak(text); // as the save stored it
            if (text == savedText)
                continue;
        }
        found.state = read == FileReading::unreadable ? State::unreadable
                      : read == FileReading::tooLarge ? State::tooLarge
                      : found.size == 0               ? State::empty
                                                      : State::unsaved;
        offer.texts.push_back(std::move(found));
    }

    if (DIR* dir = ::opendir(offer.directory.c_str())) {
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != ".." && !isRecordOrMark(name) && !recorded.count(name))
                names.push_back(std::move(name));
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            SurvivingText found;
            found.state = State::unrecorded;
            found.workingFile = offer.directory + "/" + name;
            std::string text;
            if (readWorkingFile(found, text) != FileReading::missing)
                offer.texts.push_back(std::move(found));
        }
    }
}

std::int64_t lastChange(const RecoveryOffer& offer) {
    std::int64_t last = 0;
    for (const SurvivingText& text : offer.texts)
        last = std::max(last, text.changedAt);
    return last;
}

} // namespace

bool RecoveryOffer::recoverable() const {
    return std::any_of(texts.begin(), texts.end(),
                       [](const SurvivingText& text) { return text.recoverable(); });
}

bool RecoveryOffer::whollyRecoverable() const {
    return damagedLines.empty() &&
           std::all_of(texts.begin(), texts.end(),
                       [](const SurvivingText& text) { return text.recoverable(); });
}

std::vector<RecoveryOffer> findRecoveryOffers(const std::string& tempRoot, bool removeEmpty) {
    std::vector<RecoveryOffer> offers;
    const std::string root = tempRoot.empty() ? tempRootPath() : tempRoot;
    if (!isPrivateDirectory(root))
        return offers;
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (dirent* entry = ::readdir(dir))
            if (std::string_view(entry->d_name).starts_with("NTWORK"))
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    // The scan reads folder files that may be damaged and reports in its own listing.
    SilentDialogService silent;
    ScopedDialogService quiet(&silent);
    for (const std::string& name : names) {
        RecoveryOffer offer;
        offer.directory = root + "/" + name;
        if (!claimLeftProgramDirectory(offer.directory, offer.claim))
            continue;
        examine(offer);
        bool nothingToList = offer.texts.empty() && offer.damagedLines.empty() &&
                             offer.record != RecoveryRecordReading::State::unreadable;
        if (nothingToList) {
            if (removeEmpty)
                removeWorkingDirectoryAt(offer.directory);
            continue;
        }
        offers.push_back(std::move(offer));
    }
    std::stable_sort(offers.begin(), offers.end(),
                     [](const RecoveryOffer& a, const RecoveryOffer& b) {
                         return lastChange(a) < lastChange(b);
                     });
    return offers;
}

int applyRecovery(TFolderDocument& folder, const RecoveryOffer& offer) {
    int failures = 0;
    TFolderDocument::RecordBatch batch(folder);
    for (const SurvivingText& recovered : offer.texts) {
        if (!recovered.recoverable())
            continue;
        SurvivingText again = recovered;
        std::string text;
        if (readWorkingFile(again, text) != FileReading::ok) {
            ++failures;
            continue;
        }
        TFileSpec* info = folder.topics().infoOf(recovered.topicName);
        if (!info) {
            if (!folder.addTopicWithText(recovered.topicName, text))
                ++failures;
            continue;
        }
        const std::string old = info->textStoreName();
        if (!old.empty() && openTopicEditors().find(old)) {
            ++failures;
            continue;
        }
        std::string store = writeNewWorkingFile(folder, text);
        if (store.empty()) {
            ++failures;
            continue;
        }
        info->setTextStoreName(store);
        if (!old.empty() && old[0] != '~')
            ::unlink(old.c_str());
        folder.setModified();
        folder.updateRecoveryRecord();
    }
    return failures;
}

void discardRecovery(RecoveryOffer& offer) {
    removeWorkingDirectoryAt(offer.directory);
    offer.claim.close();
}

std::string recoveryFolderLabel(const RecoveryOffer& offer) {
    using Record = RecoveryRecordReading::State;
    if (!offer.folderPath.empty()) {
        // File names are the system's bytes, shown as they are (UTF-8 on the desktop).
        std::string path = escapeControlCharacters(offer.folderPath);
        return offer.folderGone ? path + " (the file is gone)" : path;
    }
    switch (offer.record) {
    case Record::ok:
        return "Untitled folder";
    case Record::missing:
        return "Unknown folder (the directory has no record)";
    case Record::unreadable:
        return "Unknown folder (the record cannot be read)";
    case Record::empty:
        return "Unknown folder (the record is empty)";
    case Record::damaged:
        break;
    }
    return "Unknown folder (the record is damaged)";
}

std::string survivingTextNote(const SurvivingText& text) {
    using State = SurvivingText::State;
    switch (text.state) {
    case State::unsaved:
        return text.topicInFolder ? "" : "new topic";
    case State::empty:
        return "empty, not recovered";
    case State::unreadable:
        return "cannot be read, not recovered";
    case State::tooLarge:
        return "larger than a topic holds, not recovered";
    case State::unrecorded:
        break;
    }
    return "not named by the record, not recovered";
}

std::string survivingTextLabel(const SurvivingText& text) {
    if (text.state == SurvivingText::State::unrecorded)
        return escapeControlCharacters(text.workingFile.substr(text.workingFile.rfind('/') + 1));
    return topicNameForMessage(text.topicName);
}

} // namespace tarn
