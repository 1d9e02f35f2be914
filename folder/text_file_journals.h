#pragma once

#include <memory>

// The working directory that holds the journals of the text file editors (their unsaved
// texts), one for the run, made when the first journal is needed and removed at the
// end of the run. Its record's folder line is "files".
namespace tarn {

class TRecoveryRecordKeeper;

// The keeper of that directory, which is made (or made again) first; null when it cannot
// be made.
std::shared_ptr<TRecoveryRecordKeeper> textFileJournalKeeper();

} // namespace tarn
