#pragma once

#include "folder/recovery_record.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The keeper of one working directory's recovery record and of the editors' journals in
// it. The record is written from what the keeper holds: the folder line, the working
// files of the topics (set by the folder document) and the journals (written on the
// journal thread, removed by the editors). Every operation may be called from any
// thread; writes of the record and of journals never overlap.
namespace tarn {

class TRecoveryRecordKeeper {
public:
    explicit TRecoveryRecordKeeper(std::string directory);

    const std::string& directory() const { return directory_; }

    // The record's folder line: the folder file, an untitled folder (empty path), or the
    // text file editors' directory.
    void setFolder(const std::string& folderPath, bool textFiles = false);
    // The topics whose texts are in working files, and writes the record. False when
    // the record could not be written (the old one stays).
    bool setTexts(std::vector<RecoveryRecordEntry> entries);
    // Writes the record again from what the keeper holds (after its directory was made
    // again).
    bool write();

    // A new journal name ("J0000000", ...) for an editor; nothing is written yet.
    std::string newJournal(const JournalSubject& subject);
    // The journal now belongs to another subject (a renamed topic, a text window saved
    // under a new name); the record is written again when the journal exists.
    void setJournalSubject(const std::string& journal, const JournalSubject& subject);
    // Every journal of the topic follows its new name.
    void renameTopic(const std::string& oldName, const std::string& newName);
    // Queues the editor's whole text (UTF-8) with its selection; the journal thread
    // writes it (a text queued before it was written is replaced). Returns at once.
    void queueJournal(const std::string& journal, std::string text, int selectionStart,
                      int selectionEnd);
    // Writes what is queued: each journal under a new name renamed into place, then the
    // record. Run by the journal thread; a test may call it directly.
    void writeQueued();
    // Deletes the journal and its line of the record; a queued text of it is dropped. May
    // wait for a journal write under way.
    void removeJournal(const std::string& journal);
    // The journals that exist now.
    std::vector<JournalEntry> journals() const;
    // How many journal files were written so far.
    std::uint64_t journalWrites() const;

    // The directory goes away: queued texts are dropped and nothing more is written.
    // Waits for a write under way.
    void close();

private:
    struct Queued {
        std::string text;
        int selectionStart = 0;
        int selectionEnd = 0;
    };
    bool writeLocked();

    const std::string directory_;
    mutable std::mutex io_;    // held while files are written
    mutable std::mutex queue_; // held briefly around queued_ (never while writing)
    RecoveryRecord record_;    // under io_
    std::map<std::string, JournalSubject> subjects_; // every handed-out journal, under io_
    std::map<std::string, Queued> queued_;           // under queue_
    std::uint32_t journalCounter_ = 0;               // under io_
    std::uint64_t journalWrites_ = 0;                // under io_
    bool closed_ = false;                            // under io_
};

// The journal thread: writes queued journals off the caller's thread. queue wakes it for
// the keeper (which it keeps alive until written).
void scheduleJournalWrite(const std::shared_ptr<TRecoveryRecordKeeper>& keeper);
// Waits until everything scheduled so far has been written (for tests and benchmarks).
void waitForJournalWrites();

} // namespace tarn
