/*
 * Looks for working directories left under the temporary root, works out which texts in them
 * differ from what the folder file or text file holds, and puts those texts back.
 * findRecoveryOffers claims each directory and has examine fill one offer from the recovery
 * record, the files it names and the files it does not name. The texts read during this scan are
 * dropped, so applyRecovery and applyTextFileRecovery read the files again and must run before
 * discardRecovery removes the directory. The label and note functions put an offer into words for
 * the user.
 */
#include "folder/recovery.h"

#include "core/ansi_text.h"
#include "core/messages.h"
#include "folder/folder_document.h"
#include "folder/folder_file.h"
#include "folder/folder_registries.h"
#include "folder/topic_dictionary.h"
#include "folder/topic_text_store.h"
#include "folder/working_directory.h"
#include "platform/posix_io.h"
#include "platform/scripted_dialog_service.h"
#include "platform/temp_root.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {
namespace {

// Reads a working file of at most limit bytes into text; its size and time of last change
// into the text's fields. The state for what went wrong, or nothing.
enum class FileReading { ok, missing, unreadable, tooLarge };
// When the file cannot be opened, size and changed keep the caller's values. A file over the limit
// still reports both, but its text is not read.
FileReading readFileOf(const std::string& path, std::int64_t limit, std::string& text,
                       std::int64_t& size, timespec& changed) {
    int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? FileReading::missing : FileReading::unreadable;
    struct stat st {};
    FileReading result = FileReading::ok;
    if (::fstat(fd, &st) != 0) {
        result = FileReading::unreadable;
    } else {
        size = st.st_size;
        changed = st.st_mtim;
        // Tested before the resize, so the limit also bounds the memory taken for a file of
        // unexpected size.
        if (st.st_size > limit) {
            result = FileReading::tooLarge;
        } else {
            text.resize(std::size_t(st.st_size));
            // A file that shrank after fstat gives fewer bytes than its size promised and counts
            // as unreadable, so a partial text is not taken for a whole one.
            if (readFully(fd, text.data(), text.size()) != std::int64_t(text.size()))
                result = FileReading::unreadable;
        }
    }
    ::close(fd);
    return result;
}

FileReading readWorkingFile(SurvivingText& found, std::string& text) {
    timespec changed{};
    FileReading read =
        readFileOf(found.workingFile, std::int64_t(maxTopicTextLength), text, found.size, changed);
    found.changedAt = changed.tv_sec;
    return read;
}

// A journal holds at most an editor's text: 32,766 characters of up to four UTF-8 bytes.
constexpr std::int64_t largestJournal = 4 * 32767;

// Nanoseconds decide only within the same second. Equal times are not newer, so in examineTopics a
// tie between a journal and a working file goes to the working file.
bool newer(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// An editor's text (UTF-8, "\n" breaks) as a topic stores it: Windows-1252 with CR LF;
// lost counts the characters Windows-1252 cannot hold.
std::string journalAsTopicText(std::string_view journal, int* lost) {
    std::string crLf;
    // Leaves room for one added CR per 16 bytes, so 1600 bytes reserve 1700; a text with shorter
    // lines just grows the string further.
    crLf.reserve(journal.size() + journal.size() / 16);
    for (char c : journal) {
        // Working byte by byte is sound in UTF-8, where the value of "\n" does not occur inside a
        // longer character. "a\nb" becomes "a\r\nb" before the conversion.
        if (c == '\n')
            crLf += '\r';
        crLf += c;
    }
    return utf8ToAnsi(crLf, lost);
}

// The folder file a record names, read once for comparing texts with it.
class SavedTexts {
public:
    // With an empty path, or a folder file that fails to open or parse, readable_ stays false and
    // topicText then reports each topic as not there, so texts count as different from the saved
    // ones.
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
        // topicThere is reported apart from the result, because a topic can be listed in the
        // folder while its text cannot be read.
        const TFileSpec* info = readable_ ? data_.topics.infoOf(name) : nullptr;
        topicThere = info != nullptr;
        return info && readTopicText(*info, file_, data_.fileName, text);
    }

private:
    TFolderData data_;
    // Kept as a member because topicText reads each text from this file on demand, long after the
    // constructor has read the folder's data.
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

// A sound name for a recorded topic name that Add Topic would refuse: control characters
// become spaces, the rest is trimmed and cut to what a name may hold; empty without.
std::string soundTopicName(std::string_view recorded) {
    std::string name(recorded);
    for (char& c : name)
        if (std::uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
    name = std::string(trimTopicName(name));
    // Eight bytes stay free for the number freeTopicName may append: " (2)" takes four and "
    // (99999)" all eight. The second trim is there because the cut can leave a blank at the end.
    if (name.size() > maxTopicNameLength - 8)
        name = std::string(trimTopicName(name.substr(0, maxTopicNameLength - 8)));
    return name.empty() ? std::string("Recovered topic") : name;
}

// A recorded name that is no topic of the folder file and that Add Topic would refuse
// gets a sound one to be recovered under.
void checkRecordedName(SurvivingText& found) {
    std::string checked;
    // A name already in the folder is kept however odd it is, since its text is replaced and not
    // added. For a new topic, acceptance is not enough: a name that checkTopicName would alter
    // also gets a sound one.
    if (found.topicInFolder ||
        (checkTopicName(found.topicName, checked) == TopicNameCheck::accepted &&
         checked == found.topicName))
        return;
    found.recoveredName = soundTopicName(found.topicName);
}

// The topic texts of a folder's directory: the working files the record names, then the
// editors' journals where they are newer.
void examineTopics(RecoveryOffer& offer, const RecoveryRecord& record,
                   std::set<std::string>& named) {
    using State = SurvivingText::State;
    SavedTexts saved(offer.folderPath);
    // These two maps carry the first loop's findings to the journals below. A topic is entered
    // even when its text matches the folder file and yields no offer, because its journal still
    // has to be measured against that working file.
    std::map<std::string, timespec> workingFileTimes; // by topic
    std::map<std::string, std::string> keptTexts;     // by topic, as the save stores it
    for (const RecoveryRecordEntry& entry : record.entries) {
        // Noted before the file is looked at, so that the directory scan in examine does not list
        // it a second time as unrecorded.
        named.insert(entry.workingFile);
        SurvivingText found;
        found.topicName = entry.topicName;
        found.workingFile = offer.directory + "/" + entry.workingFile;
        std::string text, savedText;
        timespec changed{};
        FileReading read = readFileOf(found.workingFile, std::int64_t(maxTopicTextLength), text,
                                      found.size, changed);
        found.changedAt = changed.tv_sec;
        if (read == FileReading::missing)
            continue; // handed out and never written, or its topic was deleted
        workingFileTimes[entry.topicName] = changed;
        bool savedThere = saved.topicText(entry.topicName, found.topicInFolder, savedText);
        if (read == FileReading::ok) {
            addFinalLineBreak(text); // as the save stored it
            keptTexts[entry.topicName] = text;
            if (savedThere && text == savedText)
                continue;
        }
        // An empty working file for a topic whose saved text is not empty is set apart, so that it
        // does not replace that text. An empty file for a topic the folder lacks stays unsaved,
        // and the topic comes back with its name. The size is tested, not the text, which
        // addFinalLineBreak may have changed.
        found.state = read == FileReading::unreadable ? State::unreadable
                      : read == FileReading::tooLarge ? State::tooLarge
                      : found.size == 0 && found.topicInFolder && !savedText.empty()
                          ? State::empty
                          : State::unsaved;
        // Tells applyRecovery to put the working file's text in first. The journal loop leaves it
        // as it is, so a topic with both files gets the kept text and then the journal's.
        found.workingFileText = found.state == State::unsaved;
        checkRecordedName(found);
        offer.texts.push_back(std::move(found));
    }

    for (const JournalEntry& journal : record.journals) {
        if (journal.subject.kind != JournalSubject::Kind::topic)
            continue;
        named.insert(journal.journalFile);
        const std::string path = offer.directory + "/" + journal.journalFile;
        std::string text;
        std::int64_t size = 0;
        timespec changed{};
        FileReading read = readFileOf(path, largestJournal, text, size, changed);
        if (read == FileReading::missing)
            continue;
        const std::string& topic = journal.subject.name;
        auto kept = workingFileTimes.find(topic);
        if (kept != workingFileTimes.end() && !newer(changed, kept->second))
            continue; // kept after it was written
        if (read == FileReading::ok) {
            int lost = 0;
            std::string asTopic = journalAsTopicText(text, &lost);
            addFinalLineBreak(asTopic);
            auto keptText = keptTexts.find(topic);
            bool topicThere = false;
            std::string savedText;
            // The journal is compared with the text last kept, or with the folder file when no
            // working file could be read. A conversion that lost characters is never the same: the
            // converted text might match while the journal still holds more.
            bool same = lost == 0 && (keptText != keptTexts.end()
                                          ? keptText->second == asTopic
                                          : saved.topicText(topic, topicThere, savedText) &&
                                                savedText == asTopic);
            if (same)
                continue;
        }
        // A topic has one entry for both of its files, so a journal joins the entry its working
        // file made, and its size, time and state replace those set there.
        auto existing = std::find_if(offer.texts.begin(), offer.texts.end(),
                                     [&](const SurvivingText& t) { return t.topicName == topic; });
        if (existing == offer.texts.end()) {
            SurvivingText found;
            found.topicName = topic;
            std::string ignored;
            // Called only to learn whether the topic is in the folder; the text itself is not
            // needed.
            saved.topicText(topic, found.topicInFolder, ignored);
            checkRecordedName(found);
            existing = offer.texts.insert(offer.texts.end(), std::move(found));
        }
        existing->journalFile = path;
        existing->selectionStart = journal.selectionStart;
        existing->selectionEnd = journal.selectionEnd;
        existing->size = size;
        existing->changedAt = changed.tv_sec;
        existing->state = read == FileReading::ok         ? State::unsaved
                          : read == FileReading::tooLarge ? State::tooLarge
                                                          : State::unreadable;
    }
}

// The text file editors' journals.
void examineTextFiles(RecoveryOffer& offer, const RecoveryRecord& record,
                      std::set<std::string>& named) {
    using State = SurvivingText::State;
    for (const JournalEntry& journal : record.journals) {
        named.insert(journal.journalFile);
        SurvivingText found;
        found.textFile = true;
        found.filePath = journal.subject.name;
        found.journalFile = offer.directory + "/" + journal.journalFile;
        found.selectionStart = journal.selectionStart;
        found.selectionEnd = journal.selectionEnd;
        std::string text;
        timespec changed{};
        FileReading read = readFileOf(found.journalFile, largestJournal, text, found.size, changed);
        if (read == FileReading::missing)
            continue;
        found.changedAt = changed.tv_sec;
        // A journal without a path belongs to an untitled text, which has no file to compare with
        // and is offered whenever the journal exists.
        if (!found.filePath.empty()) {
            std::string onDisk;
            std::int64_t diskSize = 0;
            timespec diskTime{};
            // The journal limit serves for the user's file too: a larger file cannot equal a
            // journal that was read, so it counts as different without being loaded.
            FileReading file =
                readFileOf(found.filePath, largestJournal, onDisk, diskSize, diskTime);
            found.fileGone = file == FileReading::missing;
            if (read == FileReading::ok && file == FileReading::ok && onDisk == text)
                continue; // the file holds the text already
        }
        found.state = read == FileReading::ok         ? State::unsaved
                      : read == FileReading::tooLarge ? State::tooLarge
                                                      : State::unreadable;
        offer.texts.push_back(std::move(found));
    }
}

// Fills the offer from the directory's record and files.
void examine(RecoveryOffer& offer) {
    using State = SurvivingText::State;
    RecoveryRecordReading reading = readRecoveryRecord(offer.directory);
    offer.record = reading.state;
    offer.folderPath = reading.record.folderPath;
    offer.textFiles = reading.record.textFiles;
    offer.damagedLines = std::move(reading.damagedLines);
    struct stat st {};
    // Only ENOENT means gone. A path that fails for another reason, such as a directory without
    // access, is not reported as a missing file.
    offer.folderGone =
        !offer.folderPath.empty() && ::stat(offer.folderPath.c_str(), &st) != 0 && errno == ENOENT;

    // Collects the file names the record accounts for; whatever the directory scan finds beyond
    // them is offered as unrecorded.
    std::set<std::string> named;
    if (offer.textFiles)
        examineTextFiles(offer, reading.record, named);
    else
        examineTopics(offer, reading.record, named);

    if (DIR* dir = ::opendir(offer.directory.c_str())) {
        std::vector<std::string> names;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // Journals half written (".new") were never a journal.
            bool partialJournal = name.starts_with('J') && name.ends_with(".new");
            if (name != "." && name != ".." && !isRecordOrMark(name) && !named.count(name) &&
                !partialJournal)
                names.push_back(std::move(name));
        }
        ::closedir(dir);
        // readdir gives no fixed order, so sorting keeps the listing the same from one scan to the
        // next.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            SurvivingText found;
            found.state = State::unrecorded;
            found.workingFile = offer.directory + "/" + name;
            std::string text;
            // An empty file holds nothing to lose.
            if (readWorkingFile(found, text) != FileReading::missing && found.size > 0)
                offer.texts.push_back(std::move(found));
        }
    }
}

// Gives 0 for an offer without texts, for example one kept only for its damaged lines, which
// therefore sorts before the dated ones.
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

// Also true for an offer without texts as long as no line of the record is damaged, because all_of
// holds for an empty list.
bool RecoveryOffer::whollyRecoverable() const {
    return damagedLines.empty() &&
           std::all_of(texts.begin(), texts.end(), [](const SurvivingText& text) {
               return text.recoverable() || text.holdsNothing();
           });
}

bool RecoveryOffer::holdsNothing() const {
    // A record that cannot be read might name anything, so its directory is not taken for empty.
    // findRecoveryOffers relies on this before it removes one.
    return damagedLines.empty() && record != RecoveryRecordReading::State::unreadable &&
           std::all_of(texts.begin(), texts.end(),
                       [](const SurvivingText& text) { return text.holdsNothing(); });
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
        // A directory that cannot be claimed is passed over without being examined. The claim is
        // part of the offer and moves with it into the result, until discardRecovery closes it.
        if (!claimLeftProgramDirectory(offer.directory, offer.claim))
            continue;
        examine(offer);
        // Nothing to put back and nothing that may be a user's text: no question.
        if (offer.holdsNothing()) {
            // Without removeEmpty the directory stays on disk, but it is left out of the offers
            // all the same.
            if (removeEmpty)
                removeWorkingDirectoryAt(offer.directory);
            continue;
        }
        offers.push_back(std::move(offer));
    }
    // Oldest change first. The sort is stable, so offers with the same time keep the name order
    // set above.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const RecoveryOffer& a, const RecoveryOffer& b) {
                         return lastChange(a) < lastChange(b);
                     });
    return offers;
}

