#pragma once

#include "folder/recovery_record.h"
#include "platform/locked_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Finding the topic texts that a program which ended without closing its folders left
// in its working directories, and giving them back to their folders.
namespace tarn {

class TFolderDocument;

// One text found in a left working directory.
struct SurvivingText {
    enum class State {
        unsaved,    // differs from the topic's text in the folder file, or the folder lacks it
        empty,      // the working file holds nothing, where the folder's text is not empty
        unreadable, // the working file cannot be opened or read
        tooLarge,   // more than a topic can hold
        unrecorded, // a working file that the record does not name
    };
    State state = State::unsaved;
    std::string topicName;   // Windows-1252; empty for an unrecorded file
    std::string workingFile; // full path
    std::int64_t size = 0;
    std::int64_t changedAt = 0; // time of the last change, seconds since the epoch
    bool topicInFolder = false; // the folder file has the topic (else it is recreated)
    bool recoverable() const { return state == State::unsaved; }
};

// What one left working directory offers. While the offer lives, it holds the
// directory's owner mark locked, so no other process recovers or removes it meanwhile.
struct RecoveryOffer {
    std::string directory;
    RecoveryRecordReading::State record = RecoveryRecordReading::State::ok;
    // The folder file's full path; empty for an untitled folder or an unreadable record.
    std::string folderPath;
    // The folder file named by the record does not exist (any more).
    bool folderGone = false;
    // Texts in the order of the record, unrecorded files after them.
    std::vector<SurvivingText> texts;
    // Lines of the record that could not be read.
    std::vector<std::string> damagedLines;
    LockedFile claim;

    // At least one text can be put back into its topic.
    bool recoverable() const;
    // Every text listed can be put back and no line of the record is damaged: once they
    // are back, the directory holds nothing more.
    bool whollyRecoverable() const;
};

// The working directories in tempRoot (empty: the run's temporary root) that a program
// which has ended left behind, oldest change first. A text equal to its topic's text in
// the folder file (as saving stores it) is no unsaved change and is not listed, nor is a
// working file that no longer exists. A directory left with nothing to list is removed
// when removeEmpty is set, and never offered. Damaged records and working files are
// listed as such; they never stop the others. Shows no message.
std::vector<RecoveryOffer> findRecoveryOffers(const std::string& tempRoot = {},
                                              bool removeEmpty = true);

// Puts the offer's recoverable texts into the opened folder as unsaved changes: each
// text goes into a new working file of the folder and becomes its topic's text, a topic
// the folder lacks is added with it, and the folder is modified. A topic whose editor
// is open keeps its text (the recovered one is not applied). Nothing is written to the
// folder file. The number of texts that could not be applied (messages shown for
// working files that could not be made).
int applyRecovery(TFolderDocument& folder, const RecoveryOffer& offer);

// Removes the offer's directory with everything in it, and ends the claim.
void discardRecovery(RecoveryOffer& offer);

// What listings say (UTF-8) of the offer's folder: its path (with a note when the file is
// gone), "Untitled folder", or which folder is unknown because of the record.
std::string recoveryFolderLabel(const RecoveryOffer& offer);
// What listings say beside a text's name: empty for a text that goes back into its
// topic, "new topic" when the folder lacks it, else why it is not recovered.
std::string survivingTextNote(const SurvivingText& text);
// The text's name in listings: its topic's name as messages show it, or the working
// file's name for an unrecorded file.
std::string survivingTextLabel(const SurvivingText& text);

} // namespace tarn
