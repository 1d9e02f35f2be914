/*
 * Keeps one working directory's record in memory, rewrites it when its contents change, and saves
 * editors' texts as journals on a background thread. An editor's text goes from queueJournal into
 * queued_, scheduleJournalWrite hands the keeper to the process's one journal thread, and that
 * thread calls writeQueued, which writes the journal files and then the record. io_ guards the
 * record and the directory's files, queue_ guards just the waiting texts; where both are held, io_
 * is taken first. A journal needs a name from newJournal before its text can be written.
 */
#include "folder/recovery_record_keeper.h"

#include "platform/posix_io.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace tarn {
namespace {

// Wall-clock time, since the value is stored and read by a later run, where a steady clock's
// reading would mean nothing.
std::int64_t nowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The one journal thread of the process.
class JournalThread {
public:
    // Joining lets the thread finish first: run returns only once waiting_ is empty, so journals
    // scheduled before the end are still written.
    ~JournalThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    void schedule(const std::shared_ptr<TRecoveryRecordKeeper>& keeper) {
        {
            std::lock_guard lock(mutex_);
            // A keeper already waiting is not added twice, as one pass takes all its queued texts.
            // One being written has left the deque and is added again, so text queued during that
            // pass gets another.
            if (std::find(waiting_.begin(), waiting_.end(), keeper) == waiting_.end())
                waiting_.push_back(keeper);
            // The thread starts with the first request, so a process that schedules nothing has
            // none.
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex_);
        // An empty deque is not enough: the keeper taken last may still be writing, and running_
        // covers that time. The wait spans the keepers of the whole process.
        idle_.wait(lock, [this] { return waiting_.empty() && running_ == 0; });
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (waiting_.empty())
                return; // stopping, with nothing left to write
            std::shared_ptr<TRecoveryRecordKeeper> keeper = std::move(waiting_.front());
            waiting_.pop_front();
            // Counted before the mutex is released; otherwise waitUntilIdle could see an empty
            // deque and return while the write is under way.
            ++running_;
            lock.unlock();
            keeper->writeQueued();
            // This may be the last reference, so it is dropped while the mutex is free and before
            // the keeper stops counting as running.
            keeper.reset();
            lock.lock();
            --running_;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<TRecoveryRecordKeeper>> waiting_;
    std::thread thread_;
    int running_ = 0;
    bool stopping_ = false;
};

JournalThread& journalThread() {
    // Built on first use and destroyed at process exit, which is when the destructor joins the
    // thread.
    static JournalThread thread;
    return thread;
}

} // namespace

TRecoveryRecordKeeper::TRecoveryRecordKeeper(std::string directory)
    : directory_(std::move(directory)) {}

// Changes memory only; the new folder reaches the disk with the next write of the record.
void TRecoveryRecordKeeper::setFolder(const std::string& folderPath, bool textFiles) {
    std::lock_guard lock(io_);
    record_.folderPath = folderPath;
    record_.textFiles = textFiles;
}

bool TRecoveryRecordKeeper::setTexts(std::vector<RecoveryRecordEntry> entries) {
    std::lock_guard lock(io_);
    record_.entries = std::move(entries);
    return writeLocked();
}

bool TRecoveryRecordKeeper::write() {
    std::lock_guard lock(io_);
    return writeLocked();
}

// The caller must hold io_. After close this gives false and leaves the directory alone.
bool TRecoveryRecordKeeper::writeLocked() {
    return !closed_ && writeRecoveryRecord(directory_, record_);
}

std::string TRecoveryRecordKeeper::newJournal(const JournalSubject& subject) {
    std::lock_guard lock(io_);
    char name[16];
    // Counter 12 gives "J0000012"; the remainder keeps the number within seven digits. No file is
    // made yet, only the subject is noted.
    std::snprintf(name, sizeof name, "J%07u", journalCounter_++ % 10000000u);
    subjects_[name] = subject;
    return name;
}

void TRecoveryRecordKeeper::setJournalSubject(const std::string& journal,
                                              const JournalSubject& subject) {
    std::lock_guard lock(io_);
    // Noted even if the journal has no record line yet, so that its first write uses the new
    // subject. The record is rewritten only when an existing line really changes.
    subjects_[journal] = subject;
    bool changed = false;
    for (JournalEntry& entry : record_.journals)
        if (entry.journalFile == journal && !(entry.subject == subject)) {
            entry.subject = subject;
            changed = true;
        }
    if (changed)
        writeLocked();
}

void TRecoveryRecordKeeper::renameTopic(const std::string& oldName, const std::string& newName) {
    std::lock_guard lock(io_);
    using Kind = JournalSubject::Kind;
    // Journals not yet written are renamed here, the recorded ones below; without both, a later
    // write would bring the old name back.
    for (auto& [journal, subject] : subjects_)
        if (subject.kind == Kind::topic && subject.name == oldName)
            subject.name = newName;
    bool changed = false;
    for (JournalEntry& entry : record_.journals)
        if (entry.subject.kind == Kind::topic && entry.subject.name == oldName) {
            entry.subject.name = newName;
            changed = true;
        }
    if (changed)
        writeLocked();
}

void TRecoveryRecordKeeper::queueJournal(const std::string& journal, std::string text,
                                         int selectionStart, int selectionEnd) {
    std::lock_guard lock(queue_);
    // A newer text replaces one still waiting for the same journal. Taking queue_ alone means an
    // editor does not wait for disk writes made under io_.
    queued_[journal] = Queued{std::move(text), selectionStart, selectionEnd};
}

void TRecoveryRecordKeeper::writeQueued() {
    std::lock_guard lock(io_);
    std::map<std::string, Queued> work;
    {
        std::lock_guard queueLock(queue_);
        // Swapping empties the queue in one short step, so editors can queue new texts while these
        // are written.
        work.swap(queued_);
    }
    if (closed_ || work.empty())
        return;
    bool recordChanged = false;
    for (auto& [journal, queued] : work) {
        auto subject = subjects_.find(journal);
        // A journal without a subject or whose write fails is passed over, and its record entry
        // stays as it was. The file is replaced before the record, so a new line names a journal
        // that already exists.
        if (subject == subjects_.end() ||
            !replaceThroughPartial(directory_ + "/" + journal, queued.text))
            continue;
        ++journalWrites_;
        auto entry = std::find_if(record_.journals.begin(), record_.journals.end(),
                                  [&](const JournalEntry& e) { return e.journalFile == journal; });
        if (entry == record_.journals.end()) {
            record_.journals.emplace_back();
            entry = record_.journals.end() - 1;
            entry->journalFile = journal;
        }
        entry->subject = subject->second;
        entry->selectionStart = queued.selectionStart;
        entry->selectionEnd = queued.selectionEnd;
        entry->writtenAt = nowMilliseconds();
        recordChanged = true;
    }
    // One rewrite of the record covers all journals of this pass.
    if (recordChanged)
        writeLocked();
}

void TRecoveryRecordKeeper::removeJournal(const std::string& journal) {
    // Holding io_ keeps writeQueued from running meanwhile, and dropping the queued text keeps a
    // waiting write from bringing the journal back. A journal never written has no entry and needs
    // nothing more.
    std::lock_guard lock(io_);
    {
        std::lock_guard queueLock(queue_);
        queued_.erase(journal);
    }
    auto entry = std::find_if(record_.journals.begin(), record_.journals.end(),
                              [&](const JournalEntry& e) { return e.journalFile == journal; });
    if (entry == record_.journals.end())
        return;
    record_.journals.erase(entry);
    // The line goes first: a record never names a journal that is gone half-way.
    writeLocked();
    ::unlink((directory_ + "/" + journal).c_str());
}

std::vector<JournalEntry> TRecoveryRecordKeeper::journals() const {
    std::lock_guard lock(io_);
    return record_.journals;
}

std::uint64_t TRecoveryRecordKeeper::journalWrites() const {
    std::lock_guard lock(io_);
    return journalWrites_;
}

void TRecoveryRecordKeeper::close() {
    // Waits for a write in progress. Afterwards writeQueued and writeLocked do nothing, even if
    // the journal thread still holds this keeper, so the directory can be removed without a late
    // write into it.
    std::lock_guard lock(io_);
    closed_ = true;
    std::lock_guard queueLock(queue_);
    queued_.clear();
}

void scheduleJournalWrite(const std::shared_ptr<TRecoveryRecordKeeper>& keeper) {
    journalThread().schedule(keeper);
}

void waitForJournalWrites() {
    journalThread().waitUntilIdle();
}

} // namespace tarn
