#pragma once

#include "folder/recovery_record.h"
#include "platform/locked_file.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Finding the topic texts that a program which ended without closing its folders left
// in its working directories, and giving them back to their folders.
namespace tarn {

class TFolderDocument;

// One text found in a left working directory: a topic's kept text (its working file),
// an editor's unsaved text (its journal), or both for one topic; or a text file
// editor's unsaved text.
struct SurvivingText {
    enum class State {
        unsaved,    // differs from the topic's text in the folder file, or the folder lacks it
        empty,      // the working file holds nothing, where the folder's text is not empty
        unreadable, // the working file cannot be opened or read
        tooLarge,   // more than a topic can hold
        unrecorded, // a working file that the record does not name
    };
    State state = State::unsaved;
    std::string topicName;   // Windows-1252; empty for an unrecorded file and text files
    std::string workingFile; // full path
    // The working file holds a kept text to put back (else only the journal counts).
    bool workingFileText = false;
    std::int64_t size = 0;
    std::int64_t changedAt = 0; // time of the last change, seconds since the epoch
    bool topicInFolder = false; // the folder file has the topic (else it is recreated)
    // A recorded name that Add Topic would refuse (too long, control characters): the
    // topic is recovered under this sound name instead.
    std::string recoveredName;
    // The editor's journal (full path; empty: none), newer than the working file, with
    // the editor's selection in CR LF positions.
    std::string journalFile;
    int selectionStart = 0;
    int selectionEnd = 0;
    // A text file editor's text: the file's full path (empty for an untitled text) and
    // whether the file is gone.
    bool textFile = false;
    std::string filePath;
    bool fileGone = false;

    bool recoverable() const { return state == State::unsaved; }
    // Nothing a user could want: an empty working file of a topic whose text the folder
    // still has (a first keep cut short).
    bool holdsNothing() const { return state == State::empty; }
    // The name the topic is recovered under.
    const std::string& nameInFolder() const {
        return recoveredName.empty() ? topicName : recoveredName;
    }
};

// What one left working directory offers. While the offer lives, it holds the
// directory's owner mark locked, so no other process recovers or removes it meanwhile.
struct RecoveryOffer {
    std::string directory;
    RecoveryRecordReading::State record = RecoveryRecordReading::State::ok;
    // The folder file's full path; empty for an untitled folder or an unreadable record.
    std::string folderPath;
    // The directory of the text file editors' journals (it names no folder).
    bool textFiles = false;
    // The folder file named by the record does not exist (any more).
    bool folderGone = false;
    // Texts in the order of the record, unrecorded files after them.
    std::vector<SurvivingText> texts;
    // Lines of the record that could not be read.
    std::vector<std::string> damagedLines;
    LockedFile claim;

    // At least one text can be put back into its topic.
    bool recoverable() const;
    // Every text listed can be put back (or holds nothing) and no line of the record is
    // damaged: once they are back, the directory holds nothing more.
    bool whollyRecoverable() const;
    // Nothing can be put back and nothing listed may hold a user's text.
    bool holdsNothing() const;
};

// The working directories in tempRoot (empty: the run's temporary root) that a program
// which has ended left behind, oldest change first. A text equal to its topic's text in
// the folder file (as saving stores it) is no unsaved change and is not listed, nor is a
// working file that no longer exists. A directory left with nothing to list is removed
// when removeEmpty is set, and never offered. Damaged records and working files are
// listed as such; they never stop the others. Shows no message.
std::vector<RecoveryOffer> findRecoveryOffers(const std::string& tempRoot = {},
                                              bool removeEmpty = true);

// Gives an editor's unsaved text back to an editor: the topic (Windows-1252 name) or
// file, the text (UTF-8, "\n" line breaks) and the selection; false when it could not.
using JournalRestorer = std::function<bool(const SurvivingText& text, const std::string& name,
                                           const std::string& utf8Text)>;

// Puts the offer's recoverable texts into the opened folder as unsaved changes: each
// kept text goes into a new working file of the folder and becomes its topic's text, a
// topic the folder lacks is added with it, and the folder is modified. An editor's
// unsaved text goes to restoreEditor when given (the program opens the topic's editor
// with it); without one it becomes the topic's text too, unless it holds characters
// that a topic cannot store (then it is not applied). A topic whose editor is open
// keeps its text (the recovered one is not applied). Nothing is written to the folder
// file. The number of texts that could not be applied (with messages).
int applyRecovery(TFolderDocument& folder, const RecoveryOffer& offer,
                  const JournalRestorer& restoreEditor = {});
// The text file editors' offer: each text goes to restoreEditor (which opens an editor
// for its file with it); no file is written. The number that could not be put back.
int applyTextFileRecovery(const RecoveryOffer& offer, const JournalRestorer& restoreEditor);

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