namespace {

// Makes text the topic's text: a new working file, the topic added when the folder lacks
// it. A topic whose editor is open keeps its text.
bool putIntoTopic(TFolderDocument& folder, const std::string& name, const std::string& text) {
    return folder.topics().infoOf(name) ? folder.replaceTopicText(name, text)
                                        : folder.addTopicWithText(name, text);
}

// name, or the first of "name (2)", "name (3)", ... that is no topic of the folder.
std::string freeTopicName(TFolderDocument& folder, const std::string& name) {
    std::string free = name;
    for (int n = 2; folder.topics().findKey(free); ++n)
        free = name + " (" + std::to_string(n) + ")";
    return free;
}

// Reads the journal anew when it is applied; one that has vanished or grown past the limit since
// the scan makes this false, and the caller counts a failure.
bool readJournal(const SurvivingText& recovered, std::string& text) {
    std::int64_t size = 0;
    timespec changed{};
    return readFileOf(recovered.journalFile, largestJournal, text, size, changed) ==
           FileReading::ok;
}

} // namespace

// Returns the number of texts that could not be put back completely; a text counts once, since
// each failure ends its turn. The offer and its directory are left as they are, so the files
// remain for another attempt.
int applyRecovery(TFolderDocument& folder, const RecoveryOffer& offer,
                  const JournalRestorer& restoreEditor) {
    int failures = 0;
    TFolderDocument::RecordBatch batch(folder);
    for (const SurvivingText& recovered : offer.texts) {
        if (!recovered.recoverable() || recovered.textFile)
            continue;
        // The free name is chosen now, against the folder as it stands, including topics added
        // earlier in this loop: two names reduced to "Recovered topic" end as "Recovered topic"
        // and "Recovered topic (2)".
        const std::string name = recovered.recoveredName.empty()
                                     ? recovered.topicName
                                     : freeTopicName(folder, recovered.recoveredName);
        // The kept text first; a new topic comes back with its name even when empty.
        std::string text;
        // Without kept text, a topic the folder lacks is added empty, so that the journal below
        // has a topic to go to; one that exists is not touched.
        if (recovered.workingFileText) {
            // A copy, because readWorkingFile writes size and time into its argument and the offer
            // is const here.
            SurvivingText again = recovered;
            if (readWorkingFile(again, text) != FileReading::ok ||
                !putIntoTopic(folder, name, text)) {
                ++failures;
                continue;
            }
        } else if (!folder.topics().infoOf(name) && !folder.addTopicWithText(name, {})) {
            ++failures;
            continue;
        }
        if (recovered.journalFile.empty())
            continue;
        // Then the editor's unsaved text on top of it.
        if (!readJournal(recovered, text)) {
            ++failures;
            continue;
        }
        // The callback gets the journal as UTF-8, before any conversion, so no characters are lost
        // on this path. Only without a callback is the text converted and stored in the topic
        // directly.
        if (restoreEditor) {
            if (!restoreEditor(recovered, name, text))
                ++failures;
            continue;
        }
        int lost = 0;
        const std::string asTopic = journalAsTopicText(text, &lost);
        // Nothing is stored when characters would be lost. The kept text put in above stays in the
        // topic, and the journal file stays in the directory.
        if (lost > 0) {
            errorBox("The unsaved text of topic \"%s\" holds %d characters that a TarnFolder "
                     "cannot store; it is left for TarnFolders to recover into the topic's "
                     "editor.",
                     topicNameForMessage(name).c_str(), lost);
            ++failures;
            continue;
        }
        if (!putIntoTopic(folder, name, asTopic))
            ++failures;
    }
    return failures;
}

