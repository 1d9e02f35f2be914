// The journal of a file-backed editor window's unsaved text, and the modified marker of
// its title.
#include "editors/file_edit_window.h"

#include "editors/editor_control.h"
#include "folder/recovery_record_keeper.h"
#include "folder/text_file_journals.h"

#include <QTimer>

namespace tarn {
namespace {

bool& journalingOn() {
    static bool on = true;
    return on;
}

} // namespace

// Gates only the start of the timer: a write already pending and restoreUnsavedText go on with the
// switch off, and existing journals stay.
void TFileEditWindow::setJournaling(bool on) {
    journalingOn() = on;
}

void TFileEditWindow::textChangedForJournal() {
    // Not restarted by later changes: steady typing still writes once in the delay.
    if (journalingOn() && editor()->isModified() && !journalTimer_->isActive())
        journalTimer_->start();
}

// Text that is unmodified again, after a save for instance, has nothing to recover, so its journal
// goes at once.
void TFileEditWindow::modificationChanged(bool modified) {
    if (!modified)
        removeJournal();
    updateCaption();
}

// The keeper may be null; writeJournal then writes nothing.
TFileEditWindow::JournalTarget TFileEditWindow::journalTarget() {
    JournalTarget target;
    target.keeper = textFileJournalKeeper();
    if (fileName_.isEmpty())
        target.subject.kind = JournalSubject::Kind::untitledFile;
    else
        target.subject = {JournalSubject::Kind::file, fileName_.toStdString()};
    return target;
}

void TFileEditWindow::writeJournal() {
    if (!editor()->isModified())
        return;
    JournalTarget target = journalTarget();
    if (!target.keeper)
        return;
    // Also taken on the first write, when journalKeeper_ is still null. removeJournal must run
    // before the assignment, because it deletes the old journal through the old keeper.
    if (target.keeper != journalKeeper_) {
        removeJournal();
        journalKeeper_ = target.keeper;
        journalName_ = journalKeeper_->newJournal(target.subject);
        journalSubject_ = target.subject;
    } else if (!(target.subject == journalSubject_)) {
        // A changed file name keeps the same journal and only relabels it, so no second journal
        // appears for this window.
        journalKeeper_->setJournalSubject(journalName_, target.subject);
        journalSubject_ = target.subject;
    }
    journalKeeper_->queueJournal(journalName_, editor()->widgetText().toStdString(),
                                 editor()->selectionStart(), editor()->selectionEnd());
    scheduleJournalWrite(journalKeeper_);
}

void TFileEditWindow::restoreUnsavedText(const QString& text, int selectionStart,
                                         int selectionEnd) {
    editor()->setText(text);
    // Must precede writeJournal, which returns at once for unmodified text; the selection is set
    // before it too, because the journal records it.
    editor()->setModified(true);
    editor()->setSelection(selectionStart, selectionEnd);
    writeJournal();
}

// Stops the pending write first. With the keeper reset, the next writeJournal creates a new
// journal instead of reusing the deleted name.
void TFileEditWindow::removeJournal() {
    journalTimer_->stop();
    if (journalKeeper_ && !journalName_.empty())
        journalKeeper_->removeJournal(journalName_);
    journalKeeper_.reset();
    journalName_.clear();
}

} // namespace tarn