int applyTextFileRecovery(const RecoveryOffer& offer, const JournalRestorer& restoreEditor) {
    int failures = 0;
    for (const SurvivingText& recovered : offer.texts) {
        if (!recovered.recoverable() || !recovered.textFile)
            continue;
        std::string text;
        // Text files can only go back through an editor, so without a callback each recoverable
        // one counts as a failure. The path passed as the name is empty for an untitled text.
        if (!restoreEditor || !readJournal(recovered, text) ||
            !restoreEditor(recovered, recovered.filePath, text))
            ++failures;
    }
    return failures;
}

void discardRecovery(RecoveryOffer& offer) {
    // The claim is closed only after the removal, so the directory is still held while its files
    // are being deleted.
    removeWorkingDirectoryAt(offer.directory);
    offer.claim.close();
}

std::string recoveryFolderLabel(const RecoveryOffer& offer) {
    using Record = RecoveryRecordReading::State;
    // A known path wins over the state of the record, so a damaged record that still gave its
    // folder name is shown by that name.
    if (!offer.folderPath.empty()) {
        // File names are the system's bytes, shown as they are (UTF-8 on the desktop).
        std::string path = escapeControlCharacters(offer.folderPath);
        return offer.folderGone ? path + " (the file is gone)" : path;
    }
    switch (offer.record) {
    case Record::ok:
        return offer.textFiles ? "Text files" : "Untitled folder";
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

// The result is empty for the plain case: a topic in the folder with unsaved text in its working
// file only.
std::string survivingTextNote(const SurvivingText& text) {
    using State = SurvivingText::State;
    switch (text.state) {
    case State::unsaved: {
        std::string note;
        if (text.textFile)
            note = text.fileGone ? "unsaved text; the file is gone" : "unsaved text";
        else if (!text.journalFile.empty())
            note = text.topicInFolder ? "unsaved text in its editor" : "new topic, unsaved text";
        else if (!text.topicInFolder)
            note = "new topic";
        if (!text.recoveredName.empty())
            note += std::string(note.empty() ? "" : "; ") +
                    "its recorded name is not a sound "
                    "topic name, recovered as \"" +
                    topicNameForMessage(text.recoveredName) + "\"";
        return note;
    }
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
    if (text.textFile)
        return text.filePath.empty() ? std::string("Untitled text file")
                                     : escapeControlCharacters(text.filePath);
    // An unrecorded file has no topic name, so the last part of its path stands in: "/a/b/c" gives
    // "c". Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
    if (text.state == SurvivingText::State::unrecorded)
        return escapeControlCharacters(text.workingFile.substr(text.workingFile.rfind('/') + 1));
    return topicNameForMessage(text.topicName);
}

} // namespace tarn
